// The desktop's browsers offered as the default, and the change of default
// written where the desktop reads it, with launcher ids kept as spelled.
#include "prefs/default_browser.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/loop.h"
#include "platform/process.h"
#include "support/own_desktop.h"
#include "support/temp_home.h"
#include "support/waits.h"

namespace {

using Entry = DefaultBrowser::Entry;

TEST(DefaultBrowserTest, CandidatesAreHtmlViewersThisProgramAndTheDefaultSortedByName) {
  // dorv-web.desktop and gone.desktop are missing on purpose: the lookup gives an empty string for
  // them, so their expected names must come from Candidates itself.
  const std::map<std::string, std::string> names = {
      {"b.desktop", "beta"}, {"a.desktop", "Alpha"}, {"fwd.desktop", "Forwarder"},
      {"Org.Gamma.desktop", "Gamma"}, {"twin1.desktop", "Twin"}, {"twin2.desktop", "Twin"}};
  const auto name_for = [&](const std::string& id) {
    const auto found = names.find(id);
    return found == names.end() ? std::string() : found->second;
  };
  // https and html list the handlers of each type in the desktop's order; own is this program's
  // launcher id and current the default's, and either may be empty.
  struct Case {
    const char* what;
    std::vector<std::string> https, html;
    std::string own, current;
    std::vector<Entry> expected;
  };
  // The first case also shows that sorting ignores case: beta comes before Dorv Web, though by
  // byte value D (68) would precede b (98). The twins stand in opposite orders in the two lists,
  // and the result follows the https one.
  const std::vector<Case> cases = {
      {"an https handler that views no HTML is left out; own added as Dorv Web",
       {"b.desktop", "fwd.desktop", "a.desktop"},
       {"a.desktop", "b.desktop"},
       "dorv-web.desktop",
       "",
       {{"a.desktop", "Alpha"}, {"b.desktop", "beta"}, {"dorv-web.desktop", "Dorv Web"}}},
      {"unless it is the current default",
       {"fwd.desktop", "a.desktop"},
       {"a.desktop"},
       "",
       "fwd.desktop",
       {{"a.desktop", "Alpha"}, {"fwd.desktop", "Forwarder"}}},
      {"ids match ignoring case and keep the desktop's spelling",
       {"Org.Gamma.desktop"},
       {"org.gamma.desktop"},
       "",
       "ORG.GAMMA.DESKTOP",
       {{"Org.Gamma.desktop", "Gamma"}}},
      {"a nameless default is named by its id; equal names keep their order",
       {"twin2.desktop", "twin1.desktop"},
       {"twin1.desktop", "twin2.desktop"},
       "",
       "gone.desktop",
       {{"gone.desktop", "gone.desktop"}, {"twin2.desktop", "Twin"}, {"twin1.desktop", "Twin"}}},
      {"no handlers at all", {}, {}, "", "", {}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(DefaultBrowser::Candidates(c.https, c.html, c.own, c.current, name_for), c.expected) << c.what;
}

void WriteLauncher(const std::filesystem::path& apps, const std::string& id, const std::string& name,
                   const std::string& types) {
  // The id doubles as the file name, so its capitals survive. Exec names a program that exists,
  // since GIO passes over a launcher whose command it cannot find. The MIME cache is not touched
  // here; a test that needs the types indexed at once writes it itself.
  std::filesystem::create_directories(apps);
  std::ofstream(apps / id) << "[Desktop Entry]\nType=Application\nName=" << name << "\nExec=/usr/bin/true %u\nMimeType="
                           << types << "\n";
}

TEST(DefaultBrowserTest, TheDesktopsBrowsersAreListedAndOneBecomesTheDefault) {
  testsupport::OwnDesktop desktop;  // the machine's own browsers stay out
  testsupport::TempHome home;
  const std::filesystem::path apps = home.DataHome() / "applications";
  const std::string viewer = "x-scheme-handler/https;x-scheme-handler/http;text/html;";
  WriteLauncher(apps, "Org.Test.Browser.desktop", "Test Browser", viewer);
  // Takes https but not text/html, so it must be missing from the list below, and ListedID answers
  // with an empty string for it.
  WriteLauncher(apps, "links-forwarder.desktop", "Forwarder", "x-scheme-handler/https;");
  WriteLauncher(apps, "dorv-web.desktop", "Dorv Web", viewer);
  std::ofstream(apps / "mimeinfo.cache")
      << "[MIME Cache]\nx-scheme-handler/https=Org.Test.Browser.desktop;links-forwarder.desktop;dorv-web.desktop;\n"
         "x-scheme-handler/http=Org.Test.Browser.desktop;dorv-web.desktop;\n"
         "text/html=Org.Test.Browser.desktop;dorv-web.desktop;\n";

  const std::string js = DefaultBrowser::BrowsersJS();
  // Ordered by name, not by id, and this program's own launcher appears once although it is also a
  // listed handler.
  EXPECT_EQ(js, "[{id:'dorv-web.desktop',n:'Dorv Web'},{id:'Org.Test.Browser.desktop',n:'Test Browser'}]");

  // An empty id and one that no launcher has are both turned down with -1; 0 means the default was
  // changed.
  EXPECT_EQ(DefaultBrowser::SetTo(""), -1);
  EXPECT_EQ(DefaultBrowser::SetTo("nobody.desktop"), -1);
  ASSERT_EQ(DefaultBrowser::SetTo("Org.Test.Browser.desktop"), 0);
  // The id keeps its case: a lower-cased one would name no application.
  EXPECT_EQ(DefaultBrowser::CurrentID(), "Org.Test.Browser.desktop");
  EXPECT_EQ(DefaultBrowser::ListedID("org.test.browser.DESKTOP"), "Org.Test.Browser.desktop");
  EXPECT_EQ(DefaultBrowser::ListedID("links-forwarder.desktop"), "");
  // Reads the file the desktop uses, not only this program's own answer: one SetTo has to write
  // all three types.
  const std::string mimeapps = testsupport::ReadText(home.Home() / ".config/mimeapps.list");
  for (const char* type : {"x-scheme-handler/https=Org.Test.Browser.desktop", "x-scheme-handler/http=Org.Test.Browser.desktop",
                           "text/html=Org.Test.Browser.desktop"})
    EXPECT_NE(mimeapps.find(type), std::string::npos) << type << "\n" << mimeapps;
}

}  // namespace

namespace {

// The desktop's own tools, run in this test's desktop.
std::string Tool(const std::vector<std::string>& argv) {
  const platform::process::Result r = platform::process::Run(argv);
  EXPECT_TRUE(r.started) << argv[0] << ": " << r.start_error;
  // A failing tool's exit code and error text join its output: exit code 3 with the error "no"
  // gives "(exit 3) no". A comparison then fails and shows why, and an expected empty string also
  // means exit code 0. On success the error output is dropped. The closing newline stays, so
  // expected answers end in one.
  return r.out + (r.ok() ? "" : "(exit " + std::to_string(r.exit_code) + ") " + r.err);
}

TEST(DefaultBrowserTest, ExecQuotesThePathOnlyWhereItMust) {
  // A plain path stays bare and a space only needs the quotes. A dollar sign is escaped twice: the
  // quoting puts a backslash before it, and the desktop entry's string rules double that
  // backslash. So a$b stands in the file with two backslashes before the dollar, which the C++
  // literal spells as four.
  const struct {
    std::string exe, exec;
  } cases[] = {
      {"/home/u/.local/share/dorv-web/current/dorv-web", "Exec=/home/u/.local/share/dorv-web/current/dorv-web %U\n"},
      {"/opt/Dorv Web/dorv-web", "Exec=\"/opt/Dorv Web/dorv-web\" %U\n"},
      {"/opt/a$b/dorv-web", "Exec=\"/opt/a\\\\$b/dorv-web\" %U\n"},
  };
  // The expected text ends in a newline, so nothing may follow %U on the line.
  for (const auto& c : cases) EXPECT_NE(DefaultBrowser::DesktopEntryText(c.exe).find(c.exec), std::string::npos) << c.exe;
}

// Another browser is the default; once this program is chosen, GIO, xdg-mime
// and xdg-settings (plain and GNOME's) all name it, and its launcher passes
// desktop-file-validate. Before the choice they all name the other one.
TEST(DefaultBrowserTest, TheDesktopsToolsAgreeOnTheChoice) {
  testsupport::OwnDesktop own;  // the machine's own browsers and defaults stay out
  testsupport::TempHome home;
  testsupport::EnvironmentChange environment;
  // xdg-settings chooses its method by this variable, so a value inherited from the machine would
  // steer the answers.
  environment.Set("XDG_CURRENT_DESKTOP", "");
  const std::filesystem::path apps = home.DataHome() / "applications";
  WriteLauncher(apps, "Org.Test.Browser.desktop", "Test Browser", "x-scheme-handler/https;x-scheme-handler/http;text/html;");
  // GIO learns of a launcher written just now from its folder watch, on a later turn.
  const auto set_to = [](const char* id) {
    // The call being waited for is the change itself: it fails while the launcher is still
    // unknown, the loop turns, and the attempt that returns 0 has already set the default.
    return platform::RunLoopUntil([&] { return DefaultBrowser::SetTo(id) == 0; }, testsupport::kWaitMs);
  };
  ASSERT_TRUE(set_to("Org.Test.Browser.desktop"));
  // Comes after the other browser is chosen, so the checks before the next choice show that
  // registering alone does not take the default.
  DefaultBrowser::RegisterSelf();
  // RegisterSelf can return before its files exist. The cache is taken as the sign that it is
  // done, and the launcher is read right after, so the launcher has to be written before the
  // cache.
  ASSERT_TRUE(platform::RunLoopUntil([&] { return std::filesystem::exists(apps / "mimeinfo.cache"); },
                                     testsupport::kWaitMs));
  const std::filesystem::path launcher = apps / "dorv-web.desktop";
  EXPECT_EQ(Tool({"desktop-file-validate", launcher.string()}), "");
  EXPECT_EQ(Tool({"xdg-settings", "get", "default-web-browser"}), "Org.Test.Browser.desktop\n");
  EXPECT_EQ(DefaultBrowser::CurrentID(), "Org.Test.Browser.desktop");

  ASSERT_TRUE(set_to("dorv-web.desktop"));
  EXPECT_EQ(DefaultBrowser::CurrentID(), "dorv-web.desktop");
  EXPECT_EQ(Tool({"xdg-mime", "query", "default", "x-scheme-handler/https"}), "dorv-web.desktop\n");
  // gio prints a report around the id rather than the id alone, so it is searched for instead of
  // compared.
  EXPECT_NE(Tool({"gio", "mime", "x-scheme-handler/https"}).find("dorv-web.desktop"), std::string::npos);
  for (const char* desktop : {"", "GNOME"}) {
    SCOPED_TRACE(desktop);
    environment.Set("XDG_CURRENT_DESKTOP", desktop);
    EXPECT_EQ(Tool({"xdg-settings", "get", "default-web-browser"}), "dorv-web.desktop\n");
    EXPECT_EQ(Tool({"xdg-settings", "check", "default-web-browser", "dorv-web.desktop"}), "yes\n");
  }
}

// A fresh home where the installed browser is the default by the system's
// launchers alone, nothing chosen: the first start's launcher, whose folder
// the desktop ranks first, leaves that default to every tool of the desktop.
TEST(DefaultBrowserTest, InstallingTheLauncherKeepsTheDefaultBrowser) {
  testsupport::OwnDesktop own;
  testsupport::TempHome home;
  testsupport::EnvironmentChange environment;
  environment.Set("XDG_CURRENT_DESKTOP", "");
  // Written to the test desktop's system folder, while RegisterSelf writes to the home's, so the
  // two launchers compete by the rank of their folders.
  WriteLauncher(own.Applications(), "chromium.desktop", "Chromium",
                "x-scheme-handler/https;x-scheme-handler/http;text/html;application/xhtml+xml;");
  // Names the installed browser as the only handler of each type; no default is chosen anywhere,
  // so it wins by this listing alone.
  std::ofstream(own.Applications() / "mimeinfo.cache")
      << "[MIME Cache]\nx-scheme-handler/https=chromium.desktop;\nx-scheme-handler/http=chromium.desktop;\n"
         "text/html=chromium.desktop;\napplication/xhtml+xml=chromium.desktop;\n";
  // Holds the desktop's tools and CurrentID to the same id, for each type a browser serves.
  const auto tools_name = [&](const std::string& id) {
    EXPECT_EQ(Tool({"xdg-settings", "get", "default-web-browser"}), id + "\n");
    for (const char* type : {"x-scheme-handler/https", "x-scheme-handler/http", "text/html"})
      EXPECT_EQ(Tool({"xdg-mime", "query", "default", type}), id + "\n") << type;
    EXPECT_EQ(DefaultBrowser::CurrentID(), id);
  };
  // The state before registering; without it, the same check at the end could not show that the
  // default was kept.
  tools_name("chromium.desktop");

  DefaultBrowser::RegisterSelf();
  const std::filesystem::path apps = home.DataHome() / "applications";
  ASSERT_TRUE(platform::RunLoopUntil([&] { return std::filesystem::exists(apps / "mimeinfo.cache"); },
                                     testsupport::kWaitMs));
  // Without the launcher in place, the last check would pass for the wrong reason: nothing would
  // have competed with the installed browser.
  ASSERT_TRUE(std::filesystem::exists(apps / "dorv-web.desktop"));
  tools_name("chromium.desktop");
}

// Drawing the icon and writing the launcher can hold a busy disk for a second: the start's
// registering does it off the main loop, and the desktop's tools still see the launcher after.
TEST(DefaultBrowserTest, RegisteringWritesTheLauncherOffTheMainLoop) {
  testsupport::OwnDesktop own;
  testsupport::TempHome home;
  // Guards written_on, which the watch sets on whichever thread does the writing and the test
  // reads on its own.
  std::mutex lock;
  std::optional<std::thread::id> written_on;
  DefaultBrowser::testing::SetWriteWatch([&] {
    std::lock_guard<std::mutex> hold(lock);
    written_on = std::this_thread::get_id();
  });
  DefaultBrowser::RegisterSelf();
  const std::filesystem::path apps = home.DataHome() / "applications";
  // The result is kept rather than asserted here, because a failed ASSERT returns at once and
  // would leave the watch set.
  const bool cached = platform::RunLoopUntil([&] { return std::filesystem::exists(apps / "mimeinfo.cache"); },
                                             testsupport::kWaitMs);
  // The watch refers to variables on this stack, so it must be gone before any assertion can leave
  // the test.
  DefaultBrowser::testing::SetWriteWatch(nullptr);
  ASSERT_TRUE(cached);
  EXPECT_TRUE(std::filesystem::exists(apps / "dorv-web.desktop"));
  std::lock_guard<std::mutex> hold(lock);
  // Empty if the watch never ran, and the next line reads the value.
  ASSERT_TRUE(written_on);
  // This thread turned the loop in the wait above, so a different id means the writing did not
  // hold the loop up.
  EXPECT_NE(*written_on, std::this_thread::get_id());
}

}  // namespace
