#include "platform/view.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/canvas.h"
#include "platform/text_field.h"
#include "platform/window.h"
#include "platform/window_controls.h"
#include "support/display.h"
#include "support/x_requests.h"

namespace {

using platform::AnchorSides;
using platform::Rect;

constexpr AnchorSides kLT{true, true, false, false};
constexpr AnchorSides kLTR{true, true, true, false};
constexpr AnchorSides kTR{false, true, true, false};
constexpr AnchorSides kLTRB{true, true, true, true};
constexpr AnchorSides kRB{false, false, true, true};

std::string Text(const Rect& r) {
  return std::to_string(r.x) + "," + std::to_string(r.y) + " " + std::to_string(r.width) + "x" +
         std::to_string(r.height);
}

class ViewTest : public testsupport::DisplayTest {
 protected:
  void SetUp() override {
    DisplayTest::SetUp();
    window_ = std::make_unique<platform::Window>();
    window_->Move(0, 0);
    window_->Resize(1100, 760);
  }
  bool ResizeTo(int width, int height) {
    window_->Resize(width, height);
    return WaitUntil([&] { return window_->ContentSize() == platform::Size{width, height}; });
  }
  std::unique_ptr<platform::Window> window_;
};

// Where the toolkit really put the view, relative to the content area's origin.
Rect Placed(const platform::View& view, const platform::View& origin) {
  Rect r = view.ScreenFrame(), o = origin.ScreenFrame();
  return {r.x - o.x, r.y - o.y, r.width, r.height};
}

TEST_F(ViewTest, AnchoredViewsKeepTheirDistancesWhenTheWindowIsResized) {
  struct Case {
    const char* name;
    Rect design;
    AnchorSides anchors;
    Rect at_1300x900;
  };
  const std::vector<Case> cases = {
      {"band", {0, 0, 1100, 108}, kLTR, {0, 0, 1300, 108}},
      {"field", {174, 51, 730, 18}, kLTR, {174, 51, 930, 18}},
      {"reload", {908, 45, 30, 30}, kTR, {1108, 45, 30, 30}},
      {"back", {13, 45, 34, 30}, kLT, {13, 45, 34, 30}},
      {"veil", {0, 0, 1100, 760}, kLTRB, {0, 0, 1300, 900}},
      {"corner", {1000, 700, 50, 40}, kRB, {1200, 840, 50, 40}},
      {"card", {120, 70, 392, 176}, kLT, {120, 70, 392, 176}},
  };
  // Placed before the window is shown, as a window's design is built.
  std::vector<std::unique_ptr<platform::View>> views;
  for (const auto& c : cases) {
    std::unique_ptr<platform::View> view;
    if (c.name == std::string("field")) {
      auto field = std::make_unique<platform::TextField>();  // as the address field: 13 pixels, no frame
      field->SetFontSize(13);
      field->SetHasFrame(false);
      view = std::move(field);
    } else {
      view = std::make_unique<platform::Canvas>();
    }
    view->PlaceIn(*window_, c.design);
    view->SetAnchors(c.anchors);
    views.push_back(std::move(view));
  }
  window_->Show();
  ASSERT_TRUE(WaitUntil([&] { return window_->ContentSize() == platform::Size{1100, 760}; }));
  platform::View& origin = *views[0];
  for (std::size_t i = 0; i < cases.size(); ++i) {
    EXPECT_EQ(Text(views[i]->Frame()), Text(cases[i].design)) << cases[i].name;
  }

  ASSERT_TRUE(ResizeTo(1300, 900));
  ASSERT_TRUE(WaitUntil([&] { return Placed(*views[1], origin).width == 930; }))
      << Text(Placed(*views[1], origin));
  for (std::size_t i = 0; i < cases.size(); ++i) {
    EXPECT_EQ(Text(views[i]->Frame()), Text(cases[i].at_1300x900)) << cases[i].name;
    EXPECT_EQ(Text(Placed(*views[i], origin)), Text(cases[i].at_1300x900)) << cases[i].name << " as placed";
  }

  // Back to the design size: back to the design, nothing drifted on the way.
  ASSERT_TRUE(ResizeTo(700, 500));
  EXPECT_EQ(Text(views[2]->Frame()), "508,45 30x30");
  EXPECT_EQ(Text(views[1]->Frame()), "174,51 330x18");
  ASSERT_TRUE(ResizeTo(1100, 760));
  for (std::size_t i = 0; i < cases.size(); ++i)
    EXPECT_EQ(Text(views[i]->Frame()), Text(cases[i].design)) << cases[i].name;
}

// A window's design places its views before it is first shown: each takes the size the window
// opens at without a request to the X server (the toolkit's own answer costs two round trips).
TEST_F(ViewTest, ViewsPlacedBeforeTheFirstShowingTakeTheOpeningSizeWithoutAskingTheXServer) {
  struct Case {
    const char* name;
    platform::Size asked, least, most, opens_at;
  };
  const std::vector<Case> cases = {
      {"as asked", {900, 700}, {}, {}, {900, 700}},
      {"held to the minimum", {500, 300}, {640, 400}, {}, {640, 400}},
      {"held to the maximum", {900, 700}, {}, {600, 450}, {600, 450}},
  };
  for (const Case& c : cases) {
    platform::Window window;
    window.Move(0, 0);
    window.Resize(c.asked.width, c.asked.height);
    if (c.least.width > 0) window.SetMinimumSize(c.least.width, c.least.height);
    if (c.most.width > 0) window.SetMaximumSize(c.most.width, c.most.height);
    const unsigned long before = testsupport::XRequestsSent();
    std::vector<std::unique_ptr<platform::Canvas>> views;
    for (int i = 0; i < 20; ++i) {
      views.push_back(std::make_unique<platform::Canvas>());
      views.back()->SetAnchors(kRB);
      views.back()->PlaceIn(window, {c.opens_at.width - 30, c.opens_at.height - 10 * (i + 1), 20, 10});
    }
    EXPECT_EQ(testsupport::XRequestsSent() - before, 0u) << c.name;
    EXPECT_EQ(window.ContentSize(), c.opens_at) << c.name;
    // What they took is the size the window does open at: nothing anchored moves.
    window.Show();
    ASSERT_TRUE(WaitUntil([&] { return window.IsVisible() && window.ContentSize() == c.opens_at; })) << c.name;
    EXPECT_EQ(Text(views[3]->Frame()), Text({c.opens_at.width - 30, c.opens_at.height - 40, 20, 10})) << c.name;
  }
}

TEST_F(ViewTest, ANewFrameTakesItsDistancesAtTheSizeOfTheMoment) {
  window_->Show();
  ASSERT_TRUE(WaitUntil([&] { return window_->ContentSize() == platform::Size{1100, 760}; }));
  ASSERT_TRUE(ResizeTo(1300, 900));

  // Placed while the window is 1300 wide: 100 from the right edge, 50 from the bottom.
  platform::Canvas page, tool;
  page.SetAnchors(kLTRB);
  page.PlaceIn(*window_, {0, 108, 1300, 792});
  tool.SetAnchors(kTR);
  tool.PlaceIn(*window_, {1170, 45, 30, 30});
  ASSERT_TRUE(ResizeTo(1000, 700));
  EXPECT_EQ(Text(page.Frame()), "0,108 1000x592");
  EXPECT_EQ(Text(tool.Frame()), "870,45 30x30");

  // A frame given now counts from the present size.
  tool.SetFrame({800, 45, 30, 30});
  ASSERT_TRUE(ResizeTo(1100, 700));
  EXPECT_EQ(Text(tool.Frame()), "900,45 30x30");
  // A view too wide for a narrower window keeps a width of 0, not a negative one.
  platform::Canvas wide;
  wide.SetAnchors(kLTR);
  wide.PlaceIn(*window_, {900, 0, 50, 10});
  ASSERT_TRUE(ResizeTo(800, 700));
  EXPECT_EQ(Text(wide.Frame()), "900,0 0x10");
}

TEST_F(ViewTest, ControlsAreListedBackToFrontWithTheirTooltips) {
  platform::Canvas back, card;
  platform::TextField field;
  back.PlaceIn(*window_, {0, 0, 100, 100});
  field.PlaceIn(*window_, {10, 10, 80, 20});
  card.PlaceIn(*window_, {0, 0, 50, 50});
  card.SetTooltip("Autres outils");
  EXPECT_EQ(card.Tooltip(), "Autres outils");
  card.SetTooltip("");
  EXPECT_EQ(card.Tooltip(), "");
  field.SetTooltip("Rechercher");

  auto names = [&] {
    std::string out;
    for (const auto& c : platform::ControlsOf(*window_))
      out += &c.view() == &back    ? "back "
             : &c.view() == &field ? "field "
             : &c.view() == &card  ? "card "
                                   : "? ";
    return out;
  };
  EXPECT_EQ(names(), "back field card ");
  back.BringToFront();
  EXPECT_EQ(names(), "field card back ");
  EXPECT_EQ(back.Frame(), (Rect{0, 0, 100, 100}));
  EXPECT_TRUE(back.IsPlaced());
  EXPECT_EQ(platform::ControlsOf(*window_)[0].Kind(), platform::ControlKind::TextField);
  EXPECT_EQ(platform::ControlsOf(*window_)[0].Tooltip(), "Rechercher");

  field.RemoveFromWindow();
  EXPECT_EQ(names(), "card back ");
}

// A view shown alone (a page's own full screen) that leaves its window, or goes, gives the
// others their place back: they do not stay hidden after it.
TEST_F(ViewTest, TheOthersComeBackWhenAViewShownAloneLeavesItsWindow) {
  window_->Show();
  ASSERT_TRUE(WaitUntil([&] { return window_->ContentSize() == platform::Size{1100, 760}; }));
  struct Case {
    const char* name;
    bool destroyed;  // else taken out of its window
  };
  for (const Case& c : {Case{"taken out", false}, Case{"destroyed", true}}) {
    SCOPED_TRACE(c.name);
    platform::Canvas bar, hidden;
    auto page = std::make_unique<platform::Canvas>();
    bar.PlaceIn(*window_, {0, 0, 1100, 40});
    hidden.PlaceIn(*window_, {0, 40, 100, 100});
    hidden.SetVisible(false);
    page->PlaceIn(*window_, {0, 40, 1100, 720});
    ASSERT_TRUE(WaitUntil([&] { return bar.IsOnScreen() && page->IsOnScreen(); }));
    page->ShowAlone(true);
    ASSERT_TRUE(WaitUntil([&] { return !bar.IsOnScreen(); }));
    if (c.destroyed)
      page.reset();
    else
      page->RemoveFromWindow();
    EXPECT_TRUE(bar.IsOnScreen());
    EXPECT_FALSE(hidden.IsOnScreen());  // hidden by its own wish, it stays so
    // Nor does a view shown again afterwards, as a layout shows the window's bars.
    bar.SetVisible(false);
    bar.SetVisible(true);
    EXPECT_TRUE(bar.IsOnScreen());
  }
}

}  // namespace
