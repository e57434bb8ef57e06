// The sizes, percentages and detail lines of downloads, in French and English.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "core/loc.h"
#include "core/settings_language.h"
#include "downloads/download_item.h"
#include "downloads/download_manager.h"
#include "platform/loop.h"
#include "support/french_test.h"
#include "support/virtual_clock.h"

namespace {

using DownloadManager::DetailText;
using DownloadManager::ProgressText;
using DownloadManager::SizeText;

class DownloadTextsTest : public testsupport::FrenchTest {
 protected:
  // The setting is changed before Loc is reset, so that texts asked for afterwards come out in
  // English. Nothing here switches back, so tests check French first.
  void English() {
    Settings::Language().AppLanguage = "en";
    Loc::testing::Reset();
  }
  // A running download started seconds ago (on the virtual clock).
  static void Running(DownloadItem& item, std::int64_t received, std::int64_t total, double seconds,
                      std::int64_t resume_offset = 0) {
    // Finished is left alone, so DetailText treats the item as running.
    item.Received = received;
    item.Total = total;
    item.ResumeOffset = resume_offset;
    // The start is set back from the current time instead of moving the clock on, so one test can
    // try several durations in a row.
    item.StartMicro = static_cast<double>(platform::MonotonicMicros()) - seconds * 1000000;
  }

