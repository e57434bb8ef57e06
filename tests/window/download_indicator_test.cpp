// The download indicator's rules: the burst limit, the tooltip, the popover guard.
#include "window/download_indicator.h"

#include <gtest/gtest.h>

#include "core/loc.h"
#include "core/settings_language.h"

namespace {

constexpr std::int64_t kSecond = 1000000;

TEST(DownloadIndicatorTest, AtMostFiveDownloadsGoAheadInAny30Seconds) {
  std::vector<std::int64_t> starts;
  const std::int64_t t0 = 100 * kSecond;
  for (int i = 0; i < 5; ++i) EXPECT_TRUE(DownloadIndicator::AllowBurst(starts, t0 + i * kSecond)) << i;
  // Refused attempts are not recorded, so retrying every second does not lengthen the wait.
  for (int s = 5; s <= 30; ++s) EXPECT_FALSE(DownloadIndicator::AllowBurst(starts, t0 + s * kSecond)) << s;
  EXPECT_EQ(starts.size(), 5u);
  // A start exactly 30 s old still counts; one microsecond more and it is gone.
  EXPECT_FALSE(DownloadIndicator::AllowBurst(starts, t0 + 30 * kSecond));
  EXPECT_TRUE(DownloadIndicator::AllowBurst(starts, t0 + 30 * kSecond + 1));
  EXPECT_EQ(starts.front(), t0 + kSecond);
  EXPECT_FALSE(DownloadIndicator::AllowBurst(starts, t0 + 31 * kSecond));
}

TEST(DownloadIndicatorTest, EachWindowHasItsOwnBudget) {
  std::vector<std::int64_t> one, two;
  for (int i = 0; i < 5; ++i) {
    EXPECT_TRUE(DownloadIndicator::AllowBurst(one, i));
    EXPECT_TRUE(DownloadIndicator::AllowBurst(two, i));
  }
  EXPECT_FALSE(DownloadIndicator::AllowBurst(one, 6));
  EXPECT_FALSE(DownloadIndicator::AllowBurst(two, 6));
}

TEST(DownloadIndicatorTest, TheTooltipCountsRunningDownloads) {
  Loc::testing::Reset();
  Settings::Language().AppLanguage = "fr";
  EXPECT_EQ(DownloadIndicator::Tooltip(0), "Téléchargements");
  EXPECT_EQ(DownloadIndicator::Tooltip(1), "1 téléchargement en cours");
  EXPECT_EQ(DownloadIndicator::Tooltip(3), "3 téléchargements en cours");
  EXPECT_EQ(DownloadIndicator::Tooltip(12), "12 téléchargements en cours");
  Loc::testing::Reset();
}

TEST(DownloadIndicatorTest, ThePopoverStaysShut400MillisecondsAfterItClosed) {
  const std::int64_t closed = 50 * kSecond;
  EXPECT_FALSE(DownloadIndicator::FlyoutDue(closed + 399999, closed));
  EXPECT_TRUE(DownloadIndicator::FlyoutDue(closed + 400000, closed));
  EXPECT_TRUE(DownloadIndicator::FlyoutDue(closed + 5 * kSecond, closed));
}

}  // namespace
