#include "cards/tour_window.h"

#include <gtest/gtest.h>

#include "core/text.h"

namespace {

TEST(TourWindowRules, HitAreas) {
  struct Case {
    int x, y, step, expected;
  };
  // A card 404 x 244: the button row spans y 184..218.
  const Case cases[] = {
      {360, 12, 1, TourWindow::kClose},    {390, 42, 1, TourWindow::kClose},
      {391, 27, 1, TourWindow::kNone},     {262, 184, 1, TourWindow::kNext},
      {374, 218, 1, TourWindow::kNext},    {375, 200, 1, TourWindow::kNone},
      {22, 200, 2, TourWindow::kPrevious}, {134, 200, 2, TourWindow::kPrevious},
      {60, 200, 1, TourWindow::kNone},  // no previous link on the first step
      {60, 219, 2, TourWindow::kNone},     {200, 100, 2, TourWindow::kNone},
  };
  for (const Case& c : cases)
    EXPECT_EQ(TourWindow::HitAt(c.x, c.y, 404, 244, c.step), c.expected)
        << c.x << "," << c.y << " step " << c.step;
}

TEST(TourWindowRules, ProgressAndHeight) {
  EXPECT_DOUBLE_EQ(TourWindow::ProgressWidth(1, 34), 6);
  EXPECT_DOUBLE_EQ(TourWindow::ProgressWidth(17, 34), 36);
  EXPECT_DOUBLE_EQ(TourWindow::ProgressWidth(34, 34), 72);
  EXPECT_EQ(TourWindow::HeightFor(0), 184);
  EXPECT_EQ(TourWindow::HeightFor(8), 344);
}

TEST(TourWindowRules, WrapsAtBlanksWithinTheWidth) {
  const platform::Font font{"", 13.5, false, false};
  const std::string text =
      "Parcourez les pages déjà visitées dans l'onglet. Les boutons se grisent lorsqu'il n'y a plus de page "
      "vers laquelle aller. Raccourcis : Cmd+[ et Cmd+].";
  const std::vector<std::string> lines = TourWindow::WrapLines(text, font, 344);
  ASSERT_GE(lines.size(), 2u);
  std::string joined;
  for (const std::string& line : lines) {
    EXPECT_LE(platform::MeasureText(line, font).width, 344) << line;
    joined += (joined.empty() ? "" : " ") + line;
  }
  EXPECT_EQ(joined, text);
  // A word wider than the card stands alone; an empty text gives no line.
  const std::string word(80, 'W');
  EXPECT_EQ(TourWindow::WrapLines("a " + word + " b", font, 344), (std::vector<std::string>{"a", word, "b"}));
  EXPECT_TRUE(TourWindow::WrapLines("", font, 344).empty());
}

}  // namespace
