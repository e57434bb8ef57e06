// The program's steps as the benchmark reads them back.
#include "platform/timeline.h"

#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <string>

#include "support/comma_locale.h"
#include "support/temp_home.h"

namespace {

TEST(TimelineTest, EachStepIsItsMillisecondsWithAPointWhateverTheLocale) {
  testsupport::TempHome home;
  testsupport::CommaLocale locale(home.Root());
  // With a point locale the patterns below would match even if the numbers followed the locale, so
  // a missing comma locale fails the test.
  ASSERT_FALSE(locale.Name().empty()) << "no locale with a decimal comma";
  const std::string notes = (home.Root() / "timeline.txt").string();
  platform::timeline::WriteToForTests(notes);
  platform::timeline::Note("start: window shown");
  EXPECT_TRUE(platform::timeline::NoteOnce("start: first page"));
  EXPECT_FALSE(platform::timeline::NoteOnce("start: first page"));
  platform::timeline::WriteToForTests("");
  std::ifstream in(notes);
  std::string first, second, more;
  ASSERT_TRUE(std::getline(in, first) && std::getline(in, second));
  // The second NoteOnce returned false and must also have written nothing: three calls, two lines.
  EXPECT_FALSE(std::getline(in, more));
  // "12.345 start: window shown" would match; "12,345 start: window shown" would not, nor would a
  // time with fewer than three decimals.
  EXPECT_TRUE(std::regex_match(first, std::regex(R"([0-9]+\.[0-9]{3} start: window shown)"))) << first;
  EXPECT_TRUE(std::regex_match(second, std::regex(R"([0-9]+\.[0-9]{3} start: first page)"))) << second;
}

}  // namespace
