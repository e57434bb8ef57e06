// The tab context menu without a display: its entries for a pinned, grouped,
// split, sleeping, private or lone tab, its group submenu, the group name a
// prompt gives, and which tabs its close commands close.
#include "tabs/tab_menu.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/loc.h"
#include "core/own_page.h"
#include "core/settings_language.h"
#include "core/settings_tabs.h"
#include "support/french_test.h"
#include "support/stand_in_tab_window.h"
#include "window/main_window.h"

namespace {

using platform::popup::Item;
using testsupport::StandInTabWindow;

// An entry as "tag", "tag (off)" or "tag ✓"; a separator as "-", a submenu as "[caption]".
std::string Shown(const Item& item) {
  // Separators and submenus are answered first, so whether a submenu entry is enabled or checked
  // never reaches the text. A test that cares about that has to look at the item itself.
  if (item.separator) return "-";
  if (!item.submenu.empty()) return "[" + item.caption + "]";
  return item.tag + (item.enabled ? "" : " (off)") + (item.checked ? " ✓" : "");
}

std::vector<std::string> Shown(const std::vector<Item>& items) {
  std::vector<std::string> out;
  for (const Item& item : items) out.push_back(Shown(item));
  return out;
}

class TabMenuTest : public testsupport::FrenchTest {
 protected:
  // The base class sets up first. Sleeping is switched on because the sleep entry depends on that
  // setting, and the setting is shared by the whole process.
  void SetUp() override {
    FrenchTest::SetUp();
    Settings::Tabs().TabSleep = true;
  }

  // Three web pages, the first current.
  void ThreePages() {
    for (const char* host : {"a", "b", "c"}) window_.Add(std::string("https://") + host + ".test/");
    window_.state.CurrentIndex = 0;
  }
  // Returns a pointer into the list it is given, or null when no entry has a submenu. The caller
  // must keep that list in a variable: passing the result of Items() directly would leave the
  // pointer dangling.
  const Item* GroupMenu(const std::vector<Item>& items) {
    for (const Item& item : items)
      if (!item.submenu.empty()) return &item;
    return nullptr;
  }

