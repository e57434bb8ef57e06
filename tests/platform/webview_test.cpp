#include "platform/webview.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "platform/loop.h"
#include "platform/snapshot.h"
#include "platform/window_style.h"
#include "platform/window.h"
#include "support/loopback_server.h"
#include "support/page_view.h"
#include "support/virtual_clock.h"

namespace {

using platform::NavigationRequest;
using platform::PolicyDecision;
using platform::ScriptResult;
using platform::WebView;
using testsupport::LoopbackServer;
using testsupport::Response;

Response Page(const std::string& title, const std::string& body = "") {
  return {.body = "<!doctype html><html><head><title>" + title + "</title></head><body>" + body +
                  "</body></html>"};
}

// A loopback port that refuses connections: bound, never listening, so that
// no other test can take it meanwhile.
class RefusingPort {
 public:
  RefusingPort() : fd_(socket(AF_INET, SOCK_STREAM, 0)) {
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof addr;
    bind(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    getsockname(fd_, reinterpret_cast<sockaddr*>(&addr), &len);
    port_ = ntohs(addr.sin_port);
  }
  ~RefusingPort() { close(fd_); }
  int Port() const { return port_; }

 private:
  int fd_;
  int port_ = 0;
};

class WebViewTest : public testsupport::PageViewTest {
 protected:
  void Load(const std::string& url) { LoadURL(url); }

  ScriptResult Run(WebView& view, const std::string& script) {
    bool done = false;
    ScriptResult result;
    view.RunScript(script, [&](const ScriptResult& r) {
      result = r;
      done = true;
    });
    EXPECT_TRUE(WaitUntil([&] { return done; })) << "no result for " << script;
    return result;
  }
  ScriptResult Run(const std::string& script) { return Run(*web_, script); }

  // A page with a red band 16 px high at its top, blue below, loaded.
  void LoadBandedPage() {
    web_->LoadHTML("<body style='margin:0;background:#2040a0'><div style='height:16px;background:#c00'></div>",
                   "http://example.test/");
    ASSERT_TRUE(WaitUntil([&] { return loads_ > 0; }));
  }
  const platform::Color red = platform::Color::Hex(0xCC0000), blue = platform::Color::Hex(0x2040A0);
  // The rows of what the view paints now whose first or last pixel does not show the banded page
  // as it lies from the view's top (columns the view gains take the blue of the page's edge).
  std::string BareRows() {
    const platform::Picture shown = platform::webview_testing::DrawnNow(*web_);
    std::string rows;
    for (int y = 0; y < shown.Height(); ++y) {
      const platform::Color want = y < 16 ? red : blue, last = shown.PixelAt(shown.Width() - 1, y);
      if (shown.PixelAt(0, y) != want || (last != want && last != blue)) rows += " " + std::to_string(y);
    }
    return rows;
  }
  // The page has drawn at the view's size: its own frame alone covers the view.
  bool PageAloneCoversView() { return BareRows().empty() && !platform::webview_testing::KeepsLastFrame(*web_); }

