// The card kit without a window: hit list, pointer, keys, page slides, the
// fade-in frame by frame and the task chain on the virtual clock.
#include "cards/card_kit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/loc.h"
#include "core/settings.h"
#include "core/settings_language.h"
#include "platform/appearance.h"
#include "platform/picture.h"
#include "support/french_test.h"
#include "support/virtual_clock.h"

namespace {

// A wizard-like card that records what the kit asks of it.
class TestCard : public CardKit {
 public:
  explicit TestCard(Policy policy = {}) : CardKit(std::move(policy)) {}

  // Each page draws the same button, id 2 at x 300, y 400, 120 wide. A hit there tells that a page
  // registered its button but not which page, so the records in `pages` carry the page number.
  void DrawPage(platform::Graphics& g, int page, double dx, double alpha) override {
    pages.push_back({page, dx, alpha});
    Btn(g, page, 2, "Suivant", 300, 400, 120, true, true, alpha);
  }
  void Act(int id) override { acted.push_back(id); }
  // The kit calls this for each step of the task, later than the call that started it. The card
  // may have closed by then, hence the check before anything is recorded or ended.
  void DoTask() override {
    if (Closed || !Running) return;
    work.push_back({Phase, platform::MonotonicMicros() / 1000});
    // The step has to be ended here, or the chain would not go on. `Phase` counts from 0, so
    // `fail_at` = 1 fails the second step.
    EndStep(Phase == fail_at ? kFailed : kDone);
  }
  // Notes the time, then hands over to the kit's own ending, which the override must keep.
  void FinishTask() override {
    finished_ms = platform::MonotonicMicros() / 1000;
    CardKit::FinishTask();
  }
  void RepaintStage() override { ++repaints; }
  void SetStageTooltip(const std::string& text) override { tooltip = text; }
  void SetCardAlpha(double alpha) override { alphas.push_back(alpha); }
  void CloseCard() override { ++closes; }

  // Runs the real paint on an off-screen picture. This is what fills the hit list, so a test that
  // presses a button has to paint first.
  void Paint(int width = 560, int height = 560) {
    platform::Picture picture(width, height);
    picture.Paint([this](platform::Graphics& g) { Stage_Paint(g); });
  }

