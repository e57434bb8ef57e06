#include "importexport/import_sources.h"

#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>
#include <nlohmann/json.hpp>

#include "core/loc.h"
#include "core/text.h"
#include "platform/files.h"

namespace Importer {
namespace {

namespace fs = std::filesystem;
namespace files = platform::files;

struct Family {
  const char* name;
  const char* folder;   // inside the configuration folder
  const char* flatpak;  // the Flatpak application's id; "" when none
  const char* snap;     // the snap's data folder inside ~/snap; "" when none
  const char* letter;
  const char* color;
};

constexpr Family kChromiumFamily[] = {
    {"Google Chrome", "google-chrome", "com.google.Chrome", "", "C", "4285F4"},
    {"Microsoft Edge", "microsoft-edge", "com.microsoft.Edge", "", "E", "0F9D8F"},
    {"Brave", "BraveSoftware/Brave-Browser", "com.brave.Browser", "brave/current/.config", "B", "FB542B"},
    {"Vivaldi", "vivaldi", "com.vivaldi.Vivaldi", "vivaldi/current/.config", "V", "EF3939"},
    {"Opera", "opera", "com.opera.Opera", "opera/current/.config", "O", "FF1B2D"},
    {"Chromium", "chromium", "org.chromium.Chromium", "chromium/common", "C", "7A8CA5"},
};

fs::path ConfigFolder() {
  const char* xdg = std::getenv("XDG_CONFIG_HOME");
  if (xdg && *xdg == '/') return xdg;
  return files::HomeFolder() / ".config";
}

// The quotation marks are the language's own.
std::string ProfileDetail(const std::string& label) { return Loc::F("Profil « {1} »", label); }

// Profile folder name to the name the user gave it, from "Local State".
std::map<std::string, std::string> ProfileNames(const fs::path& data) {
  std::map<std::string, std::string> names;
  files::ReadResult state = files::ReadFile(data / "Local State");
  if (!state.ok() || state.data.size() > 16 * 1024 * 1024) return names;
  nlohmann::json root = nlohmann::json::parse(state.data, nullptr, false);
  if (!root.is_object() || !root.contains("profile") || !root["profile"].is_object()) return names;
  const nlohmann::json& profile = root["profile"];
  if (!profile.contains("info_cache") || !profile["info_cache"].is_object()) return names;
  for (const auto& [key, value] : profile["info_cache"].items()) {
    if (!value.is_object()) continue;
    auto name = value.find("name");
    names[key] = name != value.end() && name->is_string() ? name->get<std::string>() : "";
  }
  return names;
}

void AddChromiumProfiles(std::vector<ImportSource>& list, const Family& family, const fs::path& data) {
  const std::map<std::string, std::string> names = ProfileNames(data);
  std::vector<fs::path> profiles;
  if (files::Exists(data / "Bookmarks")) profiles.push_back(data);
  for (const files::Entry& entry : files::List(data)) {
    if (!entry.is_directory) continue;
    if (!Text::EqualsNoCase(entry.name, "Default") && !Text::StartsWithNoCase(entry.name, "Profile "))
      continue;
    if (files::Exists(data / entry.name / "Bookmarks")) profiles.push_back(data / entry.name);
  }
  for (const fs::path& folder : profiles) {
    const std::string folder_name = folder.filename().string();
    auto known = names.find(folder_name);
    const std::string label = known != names.end() ? known->second : folder_name;
    ImportSource source;
    source.Name = family.name;
    source.Kind = "chromium";
    source.Dir = folder.string();
    source.Letter = family.letter;
    source.TileColor = HexColor(family.color);
    source.Detail = profiles.size() > 1 || !Text::EqualsNoCase(label, "Default")
                        ? ProfileDetail(label)
                        : Loc::T("Favoris et historique");
    list.push_back(source);
  }
}

void AddFirefoxProfiles(std::vector<ImportSource>& list, const fs::path& profiles) {
  for (const files::Entry& entry : files::List(profiles)) {
    if (!entry.is_directory || !files::Exists(profiles / entry.name / "places.sqlite")) continue;
    const std::size_t dot = entry.name.find('.');
    ImportSource source;
    source.Name = "Firefox";
    source.Kind = "firefox";
    source.Dir = (profiles / entry.name).string();
    source.Letter = "F";
    source.TileColor = HexColor("FF7139");
    source.Detail = ProfileDetail(dot == std::string::npos ? entry.name : entry.name.substr(dot + 1));
    list.push_back(source);
  }
}

int HexPair(const std::string& hex, std::size_t at) {
  if (at + 2 > hex.size()) return 0;
  try {
    std::size_t used = 0;
    const int value = std::stoi(hex.substr(at, 2), &used, 16);
    return used == 2 ? value : 0;
  } catch (...) {
    return 0;
  }
}

// Each folder once, however it was reached (a link, a root named twice).
bool FirstVisit(std::set<std::string>& seen, const fs::path& folder) {
  std::error_code ec;
  const fs::path real = fs::canonical(folder, ec);
  return seen.insert(ec ? folder.string() : real.string()).second;
}

}  // namespace

std::vector<fs::path> ChromiumRoots(const std::string& folder, const std::string& flatpak, const std::string& snap) {
  const fs::path home = files::HomeFolder();
  std::vector<fs::path> roots{ConfigFolder() / folder};
  if (!flatpak.empty()) roots.push_back(home / ".var/app" / flatpak / "config" / folder);
  if (!snap.empty()) roots.push_back(home / "snap" / snap / folder);
  return roots;
}

std::vector<fs::path> FirefoxRoots() {
  const fs::path home = files::HomeFolder();
  const fs::path flatpak = home / ".var/app/org.mozilla.firefox";
  // Since version 147 new installs keep their profiles under the XDG
  // configuration folder; older ones under ~/.mozilla.
  return {ConfigFolder() / "mozilla/firefox",     home / ".mozilla/firefox",
          flatpak / "config/mozilla/firefox",     flatpak / ".mozilla/firefox",
          home / "snap/firefox/common/.mozilla/firefox"};
}

std::vector<ImportSource> Detect() {
  std::vector<ImportSource> list;
  std::set<std::string> seen;
  for (const Family& family : kChromiumFamily)
    for (const fs::path& data : ChromiumRoots(family.folder, family.flatpak, family.snap))
      if (files::IsDirectory(data) && FirstVisit(seen, data)) AddChromiumProfiles(list, family, data);
  for (const fs::path& profiles : FirefoxRoots())
    if (files::IsDirectory(profiles) && FirstVisit(seen, profiles)) AddFirefoxProfiles(list, profiles);
  return list;
}

ImportSource PlistSource(const std::string& path) {
  ImportSource source;
  source.Name = "Safari";
  source.Kind = "safari";
  source.FilePath = path;
  source.Letter = "S";
  source.TileColor = HexColor("1B8CF2");
  source.Detail = fs::path(path).filename().string();
  return source;
}

ImportSource HTMLSource(const std::string& path) {
  ImportSource source;
  source.Name = Loc::T("Fichier HTML");
  source.Kind = "html";
  source.FilePath = path;
  source.Letter = "HTML";
  source.TileColor = platform::Color::RGB(110, 116, 132);
  source.Detail = fs::path(path).filename().string();
  return source;
}

platform::Color HexColor(const std::string& hex) {
  return platform::Color::RGB(HexPair(hex, 0), HexPair(hex, 2), HexPair(hex, 4));
}

}  // namespace Importer
