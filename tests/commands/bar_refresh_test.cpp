// The changing entries of the menu bar: short titles, recent pages and tabs.
#include "commands/bar_refresh.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

TEST(BarRefreshTest, ShortTitlesFallBackToTheAddressAndCutLongTextsByCharacters) {
  const std::string url70 = "https://example.test/" + std::string(49, 'a');
  ASSERT_EQ(url70.size(), 70u);
  struct Case {
    std::string title, fallback, expected;
  };
  const Case cases[] = {
      {"  Titre  ", "https://a.test/", "Titre"},
      {" \t ", "https://a.test/", "https://a.test/"},
      {"", url70, url70.substr(0, 57) + "…"},
      {std::string(60, 'x'), "", std::string(60, 'x')},
      {std::string(61, 'x'), "", std::string(57, 'x') + "…"},
      // Characters, not bytes: 61 accented letters are cut after 57 of them.
      {[] {
         std::string s;
         for (int i = 0; i < 61; ++i) s += "é";
         return s;
       }(),
       "",
       [] {
         std::string s;
         for (int i = 0; i < 57; ++i) s += "é";
         return s + "…";
       }()},
  };
  for (const Case& c : cases) EXPECT_EQ(BarRefresh::ShortTitle(c.title, c.fallback), c.expected) << c.title;
}

TEST(BarRefreshTest, RecentPagesAreTheNewest25WithTheirAddressesOrAPlaceholder) {
  auto empty = BarRefresh::RecentPages({}, {});
  ASSERT_EQ(empty.size(), 1u);
  EXPECT_EQ(empty[0].caption, "(historique vide)");
  EXPECT_EQ(empty[0].tag, "none");

  std::vector<std::string> urls, titles;
  for (int i = 0; i < 30; ++i) {
    urls.push_back("https://site" + std::to_string(i) + ".test/");
    titles.push_back(i == 1 ? " " : "Page " + std::to_string(i));
  }
  titles.resize(20);  // a shorter title list: the rest count as blank
  auto pages = BarRefresh::RecentPages(urls, titles);
  ASSERT_EQ(pages.size(), 25u);
  EXPECT_EQ(pages[0].caption, "Page 0");
  EXPECT_EQ(pages[0].tag, "go:https://site0.test/");
  EXPECT_EQ(pages[0].url, "https://site0.test/");
  EXPECT_EQ(pages[1].caption, "https://site1.test/");
  EXPECT_EQ(pages[24].caption, "https://site24.test/");
  EXPECT_EQ(pages[24].tag, "go:https://site24.test/");
}

TEST(BarRefreshTest, OneEntryPerTabWithTheCurrentOneChecked) {
  auto entries = BarRefresh::TabEntries({{"Alpha", "https://a.test/"}, {"", "https://b.test/"},
                                         {"Nouvel onglet", "file:///run/rezuvid/rezuvid_newtab.html"}},
                                        1);
  ASSERT_EQ(entries.size(), 3u);
  std::vector<std::string> tags, captions;
  std::vector<bool> checked;
  for (const auto& e : entries) {
    tags.push_back(e.tag);
    captions.push_back(e.caption);
    checked.push_back(e.checked);
  }
  EXPECT_EQ(tags, (std::vector<std::string>{"tab:0", "tab:1", "tab:2"}));
  EXPECT_EQ(captions, (std::vector<std::string>{"Alpha", "https://b.test/", "Nouvel onglet"}));
  EXPECT_EQ(checked, (std::vector<bool>{false, true, false}));
  EXPECT_TRUE(BarRefresh::TabEntries({}, -1).empty());
}

TEST(BarRefreshTest, KeepFirstRemovesFromTheEndOnly) {
  platform::MenuItem menu("Fenêtre");
  std::vector<platform::MenuItem*> fixed;
  for (const char* text : {"Réduire", "Zoom", "-", "a", "b"})
    fixed.push_back(menu.Append(std::make_unique<platform::MenuItem>(text)));
  BarRefresh::KeepFirst(menu, 3);
  ASSERT_EQ(menu.Count(), 3u);
  for (std::size_t i = 0; i < 3; ++i) EXPECT_EQ(menu.At(i), fixed[i]);
  BarRefresh::KeepFirst(menu, 6);
  EXPECT_EQ(menu.Count(), 3u);
}

}  // namespace
