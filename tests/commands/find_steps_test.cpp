// The find counter: which match of how many, step by step, and its texts.
#include "commands/find_steps.h"
#include "core/settings_language.h"

#include <gtest/gtest.h>

#include "support/french_test.h"

namespace {

using FindSteps::State;

class FindStepsTest : public testsupport::FrenchTest {};

// A fresh count starts at match 1, and the flag given to Step means backwards: from 1 of 12 it
// goes to 12, while forwards from 2 of 2 it returns to 1. Counts up to 2500 are shown exactly;
// 2501 and 9000 both read "plus de 2500", and a step leaves that text as it is.
TEST_F(FindStepsTest, AFreshSearchStartsAtTheFirstMatchAndStepsWrapAtBothEnds) {
  const struct {
    const char* what;
    State state;
    const char* text;
  } cases[] = {
      {"awaiting the count", State{}, ""},
      {"fresh, two matches", FindSteps::Counted(2), "1 sur 2"},
      {"next", FindSteps::Step(FindSteps::Counted(2), false), "2 sur 2"},
      {"next on the last wraps to the first", FindSteps::Step(State{2, 2}, false), "1 sur 2"},
      {"previous on the first wraps to the last", FindSteps::Step(FindSteps::Counted(12), true), "12 sur 12"},
      {"previous", FindSteps::Step(State{3, 12}, true), "2 sur 12"},
      {"a single match stays", FindSteps::Step(FindSteps::Counted(1), false), "1 sur 1"},
      {"none", FindSteps::Counted(0), "Aucun résultat"},
      {"no step without matches", FindSteps::Step(FindSteps::Counted(0), false), "Aucun résultat"},
      {"all of 2,500", FindSteps::Counted(2500), "1 sur 2500"},
      {"more than counted", FindSteps::Counted(2501), "plus de 2500"},
      {"a step past the count", FindSteps::Step(FindSteps::Counted(9000), false), "plus de 2500"},
  };
  for (const auto& c : cases) EXPECT_EQ(FindSteps::CounterText(c.state), c.text) << c.what;
}

// The same three kinds of text in English: a position, no match, and more matches than are
// counted.
TEST_F(FindStepsTest, TheCounterSpeaksTheUsersLanguage) {
  Settings::Language().AppLanguage = "en";
  Loc::testing::Reset();
  EXPECT_EQ(FindSteps::CounterText(State{3, 12}), "3 of 12");
  EXPECT_EQ(FindSteps::CounterText(FindSteps::Counted(0)), "No results");
  EXPECT_EQ(FindSteps::CounterText(FindSteps::Counted(2501)), "more than 2500");
}

// One swing lasts 340 ms: 6 to the left at a quarter (85), back through 0 at half (170), 6 to the
// right at three quarters (255). Later times stay at 0, so the counter does not swing again.
TEST_F(FindStepsTest, TheShakeGoesLeftThenRightAndComesToRest) {
  const struct {
    int ms;
    double offset;
  } cases[] = {{0, 0}, {85, -6}, {170, 0}, {255, 6}, {340, 0}, {1000, 0}};
  for (const auto& c : cases) EXPECT_NEAR(FindSteps::ShakeOffset(c.ms), c.offset, 1e-9) << c.ms;
}

}  // namespace
