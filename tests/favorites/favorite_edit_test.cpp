#include "favorites/favorite_edit.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "favorites/favorites_store.h"

namespace {

using List = std::vector<std::string>;

TEST(FavoriteEditTest, AcceptTrimsAndGivesASchemeOnlyForTheWebAndFiles) {
  struct Case {
    const char* name;
    const char* url;
    const char* result_name;
    const char* result_url;
  };
  const Case cases[] = {
      {"Site", "example.org", "Site", "https://example.org"},
      {"Site", "  HTTP://Example.org/A  ", "Site", "HTTP://Example.org/A"},
      {"Site", "Https://x.test", "Site", "Https://x.test"},
      {"Site", "FILE:///tmp/a.html", "Site", "FILE:///tmp/a.html"},
      {"Site", "localhost:8080", "Site", "https://localhost:8080"},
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
  EXPECT_FALSE(FavoriteEdit::Accept("Site", ""));
  EXPECT_FALSE(FavoriteEdit::Accept("Site", " \t "));
}

TEST(FavoriteEditTest, ApplyFindsTheFavoriteAgainByItsFormerAddress) {
  Settings::FavTitles = {"Folder", "Old", "Copy"};
  Settings::FavURLs = {"", "https://old.test/", "https://OLD.test/"};
  Settings::FavFolders = {"", "Folder", ""};

  EXPECT_TRUE(FavoriteEdit::Apply("https://Old.test/", {"New", "https://new.test/"}));
  EXPECT_EQ(Settings::FavTitles, (List{"Folder", "New", "Copy"}));
  EXPECT_EQ(Settings::FavURLs, (List{"", "https://new.test/", "https://OLD.test/"}));
  EXPECT_EQ(Settings::FavFolders, (List{"", "Folder", ""}));  // it keeps its folder and place

  // Gone meanwhile, or a folder's empty address: nothing changes.
  EXPECT_FALSE(FavoriteEdit::Apply("https://gone.test/", {"X", "https://x.test/"}));
  EXPECT_FALSE(FavoriteEdit::Apply("", {"X", "https://x.test/"}));
  EXPECT_EQ(Settings::FavTitles, (List{"Folder", "New", "Copy"}));
}

}  // namespace
