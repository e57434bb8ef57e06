#include "downloads/download_manager.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "core/settings.h"
#include "downloads/download_item.h"
#include "platform/files.h"
#include "support/temp_home.h"
#include "support/virtual_clock.h"

namespace {

TEST(DownloadManagerTest, ShortAddressesForLogLines) {
  EXPECT_EQ(DownloadManager::ShortURL("https://shop.test/a?token=secret"), "https://shop.test/a");
  // Characters, not bytes: 132 accented letters after the 8 of the scheme.
  std::string long_path, cut_path;
  for (int i = 0; i < 150; ++i) long_path += "é";
  for (int i = 0; i < 132; ++i) cut_path += "é";
  EXPECT_EQ(DownloadManager::ShortURL("https://" + long_path), "https://" + cut_path + "…");
  std::string exact = "https://" + std::string(132, 'x');  // 140 characters stay whole
  EXPECT_EQ(DownloadManager::ShortURL(exact), exact);
}

TEST(DownloadManagerTest, TheLogIsWrittenOnlyWhileSwitchedOnAndStartsAfreshWhenFull) {
  testsupport::TempHome home;
  testsupport::VirtualClock clock;
  const auto file = Settings::DataFolder() / "journal-telechargements.txt";
  Settings::DownloadLog = false;
  DownloadManager::Log("hidden");
  EXPECT_FALSE(std::filesystem::exists(file));

  Settings::DownloadLog = true;
  DownloadManager::Log("première ligne");
  DownloadManager::Log("seconde ligne");
  std::string text = testsupport::ReadText(file);
  EXPECT_NE(text.find("  première ligne\n"), std::string::npos) << text;
  EXPECT_LT(text.find("première"), text.find("seconde"));

  testsupport::WriteText(file, std::string(100001, 'x'));
  DownloadManager::Log("after");
  text = testsupport::ReadText(file);
  EXPECT_LT(text.size(), 100u);
  EXPECT_NE(text.find("  after\n"), std::string::npos);
}

// A line goes onto the end of the log as it stands: the file is neither read
// back nor replaced, so a reader that holds it open sees each new line.
TEST(DownloadManagerTest, LogLinesAppendToTheFileInPlace) {
  testsupport::TempHome home;
  testsupport::VirtualClock clock;
  const auto file = Settings::DataFolder() / "journal-telechargements.txt";
  Settings::DownloadLog = true;
  testsupport::WriteText(file, "kept from before, without an end of line");
  std::ifstream held(file, std::ios::binary);
  ASSERT_TRUE(held);

  DownloadManager::Log("one");
  DownloadManager::Log("two");
  const std::string seen((std::istreambuf_iterator<char>(held)), std::istreambuf_iterator<char>());
  EXPECT_EQ(seen.rfind("kept from before, without an end of line", 0), 0u) << seen;
  EXPECT_NE(seen.find("  one\n"), std::string::npos) << seen;
  EXPECT_EQ(seen.substr(seen.size() - 6), "  two\n") << seen;
  EXPECT_EQ(testsupport::ReadText(file), seen);
  Settings::DownloadLog = false;
}

// Where the file system takes no user attributes, a partial file's address and
// size are kept in a hidden file beside it; a damaged one is not trusted.
TEST(DownloadManagerTest, APartialFileCanBeResumedFromItsHiddenAttributesFile) {
  testsupport::TempHome home;
  const auto partial = Settings::DataFolder() / "film.mkv.rezuvid";
  const auto sidecar = Settings::DataFolder() / ".film.mkv.rezuvid.attributes";
  testsupport::WriteText(partial, "half");
  struct Case {
    std::string sidecar;
    bool readable;
    std::int64_t total;
  } cases[] = {
      {"https://files.test/film.mkv\n734003200\n", true, 734003200},
      {"  https://files.test/film.mkv  \nabc\n", true, -7},  // a size that is no number is left alone
      {"file:///etc/passwd\n10\n", false, 0},
      {"https://files.test/" + std::string(20000, 'x') + "\n1\n", false, 0},  // too large to read
      {"", false, 0},
  };
  for (const Case& c : cases) {
    testsupport::WriteText(sidecar, c.sidecar);
    std::string address;
    std::int64_t total = -7;
    EXPECT_EQ(DownloadManager::ReadMeta(partial, address, total), c.readable) << c.sidecar.substr(0, 40);
    if (c.readable) {
      EXPECT_EQ(address, "https://files.test/film.mkv");
      EXPECT_EQ(total, c.total);
    }
  }
  DownloadManager::ClearMeta(partial);
  EXPECT_FALSE(std::filesystem::exists(sidecar));
  EXPECT_TRUE(std::filesystem::exists(partial));
}

// A save of an attempt's attributes cut short (the address written, not yet
// its size and validator) still reads as one attempt, never two mixed.
TEST(DownloadManagerTest, AnAttemptsAttributesAreReadTogetherWhateverASaveLeft) {
  testsupport::TempHome home;
  const auto partial = Settings::DataFolder() / "film.mkv.rezuvid";
  testsupport::WriteText(partial, "half");
  if (!platform::files::SetXattr(partial, "zer.arrvweb.probe", "1")) GTEST_SKIP() << "no user attributes here";
  DownloadItem item;
  item.Target = partial;
  item.SourceURL = "https://files.test/film-1.mkv";
  item.Total = 100;
  item.Validator = "\"v1\"";
  DownloadManager::SaveMeta(item);
  platform::files::SetXattr(partial, "zer.arrvweb.url", "https://files.test/film-2.mkv");
  std::string address, validator;
  std::int64_t total = 0;
  ASSERT_TRUE(DownloadManager::ReadMeta(partial, address, total, &validator));
  EXPECT_EQ(address + " " + std::to_string(total) + " " + validator, "https://files.test/film-1.mkv 100 \"v1\"");

  item.SourceURL = "https://files.test/film-2.mkv";
  item.Total = 200;
  item.Validator = "";
  DownloadManager::SaveMeta(item);
  validator = "unchanged";
  ASSERT_TRUE(DownloadManager::ReadMeta(partial, address, total, &validator));
  EXPECT_EQ(address + " " + std::to_string(total) + " " + validator, "https://files.test/film-2.mkv 200 ");
}

}  // namespace
