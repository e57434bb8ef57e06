// Sleeping tabs in a real main window on the virtual clock: the minute sweep
// puts an idle background tab to sleep once its page agrees, selecting it
// wakes it and its page loads again; a page playing media or holding typed
// text is skipped by the sweep but not by a forced sleep.
#include <gtest/gtest.h>

#include <string>

#include "core/settings_tabs.h"
#include "core/site_lists.h"
#include "support/main_window_probe.h"
#include "tab/browser_tab.h"
#include "window/main_window.h"
#include "window/main_window_fixture.h"

namespace {

using testsupport::Response;

Response Page(const std::string& title, const std::string& body = "") {
  return {
      .body = "<!doctype html><meta charset='utf-8'><title>" + title + "</title><body>" + body + "</body>",
      .headers = {{"Cache-Control", "no-store"}}};
}

class MainWindowSleepTest : public testsupport::MainWindowFixture {
 protected:
  void SetUp() override {
    MainWindowFixture::SetUp();
    if (HasFatalFailure()) return;
    Settings::Tabs().TabSleep = true;
    Settings::Tabs().TabSleepMinutes = 2;
    server_.Route("/a", Page("a"));
    server_.Route("/b", Page("b"));
    server_.Route("/typed", Page("typed", "<textarea id='t'></textarea>"));
    server_.Route("/quiet", Page("quiet",
                                 "<input type='search' value='chaussures'><input type='hidden' value='x'>"
                                 "<input type='checkbox' value='on'><input type='submit' value='OK'>"));
    server_.Route("/media", Page("media", "<video id='v'></video>"));
  }
  void TearDown() override {
    Settings::Tabs().TabSleep = false;
    MainWindowFixture::TearDown();
  }

  std::string Url(const std::string& name) { return server_.URL("/" + name); }

  // A window on /a with the other pages in background tabs, /a current.
  MainWindow* OpenPages(const std::vector<std::string>& pages) {
    MainWindow* window = Open(Url("a"));
    for (const std::string& page : pages) window->NewTab(Url(page));
    window->SelectTab(0);
    for (int i = 0; i < window->Tabs().Count(); ++i) {
      const std::string url = i == 0 ? Url("a") : Url(pages[static_cast<std::size_t>(i) - 1]);
      EXPECT_TRUE(WaitUntil([&] { return Loaded(window->Tabs().At(i), url); })) << url;
    }
    return window;
  }

  // A minute of virtual time, then the page answers of any sweep it ran: a page answers its
  // scripts in order, so once a later one has come back from every tab, so have the sweep's.
  void Minute() {
    clock_.Advance(60000);
    for (std::size_t i = 0; i < MainWindows::Count(); ++i)
      if (auto* window = dynamic_cast<MainWindow*>(MainWindows::At(i)))
        for (const auto& tab : window->Tabs()) RunScriptText(tab->Web(), "1");
  }

