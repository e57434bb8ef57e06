/*
 * Drives the guided tour of a main window by calling the guide and the card's handlers directly,
 * with no real pointer or keyboard. A test opens a window, starts the tour through its guide and
 * reads the state from both sides: the guide holds the step, the ring and its target, while the
 * card holds the texts. Ring and card move on the fixture's clock, so positions count as final
 * only after it has been advanced. The closing tests keep their own pointer to the card, because
 * the guide returns null once the tour ends.
 */
#include <gtest/gtest.h>

#include "cards/tour_window.h"
#include "core/settings_developer.h"
#include "core/settings_look.h"
#include "toolbar/toolbar_config.h"
#include "toolbar/toolbar_edit_window.h"
#include "window/main_window_fixture.h"
#include "support/main_window_probe.h"

namespace {

class MainWindowTourTest : public testsupport::MainWindowFixture {
 protected:
  void SetUp() override {
    MainWindowFixture::SetUp();
    // A fatal failure in the base SetUp returns only from that function, so this one has to stop
    // by itself.
    if (HasFatalFailure()) return;
    // Both are off before a window opens because steps 12 and 29 add their hints only for a hidden
    // bar and a disabled menu.
    Settings::Look().ShowFavBar = false;
    Settings::Developer().ShowDevMenu = false;
  }

  // Joins the wrapped lines with single spaces, so a phrase is found even where the card breaks it
  // over two lines.
  static std::string Body(const TourWindow* card) {
    std::string text;
    for (const std::string& line : card->BodyLines) text += (text.empty() ? "" : " ") + line;
    return text;
  }
};

TEST_F(MainWindowTourTest, StepsRingTheirControlsAndTheCardFollows) {
  MainWindow* w = Open();
  w->Guide().Start();
  TourWindow* card = w->Guide().Card();
  ASSERT_NE(card, nullptr);
  EXPECT_TRUE(MainWindowProbe::Controls(*w).TourLayer.IsVisible());
  // The card counts from 1 and the guide from 0: step 1 of 33 here is Index() 0, and the last step
  // is Index() 32.
  EXPECT_EQ(card->StepIndex, 1);
  EXPECT_EQ(card->StepTotal, 33);
  EXPECT_EQ(card->TitleText, "Bienvenue dans Dorv Web");
  EXPECT_FALSE(w->Guide().HasTarget());
  w->Guide().TourPrev();  // nothing before the first step
  EXPECT_EQ(w->Guide().Index(), 0);

  card->Event_KeyDown({"Right", "", {}});
  EXPECT_EQ(card->TitleText, "Les onglets");
  const platform::Rect strip = MainWindowProbe::Controls(*w).TabBar.Frame();
  EXPECT_TRUE(w->Guide().HasTarget());
  // The ringed area leaves out 70 at the left and 10 at the right of the strip, then grows by 5
  // sideways and 3 up and down. A strip of 1000 by 40 at the origin gives x 65, y 1, width 930,
  // height 38.
  EXPECT_EQ(w->Guide().Target().x, strip.x + 70 - 5);
  EXPECT_EQ(w->Guide().Target().y, strip.y + 4 - 3);
  EXPECT_EQ(w->Guide().Target().w, strip.width - 80 + 10);
  EXPECT_EQ(w->Guide().Target().h, strip.height - 8 + 6);

  // Starting again keeps the running tour and its step.
  w->Guide().Start();
  EXPECT_EQ(w->Guide().Card(), card);
  EXPECT_EQ(w->Guide().Index(), 1);

  w->Guide().Show(3);  // one ring around back and forward
  const platform::Rect back = MainWindowProbe::Controls(*w).BackButton.Frame();
  const platform::Rect forward = MainWindowProbe::Controls(*w).ForwardButton.Frame();
  EXPECT_EQ(w->Guide().Target().x, back.x - 5);
  EXPECT_EQ(w->Guide().Target().w, forward.x + forward.width - back.x + 10);

  // Ring and card reach their places after 0.42 s.
  clock_.Advance(600);
  EXPECT_DOUBLE_EQ(w->Guide().RingAlpha(), 1);
  EXPECT_DOUBLE_EQ(w->Guide().Ring().x, w->Guide().Target().x);
  EXPECT_DOUBLE_EQ(card->TextAlpha, 1);
  EXPECT_FALSE(w->Guide().FadingIn());

  // The favorites bar hidden: no ring, the card centred, the hint appended.
  w->Guide().Show(12);
  EXPECT_FALSE(w->Guide().HasTarget());
  // This is the value the fade heads for, so it can be checked without advancing the clock.
  EXPECT_DOUBLE_EQ(w->Guide().RingAlphaTo(), 0);
  EXPECT_NE(Body(card).find("affichez-la depuis le menu Affichage."), std::string::npos);
  w->Guide().Show(29);
  EXPECT_NE(Body(card).find("activez-le dans les Préférences."), std::string::npos);
  w->Guide().Show(99);  // clamped to the last step
  EXPECT_EQ(w->Guide().Index(), 32);
}

TEST_F(MainWindowTourTest, FinishingOrClosingEndsTheTour) {
  MainWindow* w = Open();
  w->Guide().Start();
  TourWindow* card = w->Guide().Card();
  ASSERT_NE(card, nullptr);
  w->Guide().Show(32);
  card->Act(TourWindow::kNext);  // "Terminer" on the last step
  EXPECT_EQ(w->Guide().Card(), nullptr);
  EXPECT_TRUE(card->IsClosed());
  EXPECT_FALSE(MainWindowProbe::Controls(*w).TourLayer.IsVisible());
  clock_.Advance(50);

  // Escape on the card ends a new tour.
  w->Guide().Start();
  card = w->Guide().Card();
  ASSERT_NE(card, nullptr);
  EXPECT_EQ(w->Guide().Index(), 0);
  EXPECT_TRUE(card->Event_KeyDown({"Escape", "", {}}));
  EXPECT_EQ(w->Guide().Card(), nullptr);
  clock_.Advance(50);

  // The main window's closing takes its card along.
  w->Guide().Start();
  card = w->Guide().Card();
  ASSERT_NE(card, nullptr);
  w->Close();
  EXPECT_TRUE(card->IsClosed());
}

TEST_F(MainWindowTourTest, APrivateWindowKeepsItsTourWhileItsClosingVeilPlays) {
  MainWindow* w = OpenWith({.is_private = true});
  ASSERT_TRUE(w->PrivateWindow());
  w->Guide().Start();
  TourWindow* card = w->Guide().Card();
  ASSERT_NE(card, nullptr);
  w->RequestClose();
  ASSERT_TRUE(WaitUntil([&] { return MainWindowProbe::PrivateClosing(*w); }));
  EXPECT_EQ(w->Guide().Card(), card);
  EXPECT_FALSE(card->IsClosed());
  // The veil ends at 1.35 s, so 1360 ms is just enough to pass it.
  clock_.Advance(1360);  // the whole veil: then the window really closes
  ASSERT_TRUE(WaitUntil([&] { return w->IsClosed(); }));
  EXPECT_TRUE(card->IsClosed());
}

TEST_F(MainWindowTourTest, CommandsOpenTheTourAndTheToolbarEditor) {
  MainWindow* w = Open();
  w->HandleMenu("tour");
  EXPECT_NE(w->Guide().Card(), nullptr);
  w->HandleMenu("customizetoolbar");
  ASSERT_NE(ToolbarConfig::EditorWin, nullptr);
  ToolbarConfig::EditorWin->Close();
}

}  // namespace
