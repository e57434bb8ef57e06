// Real clicks and keys on a window built from the main window's design.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/loop.h"
#include "platform/pointer_input.h"
#include "platform/window.h"
#include "window/design_window.h"
#include "window/main_window_design.h"

namespace {

using testinput::ClickAt;
using testinput::Xdo;

class MainWindowDesignInputTest : public testsupport::DesignWindowTest {
 protected:
  // Shown at its design size and holding the keyboard focus. With no window
  // manager the focus only goes to a window already on the screen: ask until it takes.
  void Show() {
    window_->Show();
    ASSERT_TRUE(WaitUntil([&] {
      if (!window_->IsActive()) window_->Present();
      return window_->IsActive() && window_->ContentSize() == platform::Size{1100, 760};
    }));
  }
  void ShowFindBar(bool shown) {
    for (platform::View* v :
         std::vector<platform::View*>{&design_->FindField, &design_->FindPrevButton, &design_->FindNextButton,
                                      &design_->FindCloseButton})
      v->SetVisible(shown);
  }
};

TEST_F(MainWindowDesignInputTest, AShownVeilOrTourLayerKeepsEveryPressFromTheControlsBeneath) {
  std::vector<std::string> presses;
  auto record = [&](platform::Canvas& canvas, const char* name) {
    canvas.OnMouseDown = [&presses, name](const platform::MouseEvent&) {
      presses.push_back(name);
      return true;
    };
  };
  record(design_->BackButton, "back");
  record(design_->TabBar, "tabs");
  record(design_->FavBar, "favbar");
  record(design_->PrivateVeil, "veil");
  record(design_->TourLayer, "tour");
  int find_clicks = 0;
  design_->FindPrevButton.OnClicked = [&] { ++find_clicks; };
  design_->AddressDisplay.SetVisible(false);  // the field itself is beneath
  ShowFindBar(true);
  Show();
  design_->FindField.GrabFocus();
  ASSERT_TRUE(WaitUntil([&] { return design_->FindField.HasFocus(); }));

  struct Target {
    platform::View* view;
    int x, y;
  };
  const std::vector<Target> chrome = {{&design_->BackButton, 17, 15},
                                      {&design_->TabBar, 500, 20},
                                      {&design_->AddressField, 300, 9},
                                      {&design_->FindPrevButton, 16, 14}};
  // Shown, a canvas takes its place on the screen at the next layout: painted, it is there.
  auto show = [&](platform::Canvas& canvas, bool shown) {
    bool painted = false;
    canvas.OnPaint = [&painted](platform::Graphics&) { painted = true; };
    canvas.SetVisible(shown);
    if (shown) {
      ASSERT_TRUE(WaitUntil([&] { return painted; }));
    }
    platform::DrainPendingEvents();
    canvas.OnPaint = nullptr;
  };
  auto click_all = [&](const std::vector<Target>& targets) {
    for (const Target& t : targets) ASSERT_TRUE(ClickAt(*t.view, t.x, t.y));
  };
  auto joined = [&] {
    std::string text;
    for (const auto& p : presses) text += p + " ";
    return text;
  };

  show(design_->PrivateVeil, true);
  click_all(chrome);
  ASSERT_TRUE(ClickAt(design_->FavBar, 600, 14));
  ASSERT_TRUE(WaitUntil([&] { return presses.size() >= 5; })) << joined();
  EXPECT_EQ(joined(), "veil veil veil veil veil ");
  EXPECT_EQ(find_clicks, 0);
  EXPECT_TRUE(design_->FindField.HasFocus()) << "a press reached the address field";

  show(design_->PrivateVeil, false);
  show(design_->TourLayer, true);
  presses.clear();
  click_all(chrome);
  ASSERT_TRUE(WaitUntil([&] { return presses.size() >= 4; })) << joined();
  EXPECT_EQ(joined(), "tour tour tour tour ");
  EXPECT_EQ(find_clicks, 0);
  EXPECT_TRUE(design_->FindField.HasFocus());

  // Without them the same clicks reach the controls.
  show(design_->TourLayer, false);
  presses.clear();
  click_all(chrome);
  ASSERT_TRUE(WaitUntil([&] { return find_clicks == 1; }));
  EXPECT_EQ(joined(), "back tabs ");
  EXPECT_FALSE(design_->FindField.HasFocus());
}

TEST_F(MainWindowDesignInputTest, ReturnAndEscapeInTheFindFieldPressNoButtonAndTabFollowsTheDesign) {
  int clicks = 0, activations = 0;
  for (platform::PushButton* b :
       {&design_->FindPrevButton, &design_->FindNextButton, &design_->FindCloseButton})
    b->OnClicked = [&] { ++clicks; };
  design_->FindField.OnActivate = [&] { ++activations; };
  ShowFindBar(true);
  Show();

  // A click leaves the last button focused: Return still belongs to the field.
  ASSERT_TRUE(ClickAt(design_->FindNextButton, 16, 14));
  ASSERT_TRUE(WaitUntil([&] { return clicks == 1; }));
  design_->FindField.GrabFocus();
  ASSERT_TRUE(WaitUntil([&] { return design_->FindField.HasFocus(); }));
  ASSERT_TRUE(Xdo({"key", "Return", "KP_Enter", "Escape", "shift+Return", "Escape", "x"}));
  ASSERT_TRUE(WaitUntil([&] { return design_->FindField.Text() == "x"; }));
  EXPECT_EQ(activations, 2);
  EXPECT_EQ(clicks, 1);
  EXPECT_TRUE(design_->FindField.HasFocus());

  // Tab goes from the address field through the find bar, in design order.
  design_->AddressField.GrabFocus();
  ASSERT_TRUE(WaitUntil([&] { return design_->AddressField.HasFocus(); }));
  for (platform::View* next :
       std::vector<platform::View*>{&design_->FindField, &design_->FindPrevButton, &design_->FindNextButton,
                                    &design_->FindCloseButton}) {
    ASSERT_TRUE(Xdo({"key", "Tab"}));
    ASSERT_TRUE(WaitUntil([&] { return next->HasFocus(); }));
  }
  // Hidden, the find bar is skipped: Tab comes round to the address field.
  ShowFindBar(false);
  design_->AddressField.GrabFocus();
  ASSERT_TRUE(WaitUntil([&] { return design_->AddressField.HasFocus(); }));
  ASSERT_TRUE(Xdo({"key", "Tab", "Tab", "y"}));
  ASSERT_TRUE(WaitUntil([&] { return design_->AddressField.Text() == "y"; }));
  EXPECT_EQ(design_->FindField.Text(), "x");
  EXPECT_EQ(clicks, 1);
}

}  // namespace