  LoopbackServer server_;
};

TEST_F(WebViewTest, LoadsAPageAndReadsItBackThroughScripts) {
  server_.Route("/hello", Page("Bonjour", "<p id=p>le monde</p>"));
  std::vector<std::string> events;
  std::string title_seen;
  web_->OnLoadStarted = [&] { events.push_back("started"); };
  web_->OnLoadCommitted = [&] { events.push_back("committed"); };
  web_->OnLoadFinished = [&] {
    events.push_back("finished");
    ++loads_;
  };
  web_->OnTitleChanged = [&](const std::string& t) { title_seen = t; };

  Load(server_.URL("/hello"));
  EXPECT_EQ(events, (std::vector<std::string>{"started", "committed", "finished"}));
  // The title may be announced after the load has finished.
  EXPECT_TRUE(WaitUntil([&] { return title_seen == "Bonjour"; })) << title_seen;
  EXPECT_EQ(server_.RequestCount("/hello"), 1u);
  EXPECT_EQ(web_->URL(), server_.URL("/hello"));
  EXPECT_EQ(web_->Title(), "Bonjour");
  EXPECT_EQ(title_seen, "Bonjour");
  EXPECT_FALSE(web_->IsLoading());

  struct Case {
    const char* script;
    const char* text;  // strings as their value, other values as JSON
  };
  const Case cases[] = {
      {"document.title", "Bonjour"},
      {"document.getElementById('p').textContent", "le monde"},
      {"6 * 7", "42"},
      {"({a: 1, b: [true, null, 'x']})", R"({"a":1,"b":[true,null,"x"]})"},
      {"'{\"not\": \"parsed\"}'", R"({"not": "parsed"})"},
      {"undefined", ""},
  };
  for (const auto& c : cases) {
    ScriptResult r = Run(c.script);
    EXPECT_TRUE(r.ok) << c.script << ": " << r.error;
    EXPECT_EQ(r.text, c.text) << c.script;
  }
}

// A view started in the spare web process loads like any other and carries
// nothing of the spare's own load; the next spare comes a while later.
TEST_F(WebViewTest, AViewStartedInTheSpareProcessLoadsWithAFreshHistory) {
  testsupport::VirtualClock clock;
  struct Spare {
    Spare() { WebView::KeepSpareProcess(true); }
    ~Spare() { WebView::KeepSpareProcess(false); }
  } spare;
  EXPECT_FALSE(WebView::SpareProcessReady());
  clock.Advance(1000);
  ASSERT_TRUE(WebView::SpareProcessReady());

  WebView view;
  EXPECT_FALSE(WebView::SpareProcessReady());  // taken
  view.PlaceIn(*window_, {0, 0, 400, 300});
  server_.Route("/a", Page("A", "<p>a</p>"));
  int loads = 0;
  view.OnLoadFinished = [&] { ++loads; };
  view.LoadURL(server_.URL("/a"));
  ASSERT_TRUE(WaitUntil([&] { return loads == 1; }));
  EXPECT_EQ(Run(view, "document.title").text, "A");
  EXPECT_FALSE(view.CanGoBack());

  clock.Advance(1000);
  EXPECT_TRUE(WebView::SpareProcessReady());
  WebView::KeepSpareProcess(false);
  EXPECT_FALSE(WebView::SpareProcessReady());
}

TEST_F(WebViewTest, ScriptErrorsReachTheCallbackAsErrors) {
  web_->LoadHTML("<title>t</title>", "http://example.test/");
  ASSERT_TRUE(WaitUntil([&] { return loads_ > 0; }));
  for (const char* script : {"throw new Error('boom')", "no_such_name.x", "(1 +"}) {
    ScriptResult r = Run(script);
    EXPECT_FALSE(r.ok) << script;
    EXPECT_FALSE(r.error.empty()) << script;
    EXPECT_TRUE(r.text.empty()) << script;
  }
  EXPECT_NE(Run("throw new Error('boom')").error.find("boom"), std::string::npos);
}

TEST_F(WebViewTest, FailedLoadsSayWhereAndWhy) {
  std::vector<platform::LoadError> errors;
  web_->OnLoadFailed = [&](const platform::LoadError& e) { errors.push_back(e); };

  RefusingPort refusing;
  const std::string nowhere = "http://127.0.0.1:" + std::to_string(refusing.Port()) + "/nothing";
  Load(nowhere);
  // Told once WebKit is done with the load.
  ASSERT_TRUE(WaitUntil([&] { return !errors.empty(); }));
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0].url, nowhere);
  EXPECT_EQ(errors[0].kind, platform::LoadErrorKind::Refused);
  EXPECT_FALSE(errors[0].message.empty());

