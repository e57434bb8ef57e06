// An update of an installed copy as it happens on a desktop, each side a real
// program: the installed 1.0.6 finds 1.0.7 on a signed feed on loopback, real
// clicks on its card install it and restart, and the 1.0.7 that starts is the
// build's own program, unpacked from the package. It brings back both tabs;
// 1.0.6 stays as the way back, and only once 1.0.7 has quit does the older
// copy go. A 1.0.7 that ends at its start gives its place back: 1.0.6 comes
// again by itself, with both tabs and its card saying so.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "core/loc.h"
#include "core/text.h"
#include "platform/loop.h"
#include "platform/picture.h"
#include "platform/pointer_input.h"
#include "platform/process.h"
#include "platform/process_scan.h"
#include "platform/relaunch.h"
#include "platform/snapshot.h"
#include "support/display.h"
#include "support/loopback_server.h"
#include "support/update_feed.h"
#include "support/window_manager.h"

namespace {

namespace fs = std::filesystem;
using testsupport::PackageEntry;

std::string Output(const std::vector<std::string>& argv) { return platform::process::Run(argv).out; }

// The visible windows whose title matches the pattern.
std::vector<std::string> WindowsNamed(const std::string& pattern) {
  return Text::Lines(Output({"xdotool", "search", "--onlyvisible", "--name", pattern}));
}

std::optional<platform::Rect> FrameOf(const std::string& window) {
  platform::Rect r;
  int found = 0;
  for (const std::string& line : Text::Lines(Output({"xdotool", "getwindowgeometry", "--shell", window}))) {
    const std::size_t equals = line.find('=');
    if (equals == std::string::npos) continue;
    const std::string name = line.substr(0, equals);
    const int value = std::atoi(line.c_str() + equals + 1);
    if (name == "X") r.x = value, ++found;
    if (name == "Y") r.y = value, ++found;
    if (name == "WIDTH") r.width = value, ++found;
    if (name == "HEIGHT") r.height = value, ++found;
  }
  if (found != 4) return std::nullopt;
  return r;
}

int PidOf(const std::string& window) { return std::atoi(Output({"xdotool", "getwindowpid", window}).c_str()); }

fs::path ProgramOf(int pid) {
  std::error_code ec;
  return fs::read_symlink("/proc/" + std::to_string(pid) + "/exe", ec);
}

// A copy of a built program without its debugging sections, as a package ships it.
std::string Shipped(const fs::path& program, const fs::path& scratch) {
  const fs::path out = scratch / (program.filename().string() + ".shipped");
  if (!platform::process::Run({"objcopy", "--strip-debug", program.string(), out.string()}).ok()) return "";
  return testsupport::ReadText(out);
}

// The program's answer to --version names the version it is built as: every
// whole text of that version becomes the other, of the same length.
int Reversion(std::string& program, const std::string& from, const std::string& to) {
  const std::string was = std::string(1, '\0') + from + '\0', now = std::string(1, '\0') + to + '\0';
  int changed = 0;
  for (std::size_t at = program.find(was); at != std::string::npos; at = program.find(was, at + 1)) {
    program.replace(at, was.size(), now);
    ++changed;
  }
  return changed;
}

void Install(const fs::path& root, const std::string& version, const std::string& program) {
  const fs::path folder = root / "versions" / version;
  fs::create_directories(folder);
  testsupport::WriteText(folder / "dorv-web", program);
  fs::permissions(folder / "dorv-web", fs::perms(0755));
}

// The middle of the card's primary button (210 by 38, its corner 246 from the
// right and 74 from the bottom), from the card's bottom right corner.
constexpr int kButtonFromRight = 246 - 105, kButtonFromBottom = 74 - 19;

// The failure page's button is narrower: looked at past its words, near its right end.
constexpr int kRetryFromRight = 50;

// The card has come to rest with its primary button: painted in the accent
// (looked at from_right of the card's right edge), and the whole card the
// same in two readings.
bool PrimaryButtonShown(const platform::Rect& card, platform::Picture* last, int from_right = kButtonFromRight) {
  platform::Picture now = platform::SnapshotScreen(card);
  if (now.Width() != card.width || now.Height() != card.height) return false;
  const platform::Color middle = now.PixelAt(card.width - from_right, card.height - kButtonFromBottom);
  const bool accent = middle.Blue() - middle.Red() > 60;
  const bool steady = last->Width() == now.Width() && last->EncodePNG() == now.EncodePNG();
  *last = std::move(now);
  return accent && steady;
}

// The language and the look the programs run in.
struct Run {
  const char* language;
  const char* theme;
};

std::string Name(const Run& run) { return std::string(run.language) + "_" + run.theme; }

class UpdateRelaunchInputTest : public testsupport::DisplayTest, public ::testing::WithParamInterface<Run> {
 protected:
  void SetUp() override {
    std::string error;
    ASSERT_TRUE(testsupport::UseManagedDisplay(&error, "1400x1000x24")) << error;
    DisplayTest::SetUp();
    if (HasFatalFailure()) return;
    Loc::testing::Reset();
    Loc::testing::SetPreferredLanguages({GetParam().language});
    root_ = home_.DataHome() / "dorv-web";
    // A session bus of the programs' own: on the suite's shared one, a copy
    // run by a test beside this one would take their launches.
    bus_ = home_.Root() / "bus";
    platform::process::Options quiet;
    quiet.timeout_ms = 0;
    bus_daemon_.Start({"dbus-daemon", "--session", "--nofork", "--address=unix:path=" + bus_.string()}, quiet,
                      [](platform::process::Result) {});
    ASSERT_TRUE(WaitUntil([&] { return fs::exists(bus_); }));
    server_.Route("/a", testsupport::Response{.body = "<!doctype html><title>Alpha</title><body bgcolor=red>"});
    server_.Route("/b", testsupport::Response{.body = "<!doctype html><title>Bravo</title><body bgcolor=lime>"});
    build_ = fs::canonical("/proc/self/exe").parent_path().parent_path();
    scratch_ = home_.Root() / "scratch";
    fs::create_directories(scratch_);
  }
  void TearDown() override {
    // What the screen showed when a step failed.
    if (HasFailure())
      testsupport::WriteText(fs::path(DORV_BINARY_DIR) / "update-relaunch-failed.png",
                             platform::SnapshotScreen({0, 0, 1400, 1000}).EncodePNG());
    // A copy left running by a failed step ends with the test.
    for (int pid : platform::process_scan::LaunchedFrom(root_)) platform::process_scan::Terminate(pid);
    Loc::testing::Reset();
    DisplayTest::TearDown();
  }
  // Clicks the card's primary button once it shows, with the real pointer;
  // the card as it was clicked is left for a look by eye.
  void ClickPrimary(const std::string& card, const std::string& look) {
    std::optional<platform::Rect> frame;
    platform::Picture last;
    ASSERT_TRUE(WaitUntil([&] { return (frame = FrameOf(card)) && PrimaryButtonShown(*frame, &last); }));
    Keep(last, look);
    const int x = frame->x + frame->width - kButtonFromRight, y = frame->y + frame->height - kButtonFromBottom;
    // The install's and the restart's buttons lie at the same place.
    ASSERT_TRUE(testinput::MovePointerTo(x, y));
    // The card as it stands under the pointer, then a click until the card
    // changes: the offer comes unasked and drops a click of its first moment
    // on screen, as it would a user's.
    ASSERT_TRUE(WaitUntil([&] { return PrimaryButtonShown(*frame, &last); }));
    const auto changed = [&] {
      const std::optional<platform::Rect> now = FrameOf(card);
      return !now || platform::SnapshotScreen(*now).EncodePNG() != last.EncodePNG();
    };
    ASSERT_TRUE(WaitUntil([&] {
      testinput::Xdo({"click", "1"});
      return platform::RunLoopUntil(changed, 1500);
    }));
  }
  void Keep(const platform::Picture& picture, const std::string& look) {
    testsupport::WriteText(fs::path(DORV_BINARY_DIR) / ("update-relaunch-" + look + "-" + Name(GetParam()) + ".png"),
                           picture.EncodePNG());
  }

