// A web app as the desktop runs it: the program started from the web app's
// launcher opens the web app's one window under its launcher's window class
// and icon, keeps cookies apart from the browser's, and the web apps window
// uninstalls it with real clicks, ending it.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/loc.h"
#include "core/settings.h"
#include "core/settings_language.h"
#include "core/text.h"
#include "platform/dialogs.h"
#include "platform/launcher.h"
#include "platform/crypto.h"
#include "platform/picture.h"
#include "platform/pointer_input.h"
#include "platform/process.h"
#include "platform/process_scan.h"
#include "platform/relaunch.h"
#include "platform/webview.h"
#include "support/display.h"
#include "support/loopback_server.h"
#include "webapps/webapps.h"
#include "webapps_ui/webapps_window.h"

namespace fs = std::filesystem;

namespace {

using testsupport::Request;
using testsupport::Response;

std::string Output(const std::vector<std::string>& argv) { return platform::process::Run(argv).out; }

// The windows whose title is exactly title.
std::vector<std::string> WindowsTitled(const std::string& title) {
  return Text::Lines(Output({"xdotool", "search", "--name", "^" + title + "$"}));
}

// The first icon of the window's _NET_WM_ICON: its width, height and ARGB pixels.
struct WindowIcon {
  int width = 0, height = 0;
  std::vector<unsigned long> pixels;
};
std::optional<WindowIcon> IconOf(const std::string& window) {
  // xprop reads 250,000 bytes of a property unless told more: a 256-pixel icon is 262,152.
  const std::string out =
      Output({"xprop", "-len", "4000000", "-id", window, "-f", "_NET_WM_ICON", "32c", "_NET_WM_ICON"});
  const std::size_t equals = out.find('=');
  if (equals == std::string::npos) return std::nullopt;
  std::vector<unsigned long> values;
  for (const std::string& field : Text::Split(out.substr(equals + 1), ','))
    values.push_back(std::stoul(Text::Trim(field)));
  if (values.size() < 2) return std::nullopt;
  WindowIcon icon{static_cast<int>(values[0]), static_cast<int>(values[1]), {}};
  const std::size_t count = static_cast<std::size_t>(icon.width) * static_cast<std::size_t>(icon.height);
  if (icon.width <= 0 || values.size() < 2 + count) return std::nullopt;
  icon.pixels.assign(values.begin() + 2, values.begin() + 2 + static_cast<long>(count));
  return icon;
}

// The Cookie header of the last request for path, "-" when it had none.
std::string CookieOf(const testsupport::LoopbackServer& server, const std::string& path) {
  std::string cookie = "-";
  for (const Request& r : server.Requests())
    if (r.path == path) cookie = r.headers.count("cookie") ? r.headers.at("cookie") : "";
  return cookie;
}

class WebAppProcessInputTest : public testsupport::DisplayTest {
 protected:
  WebAppProcessInputTest() : DisplayTest("1200x900x24") {}
  void SetUp() override {
    DisplayTest::SetUp();
    Loc::testing::Reset();
    Loc::testing::SetPreferredLanguages({});
    Settings::Language().AppLanguage = "fr";
    // A page sets its side's cookie and then asks for a picture, which carries
    // whatever cookies that side holds for the server.
    for (const char* side : {"app", "browser"}) {
      const std::string name = side;
      server_.Route("/" + name, Response{.body = "<!doctype html><title>Page " + name + "</title><img src=/seen-" +
                                                     name + ">",
                                         .headers = {{"Set-Cookie", name + "=1; Path=/; Max-Age=3600"}}});
      server_.Route("/again-" + name, Response{.body = "<title>again</title><img src=/seen-" + name + "-again>"});
    }
  }
  void TearDown() override {
    // A web app left running by a failed step ends with the test.
    for (int pid : platform::process_scan::LaunchedFrom(home_.Home() / "Applications"))
      platform::process_scan::Terminate(pid);
    platform::dialogs::testing::SetAskHook(nullptr);
    Loc::testing::Reset();
    DisplayTest::TearDown();
  }
  // The browser's side: a web view of this process on the browser's own website data.
  bool BrowserVisits(platform::WebView& web, const std::string& path, const std::string& seen) {
    web.LoadURL(server_.URL(path));
    return WaitUntil([&] { return server_.RequestCount(seen) > 0; });
  }

