// The favorites with real keys, a real pointer and real menus: the edit dialog
// typed into and saved with Return, the favorites pop-up shown and picked
// from, and the favorites bar clicked, dragged and overflowed.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/settings_look.h"
#include "favorites/favorites_store.h"
#include "favorites_ui/favorite_edit_window.h"
#include "favorites_ui/favorites_bar.h"
#include "platform/modal.h"
#include "platform/picture.h"
#include "platform/pointer_input.h"
#include "platform/popup_menu.h"
#include "platform/snapshot.h"
#include "support/colours.h"
#include "theme/theme.h"
#include "theme/theme_palette.h"
#include "support/main_window_probe.h"
#include "support/profile_stores.h"
#include "window/input_window_fixture.h"

namespace {

using List = std::vector<std::string>;
using testinput::ClickAt;
using testinput::MoveTo;
using testinput::Xdo;

class MainWindowFavoritesInputTest : public testsupport::InputWindowFixture {
 protected:
  void SetUp() override {
    InputWindowFixture::SetUp();
    if (HasFatalFailure()) return;
    testsupport::Favs().Clear();
  }
  void TearDown() override {
    platform::modal::testing::SetHook(nullptr);
    testsupport::Favs().Clear();
    InputWindowFixture::TearDown();
  }
  // Stands in for the dialog's wait: keys go to it once it has the focus, then it must close.
  void TypeInDialog(const std::vector<std::vector<std::string>>& keys) {
    platform::modal::testing::SetHook([keys](platform::Window& w) {
      auto& dialog = dynamic_cast<FavoriteEditWindow&>(w);
      ASSERT_TRUE(WaitUntil([&] {
        if (!dialog.IsActive()) dialog.Present();
        return dialog.IsActive() && dialog.NameField.HasFocus();
      }));
      for (const auto& k : keys) ASSERT_TRUE(Xdo(k));
      EXPECT_TRUE(WaitUntil([&] { return dialog.IsClosed(); }));
    });
  }
};

TEST_F(MainWindowFavoritesInputTest, TheEditDialogRenamesAndMovesAFavoriteIntoAFolder) {
  MainWindow* window = OpenAt({"a"}, {40, 30, 1000, 700});
  const std::string a = server_.URL("/a");
  testsupport::Favs().SetRows({"a", "Work", "Home", "Other"}, {a, "", "", "https://other.test/"}, {"", "", "", ""});

  // The name is selected: typing replaces it. Tab twice reaches the folder list; Down twice picks Home.
  TypeInDialog({{"type", "--delay", "30", "Lecture"},
                {"key", "Tab", "Tab"},
                {"key", "Down", "Down"},
                {"key", "Return"}});
  window->HandleMenu("editcurrentfav");
  EXPECT_EQ(testsupport::Favs().Titles(), (List{"Work", "Home", "Other", "Lecture"}));
  EXPECT_EQ(testsupport::Favs().Folders(), (List{"", "", "", "Home"}));
  EXPECT_EQ(testsupport::Favs().URLs().back(), a);
  EXPECT_EQ(testsupport::Favs().FolderChildren("home"), (std::vector<int>{3}));

  // Escape cancels whatever was typed.
  TypeInDialog({{"type", "--delay", "30", "Ignored"}, {"key", "Escape"}});
  MainWindowProbe::Favorites(*window).EditFavorite(3);
  EXPECT_EQ(testsupport::Favs().Titles().back(), "Lecture");
}

TEST_F(MainWindowFavoritesInputTest, TheFavoritesPopUpOpensAFavoriteOfAFolder) {
  MainWindow* window = OpenAt({"a"}, {40, 30, 1000, 700});
  const std::string b = server_.URL("/b");
  testsupport::Favs().SetRows({"Work", "B"}, {"", b}, {"", "Work"});

  MainWindowProbe::Favorites(*window).ShowFavoritesMenu();
  ASSERT_TRUE(WaitUntil([] { return !platform::popup::testing::ShownItems().empty(); }));
  const auto shown = platform::popup::testing::ShownItems();
  ASSERT_EQ(shown.size(), 7u);  // add, new folder, manage, -, Work, -, bar: the page is no favorite
  EXPECT_EQ(shown[0].caption, "Ajouter cette page aux favoris");
  EXPECT_EQ(shown[4].caption, "Work");
  ASSERT_EQ(shown[4].submenu.size(), 1u);
  EXPECT_EQ(shown[4].submenu[0].caption, "B");
  ASSERT_TRUE(platform::popup::testing::PickShownIn(4, 0));
  EXPECT_TRUE(
      WaitUntil([&] { return window->CurrentTab()->State().PageURL() == b && !window->CurrentTab()->State().IsLoading(); }));
  EXPECT_EQ(window->Tabs().Count(), 1);
}

class FavoritesBarInputTest : public testsupport::InputWindowFixture {
 protected:
  void SetUp() override {
    InputWindowFixture::SetUp();
    if (HasFatalFailure()) return;
    Settings::Look().ShowFavBar = true;
    b_ = server_.URL("/b");
    c_ = server_.URL("/c");
    // Top level: b, Work (c inside), then enough rows for "»" in a window 700 wide.
    testsupport::Favs().SetRows({"Page b", "Work", "Page c"}, {b_, "", c_}, {"", "", "Work"});
    for (int i = 0; i < 8; ++i) {
      testsupport::Favs().Add("Extra " + std::to_string(i), "https://extra" + std::to_string(i) + ".test/", "");
    }
  }
  void TearDown() override {
    testsupport::Favs().Clear();
    Settings::Look().ShowFavBar = false;
    InputWindowFixture::TearDown();
  }
  // The middle of the item at bar position pos, once painted.
  static int Middle(MainWindow* window, int pos) {
    const FavoritesBar& bar = MainWindowProbe::FavBar(*window);
    return static_cast<int>(bar.FavBarX[pos] + bar.FavBarW[pos] / 2);
  }
  // Waits until the bar was painted with these rows.
  bool BarShows(MainWindow* window, std::vector<int> rows) {
    return WaitUntil([&] { return MainWindowProbe::FavBar(*window).FavBarIdx == rows; });
  }
  bool Drag(const platform::View& bar, int from, const std::vector<int>& path) {
    if (!MoveTo(bar, from, 14) || !Xdo({"mousedown", "1"})) return false;
    for (int x : path)
      if (!MoveTo(bar, x, 15)) return false;
    return Xdo({"mouseup", "1"});
  }
  static bool MenuShown() { return !platform::popup::testing::ShownItems().empty(); }
  static bool Shows(MainWindow* window, const std::string& url) {
    return window->CurrentTab()->State().PageURL() == url && !window->CurrentTab()->State().IsLoading();
  }
  bool Dismiss() { return Xdo({"key", "Escape"}) && WaitUntil([] { return !MenuShown(); }); }

