// What the screen shows of a live web page, read back from the X server (not
// from the engine's own report), in each road a page takes to the screen: a
// tab opened with Ctrl+T and an address typed, again and again, in a profile
// with a history; a link opened with the middle button; F11 in and out; the
// page's own full screen in and out; a tab switch away and back; a sleeping
// tab woken; one of the program's pages, then an address typed in its tab.
// Each time the page's block, which changes colour every 200 ms at the view's
// bottom right, is seen changing there.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "core/own_page.h"
#include "core/text.h"
#include "newtab/new_tab_page.h"
#include "platform/pointer_input.h"
#include "platform/snapshot.h"
#include "platform/webview.h"
#include "support/main_window_probe.h"
#include "window/managed_window_fixture.h"

namespace {

using testinput::Xdo;
using testsupport::Response;

constexpr unsigned kColours[] = {0xE01010, 0x10A010, 0x1030E0, 0xE0A000, 0xA010E0};
constexpr int kBlock = 120;
// A frozen page never changes: a minute is long past any drawing's delay on a loaded machine.
constexpr int kLiveWithinMs = 60000;

// The page: its text and its block at the view's bottom right change every 200 ms; a link to
// another such page; a button that puts the whole page in its own full screen.
Response LivePage() {
  std::string colours;
  for (unsigned c : kColours) {
    char hex[8];
    std::snprintf(hex, sizeof hex, "#%06X", c);
    colours += std::string(colours.empty() ? "" : ",") + "'" + hex + "'";
  }
  return {.body = "<!doctype html><html><head><meta charset='utf-8'><title>Vivante</title></head>"
                  "<body style='margin:0;background:#fff'>"
                  "<a id=next href='/live?link' style='display:block;font-size:40px;padding:30px'>Suite</a>"
                  "<button id=full style='font-size:40px' "
                  "onclick='document.documentElement.requestFullscreen()'>Plein</button>"
                  "<p id=count>0</p>"
                  "<div id=block style='position:fixed;right:0;bottom:0;width:" + std::to_string(kBlock) +
                  "px;height:" + std::to_string(kBlock) + "px;background:#E01010'></div>"
                  "<script>var colours=[" + colours + "],n=0;"
                  "setInterval(function(){n++;block.style.background=colours[n%colours.length];"
                  "count.textContent=String(n);},200);</script></body></html>"};
}

class LivePageOnScreenTest : public testsupport::ManagedWindowFixture {
 protected:
  void SetUp() override {
    ManagedWindowFixture::SetUp();
    if (HasFatalFailure()) return;
    server_.Route("/live", LivePage());
    // Some history, which the start page lists.
    for (int i = 0; i < 12; ++i) {
      Settings::History().EditURLs().insert(Settings::History().EditURLs().begin(),
                                            "https://site" + std::to_string(i) + ".test/");
      Settings::History().EditTitles().insert(Settings::History().EditTitles().begin(), "Site " + std::to_string(i));
      Settings::History().EditTimes().insert(Settings::History().EditTimes().begin(), 1.7e9 - 3600.0 * i);
    }
  }

  bool Keys(const std::string& keys) { return Xdo({"key", "--clearmodifiers", keys}); }

  // Waits on real time with the window's timers kept to it.
  bool Until(const std::function<bool()>& done, int timeout_ms = testsupport::kWaitMs) {
    return WaitUntil(
        [&] {
          clock_.CatchUp();
          return done();
        },
        timeout_ms);
  }

  // Which of the page's colours the screen shows at the middle of the block of the current tab's
  // view; -1 for none of them.
  int BlockColourOnScreen() {
    BrowserTab* tab = window_->CurrentTab();
    if (!tab || !tab->HasView() || !tab->Web().IsOnScreen()) return -1;
    const platform::Rect view = tab->Web().ScreenFrame();
    const platform::Picture seen =
        platform::SnapshotScreen({view.x + view.width - kBlock / 2 - 2, view.y + view.height - kBlock / 2 - 2, 4, 4});
    if (seen.IsEmpty()) return -1;
    const platform::Color c = seen.PixelAt(2, 2);
    for (int i = 0; i < static_cast<int>(std::size(kColours)); ++i) {
      const platform::Color want = platform::Color::Hex(kColours[i]);
      if (std::abs(c.Red() - want.Red()) < 12 && std::abs(c.Green() - want.Green()) < 12 &&
          std::abs(c.Blue() - want.Blue()) < 12)
        return i;
    }
    return -1;
  }

  // The current tab holds the live page, and the screen shows its block in three colours.
  bool SeenLive(std::string* why) {
    std::set<int> seen;
    const bool live = Until([&] {
      BrowserTab* tab = window_->CurrentTab();
      if (!tab || tab->State().IsLoading() || !Text::ContainsNoCase(tab->State().PageURL(), "/live")) return false;
      if (const int colour = BlockColourOnScreen(); colour >= 0) seen.insert(colour);
      return seen.size() >= 3;
    }, kLiveWithinMs);
    if (!live && why) *why = std::to_string(seen.size()) + " colours of the block seen on the screen";
    return live;
  }

  // Ctrl+T, the start page in its tab, and an address typed there.
  void NewTabTyped(const std::string& query) {
    const int tabs = window_->Tabs().Count();
    ASSERT_TRUE(Keys("ctrl+t"));
    ASSERT_TRUE(Until([&] {
      BrowserTab* tab = window_->CurrentTab();
      return window_->Tabs().Count() == tabs + 1 && tab && tab == window_->Tabs().Last() &&
             OwnPage::IsFile(tab->State().PageURL(), NewTabPage::kFileName) &&
             MainWindowProbe::Controls(*window_).AddressField.HasFocus();
    }));
    Type(server_.URL("/live?" + query));
  }