  testsupport::LoopbackServer server_;
};

TEST_F(WebAppProcessInputTest, StartedFromItsLauncherItIsKnownAsTheWebAppAndUninstallEndsIt) {
  const fs::path program = fs::canonical("/proc/self/exe").parent_path().parent_path() / "dorv-web";
  ASSERT_TRUE(fs::exists(program)) << program;
  WebApps::testing::SetBrowserExecutable(program.string());

  platform::WebView browser;
  browser.SetFrame({0, 0, 400, 300});
  ASSERT_TRUE(BrowserVisits(browser, "/browser", "/seen-browser"));

  ASSERT_EQ(WebApps::Install("Notes", server_.URL("/app")), "");
  const std::string id = WebApps::IdAt(0);
  const fs::path launcher = WebApps::LauncherFile(id);
  const fs::path bundle = home_.Home() / "Applications/Notes.app";
  // The search for the site's icon reads the page too: it ends, finding none, before the app starts.
  ASSERT_TRUE(WaitUntil([&] { return server_.RequestCount("/apple-touch-icon.png") == 1; }));
  const std::size_t read_by_search = server_.RequestCount("/app");
  std::string error;
  ASSERT_TRUE(platform::StartLauncher(launcher, &error)) << error;

  // One window, on the loopback page, titled by the web app.
  const std::string title = "Notes \u2014 Page app";
  ASSERT_TRUE(WaitUntil([&] { return !WindowsTitled(title).empty(); }))
      << Output({"xdotool", "search", "--name", "."});
  EXPECT_TRUE(WebApps::IsRunning(bundle));
  const std::vector<std::string> windows = WindowsTitled(title);
  ASSERT_EQ(windows.size(), 1u);
  EXPECT_EQ(server_.RequestCount("/app"), read_by_search + 1);

  // Its class is the one its launcher names, both parts.
  const std::optional<std::string> wm_class = platform::LauncherValue(launcher, "StartupWMClass");
  ASSERT_TRUE(wm_class);
  EXPECT_EQ(wm_class, WebApps::ApplicationIdOf(id));
  EXPECT_EQ(Output({"xprop", "-id", windows[0], "WM_CLASS"}),
            "WM_CLASS(STRING) = \"" + *wm_class + "\", \"" + *wm_class + "\"\n");

  // Its icon is the one the launcher names, as the icon theme holds it.
  std::optional<WindowIcon> shown;
  ASSERT_TRUE(WaitUntil([&] { return (shown = IconOf(windows[0])).has_value(); }))
      << Output({"xprop", "-id", windows[0], "_NET_WM_ICON"}).substr(0, 300);
  std::optional<platform::Picture> file =
      platform::Picture::Decode(testsupport::ReadText(WebApps::IconFile(id, shown->width)));
  ASSERT_TRUE(file) << shown->width;
  ASSERT_EQ(file->Height(), shown->height);
  int differing = 0;
  for (int y = 0; y < shown->height; y += 7)
    for (int x = 0; x < shown->width; x += 7) {
      const unsigned long argb = shown->pixels[static_cast<std::size_t>(y * shown->width + x)];
      const platform::Color c = file->PixelAt(x, y);
      const int channels[][2] = {{static_cast<int>(argb >> 24 & 0xFF), c.Opacity()},
                                 {static_cast<int>(argb >> 16 & 0xFF), c.Red()},
                                 {static_cast<int>(argb >> 8 & 0xFF), c.Green()},
                                 {static_cast<int>(argb & 0xFF), c.Blue()}};
      for (const auto& channel : channels)
        if (c.Opacity() > 0 && std::abs(channel[0] - channel[1]) > 2) ++differing;
    }
  EXPECT_EQ(differing, 0);

  // Cookies: the web app's page carried its own only, and the browser never gets it.
  ASSERT_TRUE(WaitUntil([&] { return server_.RequestCount("/seen-app") > 0; }));
  EXPECT_EQ(CookieOf(server_, "/seen-app"), "app=1");
  EXPECT_EQ(CookieOf(server_, "/seen-browser"), "browser=1");
  ASSERT_TRUE(BrowserVisits(browser, "/again-browser", "/seen-browser-again"));
  EXPECT_EQ(CookieOf(server_, "/seen-browser-again"), "browser=1");
  EXPECT_TRUE(fs::exists(WebApps::WebsiteDataFolder(id) / "cookies.sqlite"));

  // Its processes, the engine's network and page processes among them.
  std::vector<int> processes = platform::process_scan::LaunchedFrom(bundle / "Contents/MacOS");
  ASSERT_EQ(processes.size(), 1u);
  for (int pid : platform::process_scan::DescendantsOf(processes)) processes.push_back(pid);
  EXPECT_GT(processes.size(), 1u);

  // The web apps window: select the row and uninstall it, by the pointer.
  std::string asked;
  platform::dialogs::testing::SetAskHook([&](const platform::dialogs::Question& q) {
    asked = q.message;
    return 0;  // "Désinstaller"
  });
  WebAppsWindow* manager = WebAppsWindow::MakeAndShow(nullptr);
  ASSERT_TRUE(WaitUntil([&] { return manager->IsVisible() && testinput::OnScreen(manager->AppList); }));
  ASSERT_EQ(manager->AppList.RowCount(), 1);
  ASSERT_TRUE(testinput::ClickAt(manager->AppList, 60, 40));
  ASSERT_TRUE(WaitUntil([&] { return manager->RemoveButton.IsEnabled(); }));
  ASSERT_TRUE(testinput::ClickAt(manager->RemoveButton, 55, 14));
  ASSERT_TRUE(WaitUntil([&] { return manager->AppList.RowCount() == 0; }));
  EXPECT_EQ(asked, "Désinstaller « Notes » ?");
  EXPECT_EQ(manager->TitleLabel.Text(), "Aucune Web App installée");
  EXPECT_EQ(WebApps::Count(), 0);
  EXPECT_TRUE(WaitUntil([&] { return !WebApps::IsRunning(bundle) && WindowsTitled(title).empty(); }));
  EXPECT_FALSE(fs::exists(bundle));
  EXPECT_FALSE(fs::exists(launcher));
  // Its website data is gone once every one of them has ended: none writes it again.
  EXPECT_TRUE(WaitUntil([&] {
    return !fs::exists(WebApps::WebsiteDataFolder(id)) &&
           std::none_of(processes.begin(), processes.end(), platform::relaunch::ProcessAlive);
  }));
  manager->Close();
}

// Every file under the home with a digest of its bytes.
std::map<std::string, std::string> FilesUnder(const fs::path& home) {
  std::map<std::string, std::string> files;
  std::error_code ec;
  for (auto it = fs::recursive_directory_iterator(home, fs::directory_options::skip_permission_denied, ec);
       it != fs::recursive_directory_iterator(); it.increment(ec)) {
    if (ec || !it->is_regular_file(ec)) continue;
    files[fs::relative(it->path(), home).string()] =
        platform::crypto::HashHex(platform::crypto::Digest::Sha256, testsupport::ReadText(it->path()));
  }
  return files;
}

TEST_F(WebAppProcessInputTest, AWebAppThroughAVisitAndAQuitWritesOnlyItsOwnFiles) {
  const fs::path program = fs::canonical("/proc/self/exe").parent_path().parent_path() / "dorv-web";
  WebApps::testing::SetBrowserExecutable(program.string());
  // The page follows a link of its own once it has shown; the user zooms it, then quits.
  server_.Route("/start", Response{.body = "<!doctype html><title>Start</title><a id=next href=/next>next</a>"
                                           "<script>onload = () => setTimeout(() => next.click(), 0)</script>"});
  server_.Route("/next", Response{.body = "<!doctype html><title>Next</title><p>here"});
  // What the browser knows, in the files it keeps.
  const fs::path data = Settings::DataFolder();
  testsupport::WriteText(data / "pages.txt", "Gardée\t1797678634 1 https://browser.test/page2.html?lost=1\n");
  testsupport::WriteText(data / "habitudes.txt", "browser.test\t3,1797678634\n");
  ASSERT_EQ(WebApps::Install("Notes", server_.URL("/start")), "");
  const std::string id = WebApps::IdAt(0);
  const fs::path bundle = home_.Home() / "Applications/Notes.app";
  const std::map<std::string, std::string> before = FilesUnder(home_.Home());

  std::string error;
  ASSERT_TRUE(platform::StartLauncher(WebApps::LauncherFile(id), &error)) << error;
  const std::string title = "Notes \u2014 Next";
  ASSERT_TRUE(WaitUntil([&] { return !WindowsTitled(title).empty(); }))
      << Output({"xdotool", "search", "--name", "."});
  const std::string window = WindowsTitled(title).front();
  ASSERT_TRUE(platform::process::Run({"xdotool", "windowfocus", "--sync", window, "key", "ctrl+plus", "ctrl+q"}).ok());
  ASSERT_TRUE(WaitUntil([&] { return !WebApps::IsRunning(bundle); }));

  // Only the web app's own: its own data (the lock of its instance among them) and its window's frame.
  const std::string own_data = fs::relative(WebApps::WebsiteDataFolder(id), home_.Home()).string() + "/";
  const std::string own_frame = fs::relative(data, home_.Home()).string() + "/webapp-cadre-" + id + ".txt";
  std::vector<std::string> changed;
  for (const auto& [path, digest] : FilesUnder(home_.Home())) {
    if (path.rfind(own_data, 0) == 0 || path == own_frame) continue;
    auto it = before.find(path);
    if (it == before.end() || it->second != digest) changed.push_back(path);
  }
  EXPECT_EQ(changed, std::vector<std::string>{});
}

}  // namespace