  // Installed: 1.0.6, built with the loopback feed, and 1.0.5, the way back it
  // kept; published: 1.0.7 as package. 1.0.6 starts as its launcher starts
  // it, with two pages, finds the update, and real clicks install it and
  // restart; the old program has ended when this returns.
  void UpdateFromTwoTabs(const std::string& package) {
    Install(root_, "1.0.5", testsupport::VersionScript("rir.ivevodu.vov", "1.0.5"));
    const std::string installed = Shipped(build_ / "tests/dorv_loopback_feed_program", scratch_);
    ASSERT_FALSE(installed.empty());
    Install(root_, "1.0.6", installed);
    fs::create_symlink("versions/1.0.6", root_ / "current");
    fs::create_symlink("versions/1.0.5", root_ / "previous");
    testsupport::WriteText(root_ / ".dorv-web-install", "");
    testsupport::WriteText(home_.DataHome() / "RezuVid/reglages.txt", std::string("theme\t") + GetParam().theme + "\n");
    const std::string feed = testsupport::PublishUpdate(feed_, key_, "1.0.7", package);
    testsupport::WriteText(scratch_ / "feed.pem", feed_.CertificatePEM());

    a_ = server_.URL("/a"), b_ = server_.URL("/b");
    platform::process::Options options;
    options.environment = {{"DORV_TEST_FEED_URL", feed},
                           {"DORV_TEST_FEED_KEY", key_.PublicHex()},
                           {"DORV_TEST_FEED_CERTIFICATE", (scratch_ / "feed.pem").string()},
                           {"DBUS_SESSION_BUS_ADDRESS", "unix:path=" + bus_.string()},
                           {"LANGUAGE", GetParam().language}};
    // What it writes goes to a file that a failure shows.
    log_ = scratch_ / "old.log";
    options.environment["OUTPUT"] = log_.string();
    const platform::process::Detached old = platform::process::StartDetached(
        {"/bin/sh", "-c", "exec \"$0\" \"$@\" >\"$OUTPUT\" 2>&1", (root_ / "current/dorv-web").string(), a_, b_},
        options);
    ASSERT_TRUE(old) << old.error;
    old_pid_ = old.pid;
    ASSERT_TRUE(WaitUntil([&] { return server_.RequestCount("/a") > 0 && server_.RequestCount("/b") > 0; }))
        << testsupport::ReadText(log_);
    EXPECT_EQ(ProgramOf(old.pid), root_ / "versions/1.0.6/dorv-web");
    std::vector<std::string> windows;
    ASSERT_TRUE(WaitUntil([&] { return !(windows = WindowsNamed("^Bravo — Dorv Web$")).empty(); }));
    before_ = FrameOf(windows[0]);
    ASSERT_TRUE(before_);

    // Its first check finds the update and offers it.
    std::vector<std::string> cards;
    ASSERT_TRUE(WaitUntil([&] { return !(cards = WindowsNamed("^" + CardTitle() + "$")).empty(); }))
        << Output({"xdotool", "search", "--name", "."});
    EXPECT_EQ(PidOf(cards[0]), old.pid);
    ASSERT_NO_FATAL_FAILURE(ClickPrimary(cards[0], "offer"));  // "Installer la mise à jour"
    // Unpacked and checked, the new version waits for the restart.
    ASSERT_TRUE(WaitUntil([&] { return fs::exists(root_ / ".update/nouvelle/dorv-web-1.0.7/dorv-web"); }));
    // The new version writes its launcher again at the end of its start: gone, it tells when that start is over.
    ASSERT_TRUE(fs::remove(Launcher()));
    ASSERT_NO_FATAL_FAILURE(ClickPrimary(cards[0], "ready"));  // "Redémarrer maintenant"
    ASSERT_TRUE(WaitUntil([&] { return !platform::relaunch::ProcessAlive(old.pid); }));
  }
  // The browser window of a run other than the old one, and its pid.
  void WaitForNewRun(std::vector<std::string>& windows, int& pid) {
    ASSERT_TRUE(WaitUntil([&] {
      windows = WindowsNamed("^(Alpha|Bravo) — Dorv Web$");
      pid = windows.empty() ? 0 : PidOf(windows[0]);
      return pid > 0 && pid != old_pid_;
    })) << Output({"xdotool", "search", "--name", "."}) << testsupport::ReadText(log_);
  }
  // The tab shown is the last one, its page painted (looked at beside the
  // middle, where a card may stand).
  void ExpectBravoShown(const std::string& window) {
    platform::Picture shown;
    ASSERT_TRUE(WaitUntil([&] {
      const std::optional<platform::Rect> frame = FrameOf(window);
      if (!frame) return false;
      shown = platform::SnapshotScreen(*frame);
      const platform::Color c = shown.PixelAt(frame->width / 8, frame->height * 2 / 3);
      return c.Red() == 0 && c.Green() == 255 && c.Blue() == 0;
    }));
    Keep(shown, "window");
  }
  // A normal quit with Ctrl+Q, once the start is over, and the session it saved.
  void Quit(const std::string& window, int pid) {
    ASSERT_TRUE(WaitUntil([&] { return fs::exists(Launcher()); }));
    ASSERT_TRUE(platform::process::Run({"xdotool", "windowactivate", "--sync", window, "key", "ctrl+q"}).ok());
    ASSERT_TRUE(WaitUntil([&] { return !platform::relaunch::ProcessAlive(pid); }));
    EXPECT_EQ(testsupport::ReadText(home_.DataHome() / "RezuVid/session.txt"),
              "onglet\t" + a_ + "\nonglet\t" + b_ + "\n");
  }
  static std::string CardTitle() { return Loc::T("Mise à jour de Dorv Web"); }
  fs::path Launcher() const { return home_.DataHome() / "applications/dorv-web.desktop"; }