  // A load the owner cancels in its navigation handler reaches no server.
  server_.Route("/refused", Page("refused"));
  bool asked = false;
  web_->OnNavigation = [&](const NavigationRequest&) {
    asked = true;
    return PolicyDecision::Cancel;
  };
  web_->LoadURL(server_.URL("/refused"));
  ASSERT_TRUE(WaitUntil([&] { return asked; }));
  // The refusal reaches the page's process before the next load does: a load
  // started while it is under way can be lost.
  EXPECT_TRUE(Run("1").ok);
  web_->OnNavigation = nullptr;
  server_.Route("/fine", Page("fine"));
  web_->LoadURL(server_.URL("/fine"));
  // On a loaded machine the engine may still drop it: given again once the
  // view is idle with nothing asked of the server.
  const auto lost = [&] { return !web_->IsLoading() && server_.RequestCount("/fine") == 0 && web_->Title() != "fine"; };
  ASSERT_TRUE(WaitUntil([&] {
    if (web_->Title() == "fine") return true;
    if (lost() && Run("1").ok && lost()) web_->LoadURL(server_.URL("/fine"));
    return false;
  })) << web_->URL() << " '" << web_->Title() << "' loading=" << web_->IsLoading()
      << " requests=" << server_.RequestCount("/fine") << " errors=" << errors.size();
  EXPECT_EQ(server_.RequestCount("/refused"), 0u);
  EXPECT_GE(server_.RequestCount("/fine"), 1u);

  // The handler itself may send the view elsewhere while refusing.
  server_.Route("/instead", Page("instead"));
  web_->OnNavigation = [&](const NavigationRequest& r) {
    if (r.url.find("/refused") == std::string::npos) return PolicyDecision::Allow;
    web_->LoadURL(server_.URL("/instead"));
    return PolicyDecision::Cancel;
  };
  web_->LoadURL(server_.URL("/refused"));
  ASSERT_TRUE(WaitUntil([&] { return web_->Title() == "instead"; })) << web_->URL();
  EXPECT_EQ(server_.RequestCount("/refused"), 0u);
}

TEST_F(WebViewTest, CancelledNavigationsMakeNoRequest) {
  server_.Route("/start", Page("start",
                               "<a id=link href='/blocked-link'>x</a>"
                               "<form id=form action='/blocked-form'><input name=q value=1></form>"));
  server_.Route("/host", Page("host", "<iframe src='/blocked-frame'></iframe>"));
  server_.Route("/after", Page("after"));
  for (const char* path : {"/blocked-script", "/blocked-link", "/blocked-form", "/blocked-frame"})
    server_.Route(path, Page("must not load"));
  std::vector<NavigationRequest> seen;
  web_->OnNavigation = [&](const NavigationRequest& r) {
    seen.push_back(r);
    return r.url.find("/blocked-") != std::string::npos ? PolicyDecision::Cancel : PolicyDecision::Allow;
  };
  auto saw = [&](const std::string& path) -> const NavigationRequest* {
    std::string url = server_.URL(path);
    for (const auto& r : seen)
      if (r.url.rfind(url, 0) == 0) return &r;
    return nullptr;
  };

  Load(server_.URL("/start"));
  struct Case {
    const char* script;
    const char* path;
    platform::NavigationType type;
  };
  const Case cases[] = {
      {"location.href = '/blocked-script'", "/blocked-script", platform::NavigationType::Other},
      {"document.getElementById('link').click()", "/blocked-link", platform::NavigationType::LinkClicked},
      {"document.getElementById('form').submit()", "/blocked-form", platform::NavigationType::FormSubmitted},
  };
  for (const auto& c : cases) {
    web_->RunScript(c.script);
    ASSERT_TRUE(WaitUntil([&] { return saw(c.path) != nullptr; })) << c.script;
    EXPECT_EQ(saw(c.path)->type, c.type) << c.script;
    EXPECT_FALSE(saw(c.path)->new_window) << c.script;
  }
  EXPECT_TRUE(Run("1").ok);  // the last refusal has reached the page's process
  // A frame inside an allowed page is asked about as well.
  Load(server_.URL("/host"));
  ASSERT_NE(saw("/blocked-frame"), nullptr);

  // Whatever a cancelled navigation would have sent has had its chance by now.
  Load(server_.URL("/after"));
  ASSERT_TRUE(WaitUntil([&] { return web_->Title() == "after"; }));
  for (const char* path : {"/blocked-script", "/blocked-link", "/blocked-form", "/blocked-frame"})
    EXPECT_EQ(server_.RequestCount(path), 0u) << path;
  EXPECT_EQ(server_.RequestCount("/host"), 1u);
  EXPECT_EQ(server_.RequestCount("/after"), 1u);
}

