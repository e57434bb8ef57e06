// Menu items as the windows make them: shortcut texts, command items and
// standard edit items.
#include "commands/menu_items.h"

#include <gtest/gtest.h>

#include <vector>

#include "core/loc.h"
#include "core/settings_language.h"
#include "support/temp_home.h"

namespace {

// The full order is Ctrl, Cmd, Opt, Shift, key. The key is appended as it is, even when it is the
// separator itself: "-" gives "Cmd--".
TEST(MenuItemsTest, ShortcutTextPutsCtrlFirstOptBeforeShiftAndTheKeyLast) {
  struct Case {
    const char* key;
    bool shift, option, control;
    const char* text;
  };
  for (const Case& c : {Case{"T", true, false, false, "Cmd-Shift-T"}, Case{"R", false, true, false, "Cmd-Opt-R"},
                        Case{"I", true, true, false, "Cmd-Opt-Shift-I"}, Case{"-", false, false, false, "Cmd--"},
                        Case{",", false, false, false, "Cmd-,"}, Case{"Delete", true, false, false, "Cmd-Shift-Delete"},
                        Case{"T", false, false, false, "Cmd-T"}, Case{"R", false, false, true, "Ctrl-Cmd-R"}})
    EXPECT_EQ(MenuItems::ShortcutText({c.key, c.shift, c.option, c.control}), c.text) << c.key;
  // Cmd is on unless switched off, which is why the rows above never name it and still begin with
  // it or have it after Ctrl.
  EXPECT_EQ(MenuItems::ShortcutText({.key = "Left", .option = true, .cmd = false}), "Opt-Left");
}

// Every browser of this desktop gives these commands these keys too; the
// command items carry them, and the shortcut shown stays the one of the menu.
TEST(MenuItemsTest, CommandItemsCarryTheDesktopsOtherKeysForTheirCommand) {
  using platform::ShortcutKeys;
  // The keys are compared as a list, so their order counts as well as their modifiers.
  struct Case {
    const char* tag;
    std::vector<ShortcutKeys> keys;
  };
  const Case cases[] = {
      {"back", {{.key = "[", .ctrl = true}, {.key = "Button8"}}},
      {"forward", {{.key = "]", .ctrl = true}, {.key = "Button9"}}},
      {"nexttab", {{.key = "Tab", .ctrl = true}, {.key = "Page_Down", .ctrl = true}}},
      {"prevtab", {{.key = "Tab", .ctrl = true, .shift = true}, {.key = "Page_Up", .ctrl = true}}},
      {"reload", {{.key = "F5"}}},
      {"focusaddress", {{.key = "F6"}, {.key = "d", .alt = true}}},
      {"findnext", {{.key = "F3"}}},
      {"findprev", {{.key = "F3", .shift = true}}},
      {"newtab", {}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(MenuItems::OtherKeysFor(c.tag), c.keys) << c.tag;
    // Every item gets the same caption and the shortcut R, so the other keys can only come from
    // the tag, and they must not alter the shortcut shown.
    auto item = MenuItems::Command("Actualiser", c.tag, {"R"}, nullptr);
    EXPECT_EQ(item->OtherKeys, c.keys) << c.tag;
    EXPECT_EQ(item->Shortcut, "Cmd-R");
  }
}

// Our own words for the keys, whatever the desktop's language: the menus of a
// French interface say "Maj" on an English desktop, and "Shift" in English on
// a French one.
TEST(MenuItemsTest, KeyLabelsAreInTheInterfacesLanguage) {
  testsupport::TempHome home;
  struct Case {
    const char* shortcut;
    const char *fr, *en, *de;
  };
  // Cmd is shown as Ctrl and Opt as Alt, with Shift written first in the language's own word. The
  // label names the keys that run the command, which may differ from the shortcut text:
  // "Ctrl-Cmd-R" is shown as Maj+Ctrl+M.
  const Case cases[] = {
      {"Cmd-T", "Ctrl+T", "Ctrl+T", "Ctrl+T"},
      {"Cmd-Shift-N", "Maj+Ctrl+N", "Shift+Ctrl+N", "Umschalt+Ctrl+N"},
      {"Cmd-Opt-U", "Ctrl+Alt+U", "Ctrl+Alt+U", "Ctrl+Alt+U"},
      {"Cmd-Opt-L", "Maj+Ctrl+Alt+L", "Shift+Ctrl+Alt+L", "Umschalt+Ctrl+Alt+L"},  // as it runs: Ctrl+Alt+L locks
      {"Ctrl-Cmd-R", "Maj+Ctrl+M", "Shift+Ctrl+M", "Umschalt+Ctrl+M"},
      {"Cmd-Shift-Delete", "Maj+Ctrl+Suppr", "Shift+Ctrl+Delete", "Umschalt+Ctrl+Entf"},
      {"Cmd-+", "Ctrl++", "Ctrl++", "Ctrl++"},
      {"Cmd-,", "Ctrl+,", "Ctrl+,", "Ctrl+,"},
      {"Cmd-Shift-[", "Maj+Ctrl+[", "Shift+Ctrl+[", "Umschalt+Ctrl+["},
      {"", "", "", ""},
      {"Shift-T", "", "", ""},  // no key that runs it
  };
  // Each pass drops the texts of the previous language before choosing the next, so a label left
  // over from French cannot pass for an English one.
  for (const char* lang : {"fr", "en", "de"}) {
    Loc::testing::Reset();
    Settings::Language().AppLanguage = lang;
    for (const Case& c : cases) {
      const std::string want = lang == std::string("fr") ? c.fr : lang == std::string("en") ? c.en : c.de;
      EXPECT_EQ(MenuItems::KeyLabel(c.shortcut), want) << lang << " " << c.shortcut;
    }
    // A command item builds its label from its own shortcut, with the same result as KeyLabel on
    // the text. Standard and Quit items get one too; an item without a key has an empty label.
    EXPECT_EQ(MenuItems::Command("Nouvelle fenêtre privée", "newprivate", {"N", true}, nullptr)->ShortcutLabel,
              MenuItems::KeyLabel("Cmd-Shift-N"));
    EXPECT_EQ(MenuItems::Standard("Copier", "EditCopy", "C")->ShortcutLabel, "Ctrl+C");
    EXPECT_EQ(MenuItems::Quit("Quitter", "Q")->ShortcutLabel, "Ctrl+Q");
    EXPECT_EQ(MenuItems::Command("Zoom", "winzoom", {}, nullptr)->ShortcutLabel, "");
  }
  // The loc state is global and the last pass was German; without this reset it would reach the
  // tests that run next.
  Loc::testing::Reset();
}

// Gives the tests an English table of just two captions, keyed by the French text, so they depend
// on no real translation.
class MenuItemsLanguageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Reset comes before SetTable because it clears what the table sets up, as TearDown relies on.
    Loc::testing::Reset();
    Loc::testing::SetTable("en", {{"Nouvel onglet", "New Tab"}, {"Supprimer", "Delete"}});
    Settings::Language().AppLanguage = "en";
  }
  void TearDown() override { Loc::testing::Reset(); }
  // As a member it exists before SetUp touches the settings and lasts until TearDown is over.
  testsupport::TempHome home_;
};