  std::string b_, c_;
};

TEST_F(FavoritesBarInputTest, ClicksOpenFavoritesAndFoldersAndTheRestSitsBehindTheOverflowButton) {
  MainWindow* window = OpenAt({"a"}, {40, 30, 700, 600});
  platform::View& bar = MainWindowProbe::Controls(*window).FavBar;
  EXPECT_EQ(bar.Frame().y, 78);
  ASSERT_TRUE(WaitUntil([&] { return MainWindowProbe::FavBar(*window).FavBarOverflowX > 0; }));
  const FavoritesBar& part = MainWindowProbe::FavBar(*window);
  const std::size_t shown = part.FavBarIdx.size();
  ASSERT_GE(shown, 3u);
  EXPECT_EQ(part.FavBarIdx[0], 0);
  EXPECT_EQ(part.FavBarIdx[1], 1);

  // Hovering a favorite shows its title and address.
  ASSERT_TRUE(MoveTo(bar, Middle(window, 0), 12));
  EXPECT_TRUE(WaitUntil([&] { return bar.Tooltip() == "Page b\n" + b_; }));

  // A click opens the favorite in the current tab.
  ASSERT_TRUE(ClickAt(bar, Middle(window, 0), 14));
  EXPECT_TRUE(WaitUntil([&] { return Shows(window, b_); }));
  EXPECT_EQ(window->Tabs().Count(), 1);

  // A folder opens its pop-up: its favorite, then the entry that opens them all.
  ASSERT_TRUE(ClickAt(bar, Middle(window, 1), 14));
  ASSERT_TRUE(WaitUntil(MenuShown));
  std::vector<platform::popup::testing::ShownItem> items = platform::popup::testing::ShownItems();
  ASSERT_GE(items.size(), 2u);
  EXPECT_EQ(items[0].caption, "Page c");
  ASSERT_TRUE(platform::popup::testing::PickShown(0));
  EXPECT_TRUE(WaitUntil([&] { return Shows(window, c_); }));

  // "»" lists exactly the top-level rows the bar had no room for.
  ASSERT_TRUE(ClickAt(bar, static_cast<int>(part.FavBarOverflowX) + 14, 14));
  ASSERT_TRUE(WaitUntil(MenuShown));
  items = platform::popup::testing::ShownItems();
  ASSERT_EQ(items.size(), 10 - shown);
  EXPECT_EQ(items[0].caption, "Extra " + std::to_string(shown - 2));
  EXPECT_EQ(items.back().caption, "Extra 7");
  ASSERT_TRUE(Dismiss());

  // The context menu of an item acts on its row.
  ASSERT_TRUE(ClickAt(bar, Middle(window, 2), 14, 3));
  ASSERT_TRUE(WaitUntil(MenuShown));
  items = platform::popup::testing::ShownItems();
  ASSERT_EQ(items.size(), 13u);
  int remove = -1;
  for (std::size_t i = 0; i < items.size(); ++i)
    if (items[i].caption == "Supprimer") remove = static_cast<int>(i);
  ASSERT_GE(remove, 0);
  ASSERT_TRUE(platform::popup::testing::PickShown(remove));
  EXPECT_TRUE(WaitUntil([] { return testsupport::Favs().Titles()[3] == "Extra 1"; }));
}

TEST_F(FavoritesBarInputTest, ADragReordersTheBarOrDropsAFavoriteIntoAFolder) {
  MainWindow* window = OpenAt({"a"}, {40, 30, 1300, 600});
  platform::View& bar = MainWindowProbe::Controls(*window).FavBar;
  ASSERT_TRUE(BarShows(window, {0, 1, 3, 4, 5, 6, 7, 8, 9, 10}));

  // "Extra 0" dragged to the left of "Page b".
  const int extra0 = Middle(window, 2), start = static_cast<int>(MainWindowProbe::FavBar(*window).FavBarX[0]);
  ASSERT_TRUE(Drag(bar, extra0, {extra0 - 10, extra0 - 60, start + 10, start + 3}));
  ASSERT_TRUE(WaitUntil([] { return testsupport::Favs().Titles()[0] == "Extra 0"; }));
  EXPECT_EQ(testsupport::Favs().Titles(), (List{"Extra 0", "Page b", "Work", "Page c", "Extra 1", "Extra 2", "Extra 3",
                                       "Extra 4", "Extra 5", "Extra 6", "Extra 7"}));
  ASSERT_TRUE(BarShows(window, {0, 1, 2, 4, 5, 6, 7, 8, 9, 10}));
  EXPECT_FALSE(MainWindowProbe::FavBar(*window).FavDragging);

  // "Page b" dropped on the middle of the folder goes into it, after "Page c".
  const int page_b = Middle(window, 1), work = Middle(window, 2);
  ASSERT_TRUE(Drag(bar, page_b, {page_b + 10, (page_b + work) / 2, work - 2, work}));
  ASSERT_TRUE(WaitUntil([] { return testsupport::Favs().Folders()[testsupport::Favs().Folders().size() - 1] == "Work"; }));
  EXPECT_EQ(testsupport::Favs().Titles().back(), "Page b");
  EXPECT_EQ(testsupport::Favs().FolderChildren("Work"), (std::vector<int>{2, 10}));
  EXPECT_TRUE(BarShows(window, {0, 1, 3, 4, 5, 6, 7, 8, 9}));
}

TEST_F(FavoritesBarInputTest, ChangesOnTheBookmarksPageShowAtOnceOnTheBarOfAnotherWindow) {
  MainWindow* other = OpenAt({"b"}, {40, 560, 1300, 420});  // wide enough for every top-level row
  MainWindow* window = OpenAt({"a"}, {40, 30, 700, 500});
  ASSERT_TRUE(BarShows(other, {0, 1, 3, 4, 5, 6, 7, 8, 9, 10}));
  window->OpenBookmarksManager();
  BrowserTab* page = window->CurrentTab();
  platform::WebView& web = page->Web();
  auto rows = [&] { return RunScriptText(web, "document.querySelectorAll('#list .row').length"); };
  ASSERT_TRUE(WaitUntil([&] { return !page->State().IsLoading() && rows() == "12"; }));
  // The middle of an element of the page, in the web view's coordinates.
  auto middle = [&](const std::string& selector) {
    const std::string r =
        RunScriptText(web, "var b=document.querySelector(\"" + selector + "\").getBoundingClientRect();"
                           "Math.round(b.left+b.width/2)+' '+Math.round(b.top+b.height/2)");
    const std::size_t space = r.find(' ');
    if (space == std::string::npos) return std::pair<int, int>{-1, -1};
    return std::pair<int, int>{std::stoi(r.substr(0, space)), std::stoi(r.substr(space + 1))};
  };
  auto double_click = [&](std::pair<int, int> at) {
    return MoveTo(web, at.first, at.second) && Xdo({"click", "--repeat", "2", "--delay", "80", "1"});
  };

  // Renamed inline: a double click on the title, a new name and Return.
  const double width_before = MainWindowProbe::FavBar(*other).FavBarW[0];
  ASSERT_TRUE(double_click(middle(".row[data-i='0'] .tt")));
  auto editing = [&] { return RunScriptText(web, "String(!!document.querySelector('.ed'))") == "true"; };
  ASSERT_TRUE(WaitUntil(editing));
  ASSERT_TRUE(Xdo({"type", "--delay", "30", "Renamed"}) && Xdo({"key", "Return"}));
  ASSERT_TRUE(WaitUntil([] { return testsupport::Favs().Titles()[0] == "Renamed"; }));
  EXPECT_TRUE(WaitUntil([&] { return MainWindowProbe::FavBar(*other).FavBarW[0] != width_before; }));

  // Searched, then deleted with the Delete key.
  ASSERT_TRUE(WaitUntil([&] { return !editing(); }));  // loaded again
  const std::pair<int, int> search = middle("#q");
  ASSERT_TRUE(ClickAt(web, search.first, search.second) && Xdo({"type", "--delay", "30", "EXTRA 0"}));
  ASSERT_TRUE(WaitUntil([&] { return rows() == "1"; }));
  const std::pair<int, int> found = middle(".row[data-i='3'] .u");
  ASSERT_TRUE(ClickAt(web, found.first, found.second));
  ASSERT_TRUE(WaitUntil([&] { return RunScriptText(web, "String(sel)") == "3"; }));
  ASSERT_TRUE(Xdo({"key", "Delete"}));
  ASSERT_TRUE(WaitUntil([] { return testsupport::Favs().Titles().size() == 10; }));
  EXPECT_TRUE(BarShows(other, {0, 1, 3, 4, 5, 6, 7, 8, 9}));

  // Moved by a drag of "Renamed" onto the middle of the folder "Work". The X server's test input
  // does not drive the toolkit's drag and drop here, so the page gets the drag's events from a script.
  ASSERT_TRUE(WaitUntil([&] { return rows() == "11"; }));
  RunScriptText(web,
                "var s=document.querySelector(\".row[data-i='0']\"),"
                "t=document.querySelector(\".row[data-i='1']\"),"
                "b=t.getBoundingClientRect(),y=b.top+b.height/2;"
                "function at(e,type){e.dispatchEvent(new DragEvent(type,{bubbles:true,cancelable:true,"
                "clientX:b.left+40,clientY:y}));}"
                "at(s,'dragstart');at(t,'dragover');at(t,'drop');at(s,'dragend');1");
  ASSERT_TRUE(WaitUntil([] { return testsupport::Favs().Folders().back() == "Work"; }));
  EXPECT_EQ(testsupport::Favs().Titles().back(), "Renamed");
  EXPECT_TRUE(BarShows(other, {0, 2, 3, 4, 5, 6, 7, 8}));

  // Opened from the page: a new tab on the favorite's address.
  ASSERT_TRUE(WaitUntil([&] {
    return RunScriptText(web, "document.querySelector(\".row[data-i='1'] .tt\").textContent") == "Page c";
  }));
  ASSERT_TRUE(double_click(middle(".row[data-i='1'] .fi")));
  EXPECT_TRUE(WaitUntil([&] { return window->Tabs().Count() == 3 && window->CurrentTab()->State().PageURL() == c_; }));
}

// Of the bar's columns from x0 to x1, the pixel that stands out most from the background.
platform::Color Strongest(const platform::Picture& shot, const platform::Rect& bar, int x0, int x1,
                          platform::Color background) {
  platform::Color best = background;
  int most = -1;
  for (int x = x0; x < x1; ++x)
    for (int y = 2; y < bar.height - 2; ++y) {
      const platform::Color c = shot.PixelAt(bar.x + x, bar.y + y);
      const int away = std::abs(c.Red() - background.Red()) + std::abs(c.Green() - background.Green()) +
                       std::abs(c.Blue() - background.Blue());
      if (away > most) most = away, best = c;
    }
  return best;
}

TEST_F(FavoritesBarInputTest, TheBarPaintsItsLineTitlesAndFolderInBothLooks) {
  MainWindow* window = OpenAt({"a"}, {40, 30, 1300, 600});
  ASSERT_TRUE(BarShows(window, {0, 1, 3, 4, 5, 6, 7, 8, 9, 10}));
  const FavoritesBar& part = MainWindowProbe::FavBar(*window);
  const platform::Rect bar = MainWindowProbe::Controls(*window).FavBar.Frame();
  const int b_x = static_cast<int>(part.FavBarX[0]), b_w = static_cast<int>(part.FavBarW[0]);
  const int work_x = static_cast<int>(part.FavBarX[1]), work_w = static_cast<int>(part.FavBarW[1]);
  for (const char* look : {"light", "dark"}) {
    Settings::Look().ThemeMode = look;
    Theme::Refresh();
    ASSERT_TRUE(WaitUntil([&] { return Theme::FadeMix() == (std::string(look) == "dark" ? 1 : 0); }));
    const bool dark = std::string(look) == "dark";
    const platform::Color line = platform::Color::Hex(dark ? 0x3A3B42 : 0xE9E9EC);
    const platform::Color folder = platform::Color::Hex(dark ? 0xA3A9B6 : 0x7A7F89);
    // Once drawn in this look: the line along the bottom.
    platform::Picture shot;
    ASSERT_TRUE(WaitUntil([&] {
      shot = platform::SnapshotContent(*window);
      return testsupport::Near(shot.PixelAt(bar.x + bar.width - 60, bar.y + bar.height - 1), line);
    })) << look;
    const platform::Color background = shot.PixelAt(bar.x + b_x - 3, bar.y + 6);
    EXPECT_FALSE(testsupport::Near(background, Theme::Ink(), 60)) << look;
    // The favorite's title and the folder's in ink, the folder's glyph in its own grey.
    EXPECT_TRUE(testsupport::Near(Strongest(shot, bar, b_x + 29, b_x + b_w - 6, background), Theme::Ink(), 24))
        << look;
    EXPECT_TRUE(
        testsupport::Near(Strongest(shot, bar, work_x + 29, work_x + work_w - 20, background), Theme::Ink(), 24))
        << look;
    EXPECT_TRUE(testsupport::Near(Strongest(shot, bar, work_x + 8, work_x + 24, background), folder, 24)) << look;
  }
  Settings::Look().ThemeMode = "light";
  Theme::Refresh();
}

}  // namespace
