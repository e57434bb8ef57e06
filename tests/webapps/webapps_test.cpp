#include "webapps/webapps.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "app/service_hooks.h"
#include "core/loc.h"
#include "core/settings.h"
#include "core/text.h"
#include "platform/color.h"
#include "platform/crypto.h"
#include "platform/graphics.h"
#include "platform/launcher.h"
#include "platform/picture.h"
#include "platform/process.h"
#include "tab/favicons.h"
#include "platform/loop.h"
#include "support/french_test.h"
#include "support/loopback_server.h"
#include "support/waits.h"

namespace fs = std::filesystem;
using testsupport::ReadText;
using testsupport::WriteText;

namespace {

// Install returns an empty string on success and a message for the user on failure. The tests
// compare the whole French text, so a change of wording must be made here too.
constexpr char kRefusal[] = "Seules les pages web peuvent devenir des Web Apps.";
constexpr char kBuildFailed[] = "Impossible de créer la Web App dans ~/Applications.";

// Starts each test as the browser's own run, with a program that exists as the link's target.
// Tests that need a running web app replace that target before they call Install, because the link
// is made during the install.
class WebAppsTest : public testsupport::FrenchTest {
 protected:
  void SetUp() override {
    FrenchTest::SetUp();
    // A harmless program stands in for the browser the web apps link to.
    WebApps::testing::SetBrowserExecutable("/bin/true");
    // A test run earlier in the same process may have left a web app identity set, and it would
    // change what ApplicationId and OpenSelfWindow do.
    WebApps::testing::SetWebAppProcess(false);
  }
  fs::path ListFile() { return Settings::DataFolder() / "webapps.txt"; }
  // Taken from the fixture's home and not from the HOME variable, so a test that changes HOME has
  // to build its own path.
  fs::path Apps() { return home_.Home() / "Applications"; }

};

TEST_F(WebAppsTest, ListFileKeepsFourFieldRowsAndNamesThroughASave) {
  const std::string accented = "Météo · 東京";
  // A row is id, Base64 name, address and folder name, split by tabs. Of these four lines the one
  // with three fields and the blank one are dropped, and the fifth field of the last is ignored,
  // which leaves two rows at indexes 0 and 1.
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
  EXPECT_EQ(WebApps::Installed().files[1], "Meteo.app");
  // With two rows, -1 and 2 are the nearest indexes outside the valid 0 to 1; they give empty text
  // and no failure.
  for (int out_of_range : {-1, 2}) {
    EXPECT_EQ(WebApps::IdAt(out_of_range), "");
    EXPECT_EQ(WebApps::URLAt(out_of_range), "");
  }
  EXPECT_EQ(WebApps::IndexOfURL("https://meteo.test/"), 1);
  WebApps::Save();
  // The save writes from the parsed rows and not from the old text, so the short line, the blank
  // line and the extra field are gone from the file.
  EXPECT_EQ(ReadText(ListFile()),
            "a1\t" + platform::crypto::Base64Encode("Courrier") + "\thttps://mail.test/\tCourrier.app\n" +
                "b2\t" + platform::crypto::Base64Encode(accented) + "\thttps://meteo.test/\tMeteo.app\n");
}

// CRs at the end of a row's last field, which a line end would eat one at a
// time: the row reads the same again after the list's own save.
TEST_F(WebAppsTest, AListRowReadsTheSameAfterItsOwnSaveWhateverCRsEndItsFolderName) {
  // Take "X.app\r\r": if reading removed a single CR, the first read would give "X.app\r", and
  // after a save the next read would give "X.app", a different row. Removing them all at the first
  // read makes both reads agree. The first two cases also show that four empty fields still count
  // as a row.
  const struct {
    std::string text;
    std::string file;
  } cases[] = {
      {"\t\t\t\r\r\r", ""},                 // the last line, no line feed
      {"\t\t\t\r\r\t\n", ""},              // more fields after it
      {"a1\tQQ==\thttps://x.test/\tX.app\r\r\n", "X.app"},
  };
  for (const auto& c : cases) {
    const std::vector<WebApps::ListRow> rows = WebApps::ParseList(c.text);
    ASSERT_EQ(rows.size(), 1u) << c.text;
    EXPECT_EQ(rows[0].file, c.file) << c.text;
    const std::vector<WebApps::ListRow> again = WebApps::ParseList(WebApps::ListText(rows));
    ASSERT_EQ(again.size(), 1u) << c.text;
    EXPECT_EQ(again[0].id, rows[0].id) << c.text;
    EXPECT_EQ(again[0].name, rows[0].name) << c.text;
    EXPECT_EQ(again[0].url, rows[0].url) << c.text;
    EXPECT_EQ(again[0].file, rows[0].file) << c.text;
  }
}

TEST_F(WebAppsTest, SafeFileNames) {
  // Blanks and dots go from the front in any mix. A slash, colon, quote or dollar sign becomes a
  // blank, so "x' $y" has three blanks in the middle, while a tab is dropped. "///" turns into
  // blanks and then trims to nothing. The last name has 49 characters and comes back as its 38
  // letters "a": a length limit that falls among the blanks must leave none at the end.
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
  // The address is refused before anything is saved; even an empty list file would show that
  // Install had gone too far.
  EXPECT_FALSE(fs::exists(ListFile()));
}

TEST_F(WebAppsTest, InstallBuildsTheFolderLinkAndLauncherAndAppendsTheRow) {
  ASSERT_EQ(WebApps::Install("  Notes ", "HTTPS://notes.test/app"), "");
  // A second app of the same name keeps the name "Notes" in its row; only its folder takes a
  // number, "Notes 2.app".
  ASSERT_EQ(WebApps::Install("Notes", "https://notes.test/other"), "");
  // "..." leaves nothing usable as a file name, so the app is called "Web App".
  ASSERT_EQ(WebApps::Install("...", "https://blank.test/"), "");
  ASSERT_EQ(WebApps::Count(), 3);
  EXPECT_EQ(WebApps::Installed().files[0], "Notes.app");
  EXPECT_EQ(WebApps::Installed().files[1], "Notes 2.app");
  EXPECT_EQ(WebApps::NameAt(2), "Web App");
  const std::string id = WebApps::IdAt(0);
  EXPECT_EQ(id.size(), 12u);
  EXPECT_EQ(id.find_first_not_of("0123456789abcdef"), std::string::npos);
  EXPECT_NE(id, WebApps::IdAt(1));

  const fs::path bundle = Apps() / "Notes.app";
  // The identity file has four lines: id, Base64 name, address and the version that built the
  // folder. Detection reads who the process is from it, and RefreshAll decides from the version
  // whether to rebuild.
  EXPECT_EQ(ReadText(WebApps::IdentityFile(bundle)), id + "\n" + platform::crypto::Base64Encode("Notes") +
                                                         "\nHTTPS://notes.test/app\n" DORV_VERSION "\n");
  EXPECT_EQ(fs::read_symlink(bundle / "Contents/MacOS/dorv-web"), "/bin/true");
  EXPECT_TRUE(fs::exists(bundle / "Contents/Resources/webappicon.png"));
  const std::string launcher = ReadText(WebApps::LauncherFile(id));
  EXPECT_NE(launcher.find("Name=Notes\n"), std::string::npos);
  // The launcher starts the link inside the folder, not the browser program itself: the link's
  // path is what tells the new process which web app it is.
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
  // A link to a program that does not exist would give a web app that cannot start, so Install
  // reports the failure and adds no row.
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
  // The order stands for a fresh process: the file is emptied, the state in memory is reset, and
  // only then does detection run and find its own row missing.
  WebApps::testing::Reset();
  WebApps::testing::DetectFrom(link);
  EXPECT_TRUE(WebApps::IsWebAppProcess());
  EXPECT_EQ(WebApps::SelfID(), id);
  EXPECT_EQ(WebApps::SelfName(), "Courrier");
  // rfind with position 0 can match at the very start only, so this is a test for the prefix.
  EXPECT_EQ(WebApps::ApplicationId().rfind("zer.arrvweb.webapp.", 0), 0u);
  ASSERT_EQ(WebApps::Count(), 1);
  EXPECT_EQ(WebApps::Installed().files[0], "Courrier.app");
  // Detecting again with the row already present must not add a second one, in memory or on disk.
  WebApps::testing::DetectFrom(link);
  EXPECT_EQ(WebApps::Count(), 1);
  EXPECT_EQ(Text::Lines(ReadText(ListFile())).size(), 1u);

  // Launched any other way, or with a broken identity file, it is the browser.
  WebApps::testing::DetectFrom("/usr/bin/dorv-web");
  EXPECT_FALSE(WebApps::IsWebAppProcess());
  EXPECT_EQ(WebApps::ApplicationId(), "rir.ivevodu.vov");
  // The address line holds only blanks and no version line follows. Detection has to give up on
  // such a file and not run as a web app without an address.
  WriteText(WebApps::IdentityFile(Apps() / "Courrier.app"), " " + id + " \nQ291cnJpZXI=\n  \n");
  WebApps::testing::DetectFrom(link);
  EXPECT_FALSE(WebApps::IsWebAppProcess());
}

TEST_F(WebAppsTest, ApplicationIdOfAnIdStartingWithADigitIsStillValid) {
  // The id begins with a digit, so an underscore goes before it in the last part of the
  // application id. The launcher and icon files carry the same form.
  WebApps::testing::SetWebAppProcess(true, "3f9a00b1c2d4", "Notes");
  EXPECT_EQ(WebApps::ApplicationId(), "zer.arrvweb.webapp._3f9a00b1c2d4");
}

TEST_F(WebAppsTest, ItsWindowOpensAgainThroughTheOpenerOnlyInAWebAppRun) {
  std::vector<std::string> opened;
  // The opener is shared by the whole process and holds a reference to the local vector, so it has
  // to be replaced before this test returns. The check below is an EXPECT, which goes on to that
  // step after a failure; an ASSERT would return before it.
  WebApps::SetWindowOpener([&](const std::string& id) { opened.push_back(id); });
  WebApps::OpenSelfWindow();  // the browser's run: nothing
  WebApps::testing::SetWebAppProcess(true, "mail42", "Courrier");
  WebApps::OpenSelfWindow();
  EXPECT_EQ(opened, std::vector<std::string>{"mail42"});
  WebApps::testing::SetWebAppProcess(false);
  ConnectServiceHooks();  // the program's opener again
}

TEST_F(WebAppsTest, UninstallEndsItsProcessesAndRemovesEverything) {
  // The link now leads to sleep, so starting it with the argument 30 gives a process that counts
  // as the running web app for half a minute.
  WebApps::testing::SetBrowserExecutable("/bin/sleep");
  ASSERT_EQ(WebApps::Install("Horloge", "https://clock.test/"), "");
  ASSERT_EQ(WebApps::Install("Reste", "https://stay.test/"), "");
  const std::string id = WebApps::IdAt(0);
  const fs::path bundle = Apps() / "Horloge.app";
  const std::string kept = WebApps::IdAt(1);
  WriteText(Settings::DataFolder() / ("webapp-cadre-" + id + ".txt"), "0 0 800 600");
  // The same file is put in three places: the data of the app to remove, that of the app to keep,
  // and the browser's own "webkit" folder. Only the first may go.
  for (const fs::path& folder : {WebApps::WebsiteDataFolder(id), WebApps::WebsiteDataFolder(kept),
                                 Settings::DataFolder() / "webkit"})
    WriteText(folder / "cookies.sqlite", "site data");
  // The lock of its instance, in its own folder, and where older versions kept it, beside the browser's.
  WriteText(WebApps::WebsiteDataFolder(id) / "verrou-instance", "");
  WriteText(Settings::DataFolder() / ("verrou-instance-" + id), "");
  WriteText(Settings::DataFolder() / "verrou-instance", "");
  platform::process::Detached running =
      platform::process::StartDetached({(bundle / "Contents/MacOS/dorv-web").string(), "30"});
  ASSERT_TRUE(running);
  // The new process is not visible at once, so this waits for it; uninstalling too early would not
  // test that running processes are ended.
  ASSERT_TRUE(testsupport::PollUntil([&] { return WebApps::IsRunning(bundle); }));
  // Both apps link to the same program, so a match on the program alone would report this one as
  // running too. The folder the process was started from has to decide.
  EXPECT_FALSE(WebApps::IsRunning(Apps() / "Reste.app"));

  // Two rows are listed, so -1 and 2 are just out of range. They return false and must leave
  // everything for the real uninstall that follows.
  EXPECT_FALSE(WebApps::Uninstall(-1));
  EXPECT_FALSE(WebApps::Uninstall(2));
  // The files are gone when Uninstall returns, so the checks on them need no wait; only the end of
  // the process is polled for.
  EXPECT_TRUE(WebApps::Uninstall(0));
  EXPECT_FALSE(fs::exists(bundle));
  EXPECT_FALSE(fs::exists(WebApps::LauncherFile(id)));
  EXPECT_FALSE(fs::exists(Settings::DataFolder() / ("webapp-cadre-" + id + ".txt")));
  EXPECT_FALSE(fs::exists(Settings::DataFolder() / ("verrou-instance-" + id)));
  // This name is the beginning of the lock name just removed, so a removal by prefix would take
  // the browser's lock as well.
  EXPECT_TRUE(fs::exists(Settings::DataFolder() / "verrou-instance"));  // the browser's
  ASSERT_EQ(WebApps::Count(), 1);
  EXPECT_EQ(WebApps::NameAt(0), "Reste");
  EXPECT_EQ(Text::Lines(ReadText(ListFile())).size(), 1u);
  EXPECT_TRUE(testsupport::PollUntil([&] { return !WebApps::IsRunning(bundle); }));
  EXPECT_TRUE(fs::exists(Apps() / "Reste.app"));
  // Its own website data and icons go too; the other web app keeps all of its own.
  EXPECT_FALSE(fs::exists(WebApps::WebsiteDataFolder(id)));
  for (int size : WebApps::kIconSizes) {
    EXPECT_FALSE(fs::exists(WebApps::IconFile(id, size))) << size;
    EXPECT_TRUE(fs::exists(WebApps::IconFile(kept, size))) << size;
  }
  EXPECT_TRUE(fs::exists(WebApps::WebsiteDataFolder(kept) / "cookies.sqlite"));
  EXPECT_TRUE(fs::exists(WebApps::LauncherFile(kept)));
  EXPECT_TRUE(fs::exists(Settings::DataFolder() / "webkit/cookies.sqlite"));  // the browser's own
}

TEST_F(WebAppsTest, UninstallRemovesWhatItsHelperWritesAfterTheWebAppHasEnded) {
  // The web app is a shell here, and its child stands for the engine's network
  // process: it sees its parent end, then writes the website data again once
  // that has been removed.
  WebApps::testing::SetBrowserExecutable("/bin/bash");
  ASSERT_EQ(WebApps::Install("Bavard", "https://talk.test/"), "");
  const fs::path bundle = Apps() / "Bavard.app";
  const fs::path data = WebApps::WebsiteDataFolder(WebApps::IdAt(0));
  const fs::path marks = home_.Root() / "marks";
  WriteText(data / "cookies.sqlite", "site data");
  fs::create_directories(marks);
  // In this script $0 is the website data folder and $1 the marks folder. It marks that it is up,
  // then cat blocks until its input closes, which happens when the web app process ends. It waits
  // for the data folder to disappear, creates it again with a file inside, and marks that it has
  // written.
  const std::string helper =
      "touch \"$1/up\"; cat; while [ -e \"$0\" ]; do sleep 0.01; done; "
      "mkdir -p \"$0/Cache\" && touch \"$0/Cache/record\"; touch \"$1/written\"";
  const fs::path program = bundle / "Contents/MacOS/dorv-web";
  // The outer shell gets the link's path as $0, the data folder as $1 and the marks folder as $2.
  // It starts the helper on the far end of its output pipe, then turns into sleep, keeping its
  // process number, so the helper stays its child. The two -a options set the names: sleep keeps
  // the link's path and counts as the web app, while the helper has a name that does not lead to
  // the folder.
  ASSERT_TRUE(platform::process::StartDetached(
      {program.string(), "-c", "exec -a \"$0\" sleep 60 > >(exec -a helper bash -c '" + helper + "' \"$1\" \"$2\")",
       program.string(), data.string(), marks.string()}));
  ASSERT_TRUE(testsupport::PollUntil([&] { return fs::exists(marks / "up") && WebApps::IsRunning(bundle); }));

  EXPECT_TRUE(WebApps::Uninstall(0));
  // The order of these two waits matters. The folder is also absent for a moment between its first
  // removal and the helper's write, so checking for its absence first could pass without a second
  // removal ever happening.
  ASSERT_TRUE(testsupport::PollUntil([&] { return fs::exists(marks / "written"); }));
  EXPECT_TRUE(testsupport::PollUntil([&] { return !fs::exists(data); }));
}

TEST_F(WebAppsTest, UnsafeFolderNamesAreNeverActedOn) {
  WriteText(home_.Root() / "victim/keep.txt", "x");
  for (const char* file : {"../../victim", "../victim.app", "a/b.app", "", "plain"}) {
    // The row is added directly, as Install would not produce such a folder name. The names climb
    // out of ~/Applications, contain a slash, are empty or lack the .app ending; opening,
    // refreshing and uninstalling are each tried on them.
    WebApps::AddRow("u1", "U", "https://u.test/", file);
    WebApps::OpenById("u1");
    WebApps::RefreshAll();
    // Uninstall still succeeds and drops the row: the user can get rid of a bad entry although no
    // folder is touched for it.
    EXPECT_TRUE(WebApps::Uninstall(0)) << file;
    EXPECT_EQ(WebApps::Count(), 0);
    EXPECT_TRUE(fs::exists(home_.Root() / "victim/keep.txt")) << file;
  }
}

TEST_F(WebAppsTest, OpenRebuildsAMissingFolderAndRefreshRebuildsOnlyStaleOnes) {
  // Each of the four apps is put in a different state: built by another version, folder missing,
  // link to another program, and up to date.
  ASSERT_EQ(WebApps::Install("Vieux", "https://old.test/"), "");
  ASSERT_EQ(WebApps::Install("Parti", "https://gone.test/"), "");
  ASSERT_EQ(WebApps::Install("Ailleurs", "https://moved.test/"), "");
  ASSERT_EQ(WebApps::Install("Frais", "https://fresh.test/"), "");
  const fs::path stale = Apps() / "Vieux.app";
  const fs::path gone = Apps() / "Parti.app";
  WriteText(WebApps::IdentityFile(stale), WebApps::IdAt(0) + "\nVmlldXg=\nhttps://old.test/\n0.9\n");
  // An extra file shows what happened to a folder: a rebuild starts from nothing and loses it,
  // while a folder left alone keeps it.
  WriteText(stale / "Contents/Resources/user-file", "x");
  fs::remove_all(gone);

  // The program moved: the link follows it.
  const fs::path moved = Apps() / "Ailleurs.app/Contents/MacOS/dorv-web";
  // create_symlink fails when the path already exists, so the old link is removed first.
  fs::remove(moved);
  fs::create_symlink("/bin/false", moved);
  WriteText(Apps() / "Frais.app/Contents/Resources/user-file", "x");

  WebApps::RefreshAll();
  EXPECT_EQ(fs::read_symlink(moved), "/bin/true");
  EXPECT_TRUE(fs::exists(Apps() / "Frais.app/Contents/Resources/user-file"));
  EXPECT_NE(ReadText(WebApps::IdentityFile(stale)).find(DORV_VERSION), std::string::npos);
  EXPECT_FALSE(fs::exists(stale / "Contents/Resources/user-file"));
  // Refreshing does not bring back a folder that is missing; only opening the app does, as the end
  // of the test shows.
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

// ---- the list shared with other processes ----

std::string ListLine(const std::string& id, const std::string& name) {
  return id + "\t" + platform::crypto::Base64Encode(name) + "\thttps://" + id + ".test/\t" + name + ".app\n";
}

TEST_F(WebAppsTest, ASaveKeepsWhatAnotherProcessWroteMeanwhile) {
  WriteText(ListFile(), ListLine("aaa", "Un"));
  // Besides checking, this call makes our process read the list, so that the write below really
  // happens behind its back.
  ASSERT_EQ(WebApps::Count(), 1);

  // Another process adds a row after ours read the list; ours then installs one.
  WriteText(ListFile(), ListLine("aaa", "Un") + ListLine("bbb", "Deux"));
  ASSERT_EQ(WebApps::Install("Trois", "https://trois.test/"), "");
  const std::string ours = WebApps::IdAt(WebApps::Count() - 1);
  // Ours knew only "aaa" and adds one row, while the file had gained "bbb". The save applies our
  // change to what the file holds now, which gives "aaa", "bbb" and the new row; writing our
  // memory out would have lost "bbb".
  EXPECT_EQ(ReadText(ListFile()), ListLine("aaa", "Un") + ListLine("bbb", "Deux") +
                                      WebApps::IdAt(2) + "\t" + platform::crypto::Base64Encode("Trois") +
                                      "\thttps://trois.test/\tTrois.app\n");
  EXPECT_EQ(WebApps::Installed().ids, (std::vector<std::string>{"aaa", "bbb", ours}));

  // The other removes "aaa" and adds "ddd"; ours uninstalls "bbb": both changes hold.
  const std::string third = Text::Lines(ReadText(ListFile()))[2] + "\n";
  WriteText(ListFile(), ListLine("bbb", "Deux") + third + ListLine("ddd", "Quatre"));
  EXPECT_TRUE(WebApps::Uninstall(WebApps::IndexOfId("bbb")));
  // Our memory still held "aaa" while the file no longer did. Removing "bbb" from the file's rows
  // leaves the third row and "ddd", and "aaa" does not come back.
  EXPECT_EQ(ReadText(ListFile()), third + ListLine("ddd", "Quatre"));
  EXPECT_EQ(WebApps::Installed().ids, (std::vector<std::string>{ours, "ddd"}));
  // The lock is a file of its own beside the list, and it stays there after a save.
  EXPECT_TRUE(fs::exists(Settings::DataFolder() / "webapps.txt.lock"));
}

// ---- the icon ----

platform::Picture Tile(int width, int height, platform::Color color) {
  platform::Picture picture(width, height);
  picture.Paint([&](platform::Graphics& g) {
    g.SetColor(color);
    g.FillRect(0, 0, width, height);
  });
  return picture;
}

// Both pictures go through the same encoder, so equal pixels give equal bytes and a single
// comparison covers size and content.
bool SamePixels(const platform::Picture& a, const platform::Picture& b) {
  return a.EncodePNG() == b.EncodePNG();
}

// The match is exact and asks for full opacity, so smoothed edge pixels do not count; test points
// must lie well inside an area.
bool IsColor(platform::Color c, int r, int g, int b) {
  return c.Red() == r && c.Green() == g && c.Blue() == b && c.Opacity() == 255;
}

// Leaves the icon where DORV_LOOK_DIR says, for a look by eye.
void Keep(const platform::Picture& icon, const std::string& name) {
  if (const char* folder = std::getenv("DORV_LOOK_DIR")) WriteText(fs::path(folder) / name, icon.EncodePNG());
}

TEST_F(WebAppsTest, IconIsALetterTileWithoutASiteIcon) {
  const platform::Picture n = WebApps::DrawIcon("notes", "https://no-icon.test/");
  ASSERT_EQ(n.Width(), 512);
  ASSERT_EQ(n.Height(), 512);
  EXPECT_EQ(n.PixelAt(2, 2).Opacity(), 0);          // outside the rounded square
  EXPECT_EQ(n.PixelAt(20, 20).Opacity(), 0);        // cut by the corner's arc
  // These two points lie near the middle of the left and top edges, clear of both the rounded
  // corners and the letter.
  EXPECT_TRUE(IsColor(n.PixelAt(40, 256), 10, 100, 216));
  EXPECT_TRUE(IsColor(n.PixelAt(256, 40), 10, 100, 216));
  int white = 0;
  // The grid has 75 by 75 points, 5625 in all. More than 200 in pure white shows that a letter is
  // drawn, without tying the test to the shapes of one font.
  for (int y = 100; y < 400; y += 4)
    for (int x = 100; x < 400; x += 4) white += IsColor(n.PixelAt(x, y), 255, 255, 255);
  EXPECT_GT(white, 200);
  Keep(n, "webapp-icon-letter.png");

  // The name's first letter in capitals, a digit as it is, "W" for no name.
  const std::tuple<std::string, std::string, std::string> cases[] = {
      {"notes", "N", "M"}, {"  éclair", "É", "E"}, {"7 Jours", "7", "1"}, {"", "W", "V"}, {"   ", "W", "V"}};
  // Each row gives a name, a name that must draw the same tile and one that must not. Without the
  // third, a tile that ignored the name would pass.
  for (const auto& [name, same, other] : cases) {
    const platform::Picture icon = WebApps::DrawIcon(name, "https://no-icon.test/");
    EXPECT_TRUE(SamePixels(icon, WebApps::DrawIcon(same, "https://no-icon.test/"))) << name;
    EXPECT_FALSE(SamePixels(icon, WebApps::DrawIcon(other, "https://no-icon.test/"))) << name;
  }
}

TEST_F(WebAppsTest, IconCentresALargeSiteIconKeepingItsProportionsAndASmallOneGivesTheLetter) {
  const platform::Color red = platform::Color::RGB(200, 0, 0);
  struct Case {
    const char* host;
    int width, height;
    std::vector<std::pair<int, int>> inside, outside;  // points of the site icon, and of the light tile
  };
  // The site icon is scaled to fit a 384-pixel square in the middle of the 512-pixel tile: (512 -
  // 384) / 2 = 64, so the square one covers 64 to 448. Points at 70 and 440 are inside it, and
  // those at 50 and 462 show the light tile.
  const Case cases[] = {
      {"square.test", 256, 256, {{70, 70}, {256, 256}, {440, 440}}, {{50, 256}, {256, 462}}},
      // 384 x 192 in the middle: rows 160 to 352.
      {"wide.test", 256, 128, {{70, 256}, {440, 256}, {256, 165}}, {{256, 150}, {256, 362}}},
      // 192 x 384 in the middle: columns 160 to 352.
      {"tall.test", 128, 256, {{256, 70}, {256, 440}, {165, 256}}, {{150, 256}, {362, 256}}},
  };
  for (const Case& c : cases) {
    // The icon is stored under the host's name, and DrawIcon finds it from the address whatever
    // page that names.
    WriteText(Favicons::FaviconFolder() / (std::string(c.host) + ".png"),
              Tile(c.width, c.height, red).EncodePNG());
    const platform::Picture icon = WebApps::DrawIcon("Site", std::string("https://") + c.host + "/page");
    for (auto [x, y] : c.inside) EXPECT_TRUE(IsColor(icon.PixelAt(x, y), 200, 0, 0)) << c.host << " " << x << "," << y;
    for (auto [x, y] : c.outside)
      EXPECT_TRUE(IsColor(icon.PixelAt(x, y), 244, 245, 248)) << c.host << " " << x << "," << y;
    Keep(icon, std::string("webapp-icon-") + c.host + ".png");
  }
  // Blown up six times, a 32-pixel icon would be a blur: the letter tile instead.
  const platform::Picture small = Tile(127, 127, red);
  const platform::Picture icon = WebApps::DrawIcon("Site", "https://small.test/", &small);
  EXPECT_TRUE(IsColor(icon.PixelAt(40, 256), 10, 100, 216));
}

TEST_F(WebAppsTest, TheSitesLargestIconBecomesTheIconOnceFound) {
  testsupport::LoopbackServer server;
  const platform::Color green = platform::Color::RGB(0, 160, 0), red = platform::Color::RGB(200, 0, 0);
  server.Route("/icon-192.png", {.content_type = "image/png", .body = Tile(192, 192, green).EncodePNG()});
  server.Route("/small.png", {.content_type = "image/png", .body = Tile(32, 32, red).EncodePNG()});
  // The src has no leading slash, so it is resolved against the manifest's own address and gives
  // /icon-192.png.
  server.Route("/app.webmanifest", {.content_type = "application/manifest+json",
                                    .body = R"({"icons":[{"src":"icon-192.png","sizes":"192x192"}]})"});
  server.Route("/big", {.body = "<link rel=icon sizes=32x32 href=/small.png><link rel=manifest href=/app.webmanifest>"});
  server.Route("/only-small", {.body = "<link rel=icon sizes=32x32 href=/small.png>"});

  ASSERT_EQ(WebApps::Install("Grand", server.URL("/big")), "");
  const std::string big = WebApps::IdAt(0);
  // Install returns before the site's icon is found; the search goes on in the event loop, so the
  // loop has to run here. The file is decoded afresh at each try, until its centre is green.
  ASSERT_TRUE(platform::RunLoopUntil([&] {
    std::optional<platform::Picture> icon = platform::Picture::Decode(ReadText(WebApps::IconFile(big, 256)));
    return icon && IsColor(icon->PixelAt(128, 128), 0, 160, 0);
  }, testsupport::kWaitMs));
  EXPECT_EQ(server.RequestCount("/small.png"), 0u);  // the largest is tried first

  ASSERT_EQ(WebApps::Install("Petit", server.URL("/only-small")), "");
  const std::string small = WebApps::IdAt(1);
  // This page offers only a 32-pixel icon, so the usual /apple-touch-icon.png is asked for as
  // well. The server has no such page, which leaves the small one as the last candidate.
  ASSERT_TRUE(platform::RunLoopUntil([&] { return server.RequestCount("/apple-touch-icon.png") == 1; },
                                     testsupport::kWaitMs));
  ASSERT_TRUE(platform::RunLoopUntil([&] { return server.RequestCount("/small.png") == 1; }, testsupport::kWaitMs));
  // The server counts a request before our side has handled the answer. Draining the events lets
  // that answer take effect, so an icon wrongly replaced has a chance to show.
  platform::DrainPendingEvents();
  const std::optional<platform::Picture> letter = platform::Picture::Decode(ReadText(WebApps::IconFile(small, 256)));
  ASSERT_TRUE(letter);
  // Point (20, 128) of the 256-pixel file corresponds to (40, 256) of the full tile, where the
  // letter tile is blue.
  EXPECT_TRUE(IsColor(letter->PixelAt(20, 128), 10, 100, 216));
}

TEST_F(WebAppsTest, IconCandidatesNameTheirLargestSide) {
  const std::string page =
      "<link rel='shortcut icon' href='/favicon.ico'>"
      "<link rel=icon sizes='16x16 48x48' href=\"i/48.png?v=1&amp;x=2\">"
      "<link rel=apple-touch-icon href=touch.png>"
      "<link rel=mask-icon href=/mask.svg><link rel=icon href=/logo.svg>"
      "<link rel=manifest href=/site.webmanifest>";
  // A link without sizes counts as 0, "16x16 48x48" as its largest, 48, and a touch icon without
  // sizes as 180. The usual /apple-touch-icon.png is added at the end, and SVG and mask icons are
  // left out. The result keeps the page's order, relative addresses are resolved against /dir/,
  // and "&amp;" is read as "&".
  const std::vector<WebApps::IconCandidate> found = WebApps::IconCandidates(page, "https://a.test/dir/page.html");
  std::vector<std::string> seen;
  for (const auto& c : found) seen.push_back(c.url + " " + std::to_string(c.side));
  EXPECT_EQ(seen, (std::vector<std::string>{"https://a.test/favicon.ico 0", "https://a.test/dir/i/48.png?v=1&x=2 48",
                                            "https://a.test/dir/touch.png 180",
                                            "https://a.test/apple-touch-icon.png 180"}));
  EXPECT_EQ(WebApps::ManifestAddress(page, "https://a.test/dir/page.html"), "https://a.test/site.webmanifest");
  // Of the four entries one remains: the others are an SVG, a src that is a number and an entry
  // with no src. Malformed entries are skipped without losing the good one.
  const auto icons = WebApps::ManifestIcons(
      R"({"icons":[{"src":"/i/512.png","sizes":"512x512"},{"src":"v.svg","type":"image/svg+xml"},{"src":3},{}]})",
      "https://a.test/m/site.webmanifest");
  ASSERT_EQ(icons.size(), 1u);
  EXPECT_EQ(icons[0].url, "https://a.test/i/512.png");
  EXPECT_EQ(icons[0].side, 512);
  EXPECT_TRUE(WebApps::ManifestIcons("not json", "https://a.test/").empty());
}

// ---- the launcher and the icon files ----

TEST_F(WebAppsTest, InstallWritesTheIconAtEverySizeAndALauncherTheDesktopReads) {
  // A home whose path holds blanks, quotes, "%" and "$".
  const fs::path home = home_.Root() / "l'été \"50%\" $HOME";
  fs::create_directories(home);
  // The web app's folder follows HOME, while the launcher and icons are still looked for under the
  // fixture's data home.
  setenv("HOME", home.c_str(), 1);
  const fs::path program = home_.Root() / "stand-in";
  const fs::path mark = home_.Root() / "started-as";
  // The script records the path it was started by, which shows whether the launcher's command
  // survived its quoting.
  WriteText(program, "#!/bin/sh\nprintf '%s' \"$0\" > '" + mark.string() + "'\n");
  fs::permissions(program, fs::perms::owner_all);
  WebApps::testing::SetBrowserExecutable(program.string());
  // In a launcher's Exec line "%" begins a field code, and quotes and "$" are special too. The
  // name adds a "%" and blanks to those of the home, so both parts of the path need escaping.
  ASSERT_EQ(WebApps::Install("Ma 100% app", "https://app.test/"), "");
  const std::string id = WebApps::IdAt(0);
  const std::string app_id = WebApps::ApplicationIdOf(id);

  for (int size : WebApps::kIconSizes) {
    const fs::path file = home_.DataHome() / "icons/hicolor" /
                          (std::to_string(size) + "x" + std::to_string(size)) / "apps" / (app_id + ".png");
    std::optional<platform::Picture> icon = platform::Picture::Decode(ReadText(file));
    ASSERT_TRUE(icon) << size;
    EXPECT_EQ(icon->Width(), size);
    EXPECT_EQ(icon->Height(), size);
  }

  const fs::path launcher = WebApps::LauncherFile(id);
  EXPECT_EQ(launcher, home_.DataHome() / "applications" / (app_id + ".desktop"));
  EXPECT_EQ(platform::LauncherValue(launcher, "Icon"), app_id);
  EXPECT_EQ(platform::LauncherValue(launcher, "StartupWMClass"), app_id);
  EXPECT_EQ(platform::LauncherValue(launcher, "Name"), "Ma 100% app");
  std::string error;
  ASSERT_TRUE(platform::StartLauncher(launcher, &error)) << error;
  // The shell creates the file before printf fills it, so existence alone is not enough: an early
  // read could find it empty.
  ASSERT_TRUE(testsupport::PollUntil([&] { return fs::exists(mark) && !ReadText(mark).empty(); }));
  EXPECT_EQ(ReadText(mark), (home / "Applications/Ma 100% app.app/Contents/MacOS/dorv-web").string());
}

TEST_F(WebAppsTest, AnIdStartingWithADigitNamesOneLauncherAfterItsApplicationId) {
  const fs::path bundle = Apps() / "Chiffre.app";
  // Install chooses its own ids, so the folder is built directly to fix an id that starts with a
  // digit. The launcher's name, its window class and the icon's name must all use the same
  // application id, or the desktop could not match the window to its launcher.
  ASSERT_EQ(WebApps::BuildBundle("3f9a00b1c2d4", "Chiffre", "https://chiffre.test/", bundle), "");
  WebApps::testing::SetWebAppProcess(true, "3f9a00b1c2d4", "Chiffre");
  const std::string app_id = WebApps::ApplicationId();
  EXPECT_EQ(app_id, WebApps::ApplicationIdOf("3f9a00b1c2d4"));
  EXPECT_EQ(WebApps::LauncherFile("3f9a00b1c2d4").filename(), app_id + ".desktop");
  EXPECT_TRUE(fs::exists(home_.DataHome() / "applications" / (app_id + ".desktop")));
  EXPECT_EQ(platform::LauncherValue(WebApps::LauncherFile("3f9a00b1c2d4"), "StartupWMClass"), app_id);
  EXPECT_TRUE(fs::exists(home_.DataHome() / "icons/hicolor/48x48/apps" / (app_id + ".png")));
  // The running web app shows the icon its launcher names.
  std::optional<platform::Picture> own = WebApps::SelfIcon();
  ASSERT_TRUE(own);
  EXPECT_EQ(own->Width(), 256);
}

TEST_F(WebAppsTest, EachWebAppKeepsItsWebsiteDataInAFolderOfItsOwn) {
  const fs::path a = WebApps::WebsiteDataFolder("0a1b2c3d4e5f");
  EXPECT_EQ(a.parent_path(), Settings::DataFolder());
  EXPECT_NE(a, WebApps::WebsiteDataFolder("0a1b2c3d4e60"));
  EXPECT_NE(a, Settings::DataFolder() / "webkit");
  // An id from an identity file never leads out of the data folder.
  for (const char* id : {"../..", "a/../../b", "/etc", ""})
    EXPECT_EQ(WebApps::WebsiteDataFolder(id).parent_path(), Settings::DataFolder()) << id;
}

}  // namespace