  StandInTabWindow window_;
};

TEST_F(TabMenuTest, TheEntriesFollowTheTabAndItsWindow) {
  const std::vector<std::string> full{"tabpin",    "-",         "tabnew",  "[Groupe d'onglets]",
                                      "tabsplit",  "tabsleep",  "tabreload", "tabdup",
                                      "tabcopy",   "tabdetach", "-",         "tabclose",
                                      "tabcloseothers", "tabcloseright"};
  ThreePages();
  // Tab 1 is the fullest case: it is not current, so it can be split and put to sleep, and it has
  // a tab on its right, so the last entry is enabled.
  EXPECT_EQ(Shown(TabMenu::Items(window_, 1)), full);

  // Each case starts from three fresh pages with the first one current, applies its change, and
  // lists the whole menu of one tab. Comparing the whole list also catches an entry that appears
  // without being expected.
  struct Case {
    const char* name;
    std::function<void(StandInTabWindow&)> arrange;
    int index;
    std::vector<std::string> entries;
  };
  const std::vector<Case> cases{
      {"the current tab: no split, no sleep",
       [](StandInTabWindow&) {},
       0,
       {"tabpin", "-", "tabnew", "[Groupe d'onglets]", "tabreload", "tabdup", "tabcopy", "tabdetach", "-",
        "tabclose", "tabcloseothers", "tabcloseright"}},
      {"the last tab",
       [](StandInTabWindow&) {},
       2,
       {"tabpin", "-", "tabnew", "[Groupe d'onglets]", "tabsplit", "tabsleep", "tabreload", "tabdup",
        "tabcopy", "tabdetach", "-", "tabclose", "tabcloseothers", "tabcloseright (off)"}},
      {"pinned: no group submenu",
       [](StandInTabWindow& w) { w.Tab(1).Pin(w.Tab(1).PageURL()); },
       1,
       {"tabpin", "-", "tabnew", "tabsplit", "tabsleep", "tabreload", "tabdup", "tabcopy", "tabdetach", "-",
        "tabclose", "tabcloseothers", "tabcloseright"}},
      {"asleep",
       [](StandInTabWindow& w) { w.Tab(1).Sleep(); },
       1,
       {"tabpin", "-", "tabnew", "[Groupe d'onglets]", "tabsplit", "tabwake", "tabreload", "tabdup",
        "tabcopy", "tabdetach", "-", "tabclose", "tabcloseothers", "tabcloseright"}},
      {"sleeping off",
       [](StandInTabWindow&) { Settings::Tabs().TabSleep = false; },
       1,
       {"tabpin", "-", "tabnew", "[Groupe d'onglets]", "tabsplit", "tabreload", "tabdup", "tabcopy",
        "tabdetach", "-", "tabclose", "tabcloseothers", "tabcloseright"}},
      {"a split shown",
       [](StandInTabWindow& w) {
         // The split consists of the tabs 0 and 2, yet the split entry is missing from the menu of
         // tab 1: a shown split removes it for tabs outside the panes too.
         w.split_a = &w.Tab(0);
         w.split_b = &w.Tab(2);
       },
       1,
       {"tabpin", "-", "tabnew", "[Groupe d'onglets]", "tabsleep", "tabreload", "tabdup", "tabcopy",
        "tabdetach", "-", "tabclose", "tabcloseothers", "tabcloseright"}},
      {"responsive mode",
       [](StandInTabWindow& w) { w.state.ResponsiveW = 375; },
       1,
       {"tabpin", "-", "tabnew", "[Groupe d'onglets]", "tabsleep", "tabreload", "tabdup", "tabcopy",
        "tabdetach", "-", "tabclose", "tabcloseothers", "tabcloseright"}},
      {"private: no pinning",
       [](StandInTabWindow& w) { w.state.IsPrivate = true; },
       1,
       {"tabnew", "[Groupe d'onglets]", "tabsplit", "tabsleep", "tabreload", "tabdup", "tabcopy", "tabdetach",
        "-", "tabclose", "tabcloseothers", "tabcloseright"}},
      {"the new-tab page",
       [](StandInTabWindow& w) { w.Tab(1).ShowAddress(OwnPage::FileURL("rezuvid_newtab.html")); },
       1,
       {"tabnew", "[Groupe d'onglets]", "tabsplit", "tabreload", "tabdup", "tabdetach", "-", "tabclose",
        "tabcloseothers", "tabcloseright"}},
      {"pinned, page gone own",
       [](StandInTabWindow& w) {
         // The tab is pinned while it shows a web page and then moves to the new-tab page. The pin
         // entry has to stay, or the tab could not be unpinned, while the copy and sleep entries
         // go as they do for an unpinned new-tab page.
         w.Tab(1).Pin(w.Tab(1).PageURL());
         w.Tab(1).ShowAddress(OwnPage::FileURL("rezuvid_newtab.html"));
       },
       1,
       {"tabpin", "-", "tabnew", "tabsplit", "tabreload", "tabdup", "tabdetach", "-", "tabclose",
        "tabcloseothers", "tabcloseright"}},
      {"a file address counts as a page",
       [](StandInTabWindow& w) { w.Tab(1).ShowAddress("file:///tmp/x.html"); },
       1,
       {"tabpin", "-", "tabnew", "[Groupe d'onglets]", "tabsplit", "tabsleep", "tabreload", "tabdup",
        "tabcopy", "tabdetach", "-", "tabclose", "tabcloseothers", "tabcloseright"}},
  };
  for (const Case& c : cases) {
    StandInTabWindow window;
    for (const char* host : {"a", "b", "c"}) window.Add(std::string("https://") + host + ".test/");
    window.state.CurrentIndex = 0;
    // The setting outlives the window, so without this line the case that turns sleeping off would
    // also remove the entry from the cases after it.
    Settings::Tabs().TabSleep = true;
    c.arrange(window);
    EXPECT_EQ(Shown(TabMenu::Items(window, c.index)), c.entries) << c.name;
  }

  // A lone tab: no split, no new window, and the close-others and close-right entries are off.
  StandInTabWindow lone;
  lone.Add("https://a.test/");
  lone.state.CurrentIndex = 0;
  EXPECT_EQ(
      Shown(TabMenu::Items(lone, 0)),
      (std::vector<std::string>{"tabpin", "-", "tabnew", "[Groupe d'onglets]", "tabreload", "tabdup",
                                "tabcopy", "-", "tabclose", "tabcloseothers (off)", "tabcloseright (off)"}));
  // With one tab, 1 and -1 lie just outside the strip. The menu is then empty, not a list of
  // disabled entries.
  EXPECT_TRUE(TabMenu::Items(lone, 1).empty());
  EXPECT_TRUE(TabMenu::Items(lone, -1).empty());
}

TEST_F(TabMenuTest, CaptionsAreTranslatedAndFollowTheState) {
  ThreePages();
  window_.Tab(1).Pin(window_.Tab(1).PageURL());
  window_.Tab(2).Sleep();
  std::vector<Item> pinned = TabMenu::Items(window_, 1);
  EXPECT_EQ(pinned[0].caption, "Désépingler l'onglet");
  EXPECT_EQ(TabMenu::Items(window_, 2)[0].caption, "Épingler l'onglet");
  // The positions differ between the two tabs. The pinned tab has no group submenu, so its split
  // and sleep entries are at 3 and 4, while for tab 2 the submenu at 3 pushes them to 4 and 5.
  EXPECT_EQ(TabMenu::Items(window_, 2)[5].caption, "Réveiller l'onglet");
  EXPECT_EQ(pinned[4].caption, "Mettre l'onglet en veille");
  EXPECT_EQ(pinned[3].caption, "Afficher en vue scindée avec l'onglet actif");
  EXPECT_EQ(pinned.back().caption, "Fermer les onglets à droite");

  // The language changes in the middle of the test, so the loaded texts are reset and the menu is
  // built anew. Index 2 is the new-tab entry, compared with its French caption so that the test
  // does not depend on the exact English wording.
  Loc::testing::Reset();
  Settings::Language().AppLanguage = "en";
  const std::vector<Item> english = TabMenu::Items(window_, 2);
  EXPECT_NE(english[2].caption, "Nouvel onglet");
  EXPECT_FALSE(english[2].caption.empty());
}

TEST_F(TabMenuTest, TheGroupSubmenuOffersTheWindowsGroupsAndTheTabsOwnActions) {
  ThreePages();
  window_.Add("https://d.test/");
  window_.Tab(1).JoinGroup("Travail", 2);
  window_.Tab(2).JoinGroup("Loisirs", 3);
  // Spelled in lower case on purpose: it must tick the entry "Travail", named after the first
  // member, and not add a second group.
  window_.Tab(3).JoinGroup("travail", 2);

  const std::vector<Item> items = TabMenu::Items(window_, 3);
  const Item* grouped = GroupMenu(items);
  ASSERT_NE(grouped, nullptr);
  // The own actions and the separator before them appear because tab 3 is in a group. Tab 0 below
  // is in none, and its submenu ends with the last group, without a trailing separator.
  EXPECT_EQ(Shown(grouped->submenu),
            (std::vector<std::string>{"tabgrpnew", "-", "tabgrp:Travail ✓", "tabgrp:Loisirs", "-",
                                      "tabgrpout", "tabgrpclose"}));
  EXPECT_EQ(grouped->submenu[0].caption, "Nouveau groupe…");
  EXPECT_EQ(grouped->submenu[2].caption, "Travail");
  EXPECT_EQ(grouped->submenu[5].caption, "Retirer du groupe");
  EXPECT_EQ(grouped->submenu[6].caption, "Fermer le groupe");

  const std::vector<Item> others = TabMenu::Items(window_, 0);
  const Item* loose = GroupMenu(others);
  ASSERT_NE(loose, nullptr);
  EXPECT_EQ(Shown(loose->submenu),
            (std::vector<std::string>{"tabgrpnew", "-", "tabgrp:Travail", "tabgrp:Loisirs"}));

  // A window without groups offers just the entry for a new one, again without a separator that
  // would have nothing below it.
  StandInTabWindow lone;
  lone.Add("https://a.test/");
  const std::vector<Item> alone = TabMenu::Items(lone, 0);
  ASSERT_NE(GroupMenu(alone), nullptr);
  EXPECT_EQ(Shown(GroupMenu(alone)->submenu), std::vector<std::string>{"tabgrpnew"});
}

TEST_F(TabMenuTest, ANewGroupsNameIsTrimmedAndCutTo40Characters) {
  // 8 characters for "Projets " with its space plus 47 make 55, so the cut at 40 keeps the word
  // and 32 of the x.
  const std::string long_name = "Projets " + std::string(47, 'x');  // 55 characters
  struct Case {
    std::optional<std::string> typed;
    std::optional<std::string> name;
  };
  // No value going in stands for a cancelled prompt, and no value coming out means that no group
  // is made. A name that is empty after trimming ends the same way. In the last row 39 letters and
  // two "é" are 41 characters, so one "é" is dropped; counting bytes would have cut the first "é"
  // in half.
  const std::vector<Case> cases{
      {std::nullopt, std::nullopt},
      {"", std::nullopt},
      {"   \t ", std::nullopt},
      {"  Lecture  ", "Lecture"},
      {long_name, long_name.substr(0, 40)},
      {std::string(39, 'a') + "éé", std::string(39, 'a') + "é"},  // characters, not bytes
  };
  for (const Case& c : cases)
    EXPECT_EQ(TabMenu::GroupNameFrom(c.typed), c.name) << c.typed.value_or("(cancel)");
}

TEST_F(TabMenuTest, TheCloseCommandsNameTheirTabsLastFirst) {
  // Pinned p0 p1, then t2 .. t5; t3 and t5 in "Travail", t4 in "Loisirs".
  for (int i = 0; i < 6; ++i) window_.Add("https://t" + std::to_string(i) + ".test/", "", i < 2);
  // The groups share the colour 0, so the lists below can tell them apart by name alone, in upper
  // or lower case.
  window_.Tab(3).JoinGroup("Travail", 0);
  window_.Tab(5).JoinGroup("TRAVAIL", 0);
  window_.Tab(4).JoinGroup("Loisirs", 0);

  // The highest index comes first so that the tabs can be closed one by one in this order: closing
  // 5 leaves 3 where it was, while closing 3 first would move the other member to 4.
  EXPECT_EQ(TabMenu::GroupToClose(window_, 3), (std::vector<int>{5, 3}));
  EXPECT_EQ(TabMenu::GroupToClose(window_, 4), std::vector<int>{4});
  EXPECT_TRUE(TabMenu::GroupToClose(window_, 2).empty());  // in no group
  // Pinned tabs are spared along with the tab itself, so 0 and 1 are missing here. For tab 0
  // below, the other pinned tab is spared as well.
  EXPECT_EQ(TabMenu::OthersToClose(window_, 3), (std::vector<int>{5, 4, 2}));
  EXPECT_EQ(TabMenu::OthersToClose(window_, 0), (std::vector<int>{5, 4, 3, 2}));
  // Right of the first pinned tab: the other pinned one too.
  EXPECT_EQ(TabMenu::RightToClose(window_, 0), (std::vector<int>{5, 4, 3, 2, 1}));
  // The last tab has nothing on its right. The index 6 on the next line is one past the strip and
  // also gives an empty list, not all six tabs.
  EXPECT_TRUE(TabMenu::RightToClose(window_, 5).empty());
  EXPECT_TRUE(TabMenu::OthersToClose(window_, 6).empty());
}

}  // namespace