  void Type(const std::string& address) {
    ASSERT_TRUE(Xdo({"type", "--delay", "15", address}));
    ASSERT_TRUE(Keys("Return"));
  }

  // The view has the window's whole screen, or its own place back.
  bool ViewFull() {
    return window_->IsFullscreen() && window_->CurrentTab()->Web().ScreenFrame() == platform::Rect{0, 0, 1400, 1000};
  }

  MainWindow* window_ = nullptr;
};

TEST_F(LivePageOnScreenTest, TheScreenShowsTheLivePageInEveryRoadToIt) {
  window_ = Open(server_.URL("/live?first"));
  WaitLoaded(window_, server_.URL("/live?first"));
  window_->Present();
  ASSERT_TRUE(Until([&] { return window_->IsActive(); }));
  // Once the window keeps its start page ready, as it does soon after its first page.
  ASSERT_TRUE(Until([&] {
    BrowserTab* ready = MainWindowProbe::ReadyStartPage(*window_);
    return ready && ready->HasView() && !ready->State().IsLoading() && ready->Web().FinishedALoad();
  }));
  platform::Rect framed;

  const struct {
    std::string what;
    std::function<void()> go;
  } roads[] = {
      {"Ctrl+T and a typed address, 1", [&] { NewTabTyped("1"); }},
      {"Ctrl+T and a typed address, 2", [&] { NewTabTyped("2"); }},
      {"Ctrl+T and a typed address, 3", [&] { NewTabTyped("3"); }},
      {"Ctrl+T and a typed address, 4", [&] { NewTabTyped("4"); }},
      {"Ctrl+T and a typed address, 5", [&] { NewTabTyped("5"); }},
      {"Ctrl+T and a typed address, 6", [&] { NewTabTyped("6"); }},
      {"a link opened with the middle button",
       [&] {
         const int tabs = window_->Tabs().Count();
         // The middle button, on the link.
         const std::string r = RunScriptText(window_->CurrentTab()->Web(),
                                             "var b=next.getBoundingClientRect();"
                                             "Math.round(b.left+20)+' '+Math.round(b.top+b.height/2)");
         ASSERT_NE(r.find(' '), std::string::npos) << r;
         ASSERT_TRUE(testinput::ClickAt(window_->CurrentTab()->Web(), std::stoi(r), std::stoi(r.substr(r.find(' '))), 2));
         ASSERT_TRUE(Until([&] { return window_->Tabs().Count() == tabs + 1; }));
         window_->CurrentTab()->Web().GrabFocus();
         ASSERT_TRUE(Keys("ctrl+Tab"));
         ASSERT_TRUE(Until([&] {
           return Text::ContainsNoCase(window_->CurrentTab()->State().PageURL(), "/live?link");
         }));
       }},
      {"F11 in",
       [&] {
         framed = window_->CurrentTab()->Web().ScreenFrame();
         ASSERT_TRUE(Keys("F11"));
         ASSERT_TRUE(Until([&] { return window_->IsFullscreen() && window_->Frame() == platform::Rect{0, 0, 1400, 1000}; }));
       }},
      {"F11 out",
       [&] {
         ASSERT_TRUE(Keys("F11"));
         ASSERT_TRUE(Until([&] { return !window_->IsFullscreen() && window_->CurrentTab()->Web().ScreenFrame() == framed; }));
       }},
      {"the page's own full screen",
       [&] {
         ASSERT_TRUE(ClickElement(window_->CurrentTab()->Web(), "#full"));
         ASSERT_TRUE(Until([&] { return ViewFull(); }));
       }},
      {"out of the page's own full screen",
       [&] {
         ASSERT_TRUE(Keys("Escape"));
         ASSERT_TRUE(Until([&] { return !window_->IsFullscreen() && window_->CurrentTab()->Web().ScreenFrame() == framed; }));
       }},
      {"a tab switch away and back",
       [&] {
         const int at = window_->Tabs().CurrentIndex();
         window_->SelectTab(0);
         ASSERT_TRUE(Until([&] { return window_->Tabs().At(0)->Web().IsOnScreen(); }));
         window_->SelectTab(at);
       }},
      {"a sleeping tab woken",
       [&] {
         BrowserTab* sleeper = window_->Tabs().At(2);
         ASSERT_TRUE(window_->SleepTab(sleeper, true));
         ASSERT_TRUE(Until([&] { return sleeper->State().Sleeping(); }));
         window_->SelectTab(2);
       }},
      {"one of the program's pages, then an address typed in its tab",
       [&] {
         const int tabs = window_->Tabs().Count();
         window_->CurrentTab()->Web().GrabFocus();
         ASSERT_TRUE(Keys("ctrl+h"));
         ASSERT_TRUE(Until([&] {
           return window_->Tabs().Count() == tabs + 1 &&
                  Text::ContainsNoCase(window_->CurrentTab()->State().PageURL(), "rezuvid_historique") &&
                  !window_->CurrentTab()->State().IsLoading() && window_->CurrentTab()->Web().IsOnScreen();
         }));
         ASSERT_TRUE(Keys("ctrl+l"));
         ASSERT_TRUE(Until([&] { return MainWindowProbe::Controls(*window_).AddressField.HasFocus(); }));
         Type(server_.URL("/live?after"));
       }},
  };
  for (const auto& road : roads) {
    SCOPED_TRACE(road.what);
    ASSERT_NO_FATAL_FAILURE(road.go());
    std::string why;
    EXPECT_TRUE(SeenLive(&why)) << why;
  }
}

}  // namespace
