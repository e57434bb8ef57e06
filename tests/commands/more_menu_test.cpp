// The more popup's entries and their conditions, without a display.
#include "commands/more_menu.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "core/history_store.h"
#include "core/loc.h"
#include "favorites/favorites_store.h"
#include "support/french_test.h"
#include "support/profile_stores.h"

namespace {

using platform::popup::Item;

// History and favorites live in shared stores, so each test starts by emptying them after the
// French set-up; entries left by another test would change the submenus.
class MoreMenuTest : public testsupport::FrenchTest {
 protected:
  void SetUp() override {
    FrenchTest::SetUp();
    Settings::History().EditURLs().clear();
    Settings::History().EditTitles().clear();
    testsupport::Favs().Clear();
  }
  // Looks at the top level only and returns the first match, or null. The pointer leads into the
  // list passed in, so that list must outlive it.
  static const Item* Find(const std::vector<Item>& items, const std::string& caption) {
    for (const Item& i : items)
      if (i.caption == caption) return &i;
    return nullptr;
  }
  // A window with or without a tab, a web page and a closed tab to reopen.
  static MoreMenu::Facts Facts(bool has_tab, bool web_page, bool can_reopen, std::vector<std::string> blocked = {},
                               std::vector<Item> favorites = {}) {
    MoreMenu::Facts facts;
    facts.rules.has_tab = has_tab;
    facts.rules.web_page = web_page;
    facts.rules.closed_tabs = can_reopen ? 1 : 0;
    facts.blocked = std::move(blocked);
    // Left unset when no favorites are given. The lambda copies the list, because the parameter is
    // gone by the time the menu asks for it.
    if (!favorites.empty()) facts.favorites = [favorites] { return favorites; };
    return facts;
  }
  // Flattens a menu to one word per entry, so that order and kind can be compared at once: "-" for
  // a separator, the caption in brackets for a submenu, the tag for the rest.
  static std::vector<std::string> Tags(const std::vector<Item>& items) {
    std::vector<std::string> tags;
    for (const Item& i : items) tags.push_back(i.separator ? "-" : !i.OpensSubmenu() ? i.tag : "[" + i.caption + "]");
    return tags;
  }
};

TEST_F(MoreMenuTest, EntriesInOrderAndWhichAreDisabled) {
  struct Case {
    MoreMenu::Facts facts;
    bool page_entries;
  };
  const std::vector<Item> favorites{Item::Entry("Shop", "go:https://shop.test/")};
  const MoreMenu::Facts web = Facts(true, true, true, {}, favorites);
  const MoreMenu::Facts own = Facts(true, false, false, {}, favorites);
  const MoreMenu::Facts none = Facts(false, false, false, {}, favorites);
  // All three windows must give the same entries in the same order; what a window cannot do is
  // disabled, not left out.
  for (const Case& c : {Case{web, true}, Case{own, false}, Case{none, false}}) {
    const std::vector<Item> items = MoreMenu::Build(c.facts);
    EXPECT_EQ(Tags(items),
              (std::vector<std::string>{"newtab", "duptab", "reopen", "closetab", "-", "[Zoom]", "[Favoris]",
                                        "[Historique]", "-", "find", "print", "copylink", "external", "savepage",
                                        "downloads", "importdata", "exportdata", "passwords", "-", "prefs",
                                        "about"}));
    for (const Item& i : items) {
      if (i.separator || i.OpensSubmenu()) continue;
      const bool page = i.tag == "find" || i.tag == "print" || i.tag == "copylink" || i.tag == "external" ||
                        i.tag == "savepage";
      // The five page entries need a web page and "reopen" needs a closed tab. All the others stay
      // enabled, even "closetab" and "duptab" in a window without a tab.
      const bool expected = page ? c.page_entries : i.tag == "reopen" ? c.facts.rules.closed_tabs > 0 : true;
      EXPECT_EQ(i.enabled, expected) << i.tag;
      EXPECT_FALSE(i.checked) << i.tag;
    }
  }
  const std::vector<Item> items = MoreMenu::Build(web);
  const Item* zoom = Find(items, "Zoom");
  ASSERT_NE(zoom, nullptr);
  EXPECT_EQ(Tags(zoom->submenu), (std::vector<std::string>{"zoomin", "zoomout", "zoomreset"}));
  // The caption uses the real minus sign, U+2212, not the hyphen of the keyboard.
  EXPECT_EQ(zoom->submenu[1].caption, "Zoom arrière (\u2212)");
  EXPECT_EQ(Find(items, "Enregistrer la page sous…")->tag, "savepage");
}

TEST_F(MoreMenuTest, HistoryShowsTheNewest25WithShortTitles) {
  EXPECT_EQ(Find(MoreMenu::Build({}), "Historique")->submenu.size(), 1u);
  // Kept in a variable because the reference below points into it; a temporary menu would be gone
  // by the next line.
  const std::vector<Item> bare = MoreMenu::Build({});
  const Item& empty = Find(bare, "Historique")->submenu[0];
  EXPECT_EQ(empty.caption, "(historique vide)");
  EXPECT_FALSE(empty.enabled);

  // Thirty entries, the newest at index 0, against a limit of 25: entries 25 to 29 must not
  // appear.
  for (int i = 0; i < 30; ++i) {
    Settings::History().EditURLs().push_back("https://site" + std::to_string(i) + ".test/");
    Settings::History().EditTitles().push_back("Page " + std::to_string(i));
  }
  // Three special titles: a blank one gives way to the address, 70 characters are cut to 57 plus
  // an ellipsis, and 60 is still shown whole.
  Settings::History().EditTitles()[1] = "   ";
  Settings::History().EditTitles()[2] = std::string(70, 'a');
  Settings::History().EditTitles()[3] = std::string(60, 'b');
  // Copies the submenu out before the temporary menu it belongs to is destroyed.
  const auto history = Find(MoreMenu::Build({}), "Historique")->submenu;
  // 27 is the 25 newest, a separator and the entry that clears the history.
  ASSERT_EQ(history.size(), 27u);
  EXPECT_EQ(history[0].caption, "Page 0");
  EXPECT_EQ(history[0].tag, "go:https://site0.test/");
  EXPECT_EQ(history[1].caption, "https://site1.test/");
  EXPECT_EQ(history[2].caption, std::string(57, 'a') + "…");
  EXPECT_EQ(history[3].caption, std::string(60, 'b'));
  EXPECT_EQ(history[24].tag, "go:https://site24.test/");
  EXPECT_TRUE(history[25].separator);
  EXPECT_EQ(history[26].caption, "Effacer l'historique");
  EXPECT_EQ(history[26].tag, "clearhist");
}

TEST_F(MoreMenuTest, BlockedPopUpsNewestFirstOnlyWithATab) {
  // The addresses are listed oldest first and the menu turns them round: c, the last refused,
  // comes first. Choosing one opens it in a new tab, hence the "newtabgo:" tag.
  MoreMenu::Facts facts = Facts(true, true, false, {"https://a.test/", "https://b.test/", "https://c.test/"});
  const std::vector<Item> items = MoreMenu::Build(facts);
  const Item* blocked = Find(items, "Fenêtres bloquées (3)");
  ASSERT_NE(blocked, nullptr);
  // Right after the downloads (the order of the rest is EntriesInOrderAndWhichAreDisabled's).
  const auto downloads = std::find_if(items.begin(), items.end(), [](const Item& i) { return i.tag == "downloads"; });
  ASSERT_NE(downloads, items.end());
  // Both are addresses within the same list, so equality proves that the submenu directly follows
  // the downloads.
  EXPECT_EQ(&*(downloads + 1), blocked);
  ASSERT_EQ(blocked->submenu.size(), 3u);
  EXPECT_EQ(blocked->submenu[0].caption, "Ouvrir https://c.test/");
  EXPECT_EQ(blocked->submenu[0].tag, "newtabgo:https://c.test/");
  EXPECT_EQ(blocked->submenu[2].tag, "newtabgo:https://a.test/");

  // The three addresses are still in the facts; the missing tab alone must hide the entry.
  facts.rules.has_tab = false;
  EXPECT_EQ(Find(MoreMenu::Build(facts), "Fenêtres bloquées (3)"), nullptr);
  facts.rules.has_tab = true;
  facts.blocked.clear();
  // No pop-up refused: the same menu less that entry.
  std::vector<std::string> without = Tags(items);
  std::erase(without, "[Fenêtres bloquées (3)]");
  EXPECT_EQ(Tags(MoreMenu::Build(facts)), without);
}

TEST_F(MoreMenuTest, TheFavoritesSubmenuIsTheOneTheFactsBringMadeAsItOpens) {
  int made = 0;
  MoreMenu::Facts facts = Facts(true, true, false);
  // Counts how often the submenu is made. Build must only keep the function, so the count stays 0
  // until Entries asks for the list and then becomes 1.
  facts.favorites = [&made] {
    ++made;
    return std::vector<Item>{Item::Entry("Shop", "go:https://shop.test/"), Item::Separator()};
  };
  const std::vector<Item> items = MoreMenu::Build(facts);
  EXPECT_EQ(made, 0);
  const std::vector<Item> favorites = Find(items, "Favoris")->Entries();
  EXPECT_EQ(made, 1);
  EXPECT_EQ(Tags(favorites), (std::vector<std::string>{"go:https://shop.test/", "-"}));
  EXPECT_EQ(favorites[0].caption, "Shop");
}

}  // namespace
