#include "core/list_files.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include "core/settings.h"
#include "support/temp_home.h"

namespace {

namespace fs = std::filesystem;
using testsupport::ReadText;
using testsupport::TempHome;
using testsupport::WriteText;
using List = std::vector<std::string>;

class ListFilesTest : public ::testing::Test {
 protected:
  fs::path Path(const char* name) { return Settings::DataFolder() / name; }
  TempHome home_;
};

TEST_F(ListFilesTest, WritingCleansKeysAndValues) {
  ASSERT_TRUE(Settings::SaveList("l.txt", {"", "key", " k\tk "}, {"value", "", "two\twords\n"}));
  EXPECT_EQ(ReadText(Path("l.txt")), "\tvalue\nkey\t\nk k\ttwo words\n");

  List keys, values;
  Settings::LoadList("l.txt", keys, values);
  EXPECT_EQ(keys, (List{"", "key", "k k"}));
  EXPECT_EQ(values, (List{"value", "", "two words"}));

  ASSERT_TRUE(Settings::SaveList("empty.txt", {}, {}));
  EXPECT_TRUE(fs::exists(Path("empty.txt")));
  EXPECT_EQ(fs::file_size(Path("empty.txt")), 0u);
}

TEST_F(ListFilesTest, ReadingSkipsShortLinesAndAppends) {
  WriteText(Path("l.txt"), "no tab\n\n a \t b \none\ttwo\tthree\r\nlast\tline");
  List keys{"kept"}, values{"kept"};
  Settings::LoadList("l.txt", keys, values);
  EXPECT_EQ(keys, (List{"kept", " a ", "one", "last"}));  // fields are taken as they are
  EXPECT_EQ(values, (List{"kept", " b ", "two", "line"}));

  Settings::LoadList("l.txt", keys, values);  // twice: every entry twice
  EXPECT_EQ(keys.size(), 7u);

  List k2{"x"}, v2{"y"};
  Settings::LoadList("missing.txt", k2, v2);
  EXPECT_EQ(k2, List{"x"});
  EXPECT_EQ(v2, List{"y"});
}

TEST_F(ListFilesTest, AFailedWriteLeavesTheOldFileWhole) {
  ASSERT_TRUE(Settings::SaveList("session.txt", {"onglet"}, {"https://kept.example/"}));
  const std::string old = ReadText(Path("session.txt"));

  // A full disk, as far as this process can tell: writes past 64 bytes fail.
  signal(SIGXFSZ, SIG_IGN);
  rlimit saved{};
  getrlimit(RLIMIT_FSIZE, &saved);
  rlimit small = saved;
  small.rlim_cur = 64;
  setrlimit(RLIMIT_FSIZE, &small);
  bool written = Settings::SaveList("session.txt", List(20, "onglet"), List(20, "https://a-longer-address.example/"));
  Settings::HomeURL = std::string(100, 'h');
  bool settingsWritten = Settings::Save();
  setrlimit(RLIMIT_FSIZE, &saved);

  EXPECT_FALSE(written);
  EXPECT_FALSE(settingsWritten);
  EXPECT_EQ(ReadText(Path("session.txt")), old);
  EXPECT_FALSE(fs::exists(Path("reglages.txt")));
  for (const auto& e : fs::directory_iterator(Settings::DataFolder()))  // no temporary file left behind
    EXPECT_EQ(e.path().filename().string().find(".session"), std::string::npos) << e.path();
}

}  // namespace
