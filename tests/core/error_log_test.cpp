/*
 * Checks the text of an error entry, how the log file grows and starts again, and how errors reach
 * it. Entries are made from a CaughtError, either passed straight to Append or caught by the
 * callback guard once Install has set the hook. The log lies in the data folder of a temporary
 * home. The hook belongs to the whole process, so the test that installs it has to take it away
 * again.
 */
#include "core/error_log.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <stdexcept>

#include "core/settings.h"
#include "support/temp_home.h"

namespace {

using testsupport::ReadText;
using testsupport::TempHome;
using testsupport::WriteText;

class ErrorLogTest : public ::testing::Test {
 protected:
  // Entries carry local time, so the zone is fixed to make the expected dates hold on any machine.
  // tzset makes the C library take up the changed variable.
  void SetUp() override {
    setenv("TZ", "UTC", 1);
    tzset();
  }
  std::filesystem::path LogPath() const { return Settings::DataFolder() / "journal-erreurs.txt"; }
  TempHome home_;
};

TEST_F(ErrorLogTest, EntryIsAHeaderLineThenIndentedFrames) {
  // The third field, "menu", does not appear in the expected text. The fraction of the time is
  // dropped, and each frame gets a line indented by four spaces.
  platform::CaughtError e{"std::runtime_error", "disque plein", "menu", {"dorv-web(Foo()+0x1) [0x1]", "libc.so.6"}};
  // 2024-03-05 14:07:09 UTC
  EXPECT_EQ(ErrorLog::FormatEntry(e, 1709647629.25),
            "2024-03-05 14:07:09  Dorv Web 1.0.6  std::runtime_error  disque plein\n"
            "    dorv-web(Foo()+0x1) [0x1]\n"
            "    libc.so.6\n");
  platform::CaughtError empty{"std::logic_error", "", "", {}};
  // An empty message still leaves its two separating spaces before the line end, and without
  // frames the entry is a single line.
  EXPECT_EQ(ErrorLog::FormatEntry(empty, 0), "1970-01-01 00:00:00  Dorv Web 1.0.6  std::logic_error  \n");
}

TEST_F(ErrorLogTest, EntriesAppendUntilTheFilePassesTheLimit) {
  platform::CaughtError e{"E", "m", "", {}};
  ASSERT_TRUE(ErrorLog::Append(e));
  ASSERT_TRUE(ErrorLog::Append(e));
  std::string two = ReadText(LogPath());
  // The date has a fixed width, so an entry for time 0 is as long as one written now, and sizes
  // can be compared without knowing the clock.
  EXPECT_EQ(two.size(), 2 * ErrorLog::FormatEntry(e, 0).size());

  const std::string entry_tail = "  Dorv Web 1.0.6  E  m\n";
  // The size is tested before the entry is added, so a file of exactly 200000 bytes still grows
  // past that figure.
  WriteText(LogPath(), std::string(200000, 'x'));  // exactly the limit: kept
  ASSERT_TRUE(ErrorLog::Append(e));
  std::string kept = ReadText(LogPath());
  EXPECT_EQ(kept.substr(0, 200000), std::string(200000, 'x'));
  EXPECT_EQ(kept.substr(kept.size() - entry_tail.size()), entry_tail);

  WriteText(LogPath(), std::string(200001, 'x'));  // one byte over: starts again
  ASSERT_TRUE(ErrorLog::Append(e));
  std::string fresh = ReadText(LogPath());
  EXPECT_EQ(fresh.size(), ErrorLog::FormatEntry(e, 0).size());
}

TEST_F(ErrorLogTest, ErrorsCaughtByTheCallbackGuardLandInTheLog) {
  ErrorLog::Install();
  // The guard turns the exception into a false result and passes it to the hook; the call after it
  // shows that later callbacks still run.
  EXPECT_FALSE(platform::Guard("timer", [] { throw std::invalid_argument("mauvais onglet"); }));
  bool next_ran = platform::Guard("timer", [] {});
  // Removed before the log is read, so that errors guarded in later tests do not go through this
  // hook.
  platform::SetErrorHook(nullptr);
  EXPECT_TRUE(next_ran);
  std::string log = ReadText(LogPath());
  EXPECT_NE(log.find("  Dorv Web 1.0.6  std::invalid_argument  mauvais onglet\n"), std::string::npos) << log;
  // A line break followed by four spaces can only be the start of a frame line, so frames were
  // collected when the error was caught.
  EXPECT_NE(log.find("\n    "), std::string::npos) << "no stack lines: " << log;
}

TEST_F(ErrorLogTest, AnUnwritableDataFolderLosesTheEntryQuietly) {
  // A file where the data folder should be.
  WriteText(home_.DataHome() / "RezuVid", "not a folder");
  // The data folder cannot be created over a file of the same name. Append has to answer false and
  // not throw, since it runs while another error is being handled.
  EXPECT_FALSE(ErrorLog::Append({"E", "m", "", {}}));
}

}  // namespace
