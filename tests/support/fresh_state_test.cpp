#include "support/fresh_state.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "core/history_store.h"
#include "core/setting_values.h"
#include "core/settings.h"
#include "core/settings_browsing.h"
#include "core/settings_table.h"
#include "core/site_lists.h"
#include "downloads/download_manager.h"
#include "platform/loop.h"
#include "privacy/privacy_log.h"
#include "siteperms/site_perm_store.h"
#include "profile/profile.h"
#include "support/virtual_clock.h"
#include "tab/favicons.h"
#include "tab/habits.h"
#include "tab/page_index.h"
#include "vault/vault_state.h"
#include "webapps/webapps.h"

namespace {

namespace fs = std::filesystem;

// "Space::Name" of every variable a header of src/ (but platform/) declares
// `extern` and not const.
std::set<std::string> ExternVariables() {
  const std::regex open_namespace(R"(^\s*namespace\s+([\w:]+)\s*\{)");
  const std::regex declaration(R"(^\s*extern\s+(?!const\b)(.*?)\s*;)");
  const std::regex last_name(R"((\w+)\s*$)");
  std::set<std::string> names;
  for (const auto& entry : fs::recursive_directory_iterator(DORV_SOURCE_DIR)) {
    const fs::path& path = entry.path();
    if (path.extension() != ".h" || fs::relative(path, DORV_SOURCE_DIR).begin()->string() == "platform") continue;
    std::ifstream in(path);
    // The open namespaces, each with the brace depth outside it.
    std::vector<std::pair<std::string, int>> spaces;
    int depth = 0;
    std::smatch m;
    for (std::string line; std::getline(in, line);) {
      line = line.substr(0, line.find("//"));
      if (std::regex_search(line, m, open_namespace)) spaces.emplace_back(m[1], depth);
      if (std::regex_search(line, m, declaration)) {
        std::string prefix;
        for (const auto& space : spaces) prefix += space.first + "::";
        // "int A, B, C": every name after the type.
        const std::string declared = m[1];
        for (std::size_t at = 0, comma; at <= declared.size(); at = comma + 1) {
          comma = std::min(declared.find(',', at), declared.size());
          const std::string part = declared.substr(at, comma - at);
          std::smatch name;
          if (std::regex_search(part, name, last_name)) names.insert(prefix + name[1].str());
        }
      }
      for (char c : line) {
        if (c == '{') ++depth;
        if (c == '}' && --depth <= (spaces.empty() ? -1 : spaces.back().second)) spaces.pop_back();
      }
    }
  }
  return names;
}

TEST(FreshState, KeepsEveryExternVariableOfTheSource) {
  const std::set<std::string> declared = ExternVariables();
  const std::vector<std::string> kept_list = testsupport::FreshState::KeptNames();
  const std::set<std::string> kept(kept_list.begin(), kept_list.end());
  ASSERT_GT(declared.size(), 30u);
  for (const auto& name : declared)
    EXPECT_TRUE(kept.count(name)) << name << " is module state: add it to DORV_KEPT_VARIABLES in support/fresh_state.cpp";
  for (const auto& name : kept) EXPECT_TRUE(declared.count(name)) << name << " is no longer declared extern";
}

// Whether the stores the lower layers reach are those of that profile.
bool ReachedStoresAre(Profile& profile) {
  return &Settings::Current() == &profile.SettingValues() && &Settings::Sites() == &profile.SiteLists() &&
         &Settings::History() == &profile.History() && &DownloadManager::Items() == &profile.Downloads() &&
         &Vault::detail::S() == &profile.VaultState() && &WebApps::Installed() == &profile.InstalledApps() &&
         &Habits::Current() == &profile.HostHabits() && &PageIndex::Current() == &profile.VisitedPages() &&
         &PrivacyLog::Current() == &profile.BlockLog() && &Favicons::CurrentCache() == &profile.Icons() && [&] {
           // The site rules are reached only through their operations: one seen in the profile's rows.
           SitePerms::SetPerm("rule.test", "c", "n");
           return profile.SiteRules().rows.size() == 1 && profile.SiteRules().rows[0].host == "rule.test";
         }();
}

TEST(FreshState, PutsBackVariablesHomeAndTimers) {
  const std::string outer_home = std::getenv("HOME");
  const std::string engine = Settings::Browsing().EngineName;
  const bool restored = Settings::SessionRestored;
  testsupport::FreshState fresh;
  Settings::SessionRestored = !restored;
  Profile& outer = Profile::Current();
  outer.Favorites().Add("Outer", "https://outer.test/", "");
  Settings::Browsing().EngineName = "Outer";
  const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();

  fresh.OnTestStart(*test);
  EXPECT_EQ(Settings::SessionRestored, restored);
  EXPECT_EQ(Settings::Browsing().EngineName, engine);
  EXPECT_NE(&Profile::Current(), &outer);
  EXPECT_TRUE(Profile::Current().Favorites().Empty());
  EXPECT_TRUE(ReachedStoresAre(Profile::Current()));
  Profile::Current().Favorites().Add("Inner", "https://inner.test/", "");
  const std::string inner_home = std::getenv("HOME");
  EXPECT_NE(inner_home, outer_home);
  EXPECT_TRUE(fs::is_directory(inner_home));
  Settings::SessionRestored = !restored;
  Settings::Browsing().EngineName = "Inner";
  testsupport::VirtualClock clock;
  bool ran = false;
  platform::CallLater(10, [&] { ran = true; });

  fresh.OnTestEnd(*test);
  clock.Advance(20);
  EXPECT_FALSE(ran);
  EXPECT_EQ(Settings::SessionRestored, restored);
  EXPECT_EQ(&Profile::Current(), &outer);
  EXPECT_TRUE(ReachedStoresAre(outer));
  EXPECT_EQ(outer.Favorites().Titles(), std::vector<std::string>{"Outer"});
  EXPECT_EQ(Settings::Browsing().EngineName, "Outer");
  EXPECT_EQ(std::getenv("HOME"), outer_home);
  EXPECT_FALSE(fs::exists(inner_home));
}

// Whatever a test set, the next starts with every setting at the settings
// table's default, the window frame unset and the site lists empty.
TEST(FreshState, GivesEverySettingItsTableDefault) {
  using Settings::Rule;
  // A value the row's rule reads as something else than its default.
  auto other = [](const Settings::Setting& row) -> std::string {
    switch (row.rule) {
      case Rule::TrueOnly1:
      case Rule::FalseOnly0:
        return row.initial == std::string("1") ? "0" : "1";
      case Rule::Theme:
        return "dark";
      case Rule::Zoom:
        return "2";
      default:
        return "7";
    }
  };
  testsupport::FreshState fresh;
  const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
  fresh.OnTestStart(*test);
  for (const Settings::Setting& row : Settings::Table()) {
    if (!Settings::InFile(row)) continue;
    Settings::Read(row, other(row), row.rule);
    EXPECT_NE(Settings::Written(row), row.initial) << row.key;
  }
  Settings::Values& values = Settings::Current();
  values.WinLeft = values.WinTop = values.WinWidth = values.WinHeight = 5;
  Settings::SiteLists& lists = Settings::Sites();
  lists.PinnedURLs = {"https://pinned.test/"};
  lists.WwwOnlyHosts = {"www.test"};
  lists.WwwOnlyLoaded = true;
  lists.ZoomHosts = {"zoom.test"};
  lists.ZoomValues = {2.0};
  fresh.OnTestEnd(*test);

  fresh.OnTestStart(*test);
  for (const Settings::Setting& row : Settings::Table())
    if (Settings::InFile(row)) EXPECT_EQ(Settings::Written(row), row.initial) << row.key;
  const Settings::Values& fresh_values = Settings::Current();
  EXPECT_EQ(fresh_values.WinLeft + fresh_values.WinTop + fresh_values.WinWidth + fresh_values.WinHeight, 0);
  const Settings::SiteLists& fresh_lists = Settings::Sites();
  EXPECT_TRUE(fresh_lists.PinnedURLs.empty());
  EXPECT_TRUE(fresh_lists.WwwOnlyHosts.empty());
  EXPECT_FALSE(fresh_lists.WwwOnlyLoaded);
  EXPECT_TRUE(fresh_lists.ZoomHosts.empty());
  EXPECT_TRUE(fresh_lists.ZoomValues.empty());
  fresh.OnTestEnd(*test);
}

}  // namespace
