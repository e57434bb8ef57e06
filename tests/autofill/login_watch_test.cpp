// What the login watch does with a finished load, on the virtual clock: the
// checks at once, the late check of the last loaded tab 1.6 s later and the
// focus poll's first pass 350 ms after a load, the poll going on only while it
// has something to follow. The tabs have no view, so each check answers at
// once: the page has no login form.
#include "autofill/login_watch.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "autofill/save_card.h"
#include "platform/canvas.h"
#include "platform/crypto.h"
#include "support/display.h"
#include "support/profile_stores.h"
#include "support/stand_in_basics.h"
#include "support/virtual_clock.h"
#include "tab/browser_tab.h"

namespace {

// A window as the watch sees it, recording what the watch asked in order.
class StandInLoginHost final : public LoginHost, public testsupport::StandInBasics {
 public:
  std::vector<BrowserTab*> tabs;
  BrowserTab* current = nullptr;
  mutable std::vector<std::string> effects;

  BrowserTab* CurrentTab() override { return current; }
  BrowserTab* TabById(std::uint64_t id) override {
    for (BrowserTab* t : tabs)
      if (t->State().Id == id) return t;
    return nullptr;
  }
  bool HasTab(const BrowserTab* tab) override {
    effects.push_back("has " + tab->State().PageURL());  // only the late check asks
    for (BrowserTab* t : tabs)
      if (t == tab) return true;
    return false;
  }
  bool WindowIsKey() const override {
    effects.push_back("poll");  // each pass of the poll asks first
    return false;
  }
  bool AddressFocused() override { return false; }
  bool SuggestShown() override { return false; }
  int AddressBottom() override { return 60; }
  void SetKeyOn(bool on) override { effects.push_back(on ? "key on" : "key off"); }
  void SyncReaderState() override {}
  platform::Window* DialogParent() override { return nullptr; }
  platform::View& MenuAnchor() override { return anchor_; }
  void ShowPasswords() override {}
  void ShowVaultError(Vault::Opened) override {}
  void HandleAutofillMenu(const std::string&) override {}
  void FillCredential(BrowserTab*, int, bool) override {}

  std::string Effects() const {
    std::string out;
    for (const std::string& e : effects) out += (out.empty() ? "" : ", ") + e;
    return out;
  }
  int Count(const std::string& effect) const {
    int n = 0;
    for (const std::string& e : effects) n += e == effect;
    return n;
  }

 private:
  platform::Canvas anchor_;
};

// The watch, its save card and their canvases, made once the toolkit runs; the
// cards start hidden, as in a window.
struct WatchParts {
  WatchParts() {
    for (platform::Canvas* card : {&fill_back, &fill_panel, &save_back, &save_panel}) card->SetVisible(false);
  }
  StandInLoginHost host;
  platform::Canvas fill_back, fill_panel, save_back, save_panel;
  LoginControls controls{fill_back, fill_panel, save_back, save_panel};
  SaveCard save{host, host, controls};
  std::unique_ptr<LoginWatch> watch = std::make_unique<LoginWatch>(host, host, controls, save);
};

class LoginWatchTest : public testsupport::DisplayTest {
 protected:
  void SetUp() override {
    DisplayTest::SetUp();
    if (HasFatalFailure()) return;
    parts_ = std::make_unique<WatchParts>();
  }
  void TearDown() override {
    tabs_.clear();
    parts_.reset();
    DisplayTest::TearDown();
  }

  BrowserTab& Tab(const std::string& url) {
    tabs_.push_back(std::make_unique<BrowserTab>(nullptr, testsupport::Notes(), platform::WebViewOptions{}, true));
    BrowserTab& tab = *tabs_.back();
    tab.State().ShowAddress(url);
    parts_->host.tabs.push_back(&tab);
    return tab;
  }
  StandInLoginHost& Host() { return parts_->host; }
  std::unique_ptr<LoginWatch>& Watch() { return parts_->watch; }

