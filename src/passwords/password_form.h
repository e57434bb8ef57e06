#pragma once
// What the entry form sends and how it is stored: the page's two commands,
// the six texts of its save read and checked, and the save into the vault.
// The page checks first; these checks hold whatever the page sent.

#include <optional>
#include <string>
#include <string_view>

namespace PasswordForm {

// A payload or command longer than this is not read at all.
inline constexpr std::size_t kMaxCommand = 256 * 1024;

// The six texts of a login: title, user name, password, site, one-time-code
// secret, notes.
struct Values {
  std::string t, n, p, w, o, m;
};

struct Request {
  enum class Kind { None, Cancel, Save };
  Kind kind = Kind::None;
  std::string payload;  // for Save: the JSON text, decoded
};

// A page command address: the command host and "pwcancel", or "pwsave?d="
// and the URI-encoded JSON text, recognised by their beginning with letter
// case ignored. Anything else asks nothing.
Request ReadCommand(std::string_view url);

// The payload's six members, missing or non-text ones empty; t, n, w and o
// trimmed, p and m as sent. Nothing when the text is not a JSON object.
std::optional<Values> ReadPayload(std::string_view json);

// "https://" put in front of a site that begins neither with "http://" nor
// with "https://" (letter case ignored); an empty site stays empty.
std::string CompleteSite(const std::string& site);

struct Checked {
  Values values;      // site completed, title from the site's host when empty
  std::string error;  // the French text for the form's error line; empty when fit to store
};
Checked Check(std::string_view json);

// Where a save goes: a new entry, or the entry filled into the form, known by
// its id (empty when the form was filled with none).
struct Target {
  bool is_new = true;
  std::string id;
};

// Checks the payload, opens the vault when it is locked (asking the user)
// and adds or updates the entry; "" once saved, else the translated text for
// the form's error line. An entry that is gone is never replaced by another.
std::string Save(std::string_view json, const Target& target);

}  // namespace PasswordForm
