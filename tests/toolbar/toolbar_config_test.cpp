/*
 * Checks the configurable toolbar: how the stored comma-separated list is read, saved and named.
 * Current cleans the stored text on each read and leaves it as it stands, while Store writes the
 * list to the settings and tells every main window to lay out again. The stored list is shared
 * state, so the fixture empties it before each test.
 */
#include "toolbar/toolbar_config.h"

#include <gtest/gtest.h>

#include "core/loc.h"
#include "core/settings.h"
#include "core/settings_language.h"
#include "core/settings_look.h"
#include "support/french_test.h"
#include "support/stand_in_window.h"

namespace {

class ToolbarConfigTest : public testsupport::FrenchTest {
 protected:
  void SetUp() override {
    // This override hides the base version, so the French setup has to be called by hand.
    FrenchTest::SetUp();
    Settings::Look().ToolbarItems.clear();
  }
};

using List = std::vector<std::string>;

TEST_F(ToolbarConfigTest, CurrentCleansTheStoredValueWithoutWritingIt) {
  struct Case {
    std::string stored;
    List expected;
  };
  // Words are trimmed, lowered to the known spelling and kept in their stored order; empty,
  // repeated and unknown ones are dropped. " zoom , addr,zoom ,," therefore gives zoom, addr. If
  // addr is not among them, the default list replaces everything.
  const Case cases[] = {
      {"", {"nav", "home", "addr"}},
      {" zoom , addr,zoom ,,", {"zoom", "addr"}},
      {"home,share", {"nav", "home", "addr"}},  // no address capsule: the whole list goes
      {"addr", {"addr"}},
      {"nav,reload,addr", {"nav", "addr"}},  // fixed tools are not configurable
      {"print,addr,nav", {"print", "addr", "nav"}},
      {"NAV,Addr,bogus,dark", {"nav", "addr", "dark"}},
  };
  for (const Case& c : cases) {
    Settings::Look().ToolbarItems = c.stored;
    EXPECT_EQ(ToolbarConfig::Current(), c.expected) << "stored: \"" << c.stored << "\"";
    EXPECT_EQ(Settings::Look().ToolbarItems, c.stored);
  }
}

TEST_F(ToolbarConfigTest, StoreSavesTheListAndEveryMainWindowLaysOutAgain) {
  Settings::Load();
  testsupport::StandInWindow first, second;
  ToolbarConfig::Store({"home", "addr", "nav"});
  EXPECT_EQ(Settings::Look().ToolbarItems, "home,addr,nav");
  // The tab after the value proves that nothing follows the three items in the field.
  EXPECT_NE(testsupport::ReadText(Settings::DataFolder() / "reglages.txt").find("toolbar\thome,addr,nav\t"),
            std::string::npos);
  // Equality also shows that each window was told only once.
  EXPECT_EQ(first.calls, "toolbar");
  EXPECT_EQ(second.calls, "toolbar");
  EXPECT_EQ(ToolbarConfig::Current(), (List{"home", "addr", "nav"}));
}

TEST_F(ToolbarConfigTest, KindsPairsAndNames) {
  EXPECT_EQ(ToolbarConfig::AllKinds(), (List{"nav", "home", "pwd", "zoom", "share", "print", "insp",
                                             "capture", "note", "dark", "addr"}));
  for (const std::string& kind : ToolbarConfig::AllKinds())
    EXPECT_EQ(ToolbarConfig::IsPair(kind), kind == "nav" || kind == "zoom") << kind;
  EXPECT_TRUE(ToolbarConfig::IsPair("ZOOM"));
  EXPECT_FALSE(ToolbarConfig::IsPair("back"));

  EXPECT_EQ(ToolbarConfig::ItemName("dl"), "Téléchargements");
  EXPECT_EQ(ToolbarConfig::ItemName("Nav"), "Précédent/Suivant");
  // An unknown word comes back unchanged, which the loop below uses to tell a missing name from a
  // real one.
  EXPECT_EQ(ToolbarConfig::ItemName("frobnicate"), "frobnicate");

  // Every label, of the configurable kinds and of the fixed tools, is a key of the tables.
  List words = ToolbarConfig::AllKinds();
  for (const char* fixed : {"reload", "star", "favs", "dl", "more", "key"}) words.emplace_back(fixed);
  List french;
  // The French names are the keys of the translation tables, so they must be collected before the
  // language changes to English.
  for (const std::string& word : words) french.push_back(ToolbarConfig::ItemName(word));
  Loc::testing::Reset();
  Settings::Language().AppLanguage = "en";
  const Loc::Translations* table = Loc::Table();
  ASSERT_NE(table, nullptr);
  for (std::size_t i = 0; i < words.size(); ++i) {
    // A kind without a name would return its own word, so a difference proves that the name
    // exists. The next two checks require a translation for it and require ItemName to use it.
    EXPECT_NE(french[i], words[i]);
    EXPECT_FALSE(Loc::Entry(*table, french[i]).empty()) << french[i];
    EXPECT_EQ(ToolbarConfig::ItemName(words[i]), Loc::Entry(*table, french[i])) << words[i];
  }
  EXPECT_EQ(ToolbarConfig::ItemName("frobnicate"), "frobnicate");
  // The pair of buttons that makes the page's text smaller and bigger.
  EXPECT_EQ(ToolbarConfig::ItemName("zoom"), "Text size");
}

}  // namespace