TEST_F(WebViewTest, UserScriptsRunAtDocumentStartBeforeThePagesOwnScripts) {
  const std::string mark = "<script>window.order = (window.order || []).concat(['page']);</script>";
  server_.Route("/order", Page("order", mark + "<iframe src='/frame'></iframe>"));
  server_.Route("/frame", Page("frame", mark));
  const std::string read =
      "window.order.join(',') + '|' + document.querySelector('iframe').contentWindow.order.join(',')";
  const std::string user = "window.order = ['user'];";

  struct Case {
    const char* name;
    int scripts;  // 0 none, 1 main frame only, 2 all frames
    const char* expected;
  };
  const Case cases[] = {
      {"none", 0, "page|page"},
      {"main frame only", 1, "user,page|page"},
      {"all frames", 2, "user,page|user,page"},
  };
  for (const auto& c : cases) {
    web_->RemoveAllUserScripts();
    if (c.scripts) web_->AddUserScript(user, c.scripts == 2);
    Load(server_.URL("/order"));
    ScriptResult r = Run(read);
    EXPECT_TRUE(r.ok) << c.name << ": " << r.error;
    EXPECT_EQ(r.text, c.expected) << c.name;
  }
}

TEST_F(WebViewTest, ADestroyedWebViewNeverSeesItsScriptResult) {
  web_->LoadHTML("<title>x</title>", "http://example.test/");
  ASSERT_TRUE(WaitUntil([&] { return loads_ > 0; }));
  bool called = false;
  web_->RunScript("document.title", [&](const ScriptResult&) { called = true; });
  web_.reset();

  // A web view that destroys itself from its own event.
  auto other = std::make_unique<WebView>();
  other->PlaceIn(*window_, {0, 0, 400, 300});
  bool other_finished = false;
  other->OnLoadFinished = [&] {
    other_finished = true;
    other.reset();
  };
  other->LoadHTML("<title>y</title>", "http://example.test/");
  ASSERT_TRUE(WaitUntil([&] { return other_finished; }));
  EXPECT_EQ(other, nullptr);

  // A third one still answers; by the time it has, the first answer has had its turn.
  WebView third;
  third.PlaceIn(*window_, {0, 0, 400, 300});
  EXPECT_EQ(Run(third, "6 * 7").text, "42");
  platform::DrainPendingEvents();
  EXPECT_FALSE(called);
}

