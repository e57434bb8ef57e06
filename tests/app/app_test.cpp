#include "app/app.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/profile_lock.h"
#include "core/loc.h"
#include "core/settings.h"
#include "core/settings_language.h"
#include "core/site_lists.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "platform/loop.h"
#include "platform/webview.h"
#include "privacy/privacy_log.h"
#include "support/display.h"
#include "support/loopback_server.h"
#include "support/profile_stores.h"
#include "support/small_disk.h"
#include "support/temp_home.h"
#include "support/virtual_clock.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

TEST(AppTest, CommandLineArgumentsBecomeAddresses) {
  testsupport::TempHome home;
  testsupport::WriteText(home.Root() / "page.html", "<p>x");
  const std::string folder = home.Root().string();
  struct Case {
    std::string given, expected;
  };
  const Case cases[] = {
      {"https://example.org/a?b=c", "https://example.org/a?b=c"},
      {"about:blank", "about:blank"},
      {"data:text/html,<b>x</b>", "data:text/html,<b>x</b>"},
      {"example.org", "http://example.org"},
      {"example.org:8080/x", "http://example.org:8080/x"},
      {"page.html", "file://" + folder + "/page.html"},
      {folder + "/page.html", "file://" + folder + "/page.html"},
      {"missing.html", "http://missing.html"},
      {"", "about:blank"},
  };
  for (const auto& c : cases) EXPECT_EQ(App::AddressFromArgument(c.given, folder), c.expected) << c.given;
}

