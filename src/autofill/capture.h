#pragma once
// A login the page's login script handed over after a submit, and what the
// save-password card offers for it: nothing, a new login or an update.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/crypto.h"

namespace Capture {

struct Record {
  std::string user;
  platform::crypto::Secret pass;
  bool change_form = false;  // the form had two or more password fields
  double time_ms = 0;        // when the program received it, ms since 1970
  std::string page;          // the page it was submitted on
};

// The JSON text of an object {u, p, c, t, o}; nothing for any other text.
// Texts of another type read as empty, numbers as 0.
std::optional<Record> Parse(std::string_view json);

// The record as handed over, with its time replaced by now_ms (the program's
// clock, not the page's); empty when it is not a JSON object.
platform::crypto::Secret Stamp(std::string_view json, double now_ms);

// The scheme, "://", host and port of url, in its own letter case; url
// itself when it has no "://".
std::string OriginOf(const std::string& url);

// What the program knows about the login's site when it decides.
struct Facts {
  std::string host;            // Vault::HostOfURL of the page; empty: no card
  double now_ms = 0;           // ms since 1970
  bool never_save = false;     // the host is on the never-save list
  bool vault_exists = false;   // a vault file exists
  bool index_loaded = false;   // the known-host index is readable
  bool known = false;          // the index has this exact host with this user name
  bool vault_open = false;
  bool entry_found = false;    // (vault open) an entry of the host with this user name
  platform::crypto::Secret stored_pass;  // its password
};

// "new", "update", or "" for no card. Passwords compare exactly: a change of
// letter case is a change.
std::string Decide(const Record& record, const Facts& facts);

}  // namespace Capture
