#include "platform/plist.h"

#include <plist/plist.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <algorithm>
#include <limits>
#include <string_view>
#include <vector>

#include "platform/shared_library.h"

namespace platform::plist {

namespace {

struct LibPlist {
  decltype(&plist_from_memory) from_memory;
  decltype(&plist_free) free;
  decltype(&plist_get_node_type) get_node_type;
  decltype(&plist_dict_get_item) dict_get_item;
  decltype(&plist_dict_new_iter) dict_new_iter;
  decltype(&plist_dict_next_item) dict_next_item;
  decltype(&plist_array_get_size) array_get_size;
  decltype(&plist_array_get_item) array_get_item;
  decltype(&plist_get_string_ptr) get_string_ptr;
  decltype(&plist_get_bool_val) get_bool_val;
  decltype(&plist_get_uint_val) get_uint_val;
  decltype(&plist_get_uid_val) get_uid_val;
  decltype(&plist_get_real_val) get_real_val;
};

const LibPlist* PlistFunctions() {
  return LoadFunctions<LibPlist>("libplist-2.0.so.3", [](const SharedLibrary& library, LibPlist& f) {
    return library.Find("plist_from_memory", f.from_memory) && library.Find("plist_free", f.free) &&
           library.Find("plist_get_node_type", f.get_node_type) &&
           library.Find("plist_dict_get_item", f.dict_get_item) &&
           library.Find("plist_dict_new_iter", f.dict_new_iter) &&
           library.Find("plist_dict_next_item", f.dict_next_item) &&
           library.Find("plist_array_get_size", f.array_get_size) &&
           library.Find("plist_array_get_item", f.array_get_item) &&
           library.Find("plist_get_string_ptr", f.get_string_ptr) &&
           library.Find("plist_get_bool_val", f.get_bool_val) && library.Find("plist_get_uint_val", f.get_uint_val) &&
           library.Find("plist_get_uid_val", f.get_uid_val) && library.Find("plist_get_real_val", f.get_real_val);
  });
}

}  // namespace

std::optional<std::string> DictionaryString(const std::string& data, const std::string& key) {
  if (data.empty() || data.size() > std::numeric_limits<uint32_t>::max()) return std::nullopt;
  const LibPlist* lib = PlistFunctions();
  if (!lib) return std::nullopt;
  plist_t root = nullptr;
  lib->from_memory(data.data(), static_cast<uint32_t>(data.size()), &root);
  if (!root) return std::nullopt;
  std::optional<std::string> out;
  if (lib->get_node_type(root) == PLIST_DICT) {
    plist_t node = lib->dict_get_item(root, key.c_str());
    if (node && lib->get_node_type(node) == PLIST_STRING) {
      // Read with its length: the library's copying reader aborts the whole
      // program on a string that holds a NUL byte, which a hostile file can.
      uint64_t length = 0;
      const char* value = lib->get_string_ptr(node, &length);
      if (value && !std::memchr(value, 0, length)) out.emplace(value, length);
    }
  }
  lib->free(root);
  return out;
}

namespace {

// How deep the arrays and dictionaries of an XML list go, counted on its
// text; the parser would follow any depth down the stack.
std::size_t XmlDepth(std::string_view text) {
  std::size_t depth = 0, deepest = 0;
  for (std::size_t at = text.find('<'); at != std::string_view::npos; at = text.find('<', at + 1)) {
    const std::string_view tag = text.substr(at + 1, 7);
    const bool closing = !tag.empty() && tag[0] == '/';
    const std::string_view name = closing ? tag.substr(1) : tag;
    if (name.rfind("array", 0) != 0 && name.rfind("dict", 0) != 0) continue;
    const std::size_t end = text.find('>', at);
    const bool empty = end != std::string_view::npos && end > at && text[end - 1] == '/';
    if (closing) {
      if (depth > 0) --depth;
    } else if (!empty) {
      deepest = std::max(deepest, ++depth);
    }
  }
  return deepest;
}

constexpr std::size_t kMaxDepth = 512;

uint64_t BigEndian(const unsigned char* at, std::size_t bytes) {
  uint64_t value = 0;
  for (std::size_t i = 0; i < bytes; ++i) value = (value << 8) | at[i];
  return value;
}

// How deep the containers of a binary list go, counted on its object table
// (nothing when the table is malformed or its containers hold each other);
// the parser would follow any depth down the stack. Each object is looked at
// once, however often it is referred to.
std::optional<std::size_t> BinaryDepth(std::string_view data) {
  if (data.size() < 8 + 32) return std::nullopt;
  const auto* bytes = reinterpret_cast<const unsigned char*>(data.data());
  const unsigned char* trailer = bytes + data.size() - 32;
  const std::size_t offset_size = trailer[6], ref_size = trailer[7];
  const uint64_t count = BigEndian(trailer + 8, 8), top = BigEndian(trailer + 16, 8);
  const uint64_t table = BigEndian(trailer + 24, 8);
  if (offset_size < 1 || offset_size > 8 || ref_size < 1 || ref_size > 8 || top >= count) return std::nullopt;
  if (table < 8 || table >= data.size() - 32 || count > (data.size() - 32 - table) / offset_size) return std::nullopt;
  // The references of a container: where they begin and how many; none for other objects.
  struct Refs {
    uint64_t at = 0, count = 0;
  };
  // Where the object's contents begin and how many items it counts.
  struct Head {
    unsigned type = 0;
    uint64_t at = 0, count = 0;
  };
  auto head_of = [&](uint64_t object) -> std::optional<Head> {
    if (object >= count) return std::nullopt;
    const uint64_t offset = BigEndian(bytes + table + object * offset_size, offset_size);
    if (offset < 8 || offset >= table) return std::nullopt;
    Head head{static_cast<unsigned>(bytes[offset] >> 4), offset + 1, static_cast<uint64_t>(bytes[offset] & 0xF)};
    if (head.count == 0xF && head.type >= 0x4) {
      const uint64_t at = head.at;
      if (at >= table || (bytes[at] >> 4) != 1 || (bytes[at] & 0xF) > 3) return std::nullopt;
      const std::size_t size = std::size_t{1} << (bytes[at] & 0xF);
      if (at + 1 + size > table) return std::nullopt;
      head.count = BigEndian(bytes + at + 1, size);
      head.at = at + 1 + size;
    }
    return head;
  };
  // A dictionary key the library reads without aborting: a text without NUL.
  auto good_key = [&](uint64_t object) {
    const std::optional<Head> key = head_of(object);
    if (!key || (key->type != 0x5 && key->type != 0x6)) return false;
    const uint64_t unit = key->type == 0x5 ? 1 : 2;
    if (key->count > (table - key->at) / unit) return false;
    for (uint64_t i = 0; i < key->count; ++i) {
      const unsigned char* at = bytes + key->at + i * unit;
      if (at[0] == 0 && (unit == 1 || at[1] == 0)) return false;
    }
    return true;
  };
  auto refs_of = [&](uint64_t object) -> std::optional<Refs> {
    const std::optional<Head> head = head_of(object);
    if (!head) return std::nullopt;
    const uint64_t n = head->count, at = head->at;
    if (head->type != 0xA && head->type != 0xC && head->type != 0xD) return Refs{};
    if (head->type == 0xD) {
      if (n > (table - at) / ref_size / 2) return std::nullopt;
      // Only the values can hold containers.
      for (uint64_t k = 0; k < n; ++k)
        if (!good_key(BigEndian(bytes + at + k * ref_size, ref_size))) return std::nullopt;
      return Refs{at + n * ref_size, n};
    }
    if (n > (table - at) / ref_size) return std::nullopt;
    return Refs{at, n};
  };
  std::vector<uint32_t> depth(count, 0);
  std::vector<uint8_t> state(count, 0);  // 0 not seen, 1 open, 2 done
  struct Frame {
    uint64_t object;
    Refs refs;
    uint64_t next;
  };
  std::vector<Frame> stack;
  auto open = [&](uint64_t object) {
    const std::optional<Refs> refs = refs_of(object);
    if (!refs) return false;
    state[object] = 1;
    stack.push_back({object, *refs, 0});
    return stack.size() <= kMaxDepth + 1;
  };
  if (!open(top)) return stack.empty() ? std::nullopt : std::optional<std::size_t>(stack.size());
  while (!stack.empty()) {
    Frame& frame = stack.back();
    if (frame.next >= frame.refs.count) {
      state[frame.object] = 2;
      const uint32_t own = depth[frame.object] + 1;
      stack.pop_back();
      if (!stack.empty()) depth[stack.back().object] = std::max(depth[stack.back().object], own);
      else return own;
      continue;
    }
    const uint64_t child = BigEndian(bytes + frame.refs.at + frame.next++ * ref_size, ref_size);
    if (child >= count || state[child] == 1) return std::nullopt;
    if (state[child] == 2) {
      depth[frame.object] = std::max(depth[frame.object], depth[child] + 1);
      continue;
    }
    const std::size_t before = stack.size();
    if (!open(child)) return stack.size() > before ? std::optional<std::size_t>(stack.size()) : std::nullopt;
  }
  return std::nullopt;
}

nlohmann::json Leaf(const LibPlist& lib, plist_t node) {
  switch (lib.get_node_type(node)) {
    case PLIST_BOOLEAN: {
      uint8_t value = 0;
      lib.get_bool_val(node, &value);
      return value != 0;
    }
    case PLIST_UINT: {
      uint64_t value = 0;
      lib.get_uint_val(node, &value);
      return value;
    }
    case PLIST_UID: {
      uint64_t value = 0;
      lib.get_uid_val(node, &value);
      return value;
    }
    case PLIST_REAL: {
      double value = 0;
      lib.get_real_val(node, &value);
      return value;
    }
    case PLIST_STRING:
    case PLIST_KEY: {
      // Read with its length: the copying reader aborts on a NUL byte.
      uint64_t length = 0;
      const char* value = lib.get_string_ptr(node, &length);
      return value ? std::string(value, length) : std::string();
    }
    case PLIST_DATA:
    case PLIST_DATE:
      return std::string();
    default:
      return nullptr;
  }
}

}  // namespace

std::optional<nlohmann::json> ToJSON(const std::string& data, std::string* error) {
  auto fail = [&](const char* why) -> std::optional<nlohmann::json> {
    if (error) *error = why;
    return std::nullopt;
  };
  if (data.empty() || data.size() > std::numeric_limits<uint32_t>::max()) return fail("empty or too large");
  if (data.rfind("bplist", 0) == 0) {
    const std::optional<std::size_t> depth = BinaryDepth(data);
    if (!depth) return fail("not a property list (XML or binary)");
    if (*depth > kMaxDepth) return fail("nested too deep");
  } else if (XmlDepth(data) > kMaxDepth) {
    return fail("nested too deep");
  }
  const LibPlist* lib = PlistFunctions();
  if (!lib) return fail("the property list reader is missing");
  plist_t root = nullptr;
  lib->from_memory(data.data(), static_cast<uint32_t>(data.size()), &root);
  if (!root) return fail("not a property list (XML or binary)");
  // Built with a stack of our own: however deep the list, the walk needs no
  // more than the list's size.
  nlohmann::json out;
  struct Level {
    plist_t node;
    nlohmann::json* into;
    plist_dict_iter iter;
    uint32_t next;
  };
  std::vector<Level> stack;
  auto place = [&](plist_t node, nlohmann::json* into) {
    const plist_type type = lib->get_node_type(node);
    if (type == PLIST_ARRAY) {
      *into = nlohmann::json::array();
      stack.push_back({node, into, nullptr, 0});
    } else if (type == PLIST_DICT) {
      *into = nlohmann::json::object();
      plist_dict_iter iter = nullptr;
      lib->dict_new_iter(node, &iter);
      stack.push_back({node, into, iter, 0});
    } else {
      *into = Leaf(*lib, node);
    }
  };
  place(root, &out);
  while (!stack.empty()) {
    Level& level = stack.back();
    if (lib->get_node_type(level.node) == PLIST_ARRAY) {
      if (level.next >= lib->array_get_size(level.node)) {
        stack.pop_back();
        continue;
      }
      plist_t item = lib->array_get_item(level.node, level.next++);
      level.into->push_back(nullptr);
      nlohmann::json* slot = &level.into->back();
      if (item) place(item, slot);
      continue;
    }
    char* key = nullptr;
    plist_t value = nullptr;
    if (level.iter) lib->dict_next_item(level.node, level.iter, &key, &value);
    if (!key) {
      std::free(level.iter);
      stack.pop_back();
      continue;
    }
    nlohmann::json* slot = &(*level.into)[std::string(key)];
    std::free(key);
    if (value) place(value, slot);
  }
  lib->free(root);
  return out;
}

}  // namespace platform::plist
