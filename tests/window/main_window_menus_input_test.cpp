// The menu bar under real keys: shortcuts run their commands in the window in
// front, Alt brings the bar out, and a secondary window in front takes the
// bar of the main window it came from.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/app.h"
#include "platform/application.h"
#include "platform/pointer_input.h"
#include "platform/window_menu_bar.h"
#include "support/main_window_probe.h"
#include "support/profile_stores.h"
#include "window/browser_menu_bar.h"
#include "window/menu_windows.h"

namespace {

using testinput::Xdo;
using testsupport::MainWindowMenusTest;

class MenuKeysTest : public MainWindowMenusTest {
 protected:
  // Sends keys to the window that has the keyboard focus.
  bool Keys(const std::string& keys) { return Xdo({"key", "--clearmodifiers", keys}); }
  // Brings the window to the front with the keyboard focus: once shown, a
  // window is given the focus (there is no window manager to do it).
  bool Active(platform::Window& window) {
    window.Present();
    if (!WaitUntil([&] { return window.IsVisible() && window.ContentSize().width > 1; })) return false;
    platform::RunLoopUntil([] { return false; }, 50);  // a moment for the server; the wait below holds
    window.Present();
    return WaitUntil([&] { return window.IsActive(); });
  }
  // F10 opens the first menu, the application's; the favorites menu is the fifth after it.
  bool OpenFavorites(const platform::Window& window) {
    namespace shown_bar = platform::menu_bar_testing;
    if (!Keys("F10") || !WaitUntil([&] { return shown_bar::OpenMenu(window) == 0; })) return false;
    for (int i = 0; i < 5; ++i)
      if (!Keys("Right")) return false;
    return WaitUntil([&] { return shown_bar::OpenMenu(window) == 5; });
  }
};

// count favorites at the top level, as a flat import leaves them: "Page 0" at https://p0.test/ and on.
void TopLevelFavorites(int count) {
  std::vector<std::string> titles, urls, folders(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) {
    titles.push_back("Page " + std::to_string(i));
    urls.push_back("https://p" + std::to_string(i) + ".test/");
  }
  testsupport::Favs().SetRows(std::move(titles), std::move(urls), std::move(folders));
}

TEST_F(MenuKeysTest, ShortcutsOpenAndCloseTabsAndGoToTheAddressField) {
  MainWindow* window = Open(server_.URL("/a"));
  WaitLoaded(window, server_.URL("/a"));
  ASSERT_TRUE(Active(*window));

  ASSERT_TRUE(Keys("ctrl+t"));
  ASSERT_TRUE(WaitUntil([&] { return window->Tabs().Count() == 2; }));
  EXPECT_EQ(window->Tabs().CurrentIndex(), 1);

  // Shift with a bracket: the key is read on the keyboard's unshifted level.
  ASSERT_TRUE(Keys("ctrl+shift+bracketleft"));
  ASSERT_TRUE(WaitUntil([&] { return window->Tabs().CurrentIndex() == 0; }));
  ASSERT_TRUE(Keys("ctrl+shift+bracketright"));
  ASSERT_TRUE(WaitUntil([&] { return window->Tabs().CurrentIndex() == 1; }));

  ASSERT_TRUE(Keys("ctrl+w"));
  ASSERT_TRUE(WaitUntil([&] { return window->Tabs().Count() == 1; }));
  EXPECT_EQ(window->CurrentTab()->State().PageURL(), server_.URL("/a"));

  window->CurrentTab()->Web().GrabFocus();
  ASSERT_TRUE(WaitUntil([&] { return !MainWindowProbe::Controls(*window).AddressField.HasFocus(); }));
  MainWindowProbe::Address(*window).SetText("exa");
  ASSERT_EQ(MainWindowProbe::Address(*window).TypedBefore(), "exa");
  ASSERT_TRUE(Keys("ctrl+l"));
  ASSERT_TRUE(WaitUntil([&] { return MainWindowProbe::Controls(*window).AddressField.HasFocus(); }));
  EXPECT_EQ(MainWindowProbe::Address(*window).TypedBefore(), "");

  // The keys work while the address field has the focus, and the field keeps its own.
  ASSERT_TRUE(Keys("ctrl+t"));
  ASSERT_TRUE(WaitUntil([&] { return window->Tabs().Count() == 2; }));
}

TEST_F(MenuKeysTest, ATapOfAltBringsTheBarOutAndEscapePutsItAway) {
  MainWindow* window = Open();
  ASSERT_TRUE(Active(*window));
  EXPECT_FALSE(platform::menu_bar_testing::IsOut(*window));
  ASSERT_TRUE(Keys("alt"));
  ASSERT_TRUE(WaitUntil([&] { return platform::menu_bar_testing::IsOut(*window); }));
  auto shown = platform::menu_bar_testing::Shown(*window);
  ASSERT_EQ(shown.size(), 9u);
  EXPECT_EQ(shown[1].caption, "Fichier");
  // Brought out, the bar was refreshed: the window's one tab is listed.
  ASSERT_EQ(shown[7].entries.size(), 7u);
  EXPECT_EQ(shown[7].entries[6].caption, "Nouvel onglet");
  EXPECT_TRUE(shown[7].entries[6].checked);
  ASSERT_TRUE(Keys("Escape"));
  ASSERT_TRUE(WaitUntil([&] { return !platform::menu_bar_testing::IsOut(*window); }));
  // Alt held with another key is no tap.
  ASSERT_TRUE(Keys("alt+x"));
  platform::RunLoopUntil([] { return false; }, 200);  // a look for a bar that must not come out
  EXPECT_FALSE(platform::menu_bar_testing::IsOut(*window));

  // F10 opens the first menu; leaving the menus puts the bar away.
  ASSERT_TRUE(Keys("F10"));
  ASSERT_TRUE(WaitUntil([&] { return platform::menu_bar_testing::OpenMenu(*window) == 0; }));
  EXPECT_TRUE(platform::menu_bar_testing::IsOut(*window));
  ASSERT_TRUE(Keys("Escape"));
  EXPECT_TRUE(WaitUntil([&] { return !platform::menu_bar_testing::IsOut(*window); }));
  EXPECT_EQ(platform::menu_bar_testing::OpenMenu(*window), -1);
}

TEST_F(MenuKeysTest, EditItemsAndEditKeysActOnTheFocusedFieldOrPage) {
  server_.Route("/form", {.body = "<!doctype html><html><body><input id='f'></body></html>"});
  MainWindow* window = Open(server_.URL("/form"));
  ASSERT_TRUE(WaitUntil([&] {
    BrowserTab* tab = window->CurrentTab();
    return tab && tab->State().PageURL() == server_.URL("/form") && !tab->State().IsLoading();
  }));
  ASSERT_TRUE(Active(*window));
  ASSERT_TRUE(platform::menu_bar_testing::BringOut(*window));
  const auto edit = platform::menu_bar_testing::Shown(*window)[2].entries;
  ASSERT_EQ(edit[2].caption, "Couper");
  ASSERT_EQ(edit[4].caption, "Coller");

  // The menu's items.
  MainWindowProbe::Address(*window).SetText("dorv");
  MainWindowProbe::Controls(*window).AddressField.GrabFocus();
  ASSERT_TRUE(WaitUntil([&] { return MainWindowProbe::Controls(*window).AddressField.HasFocus(); }));
  MainWindowProbe::Controls(*window).AddressField.SelectAll();
  ASSERT_TRUE(platform::menu_bar_testing::Choose(*window, {2, 2}));
  EXPECT_EQ(MainWindowProbe::Address(*window).Text(), "");
  ASSERT_TRUE(platform::menu_bar_testing::Choose(*window, {2, 4}));
  EXPECT_EQ(MainWindowProbe::Address(*window).Text(), "dorv");

  // Their keys are the field's own: the menus leave them alone.
  ASSERT_TRUE(Keys("ctrl+a"));
  ASSERT_TRUE(Keys("ctrl+x"));
  ASSERT_TRUE(WaitUntil([&] { return MainWindowProbe::Address(*window).Text().empty(); }));

  // In the page: what was cut is pasted into its focused field.
  platform::WebView& web = window->CurrentTab()->Web();
  web.GrabFocus();
  ASSERT_EQ(RunScriptText(web, "document.getElementById('f').focus(); 'ok'"), "ok");
  ASSERT_TRUE(platform::menu_bar_testing::Choose(*window, {2, 4}));
  EXPECT_TRUE(WaitUntil([&] { return RunScriptText(web, "document.getElementById('f').value") == "dorv"; }));
}

TEST_F(MenuKeysTest, TheBarInFrontServesTheApplicationAndSecondaryWindowsAndPassesOnWhenItCloses) {
  App app(testsupport::TestProfile());
  auto idle = app.IdleMenuBar();
  MainWindow* a = Open();
  MainWindow* b = Open();
  ASSERT_TRUE(Active(*b));
  EXPECT_EQ(app.CurrentMenuBar(), b->Menus().Bar());

  // A secondary window that takes the front gets b's bar 1 ms later. (Whether
  // it has none before that depends on the order in which the X server moves
  // the focus on a loaded machine: b may be active once more in between, and
  // then shares its bar at once, which is as right.)
  platform::Window card;
  card.SetTitle("Préférences");
  ASSERT_TRUE(Active(card));
  clock_.Advance(1);
  EXPECT_EQ(platform::WindowMenuBar(card), b->Menus().Bar());

  // The close key pressed there reaches b, which closes the card and no tab.
  ASSERT_TRUE(Keys("ctrl+w"));
  ASSERT_TRUE(WaitUntil([&] { return card.IsClosed(); }));
  EXPECT_EQ(b->Tabs().Count(), 1);

  // Going to another main window: its bar, for the next card too; a main window keeps its own.
  ASSERT_TRUE(Active(*a));
  EXPECT_EQ(app.CurrentMenuBar(), a->Menus().Bar());
  platform::Window next_card;
  ASSERT_TRUE(Active(next_card));
  clock_.Advance(1);
  EXPECT_EQ(platform::WindowMenuBar(next_card), a->Menus().Bar());
  EXPECT_EQ(platform::WindowMenuBar(*b), b->Menus().Bar());

  // a closes: b, the frontmost other main window, takes over; then the idle bar.
  a->RequestClose();
  ASSERT_TRUE(WaitUntil([&] { return !Alive(a); }));
  EXPECT_EQ(app.CurrentMenuBar(), b->Menus().Bar());
  EXPECT_EQ(platform::WindowMenuBar(next_card), b->Menus().Bar());
  b->RequestClose();
  ASSERT_TRUE(WaitUntil([&] { return !Alive(b); }));
  EXPECT_EQ(app.CurrentMenuBar(), idle);
  EXPECT_EQ(platform::WindowMenuBar(next_card), idle);
}

TEST_F(MenuKeysTest, AClosingWindowWhoseBarTheApplicationDoesNotShowMovesOnlyTheWindowsThatShowIt) {
  App app(testsupport::TestProfile());
  MainWindow* a = Open();
  MainWindow* b = Open();
  ASSERT_TRUE(Active(*b));
  platform::Window with_a, with_b;
  platform::SetWindowMenuBar(with_a, a->Menus().Bar());
  platform::SetWindowMenuBar(with_b, b->Menus().Bar());
  ASSERT_EQ(app.CurrentMenuBar(), b->Menus().Bar());

  a->RequestClose();
  ASSERT_TRUE(WaitUntil([&] { return !Alive(a); }));
  EXPECT_EQ(app.CurrentMenuBar(), b->Menus().Bar());
  EXPECT_EQ(platform::WindowMenuBar(with_a), b->Menus().Bar());
  EXPECT_EQ(platform::WindowMenuBar(with_b), b->Menus().Bar());
}

TEST_F(MenuKeysTest, AShortcutNeverMakesTheFavoritesMenuAnewAndAMenuOnlyAfterAChange) {
  testsupport::Favs().SetRows({"Lectures", "Alpha"}, {"", "https://a.test/"}, {"", "lectures"});
  MainWindow* window = Open(server_.URL("/a"));
  WaitLoaded(window, server_.URL("/a"));
  ASSERT_TRUE(Active(*window));
  BrowserMenuBar& menus = window->Menus();
  const int built = menus.FavoritesBuilds();

  // Keys run their items, also after the favorites changed, with the menu as it was.
  ASSERT_TRUE(Keys("ctrl+t"));
  ASSERT_TRUE(WaitUntil([&] { return window->Tabs().Count() == 2; }));
  testsupport::Favs().Add("Bravo", "https://b.test/", "");
  ASSERT_TRUE(testsupport::Favs().Save());
  ASSERT_TRUE(Keys("ctrl+w"));
  ASSERT_TRUE(WaitUntil([&] { return window->Tabs().Count() == 1; }));
  EXPECT_EQ(menus.FavoritesBuilds(), built);

  // The bar brought out: made anew once, with the new favorite; brought out again, kept.
  ASSERT_TRUE(platform::menu_bar_testing::BringOut(*window));
  EXPECT_EQ(menus.FavoritesBuilds(), built + 1);
  platform::menu_bar_testing::PutAway(*window);
  ASSERT_TRUE(platform::menu_bar_testing::BringOut(*window));
  EXPECT_EQ(menus.FavoritesBuilds(), built + 1);
  const platform::MenuItem& favorites = *menus.Held().FavBarMenu;
  const std::size_t fixed = favorites.Count() - 2;
  EXPECT_EQ(favorites.At(fixed + 1)->Text, "Bravo");

  // A folder's favorites are made as its submenu opens.
  const platform::MenuItem& folder = *favorites.At(fixed);
  EXPECT_EQ(folder.Text, "Lectures");
  EXPECT_TRUE(folder.IsMenu());
  EXPECT_EQ(folder.Count(), 0u);
  const auto shown = platform::menu_bar_testing::Shown(*window);  // what the user sees, each menu opened
  ASSERT_EQ(folder.Count(), 1u);
  EXPECT_EQ(folder.At(0)->Tag, "go:https://a.test/");
  ASSERT_EQ(shown.size(), 9u);
  std::vector<std::string> inside;
  for (const auto& entry : shown[5].entries)
    if (entry.caption == "Lectures")
      for (const auto& e : entry.entries) inside.push_back(e.caption);
  EXPECT_EQ(inside, std::vector<std::string>{"Alpha"});
  platform::menu_bar_testing::PutAway(*window);
}

TEST_F(MenuKeysTest, AFavoritesMenuOfManyFoldersMakesTheSubmenusItShowsAndReachesItsLastFolder) {
  testsupport::ManyFavorites(400, 1);
  MainWindow* window = Open();
  ASSERT_TRUE(Active(*window));
  const platform::MenuItem& favorites = *window->Menus().Held().FavBarMenu;
  const int made = platform::menu_bar_testing::SubmenusMade();

  // F10 opens the first menu, the application's; the favorites menu is the fifth after it.
  ASSERT_TRUE(Keys("F10"));
  ASSERT_TRUE(WaitUntil([&] { return platform::menu_bar_testing::OpenMenu(*window) == 0; }));
  for (int i = 0; i < 5; ++i) ASSERT_TRUE(Keys("Right"));
  ASSERT_TRUE(WaitUntil([&] { return platform::menu_bar_testing::OpenMenu(*window) == 5; }));
  ASSERT_EQ(favorites.At(favorites.Count() - 1)->Text, "Dossier 399 — Été");

  // End reaches the last folder, Right opens it: its favorite is made then.
  ASSERT_TRUE(Keys("End"));
  ASSERT_TRUE(Keys("Right"));
  const platform::MenuItem& last = *favorites.At(favorites.Count() - 1);
  ASSERT_TRUE(WaitUntil([&] { return last.Count() == 1; }));
  EXPECT_EQ(last.At(0)->Tag, "go:https://p399-0.test/");
  EXPECT_EQ(favorites.At(favorites.Count() - 2)->Count(), 0u);

  // Only the folders on the screen or chosen got a submenu of the toolkit, far fewer than 400.
  const int submenus = platform::menu_bar_testing::SubmenusMade() - made;
  EXPECT_GE(submenus, 2);
  EXPECT_LT(submenus, 100);
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(Keys("Escape"));
}

TEST_F(MenuKeysTest, AKeptMenuOfManyFoldersPutsItsLaterEntriesAwayWhenClosedAndShowsThemAllWhenOpenedAgain) {
  namespace shown_bar = platform::menu_bar_testing;
  testsupport::ManyFavorites(400, 1);
  MainWindow* window = Open();
  ASSERT_TRUE(Active(*window));
  const int all = static_cast<int>(window->Menus().Held().FavBarMenu->Count());
  const int hidden = shown_bar::HiddenAtOpening();
  const auto favorites_open = [&] { return shown_bar::OpenMenu(*window) == 5; };
  const auto put_away = [&] { return shown_bar::ShownEntries(*window, 5) < 100; };
  const auto all_shown = [&] { return shown_bar::ShownEntries(*window, 5) == all; };

  ASSERT_TRUE(Keys("F10"));
  ASSERT_TRUE(WaitUntil([&] { return shown_bar::OpenMenu(*window) == 0; }));
  for (int i = 0; i < 5; ++i) ASSERT_TRUE(Keys("Right"));
  ASSERT_TRUE(WaitUntil(favorites_open));
  ASSERT_TRUE(WaitUntil(all_shown));

  // Left to the menu before it: the favorites menu, closed, puts its later entries away.
  ASSERT_TRUE(Keys("Left"));
  ASSERT_TRUE(WaitUntil([&] { return shown_bar::OpenMenu(*window) == 4; }));
  ASSERT_TRUE(WaitUntil(put_away));
  // Back to it with the bar still out (nothing to refill): every folder comes back.
  ASSERT_TRUE(Keys("Right"));
  ASSERT_TRUE(WaitUntil(favorites_open));
  EXPECT_TRUE(WaitUntil(all_shown));

  // The bar put away and brought out again: the kept menu refreshes and shows them all again.
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(Keys("Escape"));
  ASSERT_TRUE(WaitUntil([&] { return !shown_bar::IsOut(*window); }));
  ASSERT_TRUE(WaitUntil(put_away));
  ASSERT_TRUE(Keys("F10"));
  ASSERT_TRUE(WaitUntil([&] { return shown_bar::OpenMenu(*window) == 0; }));
  for (int i = 0; i < 5; ++i) ASSERT_TRUE(Keys("Right"));
  ASSERT_TRUE(WaitUntil(favorites_open));
  EXPECT_TRUE(WaitUntil(all_shown));
  ASSERT_TRUE(Keys("End"));
  ASSERT_TRUE(Keys("Right"));
  const platform::MenuItem& last = *window->Menus().Held().FavBarMenu->At(static_cast<std::size_t>(all - 1));
  EXPECT_TRUE(WaitUntil([&] { return last.Count() == 1; }));
  // None of them was hidden as the menu opened: that was done while it was closed.
  EXPECT_EQ(shown_bar::HiddenAtOpening(), hidden);
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(Keys("Escape"));
}

// 100,000 favorites at the top level, as a flat import leaves them.
TEST_F(MenuKeysTest, AFavoritesMenuOfAHundredThousandMakesAScreenfulAtATimeAsTheUserGoesDown) {
  namespace shown_bar = platform::menu_bar_testing;
  TopLevelFavorites(100000);
  MainWindow* window = Open();
  ASSERT_TRUE(Active(*window));
  const platform::MenuItem& favorites = *window->Menus().Held().FavBarMenu;

  ASSERT_TRUE(OpenFavorites(*window));
  // What the idle turns fill; the others wait for the user.
  ASSERT_TRUE(WaitUntil([&] { return shown_bar::ShownEntries(*window, 5) >= 490; }));
  std::size_t fixed = 0;
  while (fixed < favorites.Count() && favorites.At(fixed)->Text != "Page 0") ++fixed;
  const std::size_t made = favorites.Count();
  EXPECT_LT(made, 600u);
  EXPECT_EQ(favorites.At(made - 1)->Text, "Page " + std::to_string(made - 1 - fixed));

  // End goes past them: a screenful more comes, and Down at the last one brings the next.
  ASSERT_TRUE(Keys("End"));
  ASSERT_TRUE(WaitUntil([&] { return favorites.Count() > made; }));
  const std::size_t after_end = favorites.Count();
  EXPECT_LT(after_end, made + 200);
  ASSERT_TRUE(WaitUntil([&] { return shown_bar::ShownEntries(*window, 5) >= static_cast<int>(after_end); }));
  ASSERT_TRUE(Keys("End"));
  ASSERT_TRUE(Keys("Down"));
  ASSERT_TRUE(WaitUntil([&] { return favorites.Count() > after_end; }));
  EXPECT_EQ(favorites.At(favorites.Count() - 1)->Tag,
            "go:https://p" + std::to_string(favorites.Count() - 1 - fixed) + ".test/");
  EXPECT_LT(favorites.Count(), after_end + 200);
  for (int i = 0; i < 2; ++i) ASSERT_TRUE(Keys("Escape"));
}

// Closed with entries still to come, the menu is kept: opened again it shows
// what it made, without making it anew, and goes on past it.
TEST_F(MenuKeysTest, AFavoritesMenuWithEntriesStillToComeIsKeptWhenOpenedAgainAndGoesOnPastThem) {
  namespace shown_bar = platform::menu_bar_testing;
  TopLevelFavorites(1500);
  MainWindow* window = Open();
  ASSERT_TRUE(Active(*window));
  const platform::MenuItem& favorites = *window->Menus().Held().FavBarMenu;
  const auto all_shown = [&] { return shown_bar::ShownEntries(*window, 5) == static_cast<int>(favorites.Count()); };

  ASSERT_TRUE(OpenFavorites(*window));
  ASSERT_TRUE(WaitUntil(all_shown));
  const std::size_t made = favorites.Count();
  ASSERT_LT(made, 600u);
  for (int i = 0; i < 2; ++i) ASSERT_TRUE(Keys("Escape"));
  ASSERT_TRUE(WaitUntil([&] { return !shown_bar::IsOut(*window); }));
  // Put away while closed, as a menu with all its entries is.
  ASSERT_TRUE(WaitUntil([&] { return shown_bar::ShownEntries(*window, 5) <= 60; }));
  const int entries = shown_bar::EntriesMade();
  const int hidden = shown_bar::HiddenAtOpening();

  ASSERT_TRUE(OpenFavorites(*window));
  ASSERT_TRUE(WaitUntil(all_shown));
  EXPECT_EQ(favorites.Count(), made);
  EXPECT_LT(shown_bar::EntriesMade() - entries, 50);
  EXPECT_EQ(shown_bar::HiddenAtOpening(), hidden);

  // The next ones come as before: End, then Down at the last one.
  ASSERT_TRUE(Keys("End"));
  ASSERT_TRUE(Keys("Down"));
  ASSERT_TRUE(WaitUntil([&] { return favorites.Count() > made; }));
  std::size_t fixed = 0;
  while (fixed < favorites.Count() && favorites.At(fixed)->Text != "Page 0") ++fixed;
  EXPECT_EQ(favorites.At(favorites.Count() - 1)->Tag,
            "go:https://p" + std::to_string(favorites.Count() - 1 - fixed) + ".test/");
  ASSERT_TRUE(WaitUntil(all_shown));
  for (int i = 0; i < 2; ++i) ASSERT_TRUE(Keys("Escape"));
}

}  // namespace
