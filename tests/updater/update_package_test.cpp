#include "updater/update_package.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "support/run_as_nobody.h"
#include "support/temp_home.h"
#include "support/update_feed.h"

namespace {

namespace fs = std::filesystem;

TEST(UpdatePackage, VersionAnswerIsIdentifierThenVersion) {
  EXPECT_EQ(Updater::ParseVersionAnswer("rir.ivevodu.vov 1.0.7\nmore").version, "1.0.7");
  EXPECT_EQ(Updater::ParseVersionAnswer("rir.ivevodu.vov 1.0.7\n").identifier, "rir.ivevodu.vov");
  EXPECT_EQ(Updater::ParseVersionAnswer("other").version, "");
  EXPECT_EQ(Updater::ParseVersionAnswer("").identifier, "");
  EXPECT_EQ(Updater::OwnVersionAnswer(), "rir.ivevodu.vov 1.0.6");
}

TEST(UpdatePackage, OnlyPlainVersionsNameAFolder) {
  for (const char* good : {"1.0.7", "2.0-beta_1"}) EXPECT_TRUE(Updater::SafeVersionName(good)) << good;
  for (const char* bad : {"", ".", "..", "../x", "1/2", "a b", "1.0\n"}) EXPECT_FALSE(Updater::SafeVersionName(bad)) << bad;
}

TEST(UpdatePackage, SwapPointsCurrentAtTheNewVersionAndKeepsTheOld) {
  testsupport::TempHome home;
  const fs::path root = home.Root() / "install";
  testsupport::MakeUserInstall(root, "1.0.6");
  const fs::path unpacked = root / ".update/nouvelle/dorv-web-1.0.7";
  testsupport::WriteText(unpacked / "dorv-web", "new");
  EXPECT_EQ(Updater::SwapIn(root, unpacked, "1.0.7"), "");
  EXPECT_EQ(fs::read_symlink(root / "current"), "versions/1.0.7");
  EXPECT_EQ(testsupport::ReadText(root / "current/dorv-web"), "new");
  EXPECT_TRUE(fs::exists(root / "versions/1.0.6/dorv-web"));
  EXPECT_FALSE(fs::exists(unpacked));
  EXPECT_NE(Updater::SwapIn(root, unpacked, "../evil"), "");
}

TEST(UpdatePackage, AnInstallThisAccountCannotWriteIsOnlyShown) {
  testsupport::TempHome home;
  const fs::path shared = testsupport::SharedFolder(home.Root());
  const fs::path root = shared / "install";
  testsupport::MakeUserInstall(root, "1.0.6");
  fs::permissions(root, fs::perms(0755));
  fs::permissions(root / "versions", fs::perms(0755));
  EXPECT_EQ(Updater::InstallModeFor(root), 0);
  EXPECT_EQ(testsupport::AsNobody([&] { return std::to_string(Updater::InstallModeFor(root)); }), "1");
}

TEST(UpdatePackage, PruningKeepsTheCurrentVersionAndExactlyOneWayBack) {
  struct Case {
    const char* what;
    const char* previous;  // the "previous" link's target; empty for none
    std::vector<std::string> kept;
    std::vector<std::string> ran_well = {};  // the others that showed a window
  } cases[] = {
      {"the version updated from", "versions/1.0.5", {"1.0.5", "1.0.7"}},
      {"no link: the newest of the others", "", {"1.0.6", "1.0.7"}},
      {"a link to a version gone", "versions/1.0.1", {"1.0.6", "1.0.7"}},
      {"no link: the newest of those that ran well", "", {"1.0.5", "1.0.7"}, {"1.0.4", "1.0.5"}},
      // The way back taken by hand from a version that never showed a window.
      {"a link to the version in use", "versions/1.0.7", {"1.0.5", "1.0.7"}, {"1.0.5"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    testsupport::TempHome home;
    const fs::path root = home.Root() / "install";
    testsupport::MakeUserInstall(root, "1.0.7");
    for (const char* version : {"1.0.4", "1.0.5", "1.0.6"})
      testsupport::WriteText(root / "versions" / version / "dorv-web", version);
    testsupport::WriteText(root / "versions/.incoming.x/dorv-web", "busy");
    for (const std::string& version : c.ran_well)
      testsupport::WriteText(root / "versions" / version / Updater::kRanWellMark, "");
    if (*c.previous) fs::create_symlink(c.previous, root / "previous");
    Updater::PruneVersions(root);
    std::vector<std::string> kept;
    for (const auto& entry : fs::directory_iterator(root / "versions"))
      if (entry.path().filename().string().front() != '.') kept.push_back(entry.path().filename().string());
    std::sort(kept.begin(), kept.end());
    EXPECT_EQ(kept, c.kept);
    EXPECT_TRUE(fs::exists(root / "versions/.incoming.x"));
  }
}

TEST(UpdatePackage, SwappingBackAfterAFailedStartNamesTheRunningVersionAgain) {
  testsupport::TempHome home;
  const fs::path root = home.Root() / "install";
  testsupport::MakeUserInstall(root, "1.0.6");
  const fs::path unpacked = root / ".update/nouvelle/top";
  testsupport::WriteText(unpacked / "dorv-web", "new");
  ASSERT_EQ(Updater::SwapIn(root, unpacked, "1.0.7"), "");
  EXPECT_EQ(Updater::SwapBack(root, "versions/1.0.6", "1.0.7"), "");
  EXPECT_EQ(fs::read_symlink(root / "current"), "versions/1.0.6");
  EXPECT_FALSE(fs::exists(root / "versions/1.0.7"));
  EXPECT_FALSE(fs::exists(root / "current.new"));
}

// A process killed at any step leaves "current" naming a whole version.
TEST(UpdatePackage, KilledAtAnyStepLeavesCurrentWhole) {
  for (int stop = 0; stop <= 4; ++stop) {
    testsupport::TempHome home;
    const fs::path root = home.Root() / "install";
    testsupport::MakeUserInstall(root, "1.0.6");
    const fs::path unpacked = root / ".update/nouvelle/top";
    testsupport::WriteText(unpacked / "dorv-web", "new");
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      if (stop == 0) raise(SIGKILL);
      Updater::SwapIn(root, unpacked, "1.0.7", [stop](int step) {
        if (step == stop) raise(SIGKILL);
      });
      _exit(0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status)) << stop;
    const fs::path target = fs::read_symlink(root / "current");
    EXPECT_TRUE(target == "versions/1.0.6" || target == "versions/1.0.7") << stop << " " << target;
    EXPECT_TRUE(fs::is_regular_file(root / "current/dorv-web")) << stop;
    EXPECT_EQ(target == "versions/1.0.7", stop >= 4) << stop;
  }
}

}  // namespace
