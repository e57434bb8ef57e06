#pragma once
// Property lists (XML or binary), as internet shortcuts keep their address.

#include <optional>
#include <string>

namespace platform::plist {

// The text under key in the top-level dictionary of a property list held in
// data; nothing when data is no property list, has no dictionary at its top
// or holds no text under that key, or that text holds a NUL byte.
std::optional<std::string> DictionaryString(const std::string& data, const std::string& key);

}  // namespace platform::plist