TEST_F(MenuItemsLanguageTest, ACommandItemIsTranslatedEnabledAndLeftToTheEnablementRules) {
  int runs = 0;
  // The handler counts its runs: Choose must call it exactly once and hand back its result.
  auto item = MenuItems::Command("Nouvel onglet", "newtab", {"T"}, [&](platform::MenuItem&) {
    ++runs;
    return true;
  });
  EXPECT_EQ(item->Text, "New Tab");
  EXPECT_EQ(item->Tag, "newtab");
  EXPECT_EQ(item->Shortcut, "Cmd-T");
  EXPECT_TRUE(item->Enabled);
  EXPECT_FALSE(item->AutoEnabled);
  EXPECT_TRUE(item->Choose());
  EXPECT_EQ(runs, 1);

  // No key: no shortcut, still enabled with its handler. A caption the table
  // lacks comes out unchanged.
  auto bare = MenuItems::Command("Zoom", "winzoom", {}, [](platform::MenuItem&) { return true; });
  EXPECT_EQ(bare->Text, "Zoom");
  EXPECT_EQ(bare->Shortcut, "");
  EXPECT_TRUE(bare->Enabled);
  EXPECT_FALSE(bare->AutoEnabled);
  EXPECT_TRUE(bare->OnAction);
}

// The command travels in EditName, not in the tag, and there is no handler to call. An empty key
// gives no shortcut, while "C" gives "Cmd-C".
TEST_F(MenuItemsLanguageTest, AStandardEditItemNamesItsCommandAndHasNoTagOrHandler) {
  auto clear = MenuItems::Standard("Supprimer", "EditClear", "");
  EXPECT_EQ(clear->Text, "Delete");
  EXPECT_EQ(clear->EditName, "EditClear");
  EXPECT_EQ(clear->Shortcut, "");
  EXPECT_EQ(clear->Tag, "");
  EXPECT_FALSE(clear->OnAction);
  EXPECT_EQ(MenuItems::Standard("Copier", "EditCopy", "C")->Shortcut, "Cmd-C");
  EXPECT_TRUE(MenuItems::Separator()->IsSeparator());
}

}  // namespace
