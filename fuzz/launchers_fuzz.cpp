// Another program's launcher file as the program reads it for the list of
// browsers: two bytes say which of four launcher ids the desktop gives as
// https and HTML handlers, the rest is the launcher file every id reads its
// name from. The names read are valid UTF-8, and the list holds this program
// and the current default, each id once, sorted by name.
#include <glib.h>

#include <cstdlib>
#include <set>

#include "core/text.h"
#include "fuzz_home.h"
#include "platform/launcher.h"
#include "prefs/default_browser.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzzhome::Root();
  std::string_view bytes = fuzzhome::Bytes(data, size);
  if (bytes.size() < 2) return 0;
  const unsigned https_bits = static_cast<unsigned char>(bytes[0]), html_bits = static_cast<unsigned char>(bytes[1]);
  bytes.remove_prefix(2);
  const std::filesystem::path file = fuzzhome::Work() / "autre.desktop";
  fuzzhome::WriteFile(file, bytes);

  for (const char* key : {"Name", "Exec", "MimeType", "Icon", "Type"})
    if (const std::optional<std::string> value = platform::LauncherValue(file, key))
      if (!g_utf8_validate_len(value->data(), value->size(), nullptr)) std::abort();

  const std::vector<std::string> ids = {"un.desktop", "Deux.desktop", "dorv-web.desktop", "UN.desktop"};
  std::vector<std::string> https, html;
  for (std::size_t i = 0; i < ids.size(); ++i) {
    if (https_bits & (1u << i)) https.push_back(ids[i]);
    if (html_bits & (1u << i)) html.push_back(ids[i]);
  }
  const std::string own = "dorv-web.desktop", current = (https_bits & 0x10) ? "Deux.desktop" : "";
  const std::vector<DefaultBrowser::Entry> list =
      DefaultBrowser::Candidates(https, html, own, current, [&](const std::string& id) {
        return id == "Deux.desktop" ? std::string() : platform::LauncherValue(file, "Name").value_or("");
      });
  std::set<std::string> seen;
  bool has_own = false, has_current = current.empty();
  for (std::size_t i = 0; i < list.size(); ++i) {
    if (!seen.insert(Text::Lower(list[i].first)).second || list[i].second.empty()) std::abort();
    if (i > 0 && Text::Lower(list[i].second) < Text::Lower(list[i - 1].second)) std::abort();
    has_own = has_own || list[i].first == own;
    has_current = has_current || list[i].first == current;
  }
  if (!has_own || !has_current) std::abort();
  return 0;
}
