#include "platform/plist.h"

#include <plist/plist.h>

#include <cstdint>
#include <cstring>
#include <limits>

namespace platform::plist {

std::optional<std::string> DictionaryString(const std::string& data, const std::string& key) {
  if (data.empty() || data.size() > std::numeric_limits<uint32_t>::max()) return std::nullopt;
  plist_t root = nullptr;
  plist_from_memory(data.data(), static_cast<uint32_t>(data.size()), &root);
  if (!root) return std::nullopt;
  std::optional<std::string> out;
  if (plist_get_node_type(root) == PLIST_DICT) {
    plist_t node = plist_dict_get_item(root, key.c_str());
    if (node && plist_get_node_type(node) == PLIST_STRING) {
      // Read with its length: the library's copying reader aborts the whole
      // program on a string that holds a NUL byte, which a hostile file can.
      uint64_t length = 0;
      const char* value = plist_get_string_ptr(node, &length);
      if (value && !std::memchr(value, 0, length)) out.emplace(value, length);
    }
  }
  plist_free(root);
  return out;
}

}  // namespace platform::plist
