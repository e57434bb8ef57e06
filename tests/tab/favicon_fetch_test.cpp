// Site icons of real pages: found in the page or fetched from the site,
// against a server of the test's own.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/settings.h"
#include "core/settings_privacy.h"
#include "core/user_agents.h"
#include "platform/files.h"
#include "platform/http.h"
#include "platform/picture_pixels.h"
#include "support/display.h"
#include "support/icon_files.h"
#include "support/loopback_server.h"
#include "support/profile_stores.h"
#include "support/virtual_clock.h"
#include "tab/browser_tab.h"
#include "tab/favicons.h"
#include "window/main_window.h"

namespace {

using platform::Color;
using testsupport::LoopbackServer;
using testsupport::Response;


Response Html(const std::string& head, std::vector<std::pair<std::string, std::string>> headers = {}) {
  return {.body = "<!doctype html><html><head><meta charset='utf-8'><title>t</title>" + head +
                  "</head><body><p>page</p></body></html>",
          .headers = std::move(headers)};
}

class FaviconFetchTest : public testsupport::DisplayTest {
 protected:
  void SetUp() override {
    DisplayTest::SetUp();
    if (HasFatalFailure()) return;
    Settings::Privacy().BlockAds = false;
  }

  void TearDown() override {
    if (window_) window_->Close();
    clock_.Advance(10);
    DisplayTest::TearDown();
  }

  BrowserTab* OpenOn(const std::string& url) {
    window_ = MainWindow::Open(testsupport::TestProfile(), {.first_url = url});
    return window_->CurrentTab();
  }

  void WaitLoaded(BrowserTab* tab, std::int64_t begins) {
    ASSERT_TRUE(WaitUntil([&] { return tab->BeginCount() == begins && !tab->State().IsLoading() && tab->State().Progress() == 100; }))
        << "still at " << tab->State().PageURL() << " begins " << tab->BeginCount() << " loading " << tab->State().IsLoading()
        << " progress " << tab->State().Progress();
  }

  std::string Run(BrowserTab* tab, const std::string& script) { return RunScriptText(tab->Web(), script); }

  // Asks the page until its in-page attempt has an answer.
  std::string WaitPageAnswer(BrowserTab* tab) {
    std::string answer;
    EXPECT_TRUE(WaitUntil([&] {
      answer = Run(tab, "window.__dorvIconPNG||''");
      return !answer.empty();
    }));
    return answer;
  }

  // The icon key of the server's addresses: its host and port.
  std::string Key() const { return "127.0.0.1_" + std::to_string(server_.Port()); }
  std::filesystem::path IconFile() { return Settings::DataFolder() / "favicons" / (Key() + ".png"); }

  std::optional<platform::Picture> WaitStored() {
    if (!WaitUntil([&] { return platform::files::Exists(IconFile()); })) return std::nullopt;
    return platform::DecodePNG(platform::files::ReadFile(IconFile()).data, 64);
  }

  std::vector<std::string> Paths() {
    std::vector<std::string> out;
    for (const auto& r : server_.Requests()) out.push_back(r.path);
    return out;
  }

