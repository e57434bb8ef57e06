// The new-tab page in a real window: what a new tab shows, a tile opening its
// site, and the page settings kept across new tabs and a restart.
#include <gtest/gtest.h>

#include <string>

#include "addressbar/habits.h"
#include "core/history_store.h"
#include "core/settings.h"
#include "favorites/favorites_store.h"
#include "newtab/new_tab_page.h"
#include "support/temp_home.h"
#include "window/main_window_fixture.h"

namespace {

class NewTabWindowTest : public testsupport::MainWindowFixture {
 protected:
  void SetUp() override {
    MainWindowFixture::SetUp();
    if (HasFatalFailure()) return;
    Habits::testing::Reset();
    NewTabPage::testing::Reset();
    testsupport::WriteText(Settings::DataFolder() / "habitudes.txt", "");
    Settings::ClearFavorites();
    Settings::HistURLs.clear();
    Settings::HistTitles.clear();
    Settings::HistTimes.clear();
  }
  void TearDown() override {
    MainWindowFixture::TearDown();
    Habits::testing::Reset();
    Settings::ClearFavorites();
  }

  // Opens a new tab and waits until it shows the new-tab page with its script run.
  BrowserTab* NewTabPage(MainWindow* window) {
    window->NewTab("");
    BrowserTab* tab = nullptr;
    EXPECT_TRUE(WaitUntil([&] {
      tab = window->CurrentTab();
      return tab && Loaded(tab, MainWindow::PageFileURL(NewTabPage::kFileName)) &&
             Js(tab, "FIRST") == "false";
    }));
    return tab;
  }
  static std::string Js(BrowserTab* tab, const std::string& script) {
    return RunScriptText(tab->Web(), script);
  }
};

TEST_F(NewTabWindowTest, ANewTabShowsTheStartPageAndATileOpensItsSite) {
  Settings::AddFavorite("Exemple", "https://example.test/", "");
  MainWindow* window = Open(server_.URL("/"));
  BrowserTab* tab = NewTabPage(window);
  ASSERT_TRUE(tab);
  EXPECT_EQ(tab->PageTitle, "Nouvel onglet");
  EXPECT_EQ(Js(tab,
               "[clock.textContent!='',hello.textContent!='',!!q,document.querySelectorAll('a.tile').length,"
               "document.querySelectorAll('.card').length].join()"),
            "true,true,true,1,3");
  Js(tab, "document.querySelector('a.tile').click();1");
  // Page commands and typed addresses run on the window's timers, here the virtual clock. The
  // made-up site does not answer: the tab ends on the error page for it (or its "www." form).
  ASSERT_TRUE(WaitUntil([&] {
    clock_.Advance(10);
    const std::string& failed = tab->ErrorForURL;
    return failed.rfind("https://", 0) == 0 && failed.find("example.test/") != std::string::npos;
  })) << tab->PageURL
      << " " << tab->ErrorForURL;
}

TEST_F(NewTabWindowTest, PageSettingsSurviveANewTabAndARestart) {
  MainWindow* window = Open(server_.URL("/"));
  BrowserTab* tab = NewTabPage(window);
  ASSERT_TRUE(tab);
  Js(tab, "CFG.bg='dawn';CFG.cards='tip,recent,downloads,weather';persist();1");
  ASSERT_TRUE(WaitUntil([&] {
    clock_.Advance(10);
    return Settings::NewTabConfig.find("bg=dawn") != std::string::npos;
  }));
  EXPECT_EQ(Settings::NewTabConfig,
            "cards=tip,recent,downloads,weather;clock=1;date=1;hello=1;h12=0;favs=10;bg=dawn;anim=1;drift=0;"
            "city=;unit=c;tord=");
  const std::string card_titles =
      "[].map.call(document.querySelectorAll('.card h2'),function(e){return "
      "e.firstChild.textContent}).join('|')"
      "+'|'+document.body.className";
  tab = NewTabPage(window);
  ASSERT_TRUE(tab);
  EXPECT_EQ(Js(tab, card_titles), "Astuce|Récemment consultés|Téléchargements|t-dawn");

  // What a new run reads back from the settings file.
  const std::string kept = Settings::NewTabConfig;
  Settings::NewTabConfig.clear();
  Settings::Loaded = false;
  Settings::Load();
  EXPECT_EQ(Settings::NewTabConfig, kept);
  tab = NewTabPage(window);
  ASSERT_TRUE(tab);
  EXPECT_EQ(Js(tab, card_titles), "Astuce|Récemment consultés|Téléchargements|t-dawn");
}

}  // namespace
