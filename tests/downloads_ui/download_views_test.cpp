// What the downloads views read from the list without a display: the count
// and overall progress of running downloads, the clearing of finished ones,
// the popover's rows, drawing rules and clicks on a stand-in window, the
// downloads window's button rules and typed addresses, and the progress the
// launcher is given.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/loc.h"
#include "downloads/download_item.h"
#include "downloads/download_manager.h"
#include "downloads/file_progress.h"
#include "downloads_ui/downloads_flyout.h"
#include "downloads_ui/downloads_panel.h"
#include "downloads_ui/downloads_window.h"
#include "platform/files.h"
#include "platform/launcher_entry.h"
#include "platform/loop.h"
#include "platform/picture.h"
#include "support/french_test.h"
#include "support/painted_texts.h"
#include "support/virtual_clock.h"
#include "support/waits.h"
#include "theme/theme.h"

namespace {

namespace fs = std::filesystem;

// A download in one of the states the views tell apart.
enum class State { Running, Completed, Failed, Stopped };

// Builds an item without starting a download or adding it to the list. Target stays empty, so a
// test that needs a file or folder sets it afterwards. A total of 0 means the size is not known.
std::shared_ptr<DownloadItem> Item(const std::string& name, State state, std::int64_t received = 0,
                                   std::int64_t total = 0) {
  auto item = std::make_shared<DownloadItem>();
  item->FileName = name;
  item->Received = received;
  item->Total = total;
  // A stopped download counts as finished too; only Running leaves this false.
  item->Finished = state != State::Running;
  item->Stopped = state == State::Stopped;
  // The flags are the same for a completed and a failed download: Finished is true and Stopped
  // false. The status text alone tells them apart, so it has to be made with Loc::T in the
  // language the test runs in.
  item->Status = state == State::Completed ? Loc::T("Terminé")
                 : state == State::Failed  ? Loc::T("Échec : ") + "refused"
                 : state == State::Stopped ? Loc::T("Arrêté")
                                           : Loc::T("En cours");
  return item;
}

// The list of downloads is shared by the whole program, so it is emptied before and after each
// test. Otherwise items left by one test would change the counts, rows and heights of the next.
class DownloadViewsTest : public testsupport::FrenchTest {
 protected:
  void SetUp() override {
    FrenchTest::SetUp();
    DownloadManager::Items().clear();
  }
  void TearDown() override {
    DownloadManager::Items().clear();
    // The launcher test's hook refers to that test's local variables, so it must be gone before
    // anything else can send an update.
    platform::LauncherEntry::testing::SetUpdateHook(nullptr);
    FileProgress::testing::Reset();
    FrenchTest::TearDown();
  }
  static std::shared_ptr<DownloadItem> Add(std::shared_ptr<DownloadItem> item) {
    // Items are appended, which makes the last one the newest; the popover lists them the other
    // way round.
    DownloadManager::Items().push_back(item);
    return item;
  }
  static std::vector<std::string> Names() {
    std::vector<std::string> names;
    for (const auto& item : DownloadManager::Items()) names.push_back(item->FileName);
    return names;
  }
};

// What the popover asked of its window.
struct StandInPanelHost : DownloadsPanelHost {
  std::vector<std::string> calls;
  // Kept apart from the calls, so height changes do not disturb the checks on what a click asked
  // for.
  int height = 0;
  bool zelto = true;
  void RepaintPanel() override { calls.push_back("repaint"); }
  void SetPanelHeight(int h) override { height = h; }
  void ClosePanel() override { calls.push_back("close"); }
  void OpenFile(const fs::path& file) override { calls.push_back("open " + file.filename().string()); }
  // Records the whole path, where the file calls keep just the name, so a test can tell that the
  // right folder was shown.
  void ShowFolder(const fs::path& folder) override { calls.push_back("folder " + folder.string()); }
  bool ZeltoInstalled() override { return zelto; }
  void OpenInZelto(const fs::path& file) override { calls.push_back("zelto " + file.filename().string()); }
};

TEST_F(DownloadViewsTest, CountAndOverallProgressOfRunningDownloads) {
  EXPECT_EQ(DownloadManager::ActiveCount(), 0);
  // -1 stands for no overall progress to show, which differs from 0, a download that has just
  // begun.
  EXPECT_EQ(DownloadManager::ActiveProgress(), -1);
  const struct {
    // Two half-done downloads give 0.5. One running download of unknown size makes the whole
    // progress unknown, though it is still counted. Finished items are left out of both figures,
    // and 300 bytes of 200 give 1.5: the value is not capped at 1.
    std::vector<std::shared_ptr<DownloadItem>> items;
    int count;
    double progress;
  } cases[] = {
      {{Item("a", State::Running, 50, 100), Item("b", State::Running, 150, 300)}, 2, 0.5},
      {{Item("a", State::Running, 50, 100), Item("b", State::Running, 10, 0)}, 2, -1},
      {{Item("a", State::Completed, 100, 100), Item("b", State::Stopped, 1, 0)}, 0, -1},
      {{Item("a", State::Running, 300, 200), Item("b", State::Failed, 5, 0)}, 1, 1.5},
  };
  for (const auto& c : cases) {
    DownloadManager::Items() = c.items;
    EXPECT_EQ(DownloadManager::ActiveCount(), c.count);
    EXPECT_DOUBLE_EQ(DownloadManager::ActiveProgress(), c.progress);
  }
}

TEST_F(DownloadViewsTest, ClearingKeepsOnlyTheRunningDownloadsInTheirOrder) {
  Add(Item("A", State::Running));
  Add(Item("B", State::Completed));
  Add(Item("C", State::Failed));
  Add(Item("D", State::Running));
  Add(Item("E", State::Stopped));
  // Completed, failed and stopped items go alike; D moves up behind A without changing their
  // order.
  DownloadManager::ClearFinished();
  EXPECT_EQ(Names(), (std::vector<std::string>{"A", "D"}));
}

TEST_F(DownloadViewsTest, ThePopoverShowsTheFourNewestAndGrowsWithThem) {
  StandInPanelHost host;
  DownloadsPanel panel(host);
  panel.RefreshPanel();
  EXPECT_EQ(host.height, 122);
  // A height that would be in the first row gives -1 while the list is empty: RowAt looks at the
  // items there are, not only at the geometry.
  EXPECT_EQ(DownloadsPanel::RowAt(60), -1);
  // Rows are 76 high, start at 52 and have 8 below them: two rows need 52 + 2 * 76 + 8 = 212. The
  // fifth download adds nothing, as four rows are the limit. The empty popover has its own height,
  // 122, outside this sum.
  const int heights[] = {136, 212, 288, 364, 364};
  for (int i = 0; i < 5; ++i) {
    Add(Item(std::string(1, static_cast<char>('a' + i)), State::Running));
    panel.RefreshPanel();
    EXPECT_EQ(host.height, heights[i]);
  }
  std::vector<std::string> shown;
  for (const auto& item : DownloadsPanel::VisibleItems()) shown.push_back(item->FileName);
  // The oldest, "a", has dropped out, and the newest comes first.
  EXPECT_EQ(shown, (std::vector<std::string>{"e", "d", "c", "b"}));
  // Checks both edges of the rows: row 0 covers 52 to 127, row 1 begins at 128, and the fourth
  // ends at 355, since 52 + 4 * 76 = 356 is already outside.
  EXPECT_EQ(DownloadsPanel::RowAt(51), -1);
  EXPECT_EQ(DownloadsPanel::RowAt(52), 0);
  EXPECT_EQ(DownloadsPanel::RowAt(127), 0);
  EXPECT_EQ(DownloadsPanel::RowAt(128), 1);
  EXPECT_EQ(DownloadsPanel::RowAt(355), 3);
  EXPECT_EQ(DownloadsPanel::RowAt(356), -1);
}

// Each line of the popover reads on its card in both looks, on a row under the pointer too.
TEST_F(DownloadViewsTest, EveryLineOfThePopoverReadsInBothLooks) {
  // One item per state, so that the wording and colours of each are drawn. Shown newest first,
  // image.iso is row 0 and rapport.pdf row 3.
  Add(Item("rapport.pdf", State::Completed, 958, 958));
  Add(Item("film.mp4", State::Running, 400000, 1000000));
  Add(Item("archive.zip", State::Stopped, 1000, 100000));
  Add(Item("image.iso", State::Failed, 10, 100));
  StandInPanelHost host;
  DownloadsPanel panel(host);
  // Must come before the pictures are made: it gives the host the height they are sized by.
  panel.RefreshPanel();
  for (const double mix : {0.0, 1.0})
    for (const int hover : {-1, 0, 1, 3}) {
      Theme::testing::SetMix(mix);
      // The row is set directly, without a mouse move, and -1 means that no row is under the
      // pointer.
      panel.HoverRow = hover;
      const testsupport::MeasuredPicture shown = testsupport::Measured([&] {
        platform::Picture picture(DownloadsPanel::kWidth, host.height);
        picture.Paint([&](platform::Graphics& g) {
          // The card's own ground, as the popover's window paints it.
          g.SetColor(mix > 0.5 ? platform::Color::RGB(44, 44, 50) : platform::Color::RGB(246, 246, 248));
          g.FillRect(0, 0, DownloadsPanel::kWidth, host.height);
          panel.Paint(g);
        });
        return picture;
      });
      testsupport::ExpectTextsRead(shown.texts, std::string(mix > 0.5 ? "dark" : "light") + ", row " +
                                                    std::to_string(hover) + " under the pointer",
                                   8);
    }
  // The look is shared by the whole program, so it is put back to light for the tests that follow.
  Theme::testing::SetMix(0);
}

// The label is the last extension in capitals. A name that starts with a dot gets none, even
// ".config.json" with its second dot. IsArchive is asked about the label and not the file name,
// which is why "x.Zip" reaches it as "ZIP".
TEST_F(DownloadViewsTest, DocumentIconsAreLabelledByExtension) {
  const struct {
    const char* name;
    const char* label;
    bool zipper;
  } cases[] = {
      {"archive.tar.gz", "GZ", true}, {"photo.jpeg", "JPEG", false}, {"report.markdown", "MARKDOWN", false},
      {".profile", "", false},        {".config.json", "", false},   {"README", "", false},
      {"b.7z", "7Z", true},           {"x.Zip", "ZIP", true},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(DownloadsPanel::IconLabel(c.name), c.label) << c.name;
    EXPECT_EQ(DownloadsPanel::IsArchive(c.label), c.zipper) << c.name;
  }
}

TEST_F(DownloadViewsTest, PopoverClicksActOnTheRowUnderThem) {
  StandInPanelHost host;
  DownloadsPanel panel(host);
  const fs::path folder = home_.Home() / "Downloads";
  auto pdf = Add(Item("guide.pdf", State::Completed, 10, 10));
  pdf->Target = folder / "guide.pdf";
  // The completed file really exists on disk, so that the click to open it has something to open.
  testsupport::WriteText(pdf->Target, "%PDF");
  auto stopped = Add(Item("b.zip", State::Stopped, 5, 10));
  stopped->Target = folder / "b.zip.rezuvid";
  auto failed = Add(Item("c.bin", State::Failed));
  auto running = Add(Item("d.iso", State::Running, 1, 10));
  running->Target = folder / "d.iso.rezuvid";
  // Rows, newest first: d.iso (52), c.bin (128), b.zip (204), guide.pdf (280); middle lines +38.
  const int W = DownloadsPanel::kWidth;

  // 90 is 52 + 38, the middle of the first row, and W - 20 falls on the folder button. The running
  // download's target is a partial file, and the host is asked for the folder that holds it.
  panel.MouseDown(W - 20, 90);
  EXPECT_EQ(host.calls, (std::vector<std::string>{"folder " + folder.string()}));
  host.calls.clear();
  panel.MouseDown(W - 20, 166);  // no target: nothing
  panel.MouseDown(100, 166);     // a failure does not open
  panel.MouseDown(W - 60, 166);  // cannot resume without an address: inert
  EXPECT_TRUE(host.calls.empty());
  // The click on the resume button has not set the failed download running again.
  EXPECT_TRUE(failed->Finished);

  // 318 is the middle of the last row, 280 + 38. The click at 100 opens the file and the one at W
  // - 100 offers it to Zelto.
  panel.MouseDown(100, 318);
  panel.MouseDown(W - 100, 318);
  host.zelto = false;
  // With Zelto missing, the same spot does nothing, and does not open the file either, so the list
  // below has two calls for three clicks.
  panel.MouseDown(W - 100, 318);
  EXPECT_EQ(host.calls, (std::vector<std::string>{"open guide.pdf", "zelto guide.pdf"}));

  // The same place that was inert on the failed row stops a running download. This also makes
  // d.iso a finished item, which the clearing below depends on.
  panel.MouseDown(W - 60, 90);  // stop
  EXPECT_TRUE(running->Stopped);
  EXPECT_EQ(running->Status, Loc::T("Arrêté"));

  // The clear button, a little larger than drawn, removes every finished download.
  host.calls.clear();
  // One pixel outside the button's left edge: the four items stay. At W - 94 the click counts.
  panel.MouseDown(W - 95, 20);
  EXPECT_EQ(DownloadManager::Items().size(), 4u);
  panel.MouseDown(W - 94, 10);
  // Nothing is left because no download is running any more, and the popover shrinks back to its
  // empty height with a single repaint.
  EXPECT_TRUE(DownloadManager::Items().empty());
  EXPECT_EQ(host.height, 122);
  EXPECT_EQ(host.calls, (std::vector<std::string>{"repaint"}));
}

TEST_F(DownloadViewsTest, HoverRepaintsOnlyWhenTheRowChangesAndEscapeCloses) {
  StandInPanelHost host;
  DownloadsPanel panel(host);
  Add(Item("a", State::Running));
  Add(Item("b", State::Running));
  // 20 is above the first row, so the row stays at -1 and no repaint is asked for.
  panel.MouseMove(10, 20);
  EXPECT_TRUE(host.calls.empty());
  panel.MouseMove(10, 60);
  // Still in row 0, which covers 52 to 127, so this move asks for nothing.
  panel.MouseMove(10, 70);
  EXPECT_EQ(panel.HoverRow, 0);
  panel.MouseMove(10, 140);
  EXPECT_EQ(panel.HoverRow, 1);
  panel.MouseExit();
  EXPECT_EQ(panel.HoverRow, -1);
  // Three changes, three repaints: to row 0, to row 1 and back to none on leaving.
  EXPECT_EQ(host.calls.size(), 3u);
  // The result tells whether the key was used: a letter is left to others, while 27, Escape, is
  // taken and closes the popover.
  EXPECT_FALSE(panel.KeyDown('a'));
  EXPECT_TRUE(panel.KeyDown(27));
  EXPECT_EQ(host.calls.back(), "close");
}

TEST_F(DownloadViewsTest, TheWindowsButtonsFollowTheSelectedDownload) {
  using B = DownloadsWindow::Buttons;
  auto running = Item("a.pdf", State::Running);
  running->Target = "/d/a.pdf.rezuvid";
  auto pdf = Item("a.PDF", State::Completed);
  pdf->Target = "/d/a.PDF";
  auto text = Item("a.txt", State::Completed);
  text->Target = "/d/a.txt";
  auto stopped = Item("s", State::Stopped);
  stopped->Target = "/d/s.rezuvid";
  auto failed = Item("f", State::Failed);
  int asked = 0;
  // The comma counts the question and then answers true, so the test can tell how often the
  // installation was looked up.
  auto installed = [&asked] { return ++asked, true; };
  auto missing = [] { return false; };

  // The second argument says whether there is anything to clear. It decides the clear button
  // alone, whatever is selected.
  EXPECT_EQ(DownloadsWindow::ButtonsFor(nullptr, false, installed), B{});
  EXPECT_EQ(DownloadsWindow::ButtonsFor(nullptr, true, installed), (B{.clear = true}));
  // A running download has a folder to show and can be cancelled, but its partial file cannot be
  // opened.
  EXPECT_EQ(DownloadsWindow::ButtonsFor(running.get(), false, installed),
            (B{.folder = true, .cancel = true}));
  EXPECT_EQ(asked, 0) << "the installation is asked only for a completed PDF";
  // The extension is matched whatever its case: "a.PDF" gets the Zelto button when the
  // installation is there and loses only that button when it is missing.
  EXPECT_EQ(DownloadsWindow::ButtonsFor(pdf.get(), true, installed),
            (B{.open = true, .folder = true, .zelto = true, .clear = true}));
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(DownloadsWindow::ButtonsFor(pdf.get(), true, missing),
            (B{.open = true, .folder = true, .clear = true}));
  EXPECT_EQ(DownloadsWindow::ButtonsFor(text.get(), true, installed),
            (B{.open = true, .folder = true, .clear = true}));
  // A stopped download still has a partial file, so its folder can be shown. The failed one below
  // has no target and leaves only the clear button.
  EXPECT_EQ(DownloadsWindow::ButtonsFor(stopped.get(), true, installed), (B{.folder = true, .clear = true}));
  EXPECT_EQ(DownloadsWindow::ButtonsFor(failed.get(), true, installed), (B{.clear = true}));
}

TEST_F(DownloadViewsTest, TypedAddressesGetHttpsUnlessTheyAreHttp) {
  const struct {
    const char* typed;
    const char* address;
  } cases[] = {
      {"example.test/f.zip", "https://example.test/f.zip"},
      {"  HTTP://Example.test/F.zip ", "HTTP://Example.test/F.zip"},
      {"https://a.test/x", "https://a.test/x"},
      {"ftp://a.test/x", "https://ftp://a.test/x"},
  };
  for (const auto& c : cases) EXPECT_EQ(DownloadsWindow::AddressFor(c.typed), c.address) << c.typed;
  EXPECT_FALSE(DownloadsWindow::AddressFor("   \t"));
}

TEST_F(DownloadViewsTest, TheLauncherHearsOfProgressAtMostEveryQuarterSecondAndAlwaysOfTheEnd) {
  testsupport::VirtualClock clock;
  std::vector<std::string> sent;
  // Each update is written as the count, the whole percentage and whether the bar is shown, so
  // that the full sequence can be compared at the end.
  platform::LauncherEntry::testing::SetUpdateHook([&](long long count, double progress, bool shown) {
    sent.push_back(std::to_string(count) + " " + std::to_string(static_cast<int>(progress * 100)) +
                   (shown ? " shown" : " hidden"));
  });
  auto item = Add(Item("a", State::Running, 10, 100));
  item->Target = home_.Home() / "Downloads" / "a.rezuvid";
  FileProgress::Update(*item);  // no partial file yet: nothing shown
  EXPECT_TRUE(sent.empty());
  EXPECT_FALSE(item->ProgressShown);
  // An empty file is enough: what counts is that the partial file exists.
  testsupport::WriteText(item->Target, "");
  FileProgress::Update(*item);
  EXPECT_TRUE(item->ProgressShown);
  // Only 100 ms after the first update, so the 20 % is held back and never appears in the list.
  clock.Advance(100);
  item->Received = 20;
  FileProgress::Update(*item);
  // Brings the time since the last sent update to 100 + 150 = 250 ms, just enough for the 30 % to
  // go out.
  clock.Advance(150);
  item->Received = 30;
  FileProgress::Update(*item);
  item->Total = 0;  // a size not known shows the count alone
  clock.Advance(250);
  FileProgress::Update(*item);
  // Set before Finish, because the count covers running downloads only and has to fall to 0.
  item->Finished = true;
  // The clock has not moved since the last update, yet the end is sent at once. Holding it back
  // would leave the launcher showing a download that is over.
  FileProgress::Finish(*item, false);
  FileProgress::Finish(*item, false);  // once only
  EXPECT_EQ(sent, (std::vector<std::string>{"1 10 shown", "1 30 shown", "1 0 hidden", "0 0 hidden"}));
  ASSERT_TRUE(platform::RunLoopUntil([] { return !FileProgress::IconFile().empty(); }, testsupport::kWaitMs));  // made off the main loop
  EXPECT_TRUE(platform::files::Exists(FileProgress::IconFile()));
}

// The popover under the downloads tool: centred on it, inside a narrow window
// where it fits there, and never off the tool's screen.
TEST(DownloadsFlyoutPlaceTest, ThePopoverStaysInsideTheWindowAndOnTheScreen) {
  // Two screens side by side, the second starting at x = 1920 where the first ends. Only
  // horizontal positions matter to the cases below.
  const std::vector<platform::Screen> screens = {{{0, 0, 1920, 1080}, {0, 0, 1920, 1050}},
                                                 {{1920, 0, 1280, 1024}, {1920, 0, 1280, 1024}}};
  const int width = 360;
  struct Case {
    const char* what;
    platform::Rect tool, window;
    int left;
  };
  // The popover is centred first: 900 + 14 - 180 = 734. It is then moved into the window if that
  // is wide enough: at 1340 the centred left edge of 1174 would end at 1534, past the window's
  // 1400, so it becomes 1040. The screen has the last word: the window reaching to 2000 would
  // allow 1640, but the first screen ends at 1920, which gives 1560.
  const Case cases[] = {
      {"room on both sides", {900, 60, 28, 28}, {100, 20, 1600, 900}, 734},
      {"a narrow window away from the edge", {1340, 60, 28, 28}, {1000, 20, 400, 700}, 1000 + 400 - width},
      {"the window's left edge", {1010, 60, 28, 28}, {1000, 20, 400, 700}, 1000},
      {"narrower than the popover: centred", {1100, 60, 28, 28}, {1000, 20, 300, 700}, 1100 + 14 - width / 2},
      {"the screen's right edge", {1900, 60, 16, 28}, {1500, 20, 500, 700}, 1920 - width},
      {"the second screen's left edge", {1925, 60, 20, 28}, {1900, 20, 200, 700}, 1920},
  };
  for (const Case& c : cases)
    EXPECT_EQ(DownloadsFlyout::LeftEdge(c.tool, c.window, screens, width), c.left) << c.what;
}

}  // namespace
