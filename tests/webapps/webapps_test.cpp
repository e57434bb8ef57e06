#include "webapps/webapps.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "app/service_hooks.h"
#include "core/loc.h"
#include "core/settings.h"
#include "core/text.h"
#include "platform/crypto.h"
#include "platform/process.h"
#include "support/french_test.h"
#include "support/waits.h"

namespace fs = std::filesystem;
using testsupport::ReadText;
using testsupport::WriteText;

namespace {

constexpr char kRefusal[] = "Seules les pages web peuvent devenir des Web Apps.";
constexpr char kBuildFailed[] = "Impossible de créer la Web App dans le dossier Applications.";

class WebAppsTest : public testsupport::FrenchTest {
 protected:
  void SetUp() override {
    FrenchTest::SetUp();
    // A harmless program stands in for the browser the web apps link to.
    WebApps::testing::SetBrowserExecutable("/bin/true");
    WebApps::testing::SetWebAppProcess(false);
  }
  fs::path ListFile() { return Settings::DataFolder() / "webapps.txt"; }
  fs::path Apps() { return home_.Home() / "Applications"; }

};

TEST_F(WebAppsTest, ListFileKeepsFourFieldRowsAndNamesThroughASave) {
  const std::string accented = "Météo · 東京";
  WriteText(ListFile(), "a1\t" + platform::crypto::Base64Encode("Courrier") +
                            "\thttps://mail.test/\tCourrier.app\n"
                            "short\tQQ==\thttps://x.test/\n"
                            "\n"
                            "b2\t" +
                            platform::crypto::Base64Encode(accented) +
                            "\thttps://meteo.test/\tMeteo.app\textra\n");
  ASSERT_EQ(WebApps::Count(), 2);
  EXPECT_EQ(WebApps::IdAt(1), "b2");
  EXPECT_EQ(WebApps::NameAt(1), accented);
  EXPECT_EQ(WebApps::Files[1], "Meteo.app");
  for (int out_of_range : {-1, 2}) {
    EXPECT_EQ(WebApps::IdAt(out_of_range), "");
    EXPECT_EQ(WebApps::URLAt(out_of_range), "");
  }
  EXPECT_EQ(WebApps::IndexOfURL("https://meteo.test/"), 1);
  WebApps::Save();
  EXPECT_EQ(ReadText(ListFile()),
            "a1\t" + platform::crypto::Base64Encode("Courrier") + "\thttps://mail.test/\tCourrier.app\n" +
                "b2\t" + platform::crypto::Base64Encode(accented) + "\thttps://meteo.test/\tMeteo.app\n");
}

TEST_F(WebAppsTest, SafeFileNames) {
  const std::pair<std::string, std::string> cases[] = {
      {"  Notes  ", "Notes"},
      {"..Notes", "Notes"},
      {" . Notes", "Notes"},
      {"a/b:c", "a b c"},
      {"x' $y", "x   y"},
      {"ta\tb", "tab"},
      {"...", ""},
      {"///", ""},
      {std::string(38, 'a') + "  bcdefghij", std::string(38, 'a')},
  };
  for (const auto& [name, safe] : cases) EXPECT_EQ(WebApps::SafeFileName(name), safe) << name;
}

TEST_F(WebAppsTest, InstallRefusesOtherAddressesAndChangesNothing) {
  for (const char* address : {"ftp://files.test/", "file:///etc/hosts", "about:blank", ""})
    EXPECT_EQ(WebApps::Install("X", address), kRefusal) << address;
  EXPECT_EQ(WebApps::Count(), 0);
  EXPECT_FALSE(fs::exists(ListFile()));
}

TEST_F(WebAppsTest, InstallBuildsTheFolderLinkAndLauncherAndAppendsTheRow) {
  ASSERT_EQ(WebApps::Install("  Notes ", "HTTPS://notes.test/app"), "");
  ASSERT_EQ(WebApps::Install("Notes", "https://notes.test/other"), "");
  ASSERT_EQ(WebApps::Install("...", "https://blank.test/"), "");
  ASSERT_EQ(WebApps::Count(), 3);
  EXPECT_EQ(WebApps::Files[0], "Notes.app");
  EXPECT_EQ(WebApps::Files[1], "Notes 2.app");
  EXPECT_EQ(WebApps::NameAt(2), "Web App");
  const std::string id = WebApps::IdAt(0);
  EXPECT_EQ(id.size(), 12u);
  EXPECT_EQ(id.find_first_not_of("0123456789abcdef"), std::string::npos);
  EXPECT_NE(id, WebApps::IdAt(1));

  const fs::path bundle = Apps() / "Notes.app";
  EXPECT_EQ(ReadText(WebApps::IdentityFile(bundle)), id + "\n" + platform::crypto::Base64Encode("Notes") +
                                                         "\nHTTPS://notes.test/app\n" DORV_VERSION "\n");
  EXPECT_EQ(fs::read_symlink(bundle / "Contents/MacOS/dorv-web"), "/bin/true");
  EXPECT_TRUE(fs::exists(bundle / "Contents/Resources/webappicon.png"));
  const std::string launcher = ReadText(WebApps::LauncherFile(id));
  EXPECT_NE(launcher.find("Name=Notes\n"), std::string::npos);
  EXPECT_NE(launcher.find("Exec=\"" + (bundle / "Contents/MacOS/dorv-web").string() + "\"\n"),
            std::string::npos);

  // The list on disk holds the new rows for the next run.
  const std::vector<std::string> lines = Text::Lines(ReadText(ListFile()));
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[1], WebApps::IdAt(1) + "\t" + platform::crypto::Base64Encode("Notes") +
                          "\thttps://notes.test/other\tNotes 2.app");
}

