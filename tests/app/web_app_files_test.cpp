// A web app's process and the browser's share the data folder: each keeps
// what is its own apart, and what both write, neither writes over the other's.
// The two runs are two profiles on the same files, each with its process mode.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "core/settings.h"
#include "core/store_hooks.h"
#include "profile/profile.h"
#include "siteperms/site_perm_store.h"
#include "support/temp_home.h"
#include "webapps/webapps.h"

namespace fs = std::filesystem;

namespace {

class WebAppFilesTest : public ::testing::Test {
 protected:
  void TearDown() override {
    WebApps::testing::SetWebAppProcess(false);
    Profile::Use(outer_);
  }
  // Makes the next calls those of the browser's run, or of the web app's.
  void InBrowser() {
    WebApps::testing::SetWebAppProcess(false);
    Profile::Use(&browser_);
  }
  void InWebApp() {
    WebApps::testing::SetWebAppProcess(true, kId, "Courrier");
    Profile::Use(&app_);
  }
  // The same run started again: the rules read from the file once more.
  static void ReadAgain() { SitePerms::testing::Unload(); }

  static constexpr const char* kId = "0a1b2c3d4e5f";
  Profile browser_, app_;
  Profile* outer_ = &Profile::Current();
};

TEST_F(WebAppFilesTest, AWebAppAndTheBrowserEachGrantingAPermissionKeepBoth) {
  // Both runs have read their rules before either grants.
  InBrowser();
  EXPECT_EQ(SitePerms::Perm("news.test", "x"), "a");
  InWebApp();
  EXPECT_EQ(SitePerms::Perm("mail.test", "x"), "a");

  InBrowser();
  SitePerms::SetPerm("news.test", "x", "g");
  InWebApp();
  SitePerms::SetPerm("mail.test", "x", "g");
  SitePerms::SetPerm("mail.test", "c", "n");

  InBrowser();
  ReadAgain();
  EXPECT_EQ(SitePerms::Perm("news.test", "x"), "g");
  EXPECT_EQ(SitePerms::Perm("mail.test", "x"), "a");  // the web app's rules are not the browser's
  EXPECT_EQ(SitePerms::Hosts(), std::vector<std::string>{"news.test"});
  InWebApp();
  ReadAgain();
  EXPECT_EQ(SitePerms::Perm("mail.test", "x"), "g");
  EXPECT_EQ(SitePerms::Perm("mail.test", "c"), "n");
  EXPECT_EQ(SitePerms::Perm("news.test", "x"), "a");
  // In the web app's own folder, which its uninstalling removes.
  EXPECT_TRUE(fs::exists(WebApps::WebsiteDataFolder(kId) / "permissions-sites.txt"));
}

TEST_F(WebAppFilesTest, AWebAppsOwnFilesLieInItsOwnFolder) {
  InBrowser();
  EXPECT_EQ(Settings::OwnDataFile("icone-telechargement.png"), "icone-telechargement.png");
  InWebApp();
  const std::string own = Settings::OwnDataFile("icone-telechargement.png");
  EXPECT_EQ(Settings::DataFolder() / own, WebApps::WebsiteDataFolder(kId) / "icone-telechargement.png");
  EXPECT_TRUE(fs::is_directory(WebApps::WebsiteDataFolder(kId)));  // made for the file
}

}  // namespace
