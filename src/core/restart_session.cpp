#include "core/restart_session.h"

#include "core/data_folder.h"
#include "core/list_files.h"
#include "core/main_windows.h"
#include "platform/files.h"
#include "platform/relaunch.h"

namespace RestartSession {
namespace {

constexpr char kFile[] = "relance.txt";
constexpr char kWindowKey[] = "fenetre";
constexpr char kTabKey[] = "onglet";

bool mRead = false;
std::vector<std::vector<std::string>> mWindows;

void ReadOnce() {
  if (mRead) return;
  mRead = true;
  if (!platform::relaunch::StartedByRelaunch()) return;
  if (std::optional<std::string> text = Settings::ReadDataFile(kFile)) mWindows = Parse(*text);
  // Read once: a later ordinary start must not bring these back again.
  platform::files::Delete(Settings::DataFolder() / kFile);
}

}  // namespace

std::string Text(const std::vector<std::vector<std::string>>& windows) {
  std::vector<std::string> keys, values;
  for (const std::vector<std::string>& tabs : windows) {
    keys.push_back(kWindowKey);
    values.push_back("");
    for (const std::string& url : tabs) {
      keys.push_back(kTabKey);
      values.push_back(url);
    }
  }
  return Settings::ListText(keys, values);
}

std::vector<std::vector<std::string>> Parse(const std::string& text) {
  std::vector<std::string> keys, values;
  Settings::ParseList(text, keys, values);
  std::vector<std::vector<std::string>> windows;
  for (std::size_t i = 0; i < keys.size(); ++i) {
    if (keys[i] == kWindowKey) {
      windows.emplace_back();
    } else if (keys[i] == kTabKey && !values[i].empty()) {
      if (windows.empty()) windows.emplace_back();
      windows.back().push_back(values[i]);
    }
  }
  std::erase_if(windows, [](const std::vector<std::string>& tabs) { return tabs.empty(); });
  return windows;
}

bool Save() {
  std::vector<std::vector<std::string>> windows;
  for (std::size_t i = 0; i < MainWindows::Count(); ++i) {
    MainWindowHooks* window = MainWindows::At(i);
    if (!window) continue;
    std::vector<std::string> tabs;
    window->AddSessionTo(tabs);  // nothing from private or web-app windows
    if (!tabs.empty()) windows.push_back(std::move(tabs));
  }
  return Settings::WriteDataFile(kFile, Text(windows));
}

std::optional<std::vector<std::string>> TakeWindow() {
  ReadOnce();
  if (mWindows.empty()) return std::nullopt;
  std::vector<std::string> tabs = std::move(mWindows.front());
  mWindows.erase(mWindows.begin());
  return tabs;
}

bool MoreWindows() {
  ReadOnce();
  return !mWindows.empty();
}

namespace testing {
void Reset() {
  mRead = false;
  mWindows.clear();
}
}  // namespace testing

}  // namespace RestartSession
