#include "updater/install_kind.h"

#include <gtest/gtest.h>

#include "support/temp_home.h"
#include "support/update_feed.h"

namespace {

namespace fs = std::filesystem;
using Updater::InstallKind;

TEST(InstallKind, OnlyAMarkedUserRootIsUserLocal) {
  testsupport::TempHome home;
  const fs::path root = home.DataHome() / "dorv-web";
  testsupport::MakeUserInstall(root, "1.0.6");
  const fs::path unmarked = home.Root() / "other";
  testsupport::MakeUserInstall(unmarked, "1.0.6");
  fs::remove(unmarked / ".dorv-web-install");

  struct Case {
    fs::path exe;
    Updater::InstallEnvironment environment;
    InstallKind kind;
  } cases[] = {
      {root / "versions/1.0.6/dorv-web", {}, InstallKind::UserLocal},
      {root / "versions/1.0.6/dorv-web", {.flatpak = true}, InstallKind::Flatpak},
      {root / "versions/1.0.6/dorv-web", {.snap = true}, InstallKind::Snap},
      {unmarked / "versions/1.0.6/dorv-web", {}, InstallKind::BuildTree},
      {root / "dorv-web", {}, InstallKind::BuildTree},
      {"/usr/bin/dorv-web", {}, InstallKind::Packaged},
      {"/usr/local/lib/dorv-web/dorv-web", {}, InstallKind::Packaged},
      {"/opt/dorv-web/dorv-web", {}, InstallKind::Packaged},
      {"/app/bin/dorv-web", {}, InstallKind::Flatpak},
      {"/snap/dorv-web/12/dorv-web", {}, InstallKind::Snap},
      {home.Root() / "src/build/dorv-web", {}, InstallKind::BuildTree},
  };
  for (const Case& c : cases) {
    const Updater::Install install = Updater::ClassifyInstall(c.exe, c.environment);
    EXPECT_EQ(install.kind, c.kind) << c.exe;
    EXPECT_EQ(install.root.empty(), c.kind != InstallKind::UserLocal) << c.exe;
  }
  EXPECT_EQ(Updater::ClassifyInstall(root / "versions/1.0.6/dorv-web", {}).root, root);
}

}  // namespace