  // Time stands still unless a test advances it, which keeps the elapsed seconds, and so the
  // speeds in the expected texts, exact.
  testsupport::VirtualClock clock_;
};

// The unit is chosen before rounding, so 1048575 bytes read "1024 Ko" and not "1 Mo". Kilobytes
// are whole, megabytes have up to one decimal and gigabytes up to two, with trailing zeros
// dropped: 5000000000 / 1073741824 = 4.657 gives "4,66 Go". Halves go up: 1536 bytes are 1.5 and
// read "2 Ko".
TEST_F(DownloadTextsTest, SizesTakeTheNearestUnitOfTheLanguageWithItsDecimalMarkAndHalvesRoundedUp) {
  const struct {
    std::int64_t bytes;
    const char* french;
    const char* english;
  } cases[] = {
      {0, "0 o", "0 B"},
      {-5, "-5 o", "-5 B"},
      {1023, "1023 o", "1023 B"},
      {1024, "1 Ko", "1 KB"},
      {1535, "1 Ko", "1 KB"},
      {1536, "2 Ko", "2 KB"},
      {1048575, "1024 Ko", "1024 KB"},
      {1048576, "1 Mo", "1 MB"},
      {1500000, "1,4 Mo", "1.4 MB"},
      {1572864, "1,5 Mo", "1.5 MB"},
      {1073741823, "1024 Mo", "1024 MB"},
      {1073741824, "1 Go", "1 GB"},
      {1610612736, "1,5 Go", "1.5 GB"},
      {5000000000, "4,66 Go", "4.66 GB"},
  };
  for (const auto& c : cases) EXPECT_EQ(SizeText(c.bytes), c.french) << c.bytes;
  English();
  for (const auto& c : cases) EXPECT_EQ(SizeText(c.bytes), c.english) << c.bytes;
}

TEST_F(DownloadTextsTest, ProgressShowsThePercentageWithBothSizesOnlyOnceASizeIsKnown) {
  DownloadItem item;
  // Total is still unset, so there is nothing to take a percentage of and the received size stands
  // alone.
  item.Received = 500;
  EXPECT_EQ(ProgressText(item), "500 o");
  // 1000000 / 1024 = 976.6 reads 977 Ko and 2000000 / 1048576 = 1.907 reads 1,9 Mo; the two sizes
  // pick their units separately.
  item.Received = 1000000;
  item.Total = 2000000;
  EXPECT_EQ(ProgressText(item), "50 % (977 Ko / 1,9 Mo)");
  item.Received = 3000;  // more than announced: not clamped
  item.Total = 2000;
  EXPECT_EQ(ProgressText(item), "150 % (3 Ko / 2 Ko)");
  item.Received = 1;  // 0.5 % rounds up
  item.Total = 200;
  EXPECT_EQ(ProgressText(item), "1 % (1 o / 200 o)");
}

TEST_F(DownloadTextsTest, ARunningDownloadShowsSpeedAndTimeLeftAfterItsFirstSecond) {
  DownloadItem item;
  // 3000000 bytes in 2 seconds are 1500000 a second, or 1,4 Mo/s. The 7000000 left need 4.67
  // seconds, which rounds up to 5.
  Running(item, 3000000, 10000000, 2);
  EXPECT_EQ(DetailText(item), "2,9 Mo sur 9,5 Mo (1,4 Mo/s) — Il reste 5 secondes");
  // Exactly one second is still too early for a speed; the time must be past it.
  Running(item, 3000000, 10000000, 1);
  EXPECT_EQ(DetailText(item), "2,9 Mo sur 9,5 Mo");
  Running(item, 3000000, 0, 2);  // no size: a speed, no time left
  EXPECT_EQ(DetailText(item), "2,9 Mo (1,4 Mo/s)");
  // Speed counts only bytes received since the resume: 400 - 400 = 0, so neither speed nor time
  // left is shown. Counting the 400 bytes already on disk would claim 4 bytes a second.
  Running(item, 400, 1000, 100, 400);  // resumed, nothing new arrived yet
  EXPECT_EQ(DetailText(item), "400 o sur 1000 o");
  Running(item, 1000, 1000, 2);
  EXPECT_EQ(DetailText(item), "1000 o sur 1000 o (500 o/s) — Il reste 0 secondes");

  English();
  Running(item, 3000000, 10000000, 2);
  EXPECT_EQ(DetailText(item), "2.9 MB of 9.5 MB (1.4 MB/s) — 5 seconds left");
  // 958 bytes in 2 seconds are 479 a second, and the 19042 left take 39.75 seconds, shown as 40.
  Running(item, 958, 20000, 2);
  EXPECT_EQ(DetailText(item), "958 B of 20 KB (479 B/s) — 40 seconds left");
}

// The unit changes at 60 seconds and at 3600. Minutes are whole, so 90 seconds read 2 minutes,
// while hours keep a decimal, so 5400 seconds read 1.5. The words stay plural after 1.
TEST_F(DownloadTextsTest, TimeLeftCountsSecondsMinutesOrHoursRoundedUp) {
  // 1000 bytes a second over 10 seconds; the rest sets the time left.
  const struct {
    std::int64_t left_seconds;
    const char* french;
    const char* english;
  } cases[] = {
      {59, "Il reste 59 secondes", "59 seconds left"}, {60, "Il reste 1 minutes", "1 minutes left"},
      {90, "Il reste 2 minutes", "2 minutes left"},    {3600, "Il reste 1 heures", "1 hours left"},
      {5400, "Il reste 1,5 heures", "1.5 hours left"},
  };
  // French has to be the first pass, as English() lasts until the end of the test.
  for (bool english : {false, true}) {
    if (english) English();
    for (const auto& c : cases) {
      DownloadItem item;
      Running(item, 10000, 10000 + c.left_seconds * 1000, 10);
      const std::string text = DetailText(item);
      const std::string want = english ? c.english : c.french;
      // Only the end of the line is compared, because the sizes and speed before it change from
      // row to row. A text shorter than the wanted one makes the subtraction wrap, and substr then
      // throws, which also fails the test.
      EXPECT_EQ(text.substr(text.size() - want.size()), want) << text;
    }
  }
}

TEST_F(DownloadTextsTest, FinishedDownloadsShowTheirSizeTheStoppedFormOrTheirFailure) {
  for (bool english : {false, true}) {
    if (english) English();
    DownloadItem item;
    item.Finished = true;
    // The status is translated inside the loop, after the language switch, so it matches the
    // language of the expected text.
    item.Status = Loc::T("Terminé");
    item.Received = 2048;
    item.Total = 3072;
    // A completed download shows its announced size, 3072 bytes, in preference to the 2048
    // received; only when Total is 0 does the received size take over.
    EXPECT_EQ(DetailText(item), english ? "3 KB" : "3 Ko");
    item.Total = 0;
    EXPECT_EQ(DetailText(item), english ? "2 KB" : "2 Ko");

    item.Status = Loc::T("Arrêté");
    item.Stopped = true;
    // Total is still 0 from the step above, so the stopped form has one size. Once a total is
    // known it shows both.
    EXPECT_EQ(DetailText(item), english ? "Stopped — 2 KB" : "Arrêté — 2 Ko");
    item.Received = 3000000;
    item.Total = 10000000;
    EXPECT_EQ(DetailText(item), english ? "Stopped — 2.9 MB of 9.5 MB" : "Arrêté — 2,9 Mo sur 9,5 Mo");

    item.Stopped = false;
    // The status is written out in French for both passes, which shows that a failure's text is
    // passed on untouched. The sizes are still set on the item but do not appear.
    item.Status = "Échec (HTTP 404)";
    EXPECT_EQ(DetailText(item), "Échec (HTTP 404)");
  }
}

}  // namespace
