#include "window/window_frame.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "core/settings.h"
#include "core/settings_look.h"
#include "support/temp_home.h"
#include "support/virtual_clock.h"

namespace {

namespace fs = std::filesystem;
using platform::Rect;
using testsupport::ReadText;
using testsupport::TempHome;
using testsupport::VirtualClock;
using testsupport::WriteText;

const Rect kScreen{0, 0, 1920, 1080};
// A second monitor to the right of the first, less tall.
const Rect kRightScreen{1920, 0, 1280, 1024};

struct ScreenCase {
  const char* what;
  Rect frame;
  std::vector<Rect> screens;
  bool lies_on_screen;
};

TEST(WindowFrameScreenTest, GrabbableFramesLieOnAScreen) {
  const ScreenCase cases[] = {
      {"well inside", {100, 80, 1200, 800}, {kScreen}, true},
      {"far to the right", {5000, 80, 1200, 800}, {kScreen}, false},
      {"160 across at the right edge", {1760, 80, 1200, 800}, {kScreen}, true},
      {"159 across at the right edge", {1761, 80, 1200, 800}, {kScreen}, false},
      {"160 across at the left edge", {-1040, 80, 1200, 800}, {kScreen}, true},
      {"159 across at the left edge", {-1041, 80, 1200, 800}, {kScreen}, false},
      {"top strip 40 on at the bottom", {100, 1040, 1200, 800}, {kScreen}, true},
      {"top strip 39 on at the bottom", {100, 1041, 1200, 800}, {kScreen}, false},
      {"top strip 40 on above the top", {100, -20, 1200, 800}, {kScreen}, true},
      {"top strip 39 on above the top", {100, -21, 1200, 800}, {kScreen}, false},
      {"body on screen, top strip above", {100, -300, 1200, 800}, {kScreen}, false},
      {"on the second monitor", {2000, 900, 1000, 700}, {kScreen, kRightScreen}, true},
      {"below the shorter monitor", {2000, 1050, 1000, 700}, {kScreen, kRightScreen}, false},
      {"the same place with the first monitor only", {2000, 900, 1000, 700}, {kScreen}, false},
      {"no monitors at all", {100, 80, 1200, 800}, {}, false},
      {"values near the int limits", {2147483000, 2147483000, 2147483000, 2147483000}, {kScreen}, false},
  };
  for (const ScreenCase& c : cases) {
    EXPECT_EQ(WindowFrame::LiesOnAnyScreen(c.frame, c.screens), c.lies_on_screen) << c.what;
  }
}

struct OpenCase {
  const char* what;
  std::optional<Rect> model;
  Rect remembered;
  Rect expected;
};

TEST(WindowFrameOpenTest, CascadeThenRememberedFrameThenDesignedFrame) {
  const Rect current{40, 30, 1100, 760};  // the designed size where the desktop put it
  const OpenCase cases[] = {
      {"cascade from an open window", Rect{100, 80, 1200, 800}, {300, 300, 900, 600}, {126, 106, 1200, 800}},
      {"cascade makes no screen test", Rect{5000, 80, 1200, 800}, {}, {5026, 106, 1200, 800}},
      {"first run: nothing remembered", std::nullopt, {0, 0, 0, 0}, current},
      {"remembered frame too narrow", std::nullopt, {100, 80, 499, 700}, current},
      {"remembered frame too low", std::nullopt, {100, 80, 800, 299}, current},
      {"smallest remembered frame", std::nullopt, {100, 80, 500, 300}, {100, 80, 500, 300}},
      {"remembered frame on the screen", std::nullopt, {200, 90, 1200, 800}, {200, 90, 1200, 800}},
      {"remembered frame off every screen keeps only its size", std::nullopt, {5000, 80, 1200, 800},
       {40, 30, 1200, 800}},
      {"top strip 39 points on the screen", std::nullopt, {100, 1041, 1200, 800}, {40, 30, 1200, 800}},
      {"top strip 40 points on the screen", std::nullopt, {100, 1040, 1200, 800}, {100, 1040, 1200, 800}},
  };
  for (const OpenCase& c : cases) {
    EXPECT_EQ(WindowFrame::BrowserFrame(current, c.model, c.remembered, {kScreen}), c.expected) << c.what;
  }
}

TEST(WindowFrameOpenTest, FramesAreFittedToTheWorkAreaOfTheirMonitor) {
  // A laptop of 1,366 by 768 with a panel of 27 along its top, and a monitor to its right.
  const Rect laptop{0, 27, 1366, 741};
  const Rect right{1366, 0, 1920, 1080};
  struct Case {
    const char* what;
    Rect frame;
    Rect expected;
  } cases[] = {
      {"the designed size where the desktop put it", {0, 0, 1100, 760}, {0, 27, 1100, 741}},
      {"a frame that fits stays", {40, 60, 1000, 600}, {40, 60, 1000, 600}},
      {"hanging over the bottom moves up", {40, 400, 1000, 600}, {40, 168, 1000, 600}},
      {"larger than the work area both ways", {-50, -50, 1600, 1000}, {0, 27, 1366, 741}},
      {"mostly on the right monitor: fitted there", {1300, 100, 1200, 800}, {1366, 100, 1200, 800}},
      {"on no monitor: the first one's", {5000, 5000, 800, 600}, {566, 168, 800, 600}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(WindowFrame::FitWorkArea(c.frame, {laptop, right}), c.expected) << c.what;
  EXPECT_EQ(WindowFrame::FitWorkArea({5000, 80, 1200, 800}, {}), (Rect{5000, 80, 1200, 800}));
}

class WindowFrameSaveTest : public ::testing::Test {
 protected:
  void SetUp() override { Settings::Look().WinLeft = Settings::Look().WinTop = Settings::Look().WinWidth = Settings::Look().WinHeight = 0; }
  fs::path SettingsFile() { return Settings::DataFolder() / "reglages.txt"; }
  TempHome home_;
};

TEST_F(WindowFrameSaveTest, BrowserFrameIsStoredOnlyWhenLargeEnoughAndChanged) {
  EXPECT_FALSE(WindowFrame::SaveBrowserFrame({100, 80, 499, 700}));
  EXPECT_FALSE(WindowFrame::SaveBrowserFrame({100, 80, 800, 299}));
  EXPECT_FALSE(testsupport::Exists(SettingsFile()));
  EXPECT_EQ(WindowFrame::RememberedFrame(), (Rect{0, 0, 0, 0}));

  EXPECT_TRUE(WindowFrame::SaveBrowserFrame({-30, 80, 1200, 800}));
  EXPECT_EQ(WindowFrame::RememberedFrame(), (Rect{-30, 80, 1200, 800}));
  EXPECT_NE(ReadText(SettingsFile()).find("winframe\t-30,80,1200,800\n"), std::string::npos);

  // The very same frame again does not rewrite the file.
  fs::remove(SettingsFile());
  EXPECT_FALSE(WindowFrame::SaveBrowserFrame({-30, 80, 1200, 800}));
  EXPECT_FALSE(testsupport::Exists(SettingsFile()));
  // Any one value changed does.
  EXPECT_TRUE(WindowFrame::SaveBrowserFrame({-30, 81, 1200, 800}));
  EXPECT_TRUE(testsupport::Exists(SettingsFile()));
}

TEST_F(WindowFrameSaveTest, AppFrameFileRoundTrip) {
  EXPECT_EQ(WindowFrame::AppFramePath("a/b"), Settings::DataFolder() / "webapp-cadre-ab.txt");
  EXPECT_EQ(WindowFrame::AppFramePath("/x//y/"), Settings::DataFolder() / "webapp-cadre-xy.txt");

  const Rect current{40, 30, 1100, 760};
  // Too small: nothing written, and the window keeps its opening frame.
  EXPECT_FALSE(WindowFrame::SaveAppFrame("a/b", {120, 64, 290, 500}));
  EXPECT_FALSE(WindowFrame::SaveAppFrame("a/b", {120, 64, 500, 199}));
  EXPECT_FALSE(fs::exists(WindowFrame::AppFramePath("a/b")));
  EXPECT_EQ(WindowFrame::AppFrame(current, "a/b", {kScreen}), current);

  EXPECT_TRUE(WindowFrame::SaveAppFrame("a/b", {-20, 64, 300, 200}));
  EXPECT_EQ(ReadText(WindowFrame::AppFramePath("a/b")), "-20,64,300,200");
  EXPECT_EQ(WindowFrame::AppFrame(current, "a/b", {kScreen}), (Rect{-20, 64, 300, 200}));
  // Written whole each time.
  EXPECT_TRUE(WindowFrame::SaveAppFrame("a/b", {120, 64, 1100, 760}));
  EXPECT_EQ(ReadText(WindowFrame::AppFramePath("a/b")), "120,64,1100,760");
  // Each web app has a file of its own, and browser windows' frame is left alone.
  EXPECT_EQ(WindowFrame::AppFrame(current, "other", {kScreen}), current);
  EXPECT_EQ(WindowFrame::RememberedFrame(), (Rect{0, 0, 0, 0}));
}

struct FileCase {
  const char* text;
  Rect expected;  // from an opening frame of {40, 30, 1100, 760}
};

TEST_F(WindowFrameSaveTest, AppFrameFileReading) {
  const Rect current{40, 30, 1100, 760};
  const FileCase cases[] = {
      {"120,64,1000,700", {120, 64, 1000, 700}},
      {"120,64,1000,700\n", {120, 64, 1000, 700}},
      {" \t120,64,1000,700\r\n\n", {120, 64, 1000, 700}},
      {"120,64,1000,700,5,6", {120, 64, 1000, 700}},
      {"120.9,-20.9,1000.5,700.99", {120, -20, 1000, 700}},
      {"120,64,1000", current},
      {"", current},
      {"120,64,299,700", current},
      {"120,64,1000,199", current},
      {"x,64,1000,700", {0, 64, 1000, 700}},
      {"5000,64,1000,700", {40, 30, 1000, 700}},  // off every screen: the size only
      {"120,64,wide,700", current},
  };
  for (const FileCase& c : cases) {
    WriteText(WindowFrame::AppFramePath("mail"), c.text);
    EXPECT_EQ(WindowFrame::AppFrame(current, "mail", {kScreen}), c.expected) << '"' << c.text << '"';
  }
  // A web-app frame may lie on any of the screens, checked in their order.
  WriteText(WindowFrame::AppFramePath("mail"), "2000,900,1000,700");
  EXPECT_EQ(WindowFrame::AppFrame(current, "mail", {kScreen, kRightScreen}), (Rect{2000, 900, 1000, 700}));
}

TEST_F(WindowFrameSaveTest, AppFrameFileThatCannotBeReadOrWrittenIsIgnored) {
  const Rect current{40, 30, 1100, 760};
  fs::create_directories(WindowFrame::AppFramePath("dir"));  // a folder where the file belongs
  EXPECT_EQ(WindowFrame::AppFrame(current, "dir", {kScreen}), current);
  EXPECT_FALSE(WindowFrame::SaveAppFrame("dir", {120, 64, 1000, 700}));
  EXPECT_TRUE(fs::is_directory(WindowFrame::AppFramePath("dir")));
}

// A stand-in window: its frame, whether it is closing, and the frames it saved.
struct FrameSaveFixture : ::testing::Test {
  VirtualClock clock;
  bool closing = false;
  Rect frame{100, 80, 1200, 800};
  std::vector<Rect> saved;
  WindowFrame::DeferredSave save{[this] { return closing; }, [this] { saved.push_back(frame); }};
};

TEST_F(FrameSaveFixture, ManyMovesGiveOneSave800MsAfterTheFirst) {
  save.Schedule();
  EXPECT_TRUE(save.Scheduled());
  clock.Advance(300);
  frame.x = 150;
  save.Schedule();
  clock.Advance(300);
  frame.x = 200;
  save.Schedule();  // does not postpone the save
  clock.Advance(199);
  EXPECT_TRUE(saved.empty());
  clock.Advance(1);
  ASSERT_EQ(saved.size(), 1u);
  EXPECT_EQ(saved[0].x, 200);  // the frame at the time of the save
  EXPECT_FALSE(save.Scheduled());

  // The next move arms a new save.
  frame.x = 250;
  save.Schedule();
  clock.Advance(800);
  ASSERT_EQ(saved.size(), 2u);
  EXPECT_EQ(saved[1].x, 250);
  clock.Advance(5000);
  EXPECT_EQ(saved.size(), 2u);
}

TEST_F(FrameSaveFixture, SaveDueAfterClosingBeganDoesNothing) {
  save.Schedule();
  clock.Advance(400);
  closing = true;
  clock.Advance(400);
  EXPECT_TRUE(saved.empty());
  EXPECT_FALSE(save.Scheduled());
}

TEST_F(FrameSaveFixture, FlushedByHandTheTimerDoesNotSaveAgain) {
  save.Schedule();
  save.Flush();
  EXPECT_EQ(saved.size(), 1u);
  EXPECT_FALSE(save.Scheduled());
  clock.Advance(800);
  EXPECT_EQ(saved.size(), 1u);
}

}  // namespace
