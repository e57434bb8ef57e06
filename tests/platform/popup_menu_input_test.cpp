// Popup menus at the pointer: what they show, a pick by keyboard or click, a dismissal.
#include "platform/popup_menu.h"

#include <gtest/gtest.h>

#include <memory>
#include <numeric>
#include <optional>
#include <string>
#include <vector>

#include "platform/canvas.h"
#include "platform/graphics.h"
#include "platform/loop.h"
#include "platform/window.h"
#include "pointer_input.h"
#include "support/display.h"

namespace {

using platform::popup::Item;
using testinput::ClickAt;
using testinput::Xdo;

class PopupMenuInputTest : public testsupport::DisplayTest {
 protected:
  PopupMenuInputTest() : DisplayTest("1200x900x24") {}

  void SetUp() override {
    DisplayTest::SetUp();
    window_ = std::make_unique<platform::Window>();
    window_->Move(50, 50);
    window_->Resize(500, 300);
    canvas_ = std::make_unique<platform::Canvas>();
    canvas_->OnMouseDown = [this](const platform::MouseEvent&) {
      platform::popup::Show(*canvas_, next_.empty() ? Items() : next_,
                            [this](const std::string& tag) { chosen_.push_back(tag); });
      return true;
    };
    canvas_->PlaceIn(*window_, {0, 0, 500, 40});
    window_->Present();
    ASSERT_TRUE(WaitUntil([&] { return window_->IsVisible() && window_->ContentSize().width == 500; }));
  }
  void TearDown() override {
    platform::popup::testing::SetHook(nullptr);
    canvas_.reset();
    window_.reset();
    DisplayTest::TearDown();
  }

  static std::vector<Item> Items() {
    platform::Picture icon(16, 16);
    icon.Paint([](platform::Graphics& g) {
      g.SetColor(platform::Color::Hex(0x0A64D8));
      g.FillRect(0, 0, 16, 16);
    });
    return {{"Alpha", "tabgo:0", false, icon}, {"Bravo", "tabgo:1", true, std::nullopt}, {"Charlie", "tabgo:2"}};
  }
  bool MenuShown() {
    return WaitUntil([] { return !platform::popup::testing::ShownItems().empty(); });
  }
  bool MenuGone() {
    return WaitUntil([] { return platform::popup::testing::ShownItems().empty(); });
  }

  std::unique_ptr<platform::Window> window_;
  std::unique_ptr<platform::Canvas> canvas_;
  std::vector<Item> next_;  // what the next click shows, when not the three items
  std::vector<std::string> chosen_;
};

TEST_F(PopupMenuInputTest, ShowsItsItemsAndHandsOnTheTagPickedOrNothingWhenDismissed) {
  ASSERT_TRUE(ClickAt(*canvas_, 100, 20));
  ASSERT_TRUE(MenuShown());
  const auto shown = platform::popup::testing::ShownItems();
  ASSERT_EQ(shown.size(), 3u);
  EXPECT_EQ(shown[0].caption, "Alpha");
  EXPECT_TRUE(shown[0].has_icon);
  EXPECT_FALSE(shown[0].checked);
  EXPECT_EQ(shown[1].caption, "Bravo");
  EXPECT_FALSE(shown[1].has_icon);
  EXPECT_TRUE(shown[1].checked);
  // Only the checked item is a check item: the others draw no empty box.
  EXPECT_EQ((std::vector<bool>{shown[0].check_box, shown[1].check_box, shown[2].check_box}),
            (std::vector<bool>{false, true, false}));

  // Escape dismisses it: nothing is chosen.
  ASSERT_TRUE(Xdo({"key", "Escape"}));
  ASSERT_TRUE(MenuGone());
  platform::DrainPendingEvents();
  EXPECT_TRUE(chosen_.empty());

  // The keyboard walks the items; Return picks one. (Each click goes to a new
  // place: a synchronised move to where the pointer is would wait for nothing.)
  ASSERT_TRUE(ClickAt(*canvas_, 200, 20));
  ASSERT_TRUE(MenuShown());
  ASSERT_TRUE(Xdo({"key", "Down", "Down", "Down", "Return"}));
  ASSERT_TRUE(WaitUntil([&] { return !chosen_.empty(); }));
  EXPECT_EQ(chosen_, std::vector<std::string>{"tabgo:2"});
  ASSERT_TRUE(MenuGone());

  // A pick as a click would make it.
  ASSERT_TRUE(ClickAt(*canvas_, 300, 20));
  ASSERT_TRUE(MenuShown());
  ASSERT_TRUE(platform::popup::testing::PickShown(0));
  EXPECT_EQ(chosen_.back(), "tabgo:0");
  ASSERT_TRUE(MenuGone());
}

TEST_F(PopupMenuInputTest, ALongMenuReachesItsLastItemAndMakesASubmenuOnlyAsItOpens) {
  std::vector<int> opened(300, 0);
  for (int i = 0; i < 300; ++i)
    next_.push_back(Item::Later("Dossier " + std::to_string(i), [&opened, i] {
      ++opened[static_cast<std::size_t>(i)];
      return std::vector<Item>{Item::Entry("Page " + std::to_string(i), "go:" + std::to_string(i))};
    }));
  ASSERT_TRUE(ClickAt(*canvas_, 100, 20));
  ASSERT_TRUE(WaitUntil([] { return platform::popup::testing::IsOpen(); }));
  // End goes to the last folder, Right opens it, Return picks its favorite.
  ASSERT_TRUE(Xdo({"key", "End", "Right", "Return"}));
  ASSERT_TRUE(WaitUntil([&] { return !chosen_.empty(); }));
  EXPECT_EQ(chosen_, std::vector<std::string>{"go:299"});
  EXPECT_EQ(opened[299], 1);
  EXPECT_EQ(std::accumulate(opened.begin(), opened.end(), 0), 1);
  ASSERT_TRUE(MenuGone());
}

TEST_F(PopupMenuInputTest, AMenuWhoseViewGoesAnswersNothing) {
  ASSERT_TRUE(ClickAt(*canvas_, 100, 20));
  ASSERT_TRUE(MenuShown());
  canvas_.reset();
  ASSERT_TRUE(MenuGone());
  ASSERT_TRUE(Xdo({"key", "Return"}));
  platform::DrainPendingEvents();
  EXPECT_TRUE(chosen_.empty());
}

TEST_F(PopupMenuInputTest, AHookStandsInForTheUser) {
  std::vector<std::string> offered;
  platform::popup::testing::SetHook([&](const std::vector<Item>& items) -> std::optional<std::string> {
    for (const Item& item : items) offered.push_back(item.caption);
    return items[1].tag;
  });
  platform::popup::Show(*canvas_, Items(), [&](const std::string& tag) { chosen_.push_back(tag); });
  EXPECT_EQ(offered, (std::vector<std::string>{"Alpha", "Bravo", "Charlie"}));
  EXPECT_EQ(chosen_, std::vector<std::string>{"tabgo:1"});
  EXPECT_TRUE(platform::popup::testing::ShownItems().empty());
}

}  // namespace