  static bool Unloaded(BrowserTab* tab) {
    return tab->State().Sleeping() && tab->Web().URL() == "about:blank" && !tab->Web().IsLoading();
  }
};

TEST_F(MainWindowSleepTest, AnIdleBackgroundTabSleepsAndSelectingItLoadsItsPageAgain) {
  MainWindow* window = OpenPages({"b"});
  BrowserTab* a = window->Tabs().At(0);
  BrowserTab* b = window->Tabs().At(1);
  clock_.Advance(1000);
  window->SelectTab(1);
  window->SelectTab(0);  // b is left now: its idle clock starts
  ASSERT_GT(b->State().LastActive(), 0);

  Minute();  // the sweep at 1:00 finds it idle for 0:59
  Minute();  // at 2:00, for 1:59: not yet
  EXPECT_FALSE(b->State().Sleeping());
  Minute();  // at 3:00, for 2:59: it sleeps
  ASSERT_TRUE(WaitUntil([&] { return Unloaded(b); }));
  // It goes on describing its page; the current tab never sleeps.
  EXPECT_EQ(b->State().PageURL(), Url("b"));
  EXPECT_EQ(b->State().PageTitle(), "b");
  EXPECT_FALSE(b->State().IsLoading());
  EXPECT_FALSE(a->State().Sleeping());
  EXPECT_EQ(window->SleepingCount(), 1);
  EXPECT_EQ(Settings::SleepingTotal(), 1);
  EXPECT_FALSE(window->SleepTab(b, true));  // asleep already

  // Selecting it wakes it: its page comes from the server again and its events count again.
  const std::size_t loads = server_.RequestCount("/b");
  const std::int64_t begun = b->BeginCount();
  window->SelectTab(1);
  EXPECT_FALSE(b->State().Sleeping());
  EXPECT_EQ(window->SleepingCount(), 0);
  ASSERT_TRUE(WaitUntil([&] { return server_.RequestCount("/b") == loads + 1; }));
  ASSERT_TRUE(WaitUntil([&] { return b->BeginCount() == begun + 1 && Loaded(b, Url("b")); }));
  EXPECT_EQ(b->Web().URL(), Url("b"));

  // Waking a tab that is awake does nothing.
  window->WakeTab(b->State());
  WaitUntil([] { return false; }, 200);  // a look for a load that must not come
  EXPECT_EQ(server_.RequestCount("/b"), loads + 1);
}

TEST_F(MainWindowSleepTest, ThePageVetoesWhilePlayingOrHoldingTypedTextButNotAForcedSleep) {
  MainWindow* window = OpenPages({"typed", "quiet", "media"});
  BrowserTab* typed = window->Tabs().At(1);
  BrowserTab* quiet = window->Tabs().At(2);
  BrowserTab* media = window->Tabs().At(3);
  ASSERT_EQ(RunScriptText(typed->Web(), "document.getElementById('t').value='Bonjour';'ok'"), "ok");
  // The video counts as playing once it is neither paused nor ended.
  ASSERT_EQ(RunScriptText(media->Web(),
                          "var v=document.getElementById('v');"
                          "Object.defineProperty(v,'paused',{get:function(){return false;}});'ok'"),
            "ok");

  Minute();  // the idle clocks start (their tabs were left at the very start of the clock)
  Minute();
  Minute();  // two minutes later they are tried
  ASSERT_TRUE(WaitUntil([&] { return Unloaded(quiet); }));
  Minute();
  EXPECT_FALSE(typed->State().Sleeping());
  EXPECT_FALSE(media->State().Sleeping());
  EXPECT_EQ(window->SleepingCount(), 1);

  // Once the text is gone and the video ends, the next sweep puts them to sleep.
  ASSERT_EQ(RunScriptText(typed->Web(), "document.getElementById('t').value='';'ok'"), "ok");
  ASSERT_EQ(RunScriptText(
                media->Web(),
                "Object.defineProperty(document.getElementById('v'),'ended',{get:function(){return true;}});"
                "'ok'"),
            "ok");
  Minute();
  ASSERT_TRUE(WaitUntil([&] { return Unloaded(typed) && Unloaded(media); }));

  // A forced sleep asks the page nothing.
  const std::int64_t begun = typed->BeginCount();
  window->SelectTab(1);
  ASSERT_TRUE(WaitUntil([&] { return typed->BeginCount() > begun && Loaded(typed, Url("typed")); }));
  ASSERT_TRUE(WaitUntil([&] {
    return RunScriptText(typed->Web(), "document.getElementById('t').value='Encore';'ok'") == "ok";
  }));
  window->SelectTab(0);
  EXPECT_TRUE(window->SleepTab(typed, true));
  EXPECT_TRUE(WaitUntil([&] { return Unloaded(typed); }));
}

TEST_F(MainWindowSleepTest, WithSleepingOffTheSweepStartsNoClockAndPutsNothingToSleep) {
  Settings::Tabs().TabSleep = false;
  MainWindow* window = OpenPages({"b"});
  BrowserTab* b = window->Tabs().At(1);
  b->State().MarkActive(0);
  for (int i = 0; i < 5; ++i) Minute();
  EXPECT_EQ(b->State().LastActive(), 0);
  EXPECT_FALSE(b->State().Sleeping());

  // Switched on, it takes effect at the next sweep; the clock starts there.
  Settings::Tabs().TabSleep = true;
  Minute();
  EXPECT_GT(b->State().LastActive(), 0);
  Minute();
  Minute();
  EXPECT_TRUE(WaitUntil([&] { return Unloaded(b); }));

  // A window that has begun closing ends its sweep: it does not come back.
  window->SelectTab(1);
  window->SelectTab(0);
  MainWindowProbe::SetClosed(*window, true);
  Minute();
  MainWindowProbe::SetClosed(*window, false);
  for (int i = 0; i < 4; ++i) Minute();
  EXPECT_FALSE(b->State().Sleeping());
}

TEST_F(MainWindowSleepTest, EveryWindowCountsItsOwnSleepingTabs) {
  MainWindow* first = OpenPages({"b", "typed"});
  MainWindow* second = OpenPages({"b", "quiet", "typed"});
  for (MainWindow* window : {first, second})
    for (int i = 1; i < window->Tabs().Count(); ++i)
      EXPECT_TRUE(window->SleepTab(window->Tabs().At(i), true));
  EXPECT_EQ(first->SleepingCount(), 2);
  EXPECT_EQ(second->SleepingCount(), 3);
  EXPECT_EQ(Settings::SleepingTotal(), 5);
}

}  // namespace
