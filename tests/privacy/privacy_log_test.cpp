// The tracker log on the virtual clock, in a throw-away data folder.
#include "privacy/privacy_log.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/settings.h"
#include "platform/files.h"
#include "support/temp_home.h"
#include "support/virtual_clock.h"

namespace {

constexpr std::int64_t kToday = 20000;
constexpr double kNoon = kToday * 86400.0 + 43200;

std::string Line(std::int64_t day, const std::string& site, int count) {
  return std::to_string(day) + "\t" + site + "\t" + std::to_string(count) + "\n";
}

class PrivacyLogTest : public ::testing::Test {
 protected:
  void SetUp() override { PrivacyLog::testing::Reset(); }
  void TearDown() override { PrivacyLog::testing::Reset(); }

  std::filesystem::path File() const { return Settings::DataFolder() / "privacy-log.txt"; }
  std::string FileText() const {
    Settings::FlushDataFileWrites();  // saves are written off the loop
    return platform::files::Exists(File()) ? testsupport::ReadText(File()) : "(none)";
  }
  // What the next run finds.
  void NewRun(const std::string& text) {
    Settings::FlushDataFileWrites();
    testsupport::WriteText(File(), text);
    PrivacyLog::testing::Reset();
  }

  testsupport::TempHome home_;
  testsupport::VirtualClock clock_{kNoon};
};

TEST_F(PrivacyLogTest, BlocksCountForThePagesSiteOnePerDayAndSite) {
  EXPECT_EQ(PrivacyLog::DayNumber(), kToday);
  const struct {
    const char* url;
    const char* label;  // what the site is counted as; empty: not counted
  } cases[] = {
      {"https://www.Shop.test/cart", "shop.test"},
      {"HTTP://SHOP.TEST/", "shop.test"},
      {"https://www.www.shop.test/", "shop.test"},
      {"https://news.test:8443/a", "news.test:8443"},
      {"file:///tmp/rezuvid_accueil.html", ""},
      {"about:blank", ""},
      {"https:///nothing", ""},
      {"ftp://shop.test/", ""},
      {"", ""},
  };
  for (const auto& c : cases) {
    if (!c.label[0]) continue;
    EXPECT_EQ(PrivacyLog::HostLabel(c.url), c.label) << c.url;
  }
  for (const auto& c : cases) PrivacyLog::Record(c.url);
  clock_.SetWall(kNoon + 86400);  // the next day
  PrivacyLog::Record("https://shop.test/");

  std::vector<std::string> rows;
  for (const auto& r : PrivacyLog::Rows()) rows.push_back(std::to_string(r.day) + " " + r.site + " " + std::to_string(r.count));
  EXPECT_EQ(rows, (std::vector<std::string>{"20000 shop.test 3", "20000 news.test:8443 1", "20001 shop.test 1"}));
}

TEST_F(PrivacyLogTest, TheWeekAndTheTopSitesSumTodayAndTheSixDaysBefore) {
  NewRun(Line(kToday - 7, "old.test", 50) + Line(kToday - 6, "shop.test", 2) + Line(kToday, "news.test", 3) +
         Line(kToday, "SHOP.test", 2) + Line(kToday + 1, "later.test", 1) + Line(kToday - 2, "blog.test", 3));
  const struct {
    const char* label;
    std::int64_t week;
  } weeks[] = {{"", 11}, {"shop.test", 4}, {"Shop.Test", 4}, {"old.test", 0}, {"none.test", 0}, {"later.test", 1}};
  for (const auto& w : weeks) EXPECT_EQ(PrivacyLog::WeekFor(w.label), w.week) << w.label;

  const struct {
    int n;
    const char* top;
  } tops[] = {
      {3, "shop.test (4), news.test (3), blog.test (3)"},  // equal totals keep their first appearance's order
      {1, "shop.test (4)"},
      {9, "shop.test (4), news.test (3), blog.test (3), later.test (1)"},
      {0, ""},
      {-1, ""},
  };
  for (const auto& t : tops) EXPECT_EQ(PrivacyLog::TopSites(t.n), t.top) << t.n;

  NewRun(Line(kToday - 7, "old.test", 5));
  EXPECT_EQ(PrivacyLog::TopSites(3), "");
  EXPECT_EQ(PrivacyLog::WeekFor(""), 0);
}

TEST_F(PrivacyLogTest, ALoadKeepsSixtyDaysBackAndSkipsBrokenLines) {
  NewRun(Line(kToday - 60, "kept.test", 1) + Line(kToday - 61, "dropped.test", 1) +
         "20000\ttwo-fields.test\n" + "20000\t\t4\n" + "someday\tword-day.test\t4\n" +
         "20000\tword-count.test\tmany\n" + "20000.9\textra.test\t7.8\tmore\n" + "\n" + "x");
  std::vector<std::string> rows;
  for (const auto& r : PrivacyLog::Rows()) rows.push_back(std::to_string(r.day) + " " + r.site + " " + std::to_string(r.count));
  EXPECT_TRUE(rows.empty());  // nothing read before the first use
  PrivacyLog::Load();
  for (const auto& r : PrivacyLog::Rows()) rows.push_back(std::to_string(r.day) + " " + r.site + " " + std::to_string(r.count));
  EXPECT_EQ(rows, (std::vector<std::string>{"19940 kept.test 1", "20000 extra.test 7"}));

  // Read once per run: a file that another process wrote meanwhile is not read again, but the
  // next save adds this run's block to what it holds then.
  testsupport::WriteText(File(), Line(kToday, "other.test", 9));
  PrivacyLog::Record("https://extra.test/");
  EXPECT_EQ(FileText(), Line(kToday, "other.test", 9) + Line(kToday, "extra.test", 1));
}

// One form for every row read, which the next save writes back and the next run reads unchanged.
TEST_F(PrivacyLogTest, RowsReadInOneFormThatASaveWritesBackUnchanged) {
  const struct {
    const char* file;
    std::vector<std::string> rows;  // "day site count"; empty: the line is skipped
  } cases[] = {
      {"20000\tshop.test\t2\r\n20000\tSHOP.TEST\t3\n", {"20000 shop.test 5"}},  // one row per site and day
      {"20000\t\xC3\x89T\xC3\x89.test\t1\n", {"20000 \xC3\xA9t\xC3\xA9.test 1"}},
      {"20000\tbig.test\t9223372036854775807\n20000\tBIG.test\t9\n", {"20000 big.test 9007199254740991"}},
      {"20000\thuge.test\t1e400\n", {"20000 huge.test 9007199254740991"}},
      {"1e400\tfar.test\t1\n", {}},
      {"-0\tneg.test\t1\n", {}},
      {"20000\tnone.test\t0\n20000\tless.test\t-1\n20000\tnone.test\t-0\n", {}},
      {"20000\tcr\r.test\t1\n", {}},
      {"20000\tlone-cr.test\t4\r20001\tnext.test\t1\n", {"20000 lone-cr.test 4"}},
  };
  auto rows = [] {
    std::vector<std::string> out;
    for (const auto& r : PrivacyLog::Rows()) out.push_back(std::to_string(r.day) + " " + r.site + " " + std::to_string(r.count));
    return out;
  };
  for (const auto& c : cases) {
    NewRun(c.file);
    PrivacyLog::Load();
    EXPECT_EQ(rows(), c.rows) << c.file;
    PrivacyLog::Save();
    const std::string written = FileText();
    NewRun(written);
    PrivacyLog::Load();
    EXPECT_EQ(rows(), c.rows) << c.file;
    PrivacyLog::Save();
    EXPECT_EQ(FileText(), written) << c.file;
  }
}

TEST_F(PrivacyLogTest, TheBrowsersQuitKeepsTheRowsAWebAppWroteMeanwhile) {
  NewRun(Line(kToday, "shop.test", 2) + Line(kToday - 1, "news.test", 4));
  PrivacyLog::Record("https://shop.test/");
  EXPECT_EQ(FileText(), Line(kToday, "shop.test", 3) + Line(kToday - 1, "news.test", 4));
  // A web app counts its own blocks into the file: one more on a site both know, one on a site of its own.
  testsupport::WriteText(File(), Line(kToday, "shop.test", 4) + Line(kToday - 1, "news.test", 4) +
                                     Line(kToday, "mail.test", 6));
  clock_.Advance(1000);
  PrivacyLog::Record("https://shop.test/");
  PrivacyLog::Record("https://news.test/");
  PrivacyLog::Flush();  // the browser quits
  EXPECT_EQ(FileText(), Line(kToday, "shop.test", 5) + Line(kToday - 1, "news.test", 4) +
                            Line(kToday, "mail.test", 6) + Line(kToday, "news.test", 1));
  EXPECT_EQ(PrivacyLog::WeekFor("mail.test"), 6);  // what the browser shows holds it too
}

TEST_F(PrivacyLogTest, BlocksWithinFifteenSecondsOfAWriteAreWrittenTogetherFifteenSecondsAfterTheFirst) {
  PrivacyLog::Record("https://shop.test/");
  EXPECT_EQ(FileText(), Line(kToday, "shop.test", 1));  // the first block is written at once

  clock_.Advance(1000);
  for (int i = 0; i < 10; ++i) {
    PrivacyLog::Record("https://shop.test/");
    clock_.Advance(300);
  }
  EXPECT_EQ(platform::virtual_clock::PendingCount(), 1u);  // one deferred save for all ten
  clock_.Advance(15000 - 3000 - 1);                          // just before 15 s after the first of them
  EXPECT_EQ(FileText(), Line(kToday, "shop.test", 1));
  clock_.Advance(1);
  EXPECT_EQ(FileText(), Line(kToday, "shop.test", 11));
  EXPECT_EQ(platform::virtual_clock::PendingCount(), 0u);

  // 15 s after that write, a block is written at once again.
  clock_.Advance(15000);
  PrivacyLog::Record("https://shop.test/");
  EXPECT_EQ(FileText(), Line(kToday, "shop.test", 12));
}

TEST_F(PrivacyLogTest, ASaveStillDeferredAtQuitIsWrittenThen) {
  PrivacyLog::Record("https://shop.test/");
  clock_.Advance(2000);
  PrivacyLog::Record("https://shop.test/");
  PrivacyLog::Record("https://news.test/");
  EXPECT_EQ(FileText(), Line(kToday, "shop.test", 1));
  PrivacyLog::Flush();
  EXPECT_EQ(FileText(), Line(kToday, "shop.test", 2) + Line(kToday, "news.test", 1));
  EXPECT_EQ(platform::virtual_clock::PendingCount(), 0u);
  // Nothing pending: nothing more to write.
  std::filesystem::remove(File());
  PrivacyLog::Flush();
  EXPECT_EQ(FileText(), "(none)");
}

}  // namespace
