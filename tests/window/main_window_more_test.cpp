// The command groups on a real main window: zoom remembered for the site,
// the history cleared only after the question, the more popup's choice run
// by the dispatcher.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "core/history_store.h"
#include "core/own_page.h"
#include "core/settings_browsing.h"
#include "core/settings_look.h"
#include "core/site_lists.h"
#include "core/user_agents.h"
#include "favorites/favorites_store.h"
#include "favorites_ui/favorites_menu.h"
#include "platform/clipboard.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "platform/popup_menu.h"
#include "platform/webview.h"
#include "support/main_window_probe.h"
#include "support/profile_stores.h"
#include "support/temp_home.h"
#include "window/main_window_fixture.h"

namespace {

using testsupport::Response;

// Sends menu tags to a real window through HandleMenu and reads the outcome where it lands: the
// tab, a script run in the page, the settings, the clipboard or the window's probe. Hooks answer
// in place of dialogs and popups, and most hold references to locals of the test. TearDown
// therefore removes the ask and popup hooks before the base TearDown runs, while tests that set
// the save or alert hook remove it themselves. Zoom settings are shared, so SetUp brings them back
// to a known start.
class MainWindowMoreTest : public testsupport::MainWindowFixture {
 protected:
  void SetUp() override {
    MainWindowFixture::SetUp();
    if (HasFatalFailure()) return;
    Settings::Browsing().DefaultZoom = 1.0;
    Settings::Sites().ZoomHosts.clear();
    Settings::Sites().ZoomValues.clear();
    server_.Route("/a", Response{.body = "<!doctype html><title>A</title><p>a"});
  }
  void TearDown() override {
    platform::dialogs::testing::SetAskHook(nullptr);
    platform::popup::testing::SetHook(nullptr);
    MainWindowFixture::TearDown();
  }
  // The page's own zoom as its body style says.
  std::string PageZoom(BrowserTab* tab) {
    // The answer comes through a callback, so the optional tells "no answer yet" from an empty
    // one. If none comes, the expectation fails and "?" is returned, which equals no style the
    // tests expect.
    std::optional<std::string> value;
    tab->Web().RunScript("document.body.style.zoom", [&](const platform::ScriptResult& r) { value = r.text; });
    EXPECT_TRUE(WaitUntil([&] { return value.has_value(); }));
    return value.value_or("?");
  }
  testsupport::TempHome home_;
};

TEST_F(MainWindowMoreTest, ZoomStepsChangeThePageAndAreRememberedForTheSite) {
  const std::string url = server_.URL("/a");
  MainWindow* window = Open(url);
  WaitLoaded(window, url);
  BrowserTab* tab = window->CurrentTab();

  // Each row is a tag, the zoom expected and the style text expected. The order matters, as a row
  // starts from the zoom the row before left: 1.0, 1.1, 1.2, 1.1, 1.0. "ZoomIn" shows that the
  // case of a tag does not count, and the last style is "1" because a script writes the number 1.0
  // without decimals.
  const std::tuple<const char*, double, const char*> steps[] = {
      {"zoomin", 1.1, "1.1"}, {"ZoomIn", 1.2, "1.2"}, {"zoomout", 1.1, "1.1"}, {"zoomreset", 1.0, "1"}};
  for (const auto& [tag, zoom, style] : steps) {
    window->HandleMenu(tag);
    EXPECT_DOUBLE_EQ(tab->ZoomLevel(), zoom) << tag;
    EXPECT_EQ(PageZoom(tab), style) << tag;
    EXPECT_DOUBLE_EQ(Settings::ZoomForURL(url), zoom) << tag;
  }
  EXPECT_TRUE(Settings::Sites().ZoomHosts.empty());  // back at the default: nothing kept

  window->HandleMenu("zoomin");
  // A new load of the site starts at its remembered zoom.
  window->HandleMenu("newtabgo:" + url);
  // Both tabs show the same address, so the wait also asks for a tab other than the first, which
  // is already loaded and would satisfy the address check alone.
  ASSERT_TRUE(WaitUntil([&] { return Loaded(window->CurrentTab(), url) && window->CurrentTab() != tab; }));
  EXPECT_DOUBLE_EQ(window->CurrentTab()->ZoomLevel(), 1.1);
}

TEST_F(MainWindowMoreTest, APrivateWindowZoomsWithoutRemembering) {
  const std::string url = server_.URL("/a");
  MainWindow* window = OpenWith({.is_private = true, .first_url = url});
  WaitLoaded(window, url);
  window->HandleMenu("zoomin");
  EXPECT_DOUBLE_EQ(window->CurrentTab()->ZoomLevel(), 1.1);
  // The zoom applies to the private tab as usual; what must not happen is a host being stored for
  // it.
  EXPECT_TRUE(Settings::Sites().ZoomHosts.empty());
}

TEST_F(MainWindowMoreTest, ClearingTheHistoryWaitsForTheAnswer) {
  MainWindow* window = Open(server_.URL("/a"));
  WaitLoaded(window, server_.URL("/a"));
  Settings::History().EditURLs() = {"https://a.test/", "https://b.test/"};
  Settings::History().EditTitles() = {"A", "B"};
  std::vector<std::string> asked;
  std::string explained;
  // The hook returns this variable by reference, so changing it between two commands changes the
  // answer: 1 keeps the history, 0 clears it.
  int answer = 1;
  platform::dialogs::testing::SetAskHook([&](const platform::dialogs::Question& q) {
    asked.push_back(q.message);
    explained = q.explanation;
    return answer;
  });
  window->HandleMenu("clearhist");
  EXPECT_EQ(Settings::History().URLs().size(), 2u);
  answer = 0;
  window->HandleMenu("clearhist");
  EXPECT_TRUE(Settings::History().URLs().empty());
  // Two entries show that the question comes up again for the second command, the first refusal
  // not being remembered.
  EXPECT_EQ(asked, (std::vector<std::string>{"Effacer tout l'historique ?", "Effacer tout l'historique ?"}));
  EXPECT_EQ(explained,
            "Les pages gardées en cache, les traqueurs bloqués par site et le zoom de chaque site seront aussi "
            "effacés. Cette action est irréversible.");
}

// The engine keeps the pages it fetched in its disk cache, their addresses
// and their text: they go with the history.
TEST_F(MainWindowMoreTest, ClearingTheHistoryEmptiesTheEnginesDiskCache) {
  const std::string text = "texte-garde-en-cache-5b1e";
  // The max-age header lets the engine store the answer and reuse it for an hour, so the page can
  // be expected in the disk cache.
  server_.Route("/kept", Response{.body = "<!doctype html><title>Gardée</title><p>" + text,
                                  .headers = {{"Cache-Control", "max-age=3600"}}});
  const std::string url = server_.URL("/kept");
  MainWindow* window = Open(url);
  WaitLoaded(window, url);
  const std::filesystem::path cache = platform::files::DataRoot() / "RezuVid" / "webkit" / "Cache";
  // Whether a file of the cache holds the page's address or its text.
  const auto kept = [&] {
    // The error_code forms matter because the engine may add or remove files during the walk. A
    // missing folder or a failed step then ends the loop instead of throwing.
    std::error_code error;
    for (std::filesystem::recursive_directory_iterator it(cache, error), end; !error && it != end;
         it.increment(error)) {
      if (!it->is_regular_file(error)) continue;
      const std::string bytes = testsupport::ReadText(it->path());
      // Address and text are looked for separately, so a file that holds just one of them still
      // counts as kept.
      if (bytes.find(url) != std::string::npos || bytes.find(text) != std::string::npos) return true;
    }
    return false;
  };
  // Proves that the page was in the cache before the clearing; otherwise the last wait would also
  // pass on a cache that never held it.
  ASSERT_TRUE(WaitUntil(kept)) << "the page never reached the disk cache";
  platform::dialogs::testing::SetAskHook([](const platform::dialogs::Question&) { return 0; });
  window->HandleMenu("clearhist");
  EXPECT_TRUE(WaitUntil([&] { return !kept(); }));
}

TEST_F(MainWindowMoreTest, TheMorePopupRunsItsChoiceAndRunsNothingWhenDismissed) {
  const std::string url = server_.URL("/a");
  MainWindow* window = Open(url);
  WaitLoaded(window, url);
  // Read by the hook at each call: a tag stands for the entry chosen, an empty optional for a
  // popup dismissed without a choice.
  std::optional<std::string> pick = "zoomin";
  std::vector<platform::popup::Item> seen;
  platform::popup::testing::SetHook([&](const std::vector<platform::popup::Item>& items) {
    seen = items;
    return pick;
  });
  window->ShowMoreMenu();
  EXPECT_FALSE(seen.empty());
  EXPECT_DOUBLE_EQ(window->CurrentTab()->ZoomLevel(), 1.1);
  // With the choice emptied, the second popup must leave the zoom at 1.1; a second zoomin would
  // have made it 1.2.
  pick.reset();
  window->ShowMoreMenu();
  EXPECT_DOUBLE_EQ(window->CurrentTab()->ZoomLevel(), 1.1);
}

TEST_F(MainWindowMoreTest, FindShowsTheBarAndPdfPrintsTheTitleNamedFile) {
  server_.Route("/t", Response{.body = "<!doctype html><title>Q1/Q2: ventes</title><p>texte des ventes"});
  const std::string url = server_.URL("/t");
  MainWindow* window = Open(url);
  WaitLoaded(window, url);
  // Measured before the bar shows, so that the 32 pixels it takes can be checked as a difference.
  const int top = window->ContentTop();
  window->HandleMenu("findnext");  // the bar hidden: it shows instead of searching
  EXPECT_TRUE(MainWindowProbe::Bars(*window).FindShown());
  EXPECT_TRUE(MainWindowProbe::Controls(*window).FindField.IsVisible());
  EXPECT_EQ(window->ContentTop(), top + 32);
  // With a text, the next match is the page's selection.
  MainWindowProbe::Controls(*window).FindField.SetText("VENTES");
  // The bar is shown by now, so the same command searches. "VENTES" finds "ventes", so the case is
  // ignored, and the selection gives the text as the page writes it.
  window->HandleMenu("findnext");
  EXPECT_TRUE(WaitUntil([&] {
    return RunScriptText(window->CurrentTab()->Web(), "String(window.getSelection())") == "ventes";
  }));

  std::string suggested;
  const std::string path = (home_.Home() / "page.pdf").string();
  platform::dialogs::testing::SetChooseSaveHook([&](const std::string& name) -> std::optional<std::string> {
    suggested = name;
    return path;
  });
  window->HandleMenu("pdf");
  // Removed here because TearDown does not reset this hook, which refers to locals of the test. It
  // can go at once, since the file name is asked for before HandleMenu returns.
  platform::dialogs::testing::SetChooseSaveHook(nullptr);
  // The slash and the colon of the title each become a dash, "Q1/Q2: ventes" giving "Q1-Q2-
  // ventes", and the extension is added.
  EXPECT_EQ(suggested, "Q1-Q2- ventes.pdf");
  // The size is checked too, because a file may exist for a while before anything is written to
  // it.
  EXPECT_TRUE(
      WaitUntil([&] { return std::filesystem::exists(path) && std::filesystem::file_size(path) > 0; }));
}

// Ctrl+F and Escape move the page's view and change its height; the page draws at its new size a
// frame or more later. Meanwhile every frame shows the page right under the bar, no band of what
// lies behind the view between them (nor below the page once the bar has gone).
TEST_F(MainWindowMoreTest, TheFindBarComesAndGoesWithThePageRightUnderIt) {
  server_.Route("/c", testsupport::ColouredPage("C", "#2040a0"));
  const std::string url = server_.URL("/c");
  MainWindow* window = Open(url);
  WaitLoaded(window, url);
  platform::WebView& web = window->CurrentTab()->Web();
  // The rows of the view, as it draws now, whose first or last pixel is not the page's.
  auto bare = [&] {
    // Takes one picture and lists the rows that fail at either edge, a row being named once thanks
    // to the break. Rows 0 and 1 bare give " 0 1"; an empty string means that both edges have the
    // page's colour all the way down.
    const platform::Picture shown = platform::webview_testing::DrawnNow(web);
    std::string rows;
    for (int y = 0; y < shown.Height(); ++y)
      for (const int x : {0, shown.Width() - 1})
        if (shown.PixelAt(x, y) != platform::Color::Hex(0x2040A0)) {
          rows += " " + std::to_string(y);
          break;
        }
    return rows;
  };
  // The second pass hides the bar that the first one left shown, so the order of the two values
  // matters.
  for (const bool show : {true, false}) {
    // Waits for a fully drawn page before the change, so that a bare row found afterwards comes
    // from the bar moving and not from a page still loading.
    ASSERT_TRUE(WaitUntil([&] { return bare().empty(); })) << bare();
    if (show)
      window->HandleMenu("find");
    else
      EXPECT_TRUE(MainWindowProbe::Bars(*window).FindField_KeyDown("Escape", false));
    EXPECT_EQ(MainWindowProbe::Bars(*window).FindShown(), show);
    EXPECT_EQ(web.Frame().y, window->ContentTop());
    // Checked without a wait on purpose: the picture taken right after the change is the one that
    // could show a band.
    EXPECT_EQ(bare(), "") << (show ? "the bar shown" : "the bar hidden");
    const std::string height = std::to_string(web.Frame().height);
    // Lets the page reach its new height before the next pass, which would otherwise start in the
    // middle of the resize.
    ASSERT_TRUE(WaitUntil([&] { return RunScriptText(web, "String(innerHeight)") == height; }));
  }
}

TEST_F(MainWindowMoreTest, CopyLinkAndTheFavoritesBarOnTheWindow) {
  const std::string url = server_.URL("/a");
  MainWindow* window = Open(url);
  WaitLoaded(window, url);
  window->HandleMenu("copylink");
  EXPECT_EQ(platform::clipboard::testing::Text(), url);

  Settings::Look().ShowFavBar = true;
  // The setting was written directly, not through a command, so the window has to be laid out
  // again before its content top is measured.
  window->LayoutTabs();
  const int top = window->ContentTop();
  window->HandleMenu("togglefavbar");
  EXPECT_FALSE(Settings::Look().ShowFavBar);
  EXPECT_LT(window->ContentTop(), top);
  window->HandleMenu("togglefavbar");
  EXPECT_TRUE(Settings::Look().ShowFavBar);
  EXPECT_EQ(window->ContentTop(), top);
}

TEST_F(MainWindowMoreTest, TheMorePopupsFavoritesAreTheFavoritesMenuForTheCurrentPage) {
  const std::string url = server_.URL("/a");
  MainWindow* window = Open(url);
  WaitLoaded(window, url);
  testsupport::Favs().SetRows({"A"}, {url}, {""});
  // The items as the user sees them, submenus flattened.
  std::function<std::vector<std::string>(const std::vector<platform::popup::Item>&)> seen;
  // The lambda calls itself for submenus, which is why it is held in a std::function declared
  // beforehand. A disabled entry "A" with tag "x" reads "A|x|off", and each level of submenu adds
  // two spaces in front.
  seen = [&](const std::vector<platform::popup::Item>& items) {
    std::vector<std::string> out;
    for (const platform::popup::Item& i : items) {
      out.push_back(i.caption + "|" + i.tag + (i.enabled ? "" : "|off") + (i.checked ? "|on" : ""));
      for (const std::string& sub : seen(i.Entries())) out.push_back("  " + sub);
    }
    return out;
  };
  for (const bool favorite : {true, false}) {
    // The first pass has the current page as the favorite's address; changing that address makes
    // the same page a non-favorite for the second.
    if (!favorite) testsupport::Favs().SetURL(0, server_.URL("/other"));
    const std::vector<platform::popup::Item> items = window->MoreMenuItems();
    const platform::popup::Item* submenu = nullptr;
    for (const platform::popup::Item& i : items)
      if (i.caption == "Favoris") submenu = &i;
    ASSERT_NE(submenu, nullptr);
    // Both sides are flattened to text, so the comparison covers caption, tag, enabled and checked
    // state at every depth.
    EXPECT_EQ(seen(submenu->Entries()), seen(FavoritesMenu::Build(testsupport::Favs(), {true, favorite})))
        << favorite;
  }
}

TEST_F(MainWindowMoreTest, DeveloperCommandsOnTheWindowAndItsTab) {
  const std::string url = server_.URL("/a");
  MainWindow* window = Open(url);
  WaitLoaded(window, url);
  BrowserTab* tab = window->CurrentTab();

  // The command is a toggle: here it turns the mode on at 393 by 852, and further down it turns it
  // off, with width 0 and key "off".
  window->HandleMenu("devresponsive");
  EXPECT_EQ(MainWindowProbe::ResponsiveW(*window), 393);
  EXPECT_EQ(MainWindowProbe::ResponsiveH(*window), 852);
  // The key is given in capitals and kept in lower case.
  window->HandleMenu("devrwd:IPAD");
  EXPECT_EQ(MainWindowProbe::ResponsiveKey(*window), "ipad");
  EXPECT_EQ(MainWindowProbe::ResponsiveW(*window), 820);
  window->HandleMenu("devresponsive");
  EXPECT_EQ(MainWindowProbe::ResponsiveW(*window), 0);
  EXPECT_EQ(MainWindowProbe::ResponsiveKey(*window), "off");

  std::vector<std::string> alerts;
  platform::dialogs::testing::SetAlertHook([&](const std::string& text) { alerts.push_back(text); });
  window->HandleMenu("devua:firefox");
  EXPECT_EQ(tab->UAOverride(), "firefox");
  EXPECT_EQ(tab->Web().UserAgent(), Settings::UserAgentFor("firefox"));
  WaitLoaded(window, url);  // reloaded with it
  window->HandleMenu("uainfo");
  ASSERT_TRUE(WaitUntil([&] { return !alerts.empty(); }));
  // The two lines differ while an override is set: the agent really used is the tab's, the one
  // asked for is still that of the settings.
  EXPECT_NE(alerts[0].find("Réellement utilisée : " + Settings::UserAgentFor("firefox")), std::string::npos);
  EXPECT_NE(alerts[0].find("Demandée : " + Settings::CurrentUserAgent()), std::string::npos);
  window->HandleMenu("devua:default");
  EXPECT_EQ(tab->UAOverride(), "");

  // The service workers are read half a second later.
  WaitLoaded(window, url);
  // The alert of uainfo is still in the list and would end the wait below at once.
  alerts.clear();
  window->HandleMenu("devsw");
  // Settling does not advance clock_, so an alert now would mean that the delay was skipped;
  // advancing it by 500 then lets the reading run.
  Settle(300);
  EXPECT_TRUE(alerts.empty());
  clock_.Advance(500);
  ASSERT_TRUE(WaitUntil([&] { return !alerts.empty(); }));
  EXPECT_EQ(alerts[0], "Aucun service worker enregistré pour cette page.");
  platform::dialogs::testing::SetAlertHook(nullptr);

  // The source opens in a new tab, an own page on which the command does nothing more.
  WaitLoaded(window, url);
  window->HandleMenu("devsource");
  ASSERT_TRUE(WaitUntil([&] {
    BrowserTab* t = window->CurrentTab();
    return window->Tabs().Count() == 2 && t->State().PageURL().find("rezuvid_source") != std::string::npos && !t->State().IsLoading();
  }));
  BrowserTab* source = window->CurrentTab();
  EXPECT_TRUE(OwnPage::IsNewTab(source->State().PageURL()));
  EXPECT_NE(RunScriptText(source->Web(), "document.body.innerText").find("<p>a"), std::string::npos);
  window->HandleMenu("devsource");
  window->HandleMenu("devresources");
  // An absence cannot be waited for, so both commands get time to open a tab before the count is
  // checked.
  Settle(300);
  EXPECT_EQ(window->Tabs().Count(), 2);

  // Goes back to the web page, since devresources has just been shown to open nothing from an own
  // page.
  window->SelectTab(0);
  window->HandleMenu("devresources");
  ASSERT_TRUE(WaitUntil([&] {
    BrowserTab* t = window->CurrentTab();
    return window->Tabs().Count() == 3 && t->State().PageURL().find("rezuvid_ressources") != std::string::npos && !t->State().IsLoading();
  }));
  EXPECT_NE(RunScriptText(window->CurrentTab()->Web(), "document.body.innerText").find("document\t"),
            std::string::npos);
  EXPECT_NE(RunScriptText(window->CurrentTab()->Web(), "document.body.innerText").find(url), std::string::npos);
}

}  // namespace
