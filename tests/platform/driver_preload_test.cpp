/*
 * Runs the driver preload against the real X display and EGL, then with each of them taken away,
 * and checks how it ends and which libraries stay mapped in the process. Most starts go through
 * StartAndWaitForTheEnd, which turns the loop until the end is announced; the last test supplies
 * its own work through StartWith to control when it finishes. The preload's state belongs to the
 * whole process, so a test calls Forget before a fresh start. The first test does not, and it
 * needs a process where the EGL driver is not mapped yet.
 */
#include "platform/driver_preload.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <optional>
#include <set>
#include <string>
#include <thread>

#include "platform/loop.h"
#include "platform/shared_library.h"
#include "platform/timeline.h"
#include "support/temp_home.h"
#include "support/waits.h"

namespace {

namespace preload = platform::driver_preload;

// The files mapped into this process, as the kernel names them.
std::set<std::string> MappedFiles() {
  std::set<std::string> files;
  std::ifstream maps("/proc/self/maps");
  for (std::string line; std::getline(maps, line);) {
    // The columns before the path hold no slash, so the first one starts the path. Anonymous
    // mappings and names such as [heap] have none and are skipped. A library mapped in several
    // segments has several lines, which the set merges.
    const std::size_t slash = line.find('/');
    if (slash != std::string::npos) files.insert(line.substr(slash));
  }
  return files;
}

// The kernel lists resolved files while a kept name may be a symbolic link, so names are resolved
// before they are compared. A name that cannot be resolved comes back unchanged.
std::string RealPath(const std::string& name) {
  std::error_code error;
  const std::filesystem::path real = std::filesystem::canonical(name, error);
  return error ? name : real.string();
}

// Starts the preload and turns the loop until it says it has ended.
preload::Outcome StartAndWaitForTheEnd() {
  bool ended = false;
  preload::Start();
  preload::WhenEnded(testsupport::kWaitMs, [&] { ended = true; });
  // EXPECT and not ASSERT, because a fatal assertion can only return from a void function.
  EXPECT_TRUE(platform::RunLoopUntil([&] { return ended; }, testsupport::kWaitMs));
  return preload::Result();
}

TEST(DriverPreload, OnceEndedWhatTheSystemsEglLoadedOnAThreadOfItsOwnStaysMappedThoughItsDisplayIsGone) {
  ASSERT_NE(std::getenv("DISPLAY"), nullptr);
  const std::set<std::string> before = MappedFiles();
  const preload::Outcome outcome = StartAndWaitForTheEnd();
  EXPECT_TRUE(outcome.display_up);
  EXPECT_NE(outcome.thread, std::thread::id());
  EXPECT_NE(outcome.thread, std::this_thread::get_id());
  // Fatal, since the loop below would check nothing on an empty list.
  ASSERT_FALSE(outcome.kept.empty());
  const std::set<std::string> now = MappedFiles();
  bool vendor = false;
  for (const std::string& name : outcome.kept) {
    SCOPED_TRACE(name);
    EXPECT_EQ(before.count(RealPath(name)), 0u);
    // Its display ended, which unloads the driver it loaded: still here, it waits for the engine.
    EXPECT_EQ(now.count(RealPath(name)), 1u);
    // RTLD_NOLOAD gives a handle only for a library already loaded, so the check cannot itself
    // load what it looks for. The dlclose gives back the reference taken here.
    if (void* handle = dlopen(name.c_str(), RTLD_LAZY | RTLD_NOLOAD)) {
      if (dlsym(handle, "__egl_Main")) vendor = true;  // the entry of an EGL vendor's library
      dlclose(handle);
    }
  }
  EXPECT_TRUE(vendor);
  // A second start does nothing.
  preload::Start();
  EXPECT_TRUE(preload::WaitForEnd(0));
}

TEST(DriverPreload, APreloadThatCannotBringEglUpStillEndsAndLoadsNothing) {
  struct Case {
    const char* what;
    std::function<void()> set;
    std::function<void()> restore;
  };
  // Copied into a string, because the pointer from getenv may no longer hold once the cases change
  // the variable.
  const std::optional<std::string> display =
      std::getenv("DISPLAY") ? std::optional<std::string>(std::getenv("DISPLAY")) : std::nullopt;
  const Case cases[] = {
      {"no display", [] { unsetenv("DISPLAY"); },
       [&] {
         if (display) setenv("DISPLAY", display->c_str(), 1);
       }},
      {"a display that is not there", [] { setenv("DISPLAY", ":65000", 1); },
       [&] {
         if (display) setenv("DISPLAY", display->c_str(), 1);
       }},
      {"no EGL", [] { platform::HideLibraryForTests("libEGL.so.1", true); },
       [] { platform::HideLibraryForTests("libEGL.so.1", false); }},
      {"no XCB", [] { platform::HideLibraryForTests("libxcb.so.1", true); },
       [] { platform::HideLibraryForTests("libxcb.so.1", false); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Without this, Start would do nothing from the second case on and the previous outcome would
    // be read again.
    preload::testing::Forget();
    c.set();
    const preload::Outcome outcome = StartAndWaitForTheEnd();
    c.restore();
    // Ended by its worker, not by the bound.
    EXPECT_NE(outcome.thread, std::thread::id());
    EXPECT_FALSE(outcome.display_up);
    EXPECT_TRUE(outcome.kept.empty());
  }
}

TEST(DriverPreload, TheReportOfAnEarlierStartNeverEndsTheWaitForTheNextOne) {
  testsupport::TempHome home;
  const std::filesystem::path notes = home.Root() / "timeline.txt";
  platform::timeline::WriteToForTests(notes.string());
  const auto reports = [&] {
    std::ifstream in(notes);
    int count = 0;
    for (std::string line; std::getline(in, line);) count += line.ends_with(" start: driver preloaded");
    return count;
  };
  // A start whose work is over before the loop turns again: its report is still on its way.
  preload::testing::Forget();
  // WaitForEnd does not turn the loop here, so the first report is still queued when Forget drops
  // that start.
  preload::testing::StartWith([] { return preload::Outcome{}; });
  ASSERT_TRUE(preload::WaitForEnd(testsupport::kWaitMs));
  preload::testing::Forget();

  std::promise<void> release;
  // The work blocks until the promise is set, which keeps the second start running while the first
  // one's report arrives. share() gives a copyable future, so the lambda can be copied too.
  preload::testing::StartWith([released = release.get_future().share()] {
    released.wait();
    return preload::Outcome{.display_up = true};
  });
  bool ended = false;
  preload::WhenEnded(testsupport::kWaitMs, [&] { ended = true; });
  // One report in the timeline proves that the stale one was delivered; only then does it mean
  // something that the second wait has not ended.
  ASSERT_TRUE(platform::RunLoopUntil([&] { return reports() == 1; }, testsupport::kWaitMs));
  EXPECT_FALSE(ended);
  EXPECT_FALSE(preload::WaitForEnd(0));

  release.set_value();
  ASSERT_TRUE(platform::RunLoopUntil([&] { return ended; }, testsupport::kWaitMs));
  EXPECT_TRUE(preload::Result().display_up);
  EXPECT_EQ(reports(), 2);
  platform::timeline::WriteToForTests("");
  preload::testing::Forget();
}

}  // namespace
