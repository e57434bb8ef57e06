/*
 * Tests the two steps of editing a favorite: Accept turns the typed name and address into trimmed
 * texts or refuses them, and Apply writes the result to the row found again by its old address.
 * The rows may have changed in between, so Apply is also tried with a favorite or folder that is
 * gone.
 */
#include "favorites/favorite_edit.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "favorites/favorites_store.h"

namespace {

using List = std::vector<std::string>;

TEST(FavoriteEditTest, AcceptTrimsAndGivesASchemeUnlessWebOrFile) {
  struct Case {
    const char* name;
    const char* url;
    const char* result_name;
    const char* result_url;
  };
  // Only http, https and file addresses keep their scheme; anything else gets one in front, so an
  // ftp or javascript address ends up behind https. A name that is empty after trimming takes the
  // finished address, scheme included.
  const Case cases[] = {
      {"Site", "example.org", "Site", "https://example.org"},
      {"Site", "  HTTP://Example.org/A  ", "Site", "HTTP://Example.org/A"},
      {"Site", "Https://x.test", "Site", "Https://x.test"},
      {"Site", "FILE:///tmp/a.html", "Site", "FILE:///tmp/a.html"},
      {"Site", "localhost:8080", "Site", "http://localhost:8080"},
      {"", "127.0.0.1/admin", "http://127.0.0.1/admin", "http://127.0.0.1/admin"},
      {"Site", "ftp://files.test", "Site", "https://ftp://files.test"},
      {"Site", "javascript:alert(1)", "Site", "https://javascript:alert(1)"},
      {"  ", "example.org", "https://example.org", "https://example.org"},
      {" Two words ", "x.test", "Two words", "https://x.test"},
  };
  for (const Case& c : cases) {
    const auto r = FavoriteEdit::Accept(c.name, c.url);
    ASSERT_TRUE(r) << c.url;
    EXPECT_EQ(r->name, c.result_name) << c.url;
    EXPECT_EQ(r->url, c.result_url) << c.url;
  }
  // Without an address there is no favorite to make, even with a good name.
  EXPECT_FALSE(FavoriteEdit::Accept("Site", ""));
  EXPECT_FALSE(FavoriteEdit::Accept("Site", " \t "));
}

TEST(FavoriteEditTest, ApplyFindsTheFavoriteAgainAndMovesItOnlyWhenItsFolderChanged) {
  FavoritesStore favorites;
  const auto reset = [&] {
    // Old and Copy have the same address but for letter case, so the cases also show that the
    // first match is the one edited. Top names the folder Gone, which has no row.
    favorites.SetRows({"Work", "Old", "Copy", "Home", "Top"},
                      {"", "https://old.test/", "https://OLD.test/", "", "https://top.test/"},
                      {"", "work", "", "", "Gone"});
  };
  reset();
  // The same folder in other letter case: it keeps its place and its folder field.
  EXPECT_TRUE(FavoriteEdit::Apply(favorites, "https://Old.test/", {"New", "https://new.test/", "Work"}));
  EXPECT_EQ(favorites.Titles(), (List{"Work", "New", "Copy", "Home", "Top"}));
  EXPECT_EQ(favorites.URLs()[1], "https://new.test/");
  EXPECT_EQ(favorites.Folders(), (List{"", "work", "", "", "Gone"}));

  reset();  // another folder: its last favorite, the last row, carrying the new texts
  EXPECT_TRUE(FavoriteEdit::Apply(favorites, "https://old.test/", {"New", "https://new.test/", "Home"}));
  EXPECT_EQ(favorites.Titles(), (List{"Work", "Copy", "Home", "Top", "New"}));
  EXPECT_EQ(favorites.Folders().back(), "Home");
  EXPECT_EQ(favorites.URLs().back(), "https://new.test/");

  reset();  // the top level: the end of the list
  EXPECT_TRUE(FavoriteEdit::Apply(favorites, "https://old.test/", {"Old", "https://old.test/", ""}));
  EXPECT_EQ(favorites.Titles(), (List{"Work", "Copy", "Home", "Top", "Old"}));
  EXPECT_EQ(favorites.Folders().back(), "");

  reset();  // a folder field naming no folder counts as changed
  // Top is already the last row, so only its folder field can show the change, from Gone to empty.
  EXPECT_TRUE(FavoriteEdit::Apply(favorites, "https://top.test/", {"Top", "https://top.test/", ""}));
  EXPECT_EQ(favorites.Folders().back(), "");

  reset();  // the chosen folder was removed meanwhile: renamed in place
  EXPECT_TRUE(FavoriteEdit::Apply(favorites, "https://old.test/", {"New", "https://new.test/", "Removed"}));
  EXPECT_EQ(favorites.Titles()[1], "New");
  EXPECT_EQ(favorites.Folders()[1], "work");

  // Gone meanwhile, or a folder's empty address: nothing changes.
  reset();
  EXPECT_FALSE(FavoriteEdit::Apply(favorites, "https://gone.test/", {"X", "https://x.test/", ""}));
  // The folder rows Work and Home have an empty address, so matching on it would overwrite a
  // folder.
  EXPECT_FALSE(FavoriteEdit::Apply(favorites, "", {"X", "https://x.test/", ""}));
  EXPECT_EQ(favorites.Titles(), (List{"Work", "Old", "Copy", "Home", "Top"}));
}

}  // namespace