  struct Drawn {
    int page;
    double dx, alpha;
  };
  struct Work {
    int phase;
    std::int64_t at_ms;
  };
  std::vector<Drawn> pages;
  std::vector<int> acted;
  std::vector<Work> work;
  std::vector<double> alphas;
  std::string tooltip;
  // -1 matches no step, so every step succeeds unless a test sets `fail_at`.
  int repaints = 0, closes = 0, fail_at = -1;
  std::int64_t finished_ms = -1;
};

// Both edges of an area count as inside: y = 50 hits and y = 51 does not. At x = 100 the two areas
// overlap, and 11 wins because it was added later. 0 stands for no hit.
TEST(CardKitHits, LastRegisteredWinsAndEdgesBelong) {
  TestCard card;
  card.AddHit(10, 0, 0, 100, 50);
  card.AddHit(11, 100, 0, 100, 50);  // shares the edge x = 100
  struct Case {
    int x, y, id;
  } cases[] = {{0, 0, 10}, {99, 50, 10}, {100, 25, 11}, {200, 50, 11}, {201, 25, 0}, {50, 51, 0}};
  for (const Case& c : cases) EXPECT_EQ(card.HitAt(c.x, c.y), c.id) << c.x << "," << c.y;
}

TEST(CardKitHits, PaintRebuildsTheListWithTheCloseButtonLast) {
  TestCard card;
  EXPECT_FALSE(card.Stage_MouseDown(350, 410));  // before the first paint nothing is hit
  card.AddHit(7, 0, 0, 560, 560);                // a stale entry goes with the next paint
  card.Paint();
  // The page's button comes first and the close button after it. As the last entry wins, the close
  // button stays reachable whatever a page puts under it.
  ASSERT_EQ(card.HitID, (std::vector<int>{2, 4}));
  EXPECT_EQ(card.HitAt(531, 27), 4);  // close button over the whole-card area
  EXPECT_EQ(card.HitAt(350, 410), 2);
  EXPECT_EQ(card.HitAt(10, 10), 0);
}

// The close button's tooltip is shown in French.
using CardKitPointer = testsupport::FrenchTest;

// The press remembers a button, and the release acts only if the same one is under the pointer.
// Each press below is followed by its release, so no pair leaves anything for the next.
TEST_F(CardKitPointer, ActsOnlyOnAReleaseOverThePressedButton) {
  TestCard card;
  card.Paint();
  card.Stage_MouseMove(531, 27);
  EXPECT_EQ(card.HoverId, 4);
  EXPECT_EQ(card.tooltip, "Fermer");
  card.Stage_MouseMove(350, 410);
  EXPECT_EQ(card.tooltip, "");
  EXPECT_EQ(card.repaints, 0);  // a wizard leaves the hover to its next frame

  EXPECT_TRUE(card.Stage_MouseDown(350, 410));
  card.Stage_MouseUp(10, 10);  // moved off before the release
  EXPECT_TRUE(card.Stage_MouseDown(350, 410));
  card.Stage_MouseUp(531, 27);  // released on another button
  // Press and release both find 0 here. Equal ids alone must not count as a click, or `Act` would
  // be called with 0.
  EXPECT_FALSE(card.Stage_MouseDown(10, 10));
  card.Stage_MouseUp(10, 10);
  EXPECT_TRUE(card.acted.empty());
  EXPECT_TRUE(card.Stage_MouseDown(350, 410));
  // The release is one pixel away from the press: the button has to match, not the point.
  card.Stage_MouseUp(351, 411);
  EXPECT_EQ(card.acted, (std::vector<int>{2}));
  card.Stage_MouseExit();
  EXPECT_EQ(card.HoverId, 0);
  EXPECT_EQ(card.PressId, 0);

  TestCard tour({CardKit::InkPolicy::Theme, 1, "Arrêter la visite", true});
  tour.Stage_MouseExit();
  EXPECT_EQ(tour.repaints, 1);  // the site and tour cards repaint at once
}

// Escape during a task is still reported as handled, yet closes nothing. Both Return keys run
// action 2, and a key the card has no use for gives false.
TEST(CardKitKeys, EscapeClosesUnlessATaskRunsReturnRunsTheMainAction) {
  testsupport::VirtualClock clock;
  TestCard card;
  EXPECT_TRUE(card.Card_KeyDown({"Return", "\r", {}}));
  EXPECT_TRUE(card.Card_KeyDown({"KP_Enter", "\r", {}}));
  EXPECT_FALSE(card.Card_KeyDown({"space", " ", {}}));
  EXPECT_EQ(card.acted, (std::vector<int>{2, 2}));
  card.StartTask({{1, "Favoris"}});
  EXPECT_TRUE(card.Card_KeyDown({"Escape", "", {}}));
  EXPECT_EQ(card.closes, 0);
  // Stands for the end of the task without running the clock through its steps.
  card.Running = false;
  EXPECT_TRUE(card.Card_KeyDown({"Escape", "", {}}));
  EXPECT_EQ(card.closes, 1);
}

// Both movements follow elapsed time in frames of 16 ms. The fade eases out as 1 - (1 - a)^3, with
// a = time / 400: frame 24 is at 384 ms, a = 0.96, and frame 25 reaches 400 ms and gives exactly
// 1.
TEST(CardKitFrames, FadesInOverFourTenthsAndSlidesOverThirtyEightHundredths) {
  testsupport::VirtualClock clock;
  TestCard card;
  card.BeginAppear();
  card.BeginAppear();  // one frame loop only
  // Three calls ask for frames in all. A second loop would show below as more than 30 repaints in
  // 30 frames.
  card.StartTick();
  for (int frame = 1; frame <= 30; ++frame) clock.Advance(16);
  ASSERT_EQ(card.alphas.size(), 25u);  // 24 frames of fade, then exactly 1 once
  for (std::size_t i = 0; i < 24; ++i) {
    const double a = 16.0 * static_cast<double>(i + 1) / 400.0;
    EXPECT_NEAR(card.alphas[i], 1 - std::pow(1 - a, 3), 1e-9) << "frame " << i + 1;
  }
  EXPECT_EQ(card.alphas.back(), 1.0);
  EXPECT_TRUE(card.Shown);
  EXPECT_EQ(card.repaints, 30);

  card.GoStep(1);
  EXPECT_EQ(card.PrevStep, 0);
  EXPECT_EQ(card.PageT, 0);
  for (int frame = 1; frame <= 24; ++frame) {
    clock.Advance(16);
    // Frame 23 is at 368 ms, about 0.968. Frame 24 is at 384 ms, past the 380, and is held at 1.
    EXPECT_NEAR(card.PageT, std::min(1.0, frame * 16 / 380.0), 1e-9) << "frame " << frame;
  }
  // Halfway in time the old page has gone 40 x e to the left, the new one comes from 52 x (1 - e).
  card.PageT = 0.5;
  card.pages.clear();
  card.Paint();
  // e = 0.875, so the old page stands at -35 with opacity 0.125 and the new one at 6.5.
  const double e = 1 - std::pow(0.5, 3);
  ASSERT_EQ(card.pages.size(), 2u);
  EXPECT_EQ(card.pages[0].page, 0);
  EXPECT_NEAR(card.pages[0].dx, -40 * e, 1e-9);
  EXPECT_NEAR(card.pages[0].alpha, 1 - e, 1e-9);
  EXPECT_EQ(card.pages[1].page, 1);
  EXPECT_NEAR(card.pages[1].dx, 52 * (1 - e), 1e-9);
  EXPECT_EQ(card.HitID, (std::vector<int>{2, 4}));  // the page going out has no live button

  card.Closed = true;
  clock.Advance(16);
  EXPECT_FALSE(card.TickRunning);
  // Counted only after the frame that noticed the closing, so the check is that no later frame
  // comes.
  const int repaints = card.repaints;
  clock.Advance(100);
  EXPECT_EQ(card.repaints, repaints);
}

// The first step is marked as running at 900 ms and works at 1020. The next ones work 640 ms
// apart, at 1660 and 2300, and the ending comes 650 ms after the last, at 2950.
TEST(CardKitTasks, StepsRunOnTheirTimesAndTheDonePageFollows) {
  testsupport::VirtualClock clock;
  TestCard card;
  const std::int64_t start = platform::MonotonicMicros() / 1000;
  card.fail_at = 1;
  card.StartTask({{1, "Favoris"}, {2, "Historique"}, {3, "Mots de passe"}});
  EXPECT_EQ(card.StepNo, CardKit::kProgressPage);
  clock.Advance(900);
  EXPECT_EQ(card.TaskState, (std::vector<int>{1, 0, 0}));
  clock.Advance(3000);
  ASSERT_EQ(card.work.size(), 3u);
  // Work at 0.9 + 0.12 s, then 0.52 + 0.12 s after each step ended.
  EXPECT_EQ(card.work[0].at_ms - start, 1020);
  EXPECT_EQ(card.work[1].at_ms - start, 1660);
  EXPECT_EQ(card.work[2].at_ms - start, 2300);
  EXPECT_EQ(card.finished_ms - start, 2950);
  // 2 is a step done and 3 a failed one. A failure does not stop the chain: the third step still
  // runs, the ring fills and the done page comes.
  EXPECT_EQ(card.TaskState, (std::vector<int>{2, 3, 2}));
  EXPECT_EQ(card.RingTo, 1.0);
  EXPECT_FALSE(card.Running);
  EXPECT_EQ(card.StepNo, CardKit::kDonePage);
}

TEST(CardKitTasks, ClosingStopsTheChain) {
  testsupport::VirtualClock clock;
  TestCard card;
  card.StartTask({{1, "a"}, {2, "b"}});
  // Exactly up to the first step's work. The second would be due at 1660 ms, well within the 5000
  // that follow the closing.
  clock.Advance(1020);
  card.Closed = true;
  clock.Advance(5000);
  EXPECT_EQ(card.work.size(), 1u);
  EXPECT_EQ(card.StepNo, CardKit::kProgressPage);
}

// Blank text gives no line at all. A leading space is dropped while a double space inside a line
// is kept, and a word wider than the limit gets a line of its own, uncut.
TEST(CardKitText, WrapLines) {
  const platform::Font font{"", 13.5, false, false};
  // Measured with the same font rather than written as a number, so the exact fit holds whichever
  // font the machine supplies.
  const double two = platform::MeasureText("alpha beta", font).width;
  struct Case {
    std::string text;
    double width;
    std::vector<std::string> lines;
  } cases[] = {
      {"", 100, {}},
      {"   ", 100, {}},
      {"alpha beta gamma", two, {"alpha beta", "gamma"}},  // exactly as wide still fits
      {"alpha  beta", 1000, {"alpha  beta"}},
      {" alpha", 1000, {"alpha"}},
      {"a " + std::string(80, 'W') + " b", 344, {"a", std::string(80, 'W'), "b"}},
  };
  for (const Case& c : cases) EXPECT_EQ(CardKit::WrapLines(c.text, font, c.width), c.lines) << c.text;
}

TEST(CardKitText, PluralAndOpacity) {
  Settings::Language().AppLanguage = "fr";
  Loc::testing::Reset();
  EXPECT_EQ(CardKit::Plural(0, "favori", "favoris"), "0 favori");
  EXPECT_EQ(CardKit::Plural(1, "favori", "favoris"), "1 favori");
  EXPECT_EQ(CardKit::Plural(2, "favori", "favoris"), "2 favoris");
  EXPECT_EQ(CardKit::Plural(1200, "favori", "favoris"), "1200 favoris");
  // The other languages count none as many.
  Settings::Language().AppLanguage = "en";
  Loc::testing::Reset();
  EXPECT_EQ(CardKit::Plural(0, "favorite", "favorites"), "0 favorites");
  EXPECT_EQ(CardKit::Plural(1, "favorite", "favorites"), "1 favorite");
  // The language setting outlives the test, so it is not left on English.
  Settings::Language().AppLanguage = "fr";
  Loc::testing::Reset();
  EXPECT_EQ(CardKit::Transparency(-0.5), 255);
  // Transparency runs against opacity: 0.66 x 255 = 168.3, giving 168. Opacities outside 0 to 1
  // are clamped first, so -0.5 counts as 0 and 2 as 1.
  EXPECT_EQ(CardKit::Transparency(0.34), 168);
  EXPECT_EQ(CardKit::Transparency(2), 0);
}

// Dark greys turn nearly white, but 60, 60, 200 stays: low red and green are not enough. 10, 100,
// 216 has a replacement of its own, and one more step of blue already gives another colour.
TEST(CardKitInk, UpdateCardRemapsInTheDarkLook) {
  struct Case {
    int r, g, b, dr, dg, db;
  } cases[] = {{0, 0, 0, 245, 245, 247},         {60, 60, 60, 245, 245, 247},  {60, 60, 200, 60, 60, 200},
               {100, 105, 255, 172, 172, 182},   {120, 120, 128, 120, 120, 128}, {10, 100, 216, 10, 132, 255},
               {10, 100, 217, 105, 172, 255}};
  for (const Case& c : cases)
    EXPECT_EQ(CardKit::UpdateDark(c.r, c.g, c.b), platform::Color::RGB(c.dr, c.dg, c.db)) << c.r << "," << c.b;
  const TestCard plain;
  // With the default policy the colour comes through as given. 0.5 x 255 = 127.5 is cut to 127,
  // not rounded up.
  EXPECT_EQ(plain.Ink(10, 100, 216, 0.5), platform::Color::RGB(10, 100, 216, 127));
}

}  // namespace