  testsupport::VirtualClock clock_;
  std::unique_ptr<WatchParts> parts_;
  std::vector<std::unique_ptr<BrowserTab>> tabs_;
};

TEST_F(LoginWatchTest, ALoadIsCheckedAtOnceThenPolledAfter350MsAndCheckedAgainAfter1600Ms) {
  BrowserTab& tab = Tab("https://www.shop.test/");
  Host().current = &tab;
  Watch()->PageLoaded(tab.State());
  EXPECT_EQ(Host().Effects(), "key off");
  EXPECT_TRUE(Watch()->State().FillPollOn);

  Host().effects.clear();
  clock_.Advance(349);
  EXPECT_TRUE(Host().effects.empty());
  clock_.Advance(1);
  EXPECT_EQ(Host().Effects(), "poll");
  clock_.Advance(1249);
  EXPECT_EQ(Host().Effects(), "poll");  // nothing to follow: the poll ended after its pass
  EXPECT_FALSE(Watch()->State().FillPollOn);
  clock_.Advance(1);
  // The late check: the tab is still there, its form is checked again, then the capture is weighed.
  EXPECT_EQ(Host().Effects(), "poll, has https://www.shop.test/, key off, has https://www.shop.test/");
}

TEST_F(LoginWatchTest, ALoadWhileThePollRunsStartsNoSecondAndEveryLateCheckLooksAtTheLastLoad) {
  BrowserTab& first = Tab("https://a.test/");
  BrowserTab& second = Tab("https://b.test/");
  Host().current = &first;
  Watch()->PageLoaded(first.State());
  first.LoginFormFound(true);  // the poll keeps following the current tab's form
  clock_.Advance(1000);
  Watch()->PageLoaded(second.State());  // a background tab: the key tool is left alone
  Host().effects.clear();
  clock_.Advance(5000);
  // One poll, every second since its first pass at 350 ms: 1350 .. 5350.
  EXPECT_EQ(Host().Count("poll"), 5) << Host().Effects();
  // Two late checks, each asking twice for the last loaded tab.
  EXPECT_EQ(Host().Count("has https://b.test/"), 4) << Host().Effects();
  EXPECT_EQ(Host().Count("has https://a.test/"), 0) << Host().Effects();
}

TEST_F(LoginWatchTest, WhatComesDueAfterTheWindowBeganClosingOrTheWatchWentDoesNothing) {
  BrowserTab& tab = Tab("https://a.test/");
  Watch()->PageLoaded(tab.State());
  Host().closing = true;
  clock_.Advance(2000);
  EXPECT_TRUE(Host().effects.empty()) << Host().Effects();

  Host().closing = false;
  Watch()->PageLoaded(tab.State());
  Watch().reset();
  clock_.Advance(2000);
  EXPECT_TRUE(Host().effects.empty()) << Host().Effects();
}

// At rest the poll wakes nobody: it goes on only while the current tab shows a
// login form or the reader view, or a card is shown; else it ends after its pass
// and a load, Wake (the key tool turning on, the reader opening) or a card
// shown starts it again.
TEST_F(LoginWatchTest, ThePollRunsOnlyWhileItHasSomethingToFollow) {
  struct Case {
    const char* what;
    std::function<void(BrowserTab&, WatchParts&)> give;  // after the poll ended
    int polls;                                           // in the next 10 s
  } cases[] = {
      {"nothing", [](BrowserTab&, WatchParts&) {}, 0},
      {"a load", [](BrowserTab& tab, WatchParts& parts) { parts.watch->PageLoaded(tab.State()); }, 1},
      {"a wake, nothing to follow", [](BrowserTab&, WatchParts& parts) { parts.watch->Wake(); }, 1},
      {"a login form",
       [](BrowserTab& tab, WatchParts& parts) {
         tab.LoginFormFound(true);
         parts.watch->Wake();
       },
       10},
      {"the reader view",
       [](BrowserTab& tab, WatchParts& parts) {
         tab.ReaderShown(true);
         parts.watch->Wake();
       },
       10},
      {"a save card",
       [](BrowserTab&, WatchParts& parts) {
         parts.save.Show("save", "www.shop.test", "ana", platform::crypto::Secret("pw"), "https://www.shop.test");
       },
       10},
  };
  for (const Case& c : cases) {
    parts_ = std::make_unique<WatchParts>();
    tabs_.clear();
    BrowserTab& tab = Tab("https://www.shop.test/");
    Host().current = &tab;
    Watch()->PageLoaded(tab.State());
    clock_.Advance(60000);
    EXPECT_FALSE(Watch()->State().FillPollOn) << c.what;
    Host().effects.clear();
    c.give(tab, *parts_);
    clock_.Advance(10349);
    EXPECT_EQ(Host().Count("poll"), c.polls) << c.what << ": " << Host().Effects();
  }
  // The save card hides after its time, and the poll ends with it.
  clock_.Advance(90000);
  EXPECT_FALSE(parts_->save_panel.IsVisible());
  EXPECT_FALSE(Watch()->State().FillPollOn);
}

}  // namespace