TEST_F(WebAppsTest, InstallWithoutTheBrowserProgramCreatesNothing) {
  WebApps::testing::SetBrowserExecutable((home_.Root() / "nowhere/dorv-web").string());
  EXPECT_EQ(WebApps::Install("Notes", "https://notes.test/"), kBuildFailed);
  EXPECT_EQ(WebApps::Count(), 0);
  EXPECT_FALSE(fs::exists(ListFile()));
}

TEST_F(WebAppsTest, AProcessStartedThroughTheLinkIsThatWebApp) {
  ASSERT_EQ(WebApps::Install("Courrier", "https://mail.test/"), "");
  const std::string id = WebApps::IdAt(0);
  const fs::path link = Apps() / "Courrier.app/Contents/MacOS/dorv-web";

  // The row went missing meanwhile: the web app puts it back, once.
  WriteText(ListFile(), "");
  WebApps::Ids.clear();
  WebApps::Names.clear();
  WebApps::URLs.clear();
  WebApps::Files.clear();
  WebApps::testing::DetectFrom(link);
  EXPECT_TRUE(WebApps::IsWebAppProcess());
  EXPECT_EQ(WebApps::SelfID(), id);
  EXPECT_EQ(WebApps::SelfName(), "Courrier");
  EXPECT_EQ(WebApps::ApplicationId().rfind("zer.arrvweb.webapp.", 0), 0u);
  ASSERT_EQ(WebApps::Count(), 1);
  EXPECT_EQ(WebApps::Files[0], "Courrier.app");
  WebApps::testing::DetectFrom(link);
  EXPECT_EQ(WebApps::Count(), 1);
  EXPECT_EQ(Text::Lines(ReadText(ListFile())).size(), 1u);

  // Launched any other way, or with a broken identity file, it is the browser.
  WebApps::testing::DetectFrom("/usr/bin/dorv-web");
  EXPECT_FALSE(WebApps::IsWebAppProcess());
  EXPECT_EQ(WebApps::ApplicationId(), "rir.ivevodu.vov");
  WriteText(WebApps::IdentityFile(Apps() / "Courrier.app"), " " + id + " \nQ291cnJpZXI=\n  \n");
  WebApps::testing::DetectFrom(link);
  EXPECT_FALSE(WebApps::IsWebAppProcess());
}

TEST_F(WebAppsTest, ApplicationIdOfAnIdStartingWithADigitIsStillValid) {
  WebApps::testing::SetWebAppProcess(true, "3f9a00b1c2d4", "Notes");
  EXPECT_EQ(WebApps::ApplicationId(), "zer.arrvweb.webapp._3f9a00b1c2d4");
}

TEST_F(WebAppsTest, ItsWindowOpensAgainThroughTheOpenerOnlyInAWebAppRun) {
  std::vector<std::string> opened;
  WebApps::SetWindowOpener([&] { opened.push_back(Settings::PendingApp); });
  WebApps::OpenSelfWindow();  // the browser's run: nothing
  WebApps::testing::SetWebAppProcess(true, "mail42", "Courrier");
  WebApps::OpenSelfWindow();
  EXPECT_EQ(opened, std::vector<std::string>{"mail42"});
  WebApps::testing::SetWebAppProcess(false);
  Settings::PendingApp.clear();
  ConnectServiceHooks();  // the program's opener again
}

