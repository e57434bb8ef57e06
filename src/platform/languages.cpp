#include "platform/languages.h"

#include <glib.h>

#include <algorithm>

namespace platform::languages {

std::string Tag(std::string_view locale_name) {
  std::string_view name = locale_name;
  // The codeset and the modifier say nothing about the language.
  name = name.substr(0, name.find_first_of(".@"));
  if (name.empty() || name == "C" || name == "POSIX") return {};
  std::string tag(name);
  std::replace(tag.begin(), tag.end(), '_', '-');
  return tag;
}

std::vector<std::string> Preferred() {
  std::vector<std::string> out;
  const gchar* const* names = g_get_language_names();
  for (; names && *names; ++names) {
    std::string tag = Tag(*names);
    if (tag.empty()) continue;
    if (std::find(out.begin(), out.end(), tag) == out.end()) out.push_back(tag);
  }
  return out;
}

}  // namespace platform::languages
