#pragma once
// Property lists (XML or binary), as internet shortcuts keep their address
// and other browsers their bookmarks.

#include <nlohmann/json.hpp>
#include <optional>
#include <string>

namespace platform::plist {

// The text under key in the top-level dictionary of a property list held in
// data; nothing when data is no property list, has no dictionary at its top
// or holds no text under that key, or that text holds a NUL byte.
std::optional<std::string> DictionaryString(const std::string& data, const std::string& key);

// The whole property list held in data as JSON: dictionaries as objects,
// arrays as lists, texts, numbers and Booleans as they are, and data and
// dates, which JSON has no form for, as empty texts. Nothing when data is no
// property list; error (when given) then says so.
std::optional<nlohmann::json> ToJSON(const std::string& data, std::string* error = nullptr);

}  // namespace platform::plist