// A child process that is killed and reaped when the test is done with it.
// What it writes goes to a file, for the report of a failed test.
class Child {
 public:
  Child(std::vector<std::string> args, const fs::path& output) {
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    if (posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
  }
  ~Child() {
    if (pid_ > 0 && !status_) {
      kill(pid_, SIGTERM);
      waitpid(pid_, nullptr, 0);
    }
  }
  pid_t Pid() const { return pid_; }
  // The exit status once the child has ended.
  std::optional<int> Exited() {
    int status = 0;
    if (!status_ && pid_ > 0 && waitpid(pid_, &status, WNOHANG) == pid_)
      status_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return status_;
  }

 private:
  pid_t pid_ = -1;
  std::optional<int> status_;
};

// Runs a program to its end and returns what it wrote.
std::string Output(std::vector<std::string> args) {
  int fds[2];
  if (pipe(fds) != 0) return "";
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addclose(&actions, fds[0]);
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = -1;
  int rc = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  close(fds[1]);
  std::string out;
  char buf[4096];
  ssize_t n;
  while (rc == 0 && (n = read(fds[0], buf, sizeof buf)) > 0) out.append(buf, static_cast<size_t>(n));
  close(fds[0]);
  if (rc == 0) waitpid(pid, nullptr, 0);
  return out;
}

// The process that shows a window with this exact title, or 0.
pid_t WindowOwner(const std::string& title) {
  std::string ids = Output({"xdotool", "search", "--name", "^" + title + "$"});
  if (ids.empty()) return 0;
  std::string first = ids.substr(0, ids.find('\n'));
  std::string pid = Output({"xdotool", "getwindowpid", first});
  return pid.empty() ? 0 : static_cast<pid_t>(std::stol(pid));
}

// The titles of the display's windows, for the report of a failed test.
std::string WindowTitles() {
  std::string titles;
  std::string ids = Output({"xdotool", "search", "--name", "."});
  for (std::size_t at = 0, end; at < ids.size(); at = end + 1) {
    end = ids.find('\n', at);
    if (end == std::string::npos) end = ids.size();
    if (end > at) titles += "\n  \"" + Output({"xdotool", "getwindowname", ids.substr(at, end - at)}) + "\"";
  }
  return titles.empty() ? " none" : titles;
}

// Turns our loop (the loopback server answers on it) while polling for a window.
pid_t WaitForWindow(const std::string& title) {
  pid_t owner = 0;
  bool look = true;
  // Wakes the loop to look again even when nothing else happens in this process.
  platform::RepeatingTimer tick;
  tick.Start(200, [&] { look = true; });
  platform::RunLoopUntil(
      [&] {
        if (!look) return false;
        look = false;
        owner = WindowOwner(title);
        return owner != 0;
      },
      testsupport::kWaitMs);
  return owner;
}

using AppEndToEndTest = testsupport::DisplayTest;

TEST_F(AppEndToEndTest, DorvWebShowsTheGivenAddressAndLaterLaunchesJoinTheFirst) {
  const fs::path binary = fs::canonical("/proc/self/exe").parent_path().parent_path() / "dorv-web";
  ASSERT_TRUE(fs::exists(binary)) << binary;
  const std::string token = std::to_string(getpid());
  const std::string first_title = "First page " + token, second_title = "Second page " + token;
  testsupport::LoopbackServer server;
  server.Route("/", {.body = "<title>" + first_title + "</title><p>one"});
  server.Route("/second", {.body = "<title>" + second_title + "</title><p>two"});
  const std::string product = " \u2014 Dorv Web";  // windows show the page's title, then the product

  const fs::path first_output = home_.Root() / "first.txt", second_output = home_.Root() / "second.txt";
  // What the two instances wrote and what the display shows, should a step fail.
  auto report = [&] {
    return "\nwindows:" + WindowTitles() + "\nfirst instance wrote:\n" + testsupport::ReadText(first_output) +
           "\nsecond instance wrote:\n" + testsupport::ReadText(second_output);
  };

  Child first({binary.string(), server.URL("/")}, first_output);
  ASSERT_GT(first.Pid(), 0);
  EXPECT_EQ(WaitForWindow(first_title + product), first.Pid()) << "no window showing the page" << report();
  ASSERT_FALSE(first.Exited().has_value()) << "ended with " << *first.Exited() << report();

  // A second launch hands its address to the first instance and ends.
  Child second({binary.string(), server.URL("/second")}, second_output);
  ASSERT_TRUE(platform::RunLoopUntil([&] { return second.Exited().has_value(); }, testsupport::kWaitMs))
      << report();
  EXPECT_EQ(second.Exited(), 0) << report();
  EXPECT_EQ(WaitForWindow(second_title + product), first.Pid())
      << "the second address did not reach the first instance" << report();
  // It came as a new tab of the same window, which now shows it: no window
  // shows the first page any more.
  EXPECT_EQ(WindowOwner(first_title + product), 0) << report();
  EXPECT_EQ(server.RequestCount("/second"), 1u);
  EXPECT_FALSE(first.Exited().has_value());
}

// The environment of each web process started under pid, read from /proc.
std::vector<std::string> WebProcessEnvironments(pid_t pid) {
  std::vector<std::string> found;
  std::error_code error;
  for (const auto& entry : fs::directory_iterator("/proc", error)) {
    const std::string name = entry.path().filename().string();
    if (name.find_first_not_of("0123456789") != std::string::npos) continue;
    if (testsupport::ReadText(entry.path() / "comm").rfind("WebKitWebProces", 0) != 0) continue;
    // Up the parents (the sandbox stands between) to the program.
    bool ours = false;
    for (std::string at = name; !ours && !at.empty() && at != "0" && at != "1";) {
      const std::string status = testsupport::ReadText(fs::path("/proc") / at / "status");
      const std::size_t ppid = status.find("PPid:\t");
      if (ppid == std::string::npos) break;
      at = status.substr(ppid + 6, status.find('\n', ppid) - ppid - 6);
      ours = at == std::to_string(pid);
    }
    if (ours) found.push_back(testsupport::ReadText(entry.path() / "environ"));
  }
  return found;
}

// Where OpenGL can only be software, the pages are painted by the processor,
// not through the software rasterizer: the web processes are started so.
TEST_F(AppEndToEndTest, WithOnlySoftwareOpenGLTheWebProcessesPaintOnTheProcessor) {
  const fs::path binary = fs::canonical("/proc/self/exe").parent_path().parent_path() / "dorv-web";
  ASSERT_TRUE(fs::exists(binary)) << binary;
  const std::string title = "Painted " + std::to_string(getpid());
  testsupport::LoopbackServer server;
  server.Route("/", {.body = "<title>" + title + "</title><p>one"});
  const fs::path output = home_.Root() / "first.txt";
  std::optional<Child> started;
  {
    testsupport::EnvironmentChange software;
    software.Set("LIBGL_ALWAYS_SOFTWARE", "1");
    // Off the session bus the other tests share, so that it is not taken for their instance.
    software.Set("DBUS_SESSION_BUS_ADDRESS", "unix:path=" + (home_.Root() / "no-bus").string());
    software.Unset("WEBKIT_SKIA_ENABLE_CPU_RENDERING");
    started.emplace(std::vector<std::string>{binary.string(), server.URL("/")}, output);
  }
  ASSERT_EQ(WaitForWindow(title + " \u2014 Dorv Web"), started->Pid()) << testsupport::ReadText(output);
  const std::vector<std::string> environments = WebProcessEnvironments(started->Pid());
  ASSERT_FALSE(environments.empty());
  for (const std::string& environment : environments) {
    const std::string all = '\0' + environment;
    EXPECT_NE(all.find(std::string("\0WEBKIT_SKIA_ENABLE_CPU_RENDERING=1\0", 36)), std::string::npos);
  }
}

// Every file of a folder with its content, for telling whether anything was written.
std::vector<std::string> FolderContent(const fs::path& folder) {
  std::vector<std::string> all;
  for (const auto& entry : fs::recursive_directory_iterator(folder))
    all.push_back(entry.path().string() + (entry.is_regular_file() ? "=" + testsupport::ReadText(entry.path()) : "/"));
  std::sort(all.begin(), all.end());
  return all;
}

// With no session bus no first instance can be reached: a start that finds the
// data folder held says so and writes nothing there.
TEST_F(AppEndToEndTest, AStartWithNoBusOnAHeldProfileSaysSoAndWritesNothing) {
  const fs::path binary = fs::canonical("/proc/self/exe").parent_path().parent_path() / "dorv-web";
  ASSERT_TRUE(fs::exists(binary)) << binary;
  testsupport::LoopbackServer server;
  server.Route("/", {.body = "<title>page</title>"});
  testsupport::WriteText(Settings::DataFolder() / "favoris.txt", "A\thttps://a.test/\n");
  platform::files::FileLock held(ProfileLock::LockFile(), false);  // as the running instance holds it
  ASSERT_TRUE(held.Held());
  const std::vector<std::string> before = FolderContent(Settings::DataFolder());

  const fs::path output = home_.Root() / "second.txt";
  std::optional<Child> started;
  {
    testsupport::EnvironmentChange no_bus;
    no_bus.Set("DBUS_SESSION_BUS_ADDRESS", "unix:path=" + (home_.Root() / "no-bus").string());
    started.emplace(std::vector<std::string>{binary.string(), server.URL("/")}, output);
  }
  Child& second = *started;
  ASSERT_GT(second.Pid(), 0);

  platform::RepeatingTimer tick;  // wakes the loop to read the output again
  tick.Start(100, [] {});
  const auto said = [&] { return testsupport::ReadText(output).find("Dorv Web") != std::string::npos; };
  ASSERT_TRUE(platform::RunLoopUntil([&] { return said() || second.Exited().has_value(); }, testsupport::kWaitMs))
      << testsupport::ReadText(output);
  EXPECT_TRUE(said()) << testsupport::ReadText(output);
  EXPECT_EQ(FolderContent(Settings::DataFolder()), before);
  EXPECT_EQ(server.RequestCount("/"), 0u);
}

}  // namespace

