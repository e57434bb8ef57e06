// The tour card clicked and typed at for real.
#include <gtest/gtest.h>

#include <string>

#include "cards/tour_window.h"
#include "platform/pointer_input.h"
#include "support/main_window_probe.h"
#include "window/main_window_fixture.h"

namespace {

using testinput::Xdo;

class MainWindowTourInputTest : public testsupport::PrivateScreenWindowFixture {
 protected:
  // Lets the tour's frames run until the card stands where the step put it.
  void CardInPlace(MainWindow* w) {
    for (int i = 0; i < 40; ++i) {
      clock_.Advance(16);
      Settle(5);
    }
    ASSERT_TRUE(WaitUntil(
        [&] {
          const platform::Rect f = w->Guide().Card()->ContentFrame();
          return w->Guide().Card()->IsVisible() && f.x == static_cast<int>(w->Guide().CardToX()) &&
                 f.y == static_cast<int>(w->Guide().CardToY());
        }));
  }
  // Presses and releases at a point of the card.
  static bool ClickCard(TourWindow* card, int x, int y) {
    const platform::Rect f = card->ContentFrame();
    return Xdo({"mousemove", "--sync", std::to_string(f.x + x), std::to_string(f.y + y)}) &&
           Xdo({"click", "1"});
  }
};

TEST_F(MainWindowTourInputTest, TheCardsButtonsAndKeysMoveThroughTheTour) {
  MainWindow* w = Open();
  w->Guide().Start();
  ASSERT_NE(w->Guide().Card(), nullptr);
  CardInPlace(w);
  TourWindow* card = w->Guide().Card();
  const int width = card->ContentSize().width;

  ASSERT_TRUE(ClickCard(card, width - 86, card->ContentSize().height - 43));  // "Suivant"
  ASSERT_TRUE(WaitUntil([&] { return w->Guide().Index() == 1; }));
  CardInPlace(w);
  ASSERT_TRUE(ClickCard(card, 70, card->ContentSize().height - 43));  // "‹  Précédent"
  ASSERT_TRUE(WaitUntil([&] { return w->Guide().Index() == 0; }));

  // Keys go to the card under the pointer.
  ASSERT_TRUE(Xdo({"key", "Right"}));
  ASSERT_TRUE(WaitUntil([&] { return w->Guide().Index() == 1; }));
  ASSERT_TRUE(Xdo({"key", "Left"}));
  ASSERT_TRUE(WaitUntil([&] { return w->Guide().Index() == 0; }));
  ASSERT_TRUE(Xdo({"key", "Escape"}));
  ASSERT_TRUE(WaitUntil([&] { return w->Guide().Card() == nullptr; }));
  EXPECT_FALSE(MainWindowProbe::Controls(*w).TourLayer.IsVisible());
  clock_.Advance(20);

  // The close disc ends a new tour.
  w->Guide().Start();
  CardInPlace(w);
  ASSERT_TRUE(ClickCard(w->Guide().Card(), width - 29, 27));
  EXPECT_TRUE(WaitUntil([&] { return w->Guide().Card() == nullptr; }));
}

}  // namespace
