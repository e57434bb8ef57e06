// The favorites menus' entries from the store, without a display.
#include "favorites_ui/favorites_menu.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/settings_look.h"
#include "favorites/favorites_store.h"
#include "support/french_test.h"
#include "support/profile_stores.h"

namespace {

using FavoritesMenu::Item;

// Each test fills the store that testsupport::Favs() hands out, builds a menu from it and compares
// the result, flattened to text by Lines, with the expected captions, tags and states. The store
// and the look settings outlive a single test, so both are put back around each one.
class FavoritesMenuTest : public testsupport::FrenchTest {
 protected:
  void SetUp() override {
    FrenchTest::SetUp();
    // One test hides the bar, and the checked mark of the last menu entry depends on this value.
    // The rows below also hold edge cases: a title of two spaces, a folder name in another case, a
    // title of 61 characters and an address that cannot be opened.
    Settings::Look().ShowFavBar = true;
    // 0 Work, 1 A in Work, 2 Top, 3 Empty (folder), 4 Script, 5 B in work
    testsupport::Favs().SetRows({"Work", "A", "  ", "Empty", "Script", std::string(61, 'b')},
                                {"", "https://a.test/", "https://top.test/", "", "javascript:alert(1)",
                                 "https://b.test/"},
                                {"", "Work", "", "", "", "work"});
  }
  void TearDown() override {
    testsupport::Favs().Clear();
    Settings::Look().ShowFavBar = true;
    FrenchTest::TearDown();
  }
  // Each entry as "caption|tag", "-" for a separator, "!" before a greyed one, "[...]" around a submenu.
  static std::vector<std::string> Lines(const std::vector<Item>& items) {
    // An entry without a tag still gets its "|", so a greyed script favorite reads "!Script|".
    std::vector<std::string> lines;
    for (const Item& i : items) {
      if (i.separator) {
        lines.push_back("-");
        continue;
      }
      std::string line = (i.enabled ? "" : "!") + i.caption + "|" + i.tag + (i.checked ? "|checked" : "");
      if (i.OpensSubmenu()) {
        line += "[";
        // Submenus are flattened by the same function, with ";" after each inner entry, the last
        // included. An empty folder therefore reads "Empty|[!(dossier vide)|;]".
        for (const std::string& inner : Lines(i.Entries())) line += inner + ";";
        line += "]";
      }
      lines.push_back(line);
    }
    return lines;
  }
};

TEST_F(FavoritesMenuTest, TheFavoritesMenuFollowsThePageAndTheStore) {
  // The title of 61 characters is cut to 57 plus the ellipsis.
  const std::string b = std::string(57, 'b') + "…";
  // With both flags true the first entry removes the page and an edit entry follows. The blank
  // title shows its address instead, and B lands under Work although its folder is written "work".
  EXPECT_EQ(Lines(FavoritesMenu::Build(testsupport::Favs(), {true, true})),
            (std::vector<std::string>{
                "Retirer cette page des favoris|togglefav", "Modifier ce favori…|editcurrentfav",
                "Nouveau dossier de favoris…|newfavfolder", "Gérer les favoris…|managefavs", "-",
                "Work|[A|go:https://a.test/;" + b + "|go:https://b.test/;]",
                "https://top.test/|go:https://top.test/", "Empty|[!(dossier vide)|;]", "!Script|", "-",
                "Afficher la barre des favoris|togglefavbar|checked"}));

  // No page to keep (the new-tab page, no tab), no rows, the bar hidden.
  testsupport::Favs().Clear();
  Settings::Look().ShowFavBar = false;
  // While the first flag is false the second changes nothing: the add entry is greyed and the edit
  // entry is absent in both cases.
  for (const FavoritesMenu::Page page : {FavoritesMenu::Page{false, false}, FavoritesMenu::Page{false, true}})
    EXPECT_EQ(Lines(FavoritesMenu::Build(testsupport::Favs(), page)),
              (std::vector<std::string>{"!Ajouter cette page aux favoris|togglefav",
                                        "Nouveau dossier de favoris…|newfavfolder",
                                        "Gérer les favoris…|managefavs", "-", "!(aucun favori)|", "-",
                                        "Afficher la barre des favoris|togglefavbar"}));
}

TEST_F(FavoritesMenuTest, AFolderPopUpListsItsFavoritesAndOpensThemAll) {
  // The tag of the last entry carries the row of the folder, here 0, which OpenAllRow reads back.
  EXPECT_EQ(Lines(FavoritesMenu::FolderMenu(testsupport::Favs(), 0)),
            (std::vector<std::string>{"A|go:https://a.test/", std::string(57, 'b') + "…|go:https://b.test/",
                                      "-", "Tout ouvrir dans de nouveaux onglets|openall:0"}));
  // An empty folder gets neither the separator nor the entry that opens everything.
  EXPECT_EQ(Lines(FavoritesMenu::FolderMenu(testsupport::Favs(), 3)), (std::vector<std::string>{"!(dossier vide)|"}));

  // The prefix matches in either case, and the number after it is the row.
  EXPECT_EQ(FavoritesMenu::OpenAllRow("openall:12"), 12);
  EXPECT_EQ(FavoritesMenu::OpenAllRow("OpenAll:0"), 0);
  // Refused are a missing number, a negative one, trailing characters, another tag and a number
  // too large for a 32-bit int.
  for (const char* tag :
       {"openall:", "openall:-1", "openall:1x", "go:https://a.test/", "openall:99999999999"})
    EXPECT_FALSE(FavoritesMenu::OpenAllRow(tag)) << tag;
}

TEST_F(FavoritesMenuTest, TheContextMenuByKindAndPlaceOnTheBar) {
  // The bar: Work, Top, Empty, Script.
  const std::vector<std::string> tail = {"-", "Nouveau dossier…|newfolder", "Gérer les favoris…|manage",
                                         "Masquer la barre des favoris|hide"};
  // The head is taken by value, so the shared tail can be appended to it for either kind of entry.
  auto with_tail = [&](std::vector<std::string> head) {
    head.insert(head.end(), tail.begin(), tail.end());
    return head;
  };
  // Work is first on the bar, so only the move to the left is greyed.
  EXPECT_EQ(Lines(FavoritesMenu::ContextMenu(testsupport::Favs(), 0)),
            with_tail({"Ouvrir tous les favoris dans de nouveaux onglets|openall", "-",
                       "Renommer le dossier…|edit", "!Déplacer vers la gauche|left",
                       "Déplacer vers la droite|right", "-", "Supprimer le dossier|delete"}));
  // Moves go by the place among top-level entries: row 1 sits inside Work, which makes row 2 the
  // second of four.
  EXPECT_EQ(Lines(FavoritesMenu::ContextMenu(testsupport::Favs(), 2)),
            with_tail({"Ouvrir|open", "Ouvrir dans un nouvel onglet|newtab", "Copier le lien|copy", "-",
                       "Modifier (renommer, dossier)…|edit", "Déplacer vers la gauche|left",
                       "Déplacer vers la droite|right", "-", "Supprimer|delete"}));
  const std::vector<Item> empty = FavoritesMenu::ContextMenu(testsupport::Favs(), 3);
  // Seven entries for a folder plus the four of the tail. The assertion stops the test before a
  // shorter list is indexed.
  ASSERT_EQ(empty.size(), 11u);
  EXPECT_FALSE(empty[0].enabled);  // nothing to open
  // The last entry of the bar cannot go right; an address the browser does not open cannot be opened.
  const std::vector<std::string> script = Lines(FavoritesMenu::ContextMenu(testsupport::Favs(), 4));
  // A favorite has nine entries of its own, plus the four of the tail.
  ASSERT_EQ(script.size(), 13u);
  EXPECT_EQ(script[0], "!Ouvrir|open");
  EXPECT_EQ(script[1], "!Ouvrir dans un nouvel onglet|newtab");
  // Copying stays possible, since it does not open the address.
  EXPECT_EQ(script[2], "Copier le lien|copy");
  EXPECT_EQ(script[5], "Déplacer vers la gauche|left");
  EXPECT_EQ(script[6], "!Déplacer vers la droite|right");

  // A single top-level entry moves neither way.
  testsupport::Favs().SetRows({"Only"}, {"https://only.test/"}, {""});
  const std::vector<std::string> only = Lines(FavoritesMenu::ContextMenu(testsupport::Favs(), 0));
  // Alone on the bar, the entry is both first and last, so both moves are greyed.
  EXPECT_EQ(only[5], "!Déplacer vers la gauche|left");
  EXPECT_EQ(only[6], "!Déplacer vers la droite|right");
}

}  // namespace