namespace {

using AppErrorTest = testsupport::DisplayTest;

// An exception thrown in a toolkit callback is logged and the program goes on.
TEST_F(AppErrorTest, AThrowingCallbackIsLoggedAndTheNextEventsStillRun) {
  App app(testsupport::TestProfile());
  testsupport::LoopbackServer server;
  server.Route("/a", {.body = "<title>a</title>"});
  server.Route("/b", {.body = "<title>b</title>"});
  platform::WebView web;
  int finished = 0;
  web.OnLoadFinished = [&] {
    ++finished;
    if (finished == 1) throw std::runtime_error("page handler failed");
  };
  web.LoadURL(server.URL("/a"));
  ASSERT_TRUE(WaitUntil([&] { return finished == 1; }));
  web.LoadURL(server.URL("/b"));
  ASSERT_TRUE(WaitUntil([&] { return finished == 2; }));
  std::string log = testsupport::ReadText(Settings::DataFolder() / "journal-erreurs.txt");
  EXPECT_NE(log.find("  Dorv Web 1.0.6  std::runtime_error  page handler failed\n"), std::string::npos) << log;
}

}  // namespace

namespace {

using AppQuitTest = testsupport::DisplayTest;

// Blocks counted in the last seconds before quitting reach the tracker log.
TEST_F(AppQuitTest, QuittingWritesTheTrackerLogsDeferredSave) {
  testsupport::VirtualClock clock(20000 * 86400.0);
  PrivacyLog::testing::Reset();
  App app(testsupport::TestProfile());
  PrivacyLog::Record("https://shop.test/");  // written at once
  clock.Advance(1000);
  PrivacyLog::Record("https://shop.test/");  // deferred
  const auto file = Settings::DataFolder() / "privacy-log.txt";
  Settings::FlushDataFileWrites();
  EXPECT_EQ(testsupport::ReadText(file), "20000\tshop.test\t1\n");
  app.Event_Quitting();
  EXPECT_EQ(testsupport::ReadText(file), "20000\tshop.test\t2\n");
  PrivacyLog::testing::Reset();
}

// A change that a full disk kept from its file gets a last try at quit; what
// still cannot be written is named, and the run ends in failure.
TEST_F(AppQuitTest, AQuitTriesTheSavesAFullDiskRefusedAgainAndSaysWhichCouldNotBeWritten) {
  const struct {
    bool room_at_quit;
    std::vector<std::string> said;
    std::string zoom_file;
    int status;
  } cases[] = {
      {false,
       {"Espace disque insuffisant : \u00ab zoom-sites.txt \u00bb n'a pas pu \u00eatre enregistr\u00e9."},
       "old.test\t1.5\n",
       1},
      {true, {}, "old.test\t1.5\nnew.test\t2\n", 0},
  };
  Loc::testing::Reset();
  Settings::Language().AppLanguage = "fr";
  for (const auto& c : cases) {
    testsupport::SmallDisk disk(Settings::DataFolder());
    ASSERT_TRUE(disk.Mounted()) << "cannot mount a file system here";
    Settings::Sites().ZoomHosts.clear();
    Settings::Sites().ZoomValues.clear();
    std::vector<std::string> said;
    platform::dialogs::testing::SetAlertHook([&](const std::string& message) { said.push_back(message); });
    {
      App app(testsupport::TestProfile());
      Settings::SetSiteZoom("https://old.test/", 1.5);
      disk.Fill();
      Settings::SetSiteZoom("https://new.test/", 2);  // refused by the disk, kept
      if (c.room_at_quit) disk.Free();
      app.Event_Quitting();
      EXPECT_EQ(said, c.said) << c.room_at_quit;
      EXPECT_EQ(testsupport::ReadText(Settings::DataFolder() / "zoom-sites.txt"), c.zoom_file) << c.room_at_quit;
      EXPECT_EQ(app.ExitStatus(), c.status) << c.room_at_quit;
    }
    platform::dialogs::testing::SetAlertHook(nullptr);
    Settings::testing::ForgetKeptSaves();
  }
}

using AppRefusalTest = testsupport::DisplayTest;

// A start that cannot have the data folder says why (a folder another
// instance holds is not one that cannot be written), names the addresses it
// was given and did not open, opens no window and ends in failure.
TEST_F(AppRefusalTest, ARefusedStartSaysWhyNamesTheAddressesNotOpenedAndEndsInFailure) {
  testsupport::VirtualClock clock;
  const std::string folder = Settings::DataFolder().string();
  const struct {
    bool read_only;  // else held by another instance
    const char* language;
    std::string said;
  } cases[] = {
      {false, "fr",
       "Ce profil est d\u00e9j\u00e0 utilis\u00e9 par un autre Dorv Web ouvert. Fermez-le, puis r\u00e9essayez.\n"
       "Ces adresses n'ont pas \u00e9t\u00e9 ouvertes : https://a.test/, example.org."},
      {true, "en",
       "Dorv Web cannot write to its data folder (" + folder +
           "): check that it exists and that you can write to it, then try again.\n"
           "These addresses were not opened: https://a.test/, example.org."},
  };
  for (const auto& c : cases) {
    Loc::testing::Reset();
    Settings::Language().AppLanguage = c.language;
    std::optional<platform::files::FileLock> held;
    std::optional<testsupport::SmallDisk> read_only;
    if (c.read_only) {
      read_only.emplace(Settings::DataFolder(), testsupport::SmallDiskOptions{.read_only = true});
      ASSERT_TRUE(read_only->Mounted()) << "cannot mount a file system here";
    } else {
      held.emplace(ProfileLock::LockFile(), false);  // as the running instance holds it
      ASSERT_TRUE(held->Held());
    }
    std::vector<std::string> said;
    platform::dialogs::testing::SetAlertHook([&](const std::string& message) { said.push_back(message); });
    int windows = 0;
    {
      App app(testsupport::TestProfile());
      app.MakeMainWindow = [&](const WindowOptions&) { ++windows; };
      app.Event_Opening();
      app.Event_Open({"https://a.test/", "example.org"}, "/");
      clock.Advance(0);
      EXPECT_EQ(said, std::vector<std::string>{c.said}) << c.language;
      EXPECT_EQ(app.ExitStatus(), 1) << c.language;
    }
    EXPECT_EQ(windows, 0) << c.language;
    platform::dialogs::testing::SetAlertHook(nullptr);
  }
  Loc::testing::Reset();
}

}  // namespace
