// The split view without a window: what a new one holds, and the commands
// that leave the window alone while no split is shown and no tab can be split.
#include "tabs/split_view.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "support/stand_in_basics.h"
#include "tab/browser_tab.h"

namespace {

// A window without tabs that counts what the split asks of it.
class EmptyWindow : public SplitViewHost, public testsupport::StandInBasics {
 public:
  int asked = 0;
  WindowTabs<BrowserTab> tabs;

  EmptyWindow() {
    did = [this](const std::string&, const std::string&) { ++asked; };
  }
  bool ResponsiveOn() override { return false; }
  void WakeTab(BrowserTab&) override { ++asked; }
  void ShowTabView(int, bool) override { ++asked; }
  void PlaceControl(platform::Canvas&, const platform::Rect&) override { ++asked; }
  void RepaintTabBar() override { ++asked; }
};

void ExpectAtRest(const SplitView& split) {
  EXPECT_FALSE(split.Active());
  EXPECT_EQ(split.A(), nullptr);
  EXPECT_EQ(split.B(), nullptr);
  EXPECT_EQ(split.Dir(), 0);
  EXPECT_EQ(split.Keep(), 0);
  EXPECT_EQ(split.Progress(), 0);
  EXPECT_EQ(split.Frac(), 0.5);
  EXPECT_EQ(split.Header(), nullptr);
  EXPECT_EQ(split.Divider(), nullptr);
}

TEST(SplitViewTest, ANewSplitIsClosedWithItsDividerInTheMiddleAndNoControlsYet) {
  EmptyWindow window;
  const SplitView split(window, window, window.tabs);
  ExpectAtRest(split);
}

TEST(SplitViewTest, WithoutATabToSplitTheCommandsOpenNothingAndAskNothingOfTheWindow) {
  struct Case {
    const char* name;
    std::function<void(SplitView&)> run;
  };
  const std::vector<Case> cases{
      {"toggle", [](SplitView& s) { s.Toggle(); }},
      {"with 0", [](SplitView& s) { s.With(0); }},
      {"with -1", [](SplitView& s) { s.With(-1); }},
      {"exit", [](SplitView& s) { s.Exit(); }},
      {"activate", [](SplitView& s) { s.Activate(0); }},
      {"close", [](SplitView& s) { s.Close(1); }},
      {"drag", [](SplitView& s) { s.DividerDragged(300); }},
      {"release", [](SplitView& s) { s.DividerReleased(); }},
      {"layout", [](SplitView& s) { s.Layout(78); }},
      {"repaint", [](SplitView& s) { s.Repaint(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EmptyWindow window;
    SplitView split(window, window, window.tabs);
    c.run(split);
    EXPECT_EQ(window.asked, 0);
    ExpectAtRest(split);
  }
}

}  // namespace