  fs::path build_;
  fs::path scratch_;
  std::string a_, b_;
  int old_pid_ = 0;
  std::optional<platform::Rect> before_;

  testsupport::LoopbackServer server_;
  testsupport::LoopbackServer feed_{true};
  testsupport::TestSigningKey key_;
  fs::path root_;
  fs::path log_;
  fs::path bus_;
  platform::process::Task bus_daemon_;
};

TEST_P(UpdateRelaunchInputTest, TheNewVersionStartsWithBothTabsAndTheOldStaysUntilItHasQuit) {
  // Published: 1.0.7, the build's own program answering as that version.
  std::string next = Shipped(build_ / "dorv-web", scratch_);
  ASSERT_GT(Reversion(next, "1.0.6", "1.0.7"), 0);
  const std::string package = testsupport::MakePackage({
      {PackageEntry::Folder, "dorv-web-1.0.7/", "", "", 0755},
      {PackageEntry::File, "dorv-web-1.0.7/dorv-web", next, "", 0755},
  });
  next.clear();
  ASSERT_NO_FATAL_FAILURE(UpdateFromTwoTabs(package));

  // The old program has ended; the new one, started from the install, shows the tabs.
  std::vector<std::string> windows;
  int pid = 0;
  ASSERT_NO_FATAL_FAILURE(WaitForNewRun(windows, pid));
  EXPECT_EQ(ProgramOf(pid), root_ / "versions/1.0.7/dorv-web");
  EXPECT_EQ(FrameOf(windows[0]), before_);
  EXPECT_EQ(fs::read_symlink(root_ / "current"), "versions/1.0.7");
  EXPECT_EQ(fs::read_symlink(root_ / "previous"), "versions/1.0.6");
  EXPECT_FALSE(fs::exists(root_ / ".update"));
  ASSERT_NO_FATAL_FAILURE(ExpectBravoShown(windows[0]));

  // A normal quit after a full start: the new version has run cleanly, and only it and the way back stay.
  EXPECT_TRUE(fs::is_directory(root_ / "versions/1.0.5"));
  ASSERT_NO_FATAL_FAILURE(Quit(windows[0], pid));
  EXPECT_FALSE(fs::exists(root_ / "versions/1.0.5"));
  EXPECT_TRUE(fs::is_regular_file(root_ / "versions/1.0.6/dorv-web"));
  EXPECT_FALSE(fs::exists(root_ / ".update"));
  // Neither run met an error.
  EXPECT_FALSE(fs::exists(home_.DataHome() / "RezuVid/journal-erreurs.txt"));

  // The way back, as the readme gives it.
  platform::process::Options in_root;
  in_root.working_folder = root_;
  ASSERT_TRUE(platform::process::Run({"sh", "-c", "ln -sfn \"$(readlink previous)\" current"}, in_root).ok());
  platform::process::Options no_display;
  no_display.environment = {{"DISPLAY", ""}};
  EXPECT_EQ(platform::process::Run({(root_ / "current/dorv-web").string(), "--version"}, no_display).out,
            "rir.ivevodu.vov 1.0.6\n");
}

// 1.0.7 answers --version as it should, and ends as soon as it starts.
TEST_P(UpdateRelaunchInputTest, ANewVersionThatEndsAtStartGivesItsPlaceBackToTheOldWithBothTabs) {
  ASSERT_NO_FATAL_FAILURE(UpdateFromTwoTabs(testsupport::GoodPackage("1.0.7")));

  // 1.0.6 comes back by itself, with the tabs, and its update card says what happened.
  std::vector<std::string> windows;
  int pid = 0;
  ASSERT_NO_FATAL_FAILURE(WaitForNewRun(windows, pid));
  EXPECT_EQ(ProgramOf(pid), root_ / "versions/1.0.6/dorv-web");
  EXPECT_EQ(FrameOf(windows[0]), before_);
  EXPECT_EQ(fs::read_symlink(root_ / "current"), "versions/1.0.6");
  // The way back from it is still the version before it, as the readme's command takes it.
  EXPECT_EQ(fs::read_symlink(root_ / "previous"), "versions/1.0.5");
  EXPECT_FALSE(fs::exists(root_ / "versions/1.0.7"));
  EXPECT_FALSE(fs::exists(home_.DataHome() / "RezuVid/relance.txt"));
  ASSERT_NO_FATAL_FAILURE(ExpectBravoShown(windows[0]));
  std::vector<std::string> cards;
  ASSERT_TRUE(WaitUntil([&] { return !(cards = WindowsNamed("^" + CardTitle() + "$")).empty(); }));
  EXPECT_EQ(PidOf(cards[0]), pid);
  // Its words, with "Réessayer", left for a look by eye.
  std::optional<platform::Rect> frame;
  platform::Picture card;
  ASSERT_TRUE(WaitUntil([&] { return (frame = FrameOf(cards[0])) && PrimaryButtonShown(*frame, &card, kRetryFromRight); }));
  Keep(card, "failed");
  EXPECT_FALSE(fs::exists(root_ / ".update"));

  // Its clean quit keeps the way back it had.
  ASSERT_NO_FATAL_FAILURE(Quit(windows[0], pid));
  EXPECT_EQ(fs::read_symlink(root_ / "current"), "versions/1.0.6");
  EXPECT_TRUE(fs::is_directory(root_ / "versions/1.0.5"));
  EXPECT_FALSE(fs::exists(home_.DataHome() / "RezuVid/journal-erreurs.txt"));
}

// 1.0.7 starts and hangs until the test lets its watched start end; a
// launch of the user's meanwhile, through "current", hangs for good.
TEST_P(UpdateRelaunchInputTest, ALaunchDuringTheWatchOfAVersionThatCannotStartLeavesNoRunOfItBehind) {
  const fs::path first = scratch_ / "first-start", second = scratch_ / "second-start", go = scratch_ / "go";
  const std::string script =
      "#!/bin/sh\n"
      "if [ \"$1\" = --version ]; then echo 'rir.ivevodu.vov 1.0.7'; exit 0; fi\n"
      "if mkdir '" + first.string() + "' 2>/dev/null; then\n"
      "  while [ ! -e '" + go.string() + "' ]; do sleep 0.05; done\n"
      "  exit 1\n"
      "fi\n"
      ": > '" + second.string() + "'\n"
      "while :; do sleep 1; done\n";
  ASSERT_NO_FATAL_FAILURE(UpdateFromTwoTabs(testsupport::MakePackage({
      {PackageEntry::Folder, "dorv-web-1.0.7/", "", "", 0755},
      {PackageEntry::File, "dorv-web-1.0.7/dorv-web", script, "", 0755},
  })));
  ASSERT_TRUE(WaitUntil([&] { return fs::exists(first); }));
  // The user starts the program again, as its launcher does, while the new version's start is watched.
  const platform::process::Detached launched = platform::process::StartDetached({(root_ / "current/dorv-web").string()});
  ASSERT_TRUE(launched) << launched.error;
  ASSERT_TRUE(WaitUntil([&] { return fs::exists(second); }));
  testsupport::WriteText(go, "");

  // 1.0.6 comes back by itself; no run of 1.0.7 is left.
  std::vector<std::string> windows;
  int pid = 0;
  ASSERT_NO_FATAL_FAILURE(WaitForNewRun(windows, pid));
  EXPECT_EQ(ProgramOf(pid), root_ / "versions/1.0.6/dorv-web");
  EXPECT_TRUE(WaitUntil([&] { return !platform::relaunch::ProcessAlive(launched.pid); }))
      << "the launch of the version that could not start still runs";
  EXPECT_EQ(fs::read_symlink(root_ / "current"), "versions/1.0.6");
  EXPECT_EQ(fs::read_symlink(root_ / "previous"), "versions/1.0.5");
  EXPECT_FALSE(fs::exists(root_ / "versions/1.0.7"));
  ASSERT_NO_FATAL_FAILURE(Quit(windows[0], pid));
}

INSTANTIATE_TEST_SUITE_P(Runs, UpdateRelaunchInputTest, ::testing::Values(Run{"fr", "light"}, Run{"en", "dark"}),
                         [](const ::testing::TestParamInfo<Run>& info) { return Name(info.param); });

}  // namespace
