/*
 * Holds the size, date and time-left texts of the update card to exact strings, with tables in
 * French and then two sizes in English. The tables sit on the points where the unit or the
 * rounding changes.
 */
#include <gtest/gtest.h>

#include "core/settings_language.h"
#include "support/french_test.h"
#include "updater_ui/update_window.h"

namespace {

using UpdateWindowTexts = testsupport::FrenchTest;

TEST_F(UpdateWindowTexts, SizesDatesAndTimeLeft) {
  struct Bytes {
    double n;
    const char* text;
  } sizes[] = {
      {0, "0 o"},          {512, "512 o"},         {1023, "1023 o"},       {1024, "1 Ko"},
      {1600, "2 Ko"},      {1048575, "1024 Ko"},   {1048576, "1 Mo"},      {1572864, "1,5 Mo"},
      {1610612736, "1,5 Go"}, {2147483648.0, "2 Go"}, {1288490189, "1,2 Go"},
  };
  // The unit is chosen before rounding: 1048575 is still below 1 Mo, so it reads 1024 Ko.
  for (const Bytes& b : sizes) EXPECT_EQ(UpdateWindow::FmtBytes(b.n), b.text) << b.n;

  struct Date {
    const char* in;
    const char* out;
  } dates[] = {{"2025-03-12", "12 mars 2025"}, {"2025-13-12", "2025-13-12"}, {"2025-03", "2025-03"},
               {"", ""}, {"x-1-y", "0 janvier 0"}};
  // A month outside 1 to 12 or a missing part returns the input unchanged; unreadable days and
  // years become 0.
  for (const Date& d : dates) EXPECT_EQ(UpdateWindow::FrDate(d.in), d.out) << d.in;

  struct Left {
    double seconds;
    const char* text;
  } lefts[] = {{59.2, "60 s restantes"}, {60, "1 min restantes"}, {61, "2 min restantes"}, {0.1, "1 s restantes"}};
  // Rounds up: 61 s gives 2 min.
  for (const Left& l : lefts) EXPECT_EQ(UpdateWindow::TimeLeft(l.seconds), l.text) << l.seconds;
}

TEST_F(UpdateWindowTexts, OnlyTheUnitIsTranslated) {
  Loc::testing::Reset();
  Settings::Language().AppLanguage = "en";
  EXPECT_EQ(UpdateWindow::FmtBytes(1572864), "1.5 MB");
  EXPECT_EQ(UpdateWindow::FmtBytes(3), "3 B");
}

}  // namespace