TEST_F(WebAppsTest, UninstallEndsItsProcessesAndRemovesEverything) {
  WebApps::testing::SetBrowserExecutable("/bin/sleep");
  ASSERT_EQ(WebApps::Install("Horloge", "https://clock.test/"), "");
  ASSERT_EQ(WebApps::Install("Reste", "https://stay.test/"), "");
  const std::string id = WebApps::IdAt(0);
  const fs::path bundle = Apps() / "Horloge.app";
  WriteText(Settings::DataFolder() / ("webapp-cadre-" + id + ".txt"), "0 0 800 600");
  platform::process::Detached running =
      platform::process::StartDetached({(bundle / "Contents/MacOS/dorv-web").string(), "30"});
  ASSERT_TRUE(running);
  ASSERT_TRUE(testsupport::PollUntil([&] { return WebApps::IsRunning(bundle); }));
  EXPECT_FALSE(WebApps::IsRunning(Apps() / "Reste.app"));

  EXPECT_FALSE(WebApps::Uninstall(-1));
  EXPECT_FALSE(WebApps::Uninstall(2));
  EXPECT_TRUE(WebApps::Uninstall(0));
  EXPECT_FALSE(fs::exists(bundle));
  EXPECT_FALSE(fs::exists(WebApps::LauncherFile(id)));
  EXPECT_FALSE(fs::exists(Settings::DataFolder() / ("webapp-cadre-" + id + ".txt")));
  ASSERT_EQ(WebApps::Count(), 1);
  EXPECT_EQ(WebApps::NameAt(0), "Reste");
  EXPECT_EQ(Text::Lines(ReadText(ListFile())).size(), 1u);
  EXPECT_TRUE(testsupport::PollUntil([&] { return !WebApps::IsRunning(bundle); }));
  EXPECT_TRUE(fs::exists(Apps() / "Reste.app"));
}

TEST_F(WebAppsTest, UnsafeFolderNamesAreNeverActedOn) {
  WriteText(home_.Root() / "victim/keep.txt", "x");
  for (const char* file : {"../../victim", "../victim.app", "a/b.app", "", "plain"}) {
    WebApps::Ids = {"u1"};
    WebApps::Names = {"U"};
    WebApps::URLs = {"https://u.test/"};
    WebApps::Files = {file};
    WebApps::OpenById("u1");
    WebApps::RefreshAll();
    EXPECT_TRUE(WebApps::Uninstall(0)) << file;
    EXPECT_EQ(WebApps::Count(), 0);
    EXPECT_TRUE(fs::exists(home_.Root() / "victim/keep.txt")) << file;
  }
}

TEST_F(WebAppsTest, OpenRebuildsAMissingFolderAndRefreshRebuildsOnlyStaleOnes) {
  ASSERT_EQ(WebApps::Install("Vieux", "https://old.test/"), "");
  ASSERT_EQ(WebApps::Install("Parti", "https://gone.test/"), "");
  ASSERT_EQ(WebApps::Install("Ailleurs", "https://moved.test/"), "");
  ASSERT_EQ(WebApps::Install("Frais", "https://fresh.test/"), "");
  const fs::path stale = Apps() / "Vieux.app";
  const fs::path gone = Apps() / "Parti.app";
  WriteText(WebApps::IdentityFile(stale), WebApps::IdAt(0) + "\nVmlldXg=\nhttps://old.test/\n0.9\n");
  WriteText(stale / "Contents/Resources/user-file", "x");
  fs::remove_all(gone);

  // The program moved: the link follows it.
  const fs::path moved = Apps() / "Ailleurs.app/Contents/MacOS/dorv-web";
  fs::remove(moved);
  fs::create_symlink("/bin/false", moved);
  WriteText(Apps() / "Frais.app/Contents/Resources/user-file", "x");

  WebApps::RefreshAll();
  EXPECT_EQ(fs::read_symlink(moved), "/bin/true");
  EXPECT_TRUE(fs::exists(Apps() / "Frais.app/Contents/Resources/user-file"));
  EXPECT_NE(ReadText(WebApps::IdentityFile(stale)).find(DORV_VERSION), std::string::npos);
  EXPECT_FALSE(fs::exists(stale / "Contents/Resources/user-file"));
  EXPECT_FALSE(fs::exists(gone));

  WebApps::OpenById("not-listed");
  EXPECT_FALSE(fs::exists(gone));
  WebApps::OpenById(WebApps::IdAt(1));
  EXPECT_NE(ReadText(WebApps::IdentityFile(gone)).find("https://gone.test/"), std::string::npos);
}

TEST_F(WebAppsTest, OpenStartsTheProgramThroughTheWebAppsLink) {
  // A stand-in program that leaves a mark beside the path it was started by.
  const fs::path program = home_.Root() / "stand-in";
  WriteText(program, "#!/bin/sh\nexec touch \"$0.started\"\n");
  fs::permissions(program, fs::perms::owner_all);
  WebApps::testing::SetBrowserExecutable(program.string());
  ASSERT_EQ(WebApps::Install("Lanceur", "https://start.test/"), "");
  WebApps::OpenById(WebApps::IdAt(0));
  const fs::path mark = Apps() / "Lanceur.app/Contents/MacOS/dorv-web.started";
  EXPECT_TRUE(testsupport::PollUntil([&] { return fs::exists(mark); }));
}

}  // namespace