TEST_F(WebViewTest, SnapshotsShowTheVisibleAreaScaledAlsoWhenTheViewIsHiddenAndParked) {
  // Red on the left, blue on the right, a green band below the first 600 pixels.
  web_->LoadHTML("<body style='margin:0;height:2000px;background:"
                 "linear-gradient(#0f0,#0f0) 0 600px/100% 1400px no-repeat,linear-gradient(90deg,#f00 50%,#00f 50%)'>",
                 "http://example.test/");
  ASSERT_TRUE(WaitUntil([&] { return loads_ > 0; }));
  auto take = [&](int width) {
    bool done = false;
    std::optional<platform::Picture> shot;
    web_->Snapshot(width, [&](std::optional<platform::Picture> p) {
      shot = std::move(p);
      done = true;
    });
    EXPECT_TRUE(WaitUntil([&] { return done; }));
    return shot;
  };
  auto check = [&](const std::optional<platform::Picture>& shot, int width, int height, const char* what) {
    ASSERT_TRUE(shot) << what;
    EXPECT_EQ(shot->Width(), width) << what;
    EXPECT_EQ(shot->Height(), height) << what;
    EXPECT_EQ(shot->PixelAt(width / 4, height / 2), platform::Color::Hex(0xFF0000)) << what;
    EXPECT_EQ(shot->PixelAt(width * 3 / 4, height / 2), platform::Color::Hex(0x0000FF)) << what;
  };
  check(take(440), 440, 330, "shown, scaled");  // 800 x 600, only what the view shows
  check(take(0), 800, 600, "its own size");

  // A tab view the window does not show: hidden and moved far to the left.
  web_->SetVisible(false);
  web_->SetFrame({-40000, 0, 800, 600});
  platform::DrainPendingEvents();
  check(take(440), 440, 330, "hidden and parked");

  // A web view destroyed before its picture arrives never hears of it.
  bool called = false;
  web_->Snapshot(440, [&](std::optional<platform::Picture>) { called = true; });
  web_.reset();
  WebView other;
  other.PlaceIn(*window_, {0, 0, 400, 300});
  EXPECT_EQ(Run(other, "6 * 7").text, "42");
  platform::DrainPendingEvents();
  EXPECT_FALSE(called);
}

// How the view hands its page's frames to the screen: through the compositor, or painted
// without it, where the user turns compositing off.
struct Painting {
  const char* name;
  bool apart;
};
// Named in the test's name, rather than its bytes.
void PrintTo(const Painting& painting, std::ostream* out) { *out << painting.name; }

class WebViewPaintingTest : public WebViewTest, public testing::WithParamInterface<Painting> {
 protected:
  void SetUp() override {
    WebViewTest::SetUp();
    if (HasFatalFailure() || !GetParam().apart) return;
    platform::webview_testing::PaintWithoutCompositor(*web_);
  }
};

INSTANTIATE_TEST_SUITE_P(Paths, WebViewPaintingTest,
                         testing::Values(Painting{"Composited", false}, Painting{"PaintedWithoutTheCompositor", true}),
                         [](const testing::TestParamInfo<Painting>& info) { return info.param.name; });

// A view that changes size shows its page's frame of the old size until the page has drawn at
// the new one. The part of the view that frame leaves bare shows the page's pixels there, never
// what lies behind the view: the colour along the page's edge where the view grows, the page's
// top rows when a bar above it takes room. The page: a red band at its top, blue below.
TEST_P(WebViewPaintingTest, AResizedViewShowsItsPageWhereItsLastFrameLeavesItBare) {
  web_->SetFrame({0, 0, 740, 600});
  ASSERT_NO_FATAL_FAILURE(LoadBandedPage());
  const struct {
    const char* change;
    platform::Rect frame;
  } changes[] = {
      {"wider", {0, 0, 800, 600}},
      {"a bar above takes room", {0, 32, 800, 568}},
      {"the bar goes", {0, 0, 800, 600}},
  };
  for (const auto& c : changes) {
    // Each change from a view the page has drawn at its size.
    ASSERT_TRUE(WaitUntil([&] { return PageAloneCoversView(); })) << "before: " << c.change << ":" << BareRows();
    web_->SetFrame(c.frame);
    EXPECT_EQ(BareRows(), "") << c.change;
  }
}

