#pragma once
// The two ways pages talk to the program: page commands (navigations to the
// command host, never loaded) and page title messages ("§DORV§" kind "|"
// payload, set as the document title for a moment). Both are outside input.

#include <optional>
#include <string>
#include <string_view>

namespace PageSignals {

inline constexpr std::string_view kCommandHost = "http://vovazur.ido/";
inline constexpr std::string_view kTitleMarker = "§DORV§";

// The program's own pages may hand a command's address over without a
// navigation, posting it to the script message handler kCommandMessage: a
// navigation from the page would cancel the window's reload of it, or a
// command sent a moment before; a message is never lost.
inline constexpr const char* kCommandMessage = "dorvCommand";

// The address is a page command (letter case ignored).
bool IsCommand(std::string_view url);
// The command address begins with the command host followed by name.
bool IsCommandNamed(std::string_view url, std::string_view name);
// Everything after the first key ("u=", "i="; letter case ignored) to the end
// of the address, not decoded; empty when the key is missing.
std::string CommandValue(std::string_view url, std::string_view key);
// %XX sequences decoded; a broken sequence stays as it is.
std::string DecodeComponent(std::string_view text);

struct TitleMessage {
  std::string kind;
  std::string payload;  // may itself hold "|"
};
// A title message split into kind and payload; nullopt for an ordinary title.
std::optional<TitleMessage> ParseTitle(std::string_view title);

}  // namespace PageSignals
