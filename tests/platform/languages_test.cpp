/*
 * Checks how locale names from the environment become language tags, in the user's order, and how
 * the app picks its language from them. The tests change variables of the whole process, so each
 * sets those it depends on.
 */
#include "platform/languages.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/loc.h"
#include "core/settings_language.h"
#include "support/temp_home.h"

namespace {

TEST(Languages, LocaleNamesBecomeTags) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"en_GB.UTF-8", "en-GB"}, {"en_GB@euro", "en-GB"}, {"en_GB.UTF-8@euro", "en-GB"},
      {"fr", "fr"},             {"pt_BR", "pt-BR"},      {"sr_RS@latin", "sr-RS"},
      {"C", ""},                {"C.UTF-8", ""},         {"POSIX", ""},
      {"", ""},
  };
  // Encoding and modifier are cut off; C and POSIX name no language and give an empty tag.
  for (const auto& [name, tag] : cases) EXPECT_EQ(platform::languages::Tag(name), tag) << name;
}

TEST(Languages, FollowTheLanguageVariableInOrder) {
  // LANGUAGE outranks LC_ALL, so Japanese leads and not German.
  setenv("LANGUAGE", "ja_JP:fr_CA:en_US", 1);
  setenv("LC_ALL", "de_DE.UTF-8", 1);
  std::vector<std::string> got = platform::languages::Preferred();
  ASSERT_FALSE(got.empty());
  EXPECT_EQ(got.front(), "ja-JP");
  for (const auto& tag : got) EXPECT_NE(tag, "C");
  for (std::size_t i = 0; i < got.size(); ++i)
    for (std::size_t j = i + 1; j < got.size(); ++j) EXPECT_NE(got[i], got[j]);
  auto at = [&](const std::string& tag) { return std::find(got.begin(), got.end(), tag) - got.begin(); };
  EXPECT_LT(at("ja-JP"), at("fr-CA"));
  EXPECT_LT(at("fr-CA"), at("en-US"));

  // The whole road: the first supported language of the list is the run's.
  testsupport::TempHome home;
  // An empty setting leaves the choice to the system's list. Reset makes Loc choose afresh: ja-JP
  // is passed over and fr-CA yields fr.
  Settings::Language().AppLanguage = "";
  Loc::testing::Reset();
  EXPECT_EQ(Loc::Lang(), "fr");
}

TEST(Languages, TheCLocaleNamesNone) {
  unsetenv("LANGUAGE");
  unsetenv("LC_MESSAGES");
  setenv("LC_ALL", "C", 1);
  setenv("LANG", "C", 1);
  EXPECT_TRUE(platform::languages::Preferred().empty());
}

}  // namespace