// A tab's view in the background is hidden and moved out of its window; the page draws nothing
// meanwhile. Shown again after its window changed size, the view shows the page's last frame from
// its top, as after a change on the screen, until the page draws at the new size.
TEST_P(WebViewPaintingTest, AViewResizedWhileHiddenShowsItsPageFromTheTopWhenShown) {
  web_->SetFrame({0, 0, 700, 500});
  ASSERT_NO_FATAL_FAILURE(LoadBandedPage());
  const struct {
    const char* change;
    platform::Size size;
  } changes[] = {
      {"larger", {800, 600}},
      {"shorter", {800, 420}},
      {"narrower and taller", {640, 560}},
      {"smaller", {500, 360}},
  };
  auto page_drawn = [&] { return PageAloneCoversView(); };
  ASSERT_TRUE(WaitUntil(page_drawn)) << BareRows();
  for (const auto& c : changes) {
    const platform::Rect frame = web_->Frame();
    web_->SetVisible(false);
    web_->SetFrame({-40000, frame.y, frame.width, frame.height});
    platform::DrainPendingEvents();
    web_->SetFrame({-40000, 0, c.size.width, c.size.height});
    platform::DrainPendingEvents();
    web_->SetVisible(true);
    web_->SetFrame({0, 0, c.size.width, c.size.height});
    EXPECT_EQ(BareRows(), "") << c.change;
    ASSERT_TRUE(WaitUntil(page_drawn)) << c.change << ":" << BareRows();
  }
}

// A page made ahead waits undrawn in a hidden view; shown, its first drawing takes a while. A
// picture taken of it while hidden shows it at once, until the page's own frame covers the view.
// A view shown already draws its page itself: it keeps no picture.
TEST_F(WebViewTest, AHiddenViewShowsThePictureOfItsPageOnceShownUntilThePageHasDrawn) {
  using platform::webview_testing::HoldsCover;
  for (const bool hidden : {true, false}) {
    SCOPED_TRACE(hidden ? "hidden" : "shown");
    // A view of its own at the window's size, hidden before the loop first turns: it has never drawn.
    web_ = std::make_unique<platform::WebView>();
    web_->PlaceIn(*window_, {0, 0, 800, 600});
    web_->OnLoadFinished = [this] { ++loads_; };
    web_->SetVisible(!hidden);
    ASSERT_NO_FATAL_FAILURE(LoadBandedPage());
    bool answered = false, held = false;
    web_->TakeCover([&](bool h) { answered = true, held = h; });
    ASSERT_TRUE(WaitUntil([&] { return answered; }));
    EXPECT_EQ(held, hidden);
    EXPECT_EQ(HoldsCover(*web_), hidden);
    if (!hidden) continue;
    web_->SetVisible(true);
    ASSERT_TRUE(WaitUntil([&] { return platform::webview_testing::DrawnNow(*web_).Width() == 800; })) << "in place";
    EXPECT_EQ(BareRows(), "") << "shown before the page has drawn";
    EXPECT_TRUE(WaitUntil([&] { return !HoldsCover(*web_); })) << "the page's own frame takes over";
    EXPECT_EQ(BareRows(), "");
  }
}

// The picture stands in for the document it was taken of alone: another one committed in the view
// takes it away, and once shown the view shows that document's own drawing.
TEST_F(WebViewTest, AHiddenViewsPictureGoesOnceAnotherDocumentIsIn) {
  web_ = std::make_unique<platform::WebView>();
  web_->PlaceIn(*window_, {0, 0, 800, 600});
  web_->OnLoadFinished = [this] { ++loads_; };
  web_->SetVisible(false);
  ASSERT_NO_FATAL_FAILURE(LoadBandedPage());
  bool held = false;
  web_->TakeCover([&](bool h) { held = h; });
  ASSERT_TRUE(WaitUntil([&] { return held; }));
  bool committed = false;
  web_->OnLoadCommitted = [&] { committed = true; };
  web_->LoadHTML("<body style='margin:0;background:#10a010'>", "http://other.test/");
  ASSERT_TRUE(WaitUntil([&] { return committed; }));
  EXPECT_FALSE(platform::webview_testing::HoldsCover(*web_));
}

