#include "platform/archive.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "support/temp_home.h"
#include "support/update_feed.h"

namespace {

namespace fs = std::filesystem;
using platform::archive::Refusal;
using testsupport::PackageEntry;

TEST(Archive, RefusesWhatReachesOutOrIsUnsafe) {
  const PackageEntry top{PackageEntry::Folder, "top/", "", "", 0755};
  struct Case {
    const char* what;
    std::vector<PackageEntry> entries;
    Refusal refusal;
  } cases[] = {
      {"plain", {top, {PackageEntry::File, "top/a", "x"}, {PackageEntry::Symlink, "top/l", "", "a"}}, Refusal::None},
      {"link to a sibling folder", {top, {PackageEntry::Symlink, "top/l", "", "../top/a"}}, Refusal::None},
      {"hard link inside", {top, {PackageEntry::File, "top/a", "x"}, {PackageEntry::Hardlink, "top/b", "", "top/a"}},
       Refusal::None},
      {"parent step", {{PackageEntry::File, "../x", "x"}}, Refusal::ParentStep},
      {"parent step inside", {{PackageEntry::File, "top/../../x", "x"}}, Refusal::ParentStep},
      {"absolute", {{PackageEntry::File, "/tmp/x", "x"}}, Refusal::AbsolutePath},
      {"link out", {top, {PackageEntry::Symlink, "top/l", "", "../../etc"}}, Refusal::LinkOut},
      {"absolute link", {top, {PackageEntry::Symlink, "top/l", "", "/etc/passwd"}}, Refusal::LinkOut},
      {"hard link out", {top, {PackageEntry::Hardlink, "top/b", "", "/etc/passwd"}}, Refusal::LinkOut},
      // Each link stays inside on its own; followed through the first, the second leads out.
      {"chained links", {top, {PackageEntry::Symlink, "top/up", "", ".."}, {PackageEntry::Symlink, "out", "", "top/up/.."}},
       Refusal::LinkOut},
      {"link at a later link's way",
       {top, {PackageEntry::Symlink, "a", "", "top/b/.."}, {PackageEntry::Symlink, "top/b", "", ".."}}, Refusal::LinkOut},
      {"file through a link", {top, {PackageEntry::Symlink, "l", "", "top"}, {PackageEntry::File, "l/x", "x"}},
       Refusal::LinkOut},
      {"link to a link inside", {top, {PackageEntry::Symlink, "top/up", "", ".."}, {PackageEntry::Symlink, "in", "", "top/up/top"}},
       Refusal::None},
      {"device", {top, {PackageEntry::Device, "top/d"}}, Refusal::Special},
      {"set-user-id", {top, {PackageEntry::File, "top/s", "x", "", 04755}}, Refusal::SetId},
      {"set-group-id", {top, {PackageEntry::File, "top/s", "x", "", 02755}}, Refusal::SetId},
  };
  for (bool tar : {false, true}) {
    for (const Case& c : cases) {
      // Zip has neither device nodes nor hard links.
      bool tar_only = false;
      for (const PackageEntry& e : c.entries) tar_only |= e.kind == PackageEntry::Device || e.kind == PackageEntry::Hardlink;
      if (!tar && tar_only) continue;
      const std::string bytes = testsupport::MakePackage(c.entries, tar);
      EXPECT_EQ(platform::archive::Inspect(bytes).refusal, c.refusal) << c.what << (tar ? " (tar)" : " (zip)");
    }
  }
  EXPECT_EQ(platform::archive::Inspect("not an archive at all").refusal, Refusal::Unreadable);
}

TEST(Archive, SizesPastTheLimitsAreRefusedWhateverTheHeaderSays) {
  const std::string bytes = testsupport::MakePackage(
      {{PackageEntry::File, "a", std::string(3000, 'a')}, {PackageEntry::File, "b", std::string(3000, 'b')}});
  platform::archive::Limits limits;
  limits.max_entry_bytes = 4000;
  limits.max_total_bytes = 5000;
  EXPECT_EQ(platform::archive::Inspect(bytes, limits).refusal, Refusal::TooLarge);
  limits.max_total_bytes = 6000;
  EXPECT_TRUE(platform::archive::Inspect(bytes, limits).ok());
  limits.max_entry_bytes = 2000;
  EXPECT_EQ(platform::archive::Inspect(bytes, limits).refusal, Refusal::TooLarge);
  limits = {};
  limits.max_entries = 1;
  EXPECT_EQ(platform::archive::Inspect(bytes, limits).refusal, Refusal::TooLarge);
}

TEST(Archive, UnpacksIntoTheFolderWithModesKept) {
  testsupport::TempHome home;
  const fs::path file = home.Root() / "p.zip";
  testsupport::WriteText(file, testsupport::MakePackage({{PackageEntry::Folder, "top/", "", "", 0755},
                                                         {PackageEntry::File, "top/run", "#!/bin/sh\n", "", 0775},
                                                         {PackageEntry::Symlink, "top/link", "", "run"}}));
  const fs::path out = home.Root() / "out";
  fs::create_directories(out);
  const int fd = open(file.c_str(), O_RDONLY);
  ASSERT_TRUE(platform::archive::UnpackFd(fd, out).ok());
  close(fd);
  EXPECT_EQ(testsupport::ReadText(out / "top/run"), "#!/bin/sh\n");
  struct stat st {};
  ASSERT_EQ(stat((out / "top/run").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0755u);  // group write dropped
  EXPECT_EQ(fs::read_symlink(out / "top/link"), "run");
}

}  // namespace
