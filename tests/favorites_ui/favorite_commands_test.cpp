// The favorites commands on a stand-in window, without a display: what the
// toggle and the context menu's choices do to the rows, and what they refuse.
#include "favorites_ui/favorite_commands.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/own_page.h"
#include "favorites/favorites_store.h"
#include "support/french_test.h"
#include "support/profile_stores.h"
#include "support/stand_in_basics.h"

namespace {

using List = std::vector<std::string>;

class StandInFavoritesHost : public FavoritesHost, public testsupport::StandInBasics {
 public:
  StandInFavoritesHost() {
    did = [this](const std::string& op, const std::string& arg) { calls.push_back(arg.empty() ? op : op + " " + arg); };
  }
  std::optional<std::string> CurrentPage() override { return page; }
  std::string CurrentTitle() override { return title; }
  void NewTabAsleep(const std::string& url) override { calls.push_back("asleep " + url); }
  void OpenBookmarksManager() override { calls.push_back("manage"); }
  void ShowStatus(const std::string& text) override { calls.push_back("status " + text); }
  void PopUp(bool at_bar, const std::vector<platform::popup::Item>& items,
             std::function<void(const std::string&)> chosen) override {
    shown_at_bar = at_bar;
    shown = items;
    pending = std::move(chosen);
  }

  std::optional<std::string> page;
  std::string title;
  List calls;
  bool shown_at_bar = false;
  std::vector<platform::popup::Item> shown;
  std::function<void(const std::string&)> pending;
};

class FavoriteCommandsTest : public testsupport::FrenchTest {
 protected:
  void SetUp() override {
    FrenchTest::SetUp();
    testsupport::Favs().Clear();
  }
  void TearDown() override {
    testsupport::Favs().Clear();
    FrenchTest::TearDown();
  }
  static void Rows(List titles, List urls, List folders) {
    testsupport::Favs().SetRows(std::move(titles), std::move(urls), std::move(folders));
  }
  // Shows the context menu of row and picks tag from it.
  void Choose(int row, const std::string& tag) {
    commands_.ShowFavContextMenu(row);
    ASSERT_TRUE(host_.pending);
    host_.pending(tag);
  }

  StandInFavoritesHost host_;
  FavoriteCommands commands_{host_, host_, testsupport::Favs()};
};

TEST_F(FavoriteCommandsTest, TheToggleKeepsOnlyRealPagesAndRemovesTheFirstRowOfTheAddress) {
  for (std::optional<std::string> page : {std::optional<std::string>(), std::optional<std::string>(""),
                                          std::optional<std::string>(OwnPage::FileURL("rezuvid_newtab.html"))}) {
    host_.page = page;
    commands_.ToggleFavorite();
  }
  EXPECT_TRUE(testsupport::Favs().URLs().empty());
  EXPECT_TRUE(host_.calls.empty());

  Rows({"Work", "In", "Top"}, {"", "https://a.test/", "https://A.test/"}, {"", "Work", ""});
  host_.page = "https://a.TEST/";
  commands_.ToggleFavorite();  // the first in list order goes, the other still counts
  EXPECT_EQ(testsupport::Favs().Titles(), (List{"Work", "Top"}));
  host_.title = " Page ";
  host_.page = "https://b.test/";
  commands_.ToggleFavorite();  // added at the end of the top level, title as the tab shows it
  EXPECT_EQ(testsupport::Favs().Titles(), (List{"Work", "Top", " Page "}));
  EXPECT_EQ(testsupport::Favs().Folders().back(), "");
  EXPECT_EQ(host_.calls,
            (List{"status Retiré des favoris", "refresh", "status Ajouté aux favoris", "refresh"}));
}

TEST_F(FavoriteCommandsTest, ContextChoicesActOnTheRowsTheMenuShowed) {
  Rows({"A", "Work", "W", "Script"}, {"https://a.test/", "", "https://w.test/", "javascript:alert(1)"},
       {"", "", "Work", ""});
  Choose(0, "newtab");
  EXPECT_TRUE(host_.shown_at_bar);
  Choose(0, "OPEN");
  Choose(3, "open");  // an address the browser does not open
  Choose(3, "newtab");
  EXPECT_EQ(host_.calls, (List{"tab https://a.test/", "go https://a.test/"}));

  // At the ends of the bar a move does nothing, even when asked.
  Choose(0, "left");
  Choose(3, "right");
  EXPECT_EQ(testsupport::Favs().Titles(), (List{"A", "Work", "W", "Script"}));
  Choose(1, "right");  // the folder past Script; its favorite stays its own
  EXPECT_EQ(testsupport::Favs().Titles(), (List{"A", "W", "Script", "Work"}));
  EXPECT_EQ(testsupport::Favs().FolderChildren("Work"), (std::vector<int>{1}));

  // Changed between showing and choosing: the choice is dropped.
  commands_.ShowFavContextMenu(0);
  testsupport::Favs().SetTitle(0, "Renamed");
  host_.pending("right");
  EXPECT_EQ(testsupport::Favs().Titles(), (List{"Renamed", "W", "Script", "Work"}));

  host_.calls.clear();
  Choose(3, "openall");
  Choose(3, "manage");
  Choose(3, "hide");
  Choose(3, "");
  EXPECT_EQ(host_.calls, (List{"tab https://w.test/", "manage", "menu togglefavbar"}));
}

TEST_F(FavoriteCommandsTest, AWholeFolderOpensTwentyTabsAwakeAndTheRestAsleep) {
  for (const int size : {20, 23}) {
    Rows({"Big"}, {""}, {""});
    for (int i = 0; i < size; ++i) testsupport::Favs().Add("F", "https://f" + std::to_string(i) + ".test/", "Big");
    host_.calls.clear();
    commands_.OpenFolderInTabs(0);
    ASSERT_EQ(host_.calls.size(), static_cast<std::size_t>(size));
    for (int i = 0; i < size; ++i)
      EXPECT_EQ(host_.calls[static_cast<std::size_t>(i)],
                (i < 20 ? "tab " : "asleep ") + ("https://f" + std::to_string(i) + ".test/"))
          << size << " " << i;
  }
}

}  // namespace