  testsupport::VirtualClock clock_;  // the poll's timers
  LoopbackServer server_;
  MainWindow* window_ = nullptr;
};

TEST_F(FaviconFetchTest, TheIconAPageDeclaresIsRenderedInThePageAndStoredAndNotAskedForAgainWithin300s) {
  server_.Route("/icons/red.png", Response{.content_type = "image/png", .body = icontest::Png(16, 16, Color::Hex(0xFF0000))});
  server_.Route("/page", Html(R"(<link rel="icon" sizes="16x16" href="/icons/red.png">)"));
  const std::string url = server_.URL("/page");
  BrowserTab* tab = OpenOn(url);
  ASSERT_NE(tab, nullptr);
  WaitLoaded(tab, 1);
  ASSERT_TRUE(WaitUntil([&] { return Favicons::IsPending(Key()); }));
  ASSERT_TRUE(WaitPageAnswer(tab).starts_with("data:image/png;base64,"));
  clock_.Advance(300);  // the first read of the page's answer

  auto icon = WaitStored();
  ASSERT_TRUE(icon);
  EXPECT_EQ(icon->Width(), 32);
  EXPECT_EQ(icon->Height(), 32);
  Color middle = icon->PixelAt(16, 16);
  EXPECT_TRUE(middle.Red() > 200 && middle.Green() < 60 && middle.Opacity() == 255);
  EXPECT_FALSE(Favicons::IsPending(Key()));
  EXPECT_EQ(server_.RequestCount("/favicon.ico"), 0u);  // nothing fetched by the program itself
  ASSERT_TRUE(Favicons::ForURL(url));

  // Eight days on the icon is stale, but the page was asked less than 300 s ago.
  clock_.SetWall(*platform::files::ModifiedTime(IconFile()) + 8 * 86400);
  tab->LoadURL(url);
  WaitLoaded(tab, 2);
  Run(tab, "'1'");  // the icon list of a request made now would have been answered by here
  EXPECT_EQ(Run(tab, "typeof window.__dorvIconPNG"), "undefined");

  clock_.Advance(300 * 1000);
  tab->LoadURL(url);
  WaitLoaded(tab, 3);
  Run(tab, "'1'");
  EXPECT_EQ(Run(tab, "typeof window.__dorvIconPNG"), "string");
}

TEST_F(FaviconFetchTest, AnIconThePageCannotRenderIsFetchedFromTheSite) {
  // Blue on the right, the mask clearing the left half.
  std::string bitmap = icontest::IconBitmap(
      16, 16, 24, [](int, int) { return icontest::Px{0, 0, 255}; }, [](int x, int) { return x < 8; });
  server_.Route("/favicon.ico", Response{.content_type = "image/x-icon", .body = icontest::Ico({{16, bitmap}})});
  // The page may load no images at all.
  server_.Route("/page", Html("", {{"Content-Security-Policy", "img-src 'none'"}}));
  BrowserTab* tab = OpenOn(server_.URL("/page"));
  ASSERT_NE(tab, nullptr);
  WaitLoaded(tab, 1);
  ASSERT_TRUE(WaitUntil([&] { return Favicons::IsPending(Key()); }));
  ASSERT_EQ(WaitPageAnswer(tab), "x");
  clock_.Advance(300);

  auto icon = WaitStored();
  ASSERT_TRUE(icon);
  EXPECT_EQ(icon->Width(), 32);
  EXPECT_EQ(icon->PixelAt(4, 16).Opacity(), 0);
  EXPECT_EQ(icon->PixelAt(28, 16), Color::Hex(0x0000FF));
  EXPECT_EQ(server_.RequestCount("/apple-touch-icon.png"), 0u);  // the first candidate was enough

  const auto requests = server_.Requests();
  auto fetch = std::find_if(requests.begin(), requests.end(), [](const auto& r) { return r.path == "/favicon.ico"; });
  ASSERT_NE(fetch, requests.end());
  EXPECT_EQ(fetch->headers.at("accept"), "image/avif,image/webp,image/png,image/svg+xml,image/*;q=0.8,*/*;q=0.5");
  EXPECT_EQ(fetch->headers.at("user-agent"), Settings::UserAgentFor("safari"));
}

TEST_F(FaviconFetchTest, SitesOnOneHostWithPortsOfTheirOwnKeepIconsOfTheirOwn) {
  // Two sites on 127.0.0.1, each on its port with its icon: the second is no copy of the first.
  LoopbackServer other;
  server_.Route("/icons/red.png", Response{.content_type = "image/png", .body = icontest::Png(16, 16, Color::Hex(0xFF0000))});
  server_.Route("/page", Html(R"(<link rel="icon" href="/icons/red.png">)"));
  other.Route("/icons/blue.png", Response{.content_type = "image/png", .body = icontest::Png(16, 16, Color::Hex(0x0000FF))});
  other.Route("/page", Html(R"(<link rel="icon" href="/icons/blue.png">)"));
  BrowserTab* first = OpenOn(server_.URL("/page"));
  ASSERT_NE(first, nullptr);
  WaitLoaded(first, 1);
  ASSERT_TRUE(WaitPageAnswer(first).starts_with("data:image/png;base64,"));
  clock_.Advance(300);
  ASSERT_TRUE(WaitStored());

  window_->NewTab(other.URL("/page"));
  BrowserTab* second = window_->CurrentTab();
  ASSERT_NE(second, first);
  WaitLoaded(second, 1);
  ASSERT_TRUE(WaitPageAnswer(second).starts_with("data:image/png;base64,"));
  clock_.Advance(300);
  ASSERT_TRUE(WaitUntil([&] { return Favicons::ForURL(other.URL("/")).has_value(); }));
  for (auto [url, red] : {std::pair{server_.URL("/a"), true}, {other.URL("/b"), false}}) {
    const std::optional<platform::Picture> icon = Favicons::ForURL(url);
    ASSERT_TRUE(icon) << url;
    const Color middle = icon->PixelAt(16, 16);
    EXPECT_EQ(middle.Red() > 200 && middle.Blue() < 60, red) << url;
    EXPECT_EQ(middle.Blue() > 200 && middle.Red() < 60, !red) << url;
  }
}

TEST_F(FaviconFetchTest, ATabThatLeavesTheHostDuringTheInPageAttemptFallsBackToFetching) {
  server_.Route("/icons/red.png", Response{.content_type = "image/png", .body = icontest::Png(16, 16, Color::Hex(0xFF0000))});
  server_.Route("/page", Html(R"(<link rel="icon" href="/icons/red.png">)"));
  BrowserTab* tab = OpenOn(server_.URL("/page"));
  ASSERT_NE(tab, nullptr);
  WaitLoaded(tab, 1);
  ASSERT_TRUE(WaitUntil([&] { return Favicons::IsPending(Key()); }));
  tab->LoadURL("about:blank");
  ASSERT_TRUE(WaitUntil([&] { return tab->State().PageURL() == "about:blank"; }));
  clock_.Advance(300);  // the first read finds the tab elsewhere

  ASSERT_TRUE(WaitStored());
  // The declared icon, requested by the program itself this time (the page asks with other types).
  const auto requests = server_.Requests();
  EXPECT_TRUE(std::any_of(requests.begin(), requests.end(), [](const auto& r) {
    return r.path == "/icons/red.png" &&
           r.headers.at("accept") == "image/avif,image/webp,image/png,image/svg+xml,image/*;q=0.8,*/*;q=0.5";
  }));
}

TEST_F(FaviconFetchTest, AHostWhoseIconsAllFailIsNotFetchedAgainDuringTheRun) {
  server_.Route("/", Html(R"(<link rel="icon" href="icons/app.png"><link rel="icon" href="file:///etc/hostname">)"));
  server_.Route("/icons/app.png", Response{.status = 404, .body = "gone"});
  server_.Route("/apple-touch-icon.png", Response{.content_type = "image/png", .body = "not a picture"});
  Favicons::RequestForURL(server_.URL("/some/page?x=1"));
  EXPECT_TRUE(Favicons::Skipped(Key()));  // a chain is under way
  ASSERT_TRUE(WaitUntil([&] { return Favicons::HasFailed(Key()); }));
  // The two usual files, the home page, then its link, resolved against the site root.
  EXPECT_EQ(Paths(), (std::vector<std::string>{"/favicon.ico", "/apple-touch-icon.png", "/", "/icons/app.png",
                                               "/file:///etc/hostname"}));
  EXPECT_EQ(server_.Requests()[2].headers.at("accept"), "text/html,application/xhtml+xml;q=0.9,*/*;q=0.5");

  Favicons::RequestForURL(server_.URL("/"));
  Favicons::RequestForURL(server_.URL("/other"));
  // A request of our own after them: once it is answered, any icon request would have been seen.
  bool done = false;
  platform::HttpRequest sentinel;
  sentinel.url = server_.URL("/sentinel");
  auto connection = platform::HttpConnection::Start(
      sentinel, {.on_complete = [&](const platform::HttpResult&) { done = true; },
                 .on_error = [&](const platform::HttpError&) { done = true; }});
  ASSERT_TRUE(WaitUntil([&] { return done; }));
  EXPECT_EQ(Paths().size(), 6u);
  EXPECT_EQ(Paths().back(), "/sentinel");
  EXPECT_FALSE(platform::files::Exists(IconFile()));
}

}  // namespace