// A part of the view drawn again on its own (a window that covered it has gone) shows the page
// there.
TEST_F(WebViewTest, APartOfTheViewDrawnOnItsOwnShowsThePageThere) {
  web_->SetFrame({0, 0, 640, 480});
  ASSERT_NO_FATAL_FAILURE(LoadBandedPage());
  ASSERT_TRUE(WaitUntil([&] {
    const platform::Picture shown = platform::webview_testing::DrawnNow(*web_);
    return shown.PixelAt(5, 5) == red && shown.PixelAt(5, 470) == blue;
  }));
  const struct {
    const char* part;
    platform::Rect clip;
  } parts[] = {
      {"the top band", {0, 0, 640, 16}},
      {"a band across the middle", {0, 200, 640, 60}},
      {"the bottom rows", {0, 400, 640, 80}},
      {"a box at the bottom left", {20, 380, 200, 100}},
      {"a box over the top band's edge", {300, 8, 100, 40}},
      {"one row", {0, 100, 640, 1}},
  };
  for (const auto& p : parts) {
    const platform::Picture shown = platform::webview_testing::DrawnWithin(*web_, p.clip);
    std::string wrong;
    for (int y = p.clip.y; y < p.clip.y + p.clip.height; y += 1)
      for (int x = p.clip.x; x < p.clip.x + p.clip.width; x += 7)
        if (shown.PixelAt(x, y) != (y < 16 ? red : blue) && wrong.size() < 60)
          wrong += " " + std::to_string(x) + "," + std::to_string(y);
    EXPECT_EQ(wrong, "") << p.part;
  }
}

// A see-through view (an own page's, over its window's glass) changes size, then its page redraws
// a part of itself, as a hover does: the screen goes on showing the whole page, never the window
// behind the view outside the part redrawn. The page: a red block on blue, a square changing colour.
TEST_F(WebViewTest, ASeeThroughViewShowsItsWholePageOnTheScreenOnceAPartOfItIsRedrawn) {
  ASSERT_NO_FATAL_FAILURE(LoadBandedPage());
  web_->SetVisible(false);
  const struct {
    const char* view;
    bool beside;
  } cases[] = {{"a view of its own", false}, {"a view beside another page", true}};
  auto at = [&](int x, int y) { return platform::SnapshotContent(*window_).PixelAt(x, y); };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.view);
    window_->Resize(800, 600);
    WebView view({.related = c.beside ? web_.get() : nullptr, .see_through = true});
    platform::WindowStyle::MakeWebViewTransparent(&view);
    view.PlaceIn(*window_, {0, 0, 800, 600});
    bool loaded = false;
    view.OnLoadFinished = [&] { loaded = true; };
    view.LoadHTML("<body style='margin:0;background:#2040a0'><div style='width:200px;height:100px;background:#c00'>"
                  "</div><div id=d style='margin:20px;width:40px;height:40px;background:#0c0'></div>",
                  "http://example.test/");
    ASSERT_TRUE(WaitUntil([&] { return loaded && at(50, 50) == red && at(790, 590) == blue; }));
    window_->Resize(800, 450);
    view.SetFrame({0, 0, 800, 450});
    ASSERT_TRUE(WaitUntil([&] { return at(50, 50) == red && at(790, 440) == blue; }));
    for (const std::uint32_t colour : {0xEEEE00u, 0x00EEEEu, 0xEE00EEu}) {
      char hex[8];
      std::snprintf(hex, sizeof hex, "%06X", colour);
      Run(view, std::string("document.getElementById('d').style.background='#") + hex + "'");
      ASSERT_TRUE(WaitUntil([&] { return at(40, 140) == platform::Color::Hex(colour); })) << hex;
      EXPECT_EQ(at(50, 50), red) << "the page's block, after #" << hex;
      EXPECT_EQ(at(400, 300), blue) << "the page's background, after #" << hex;
    }
  }
}

}  // namespace
