// The favorites bar without a display: titles, layout and hit test from a
// measurer of 7 px per character, and the pointer's gestures on a stand-in window.
#include "favorites_ui/favorites_bar.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "core/settings.h"
#include "core/list_files.h"
#include "favorites/favorites_store.h"
#include "platform/picture.h"
#include "support/french_test.h"
#include "support/painted_texts.h"
#include "support/profile_stores.h"
#include "support/stand_in_basics.h"
#include "theme/theme.h"

namespace {

using List = std::vector<std::string>;

struct StandInWindow : FavoritesBarHost, testsupport::StandInBasics, FavoritesBarMenus {
  StandInWindow() {
    did = [this](const std::string& op, const std::string& arg) { calls.push_back(op + " " + arg); };
  }
  double width = 1000;
  int repaints = 0;
  std::string tooltip;
  std::vector<std::string> calls;
  std::vector<platform::popup::Item> popped;

  double BarWidth() override { return width; }
  void RepaintBar() override { ++repaints; }
  void SetBarTooltip(const std::string& text) override { tooltip = text; }
  void ShowFavFolderMenu(int row) override { calls.push_back("folder " + std::to_string(row)); }
  void ShowFavContextMenu(int row) override { calls.push_back("context " + std::to_string(row)); }
  void PopUpAtBar(const std::vector<platform::popup::Item>& items) override {
    calls.push_back("overflow");
    popped = items;
  }
};

double SevenPerChar(const std::string& text) { return 7.0 * static_cast<double>(text.size()); }

void SetRows(List titles, List urls, List folders) {
  testsupport::Favs().SetRows(std::move(titles), std::move(urls), std::move(folders));
}

class FavoritesBarTest : public testsupport::FrenchTest {
 protected:
  void SetUp() override {
    FrenchTest::SetUp();
    // Top level: 0 A (60 px), 1 Work (folder, 79 px), 3 a long title (190 px), 4 B (46 px); 2 sits in Work.
    SetRows({"abc", "Work", "In", std::string(40, 'L'), "b"},
            {"https://a.test/", "", "https://in.test/", "https://long.test/", "https://b.test/"},
            {"", "", "Work", "", ""});
  }
  void TearDown() override {
    testsupport::Favs().Clear();
    FrenchTest::TearDown();
  }
  void LayOut(double width) {
    window_.width = width;
    bar_.ComputeFavBarLayout();
  }
  // Press at x, drag through path, release at the last point.
  void Gesture(int x, std::vector<int> path) {
    EXPECT_TRUE(bar_.MouseDown(x, false));
    for (int p : path) bar_.MouseDrag(p);
    bar_.MouseUp(path.empty() ? x : path.back());
  }

  StandInWindow window_;
  FavoritesBar bar_{window_, window_, window_, testsupport::Favs(), SevenPerChar};
};

// With no favorites the bar says how to add one, readably on the window's bar in both looks.
TEST_F(FavoritesBarTest, TheHintOfAnEmptyBarReadsInBothLooks) {
  testsupport::Favs().Clear();
  for (const double mix : {0.0, 1.0}) {
    Theme::testing::SetMix(mix);
    const testsupport::MeasuredPicture shown = testsupport::Measured([&] {
      platform::Picture picture(1000, static_cast<int>(FavoritesBar::kHeight));
      picture.Paint([&](platform::Graphics& g) {
        g.SetColor(mix > 0.5 ? platform::Color::Hex(0x2B2C31) : platform::Color::Hex(0xF3F3F5));
        g.FillRect(0, 0, 1000, FavoritesBar::kHeight);
        bar_.Paint(g);
      });
      return picture;
    });
    testsupport::ExpectTextsRead(shown.texts, mix > 0.5 ? "dark" : "light", 1);
  }
  Theme::testing::SetMix(0);
}

TEST_F(FavoritesBarTest, TitlesAreTrimmedFallBackToTheAddressAndStopAt28Characters) {
  struct Case {
    std::string title, url, shown;
  };
  const std::string e29 = [] {
    std::string s;
    for (int i = 0; i < 29; ++i) s += "é";
    return s;
  }();
  for (const Case& c : {Case{"  Nouvelles  ", "https://n.test/", "Nouvelles"},
                        Case{std::string(28, 'x'), "https://x.test/", std::string(28, 'x')},
                        Case{std::string(29, 'x'), "https://x.test/", std::string(26, 'x') + "…"},
                        Case{e29, "https://x.test/", e29.substr(0, 26 * 2) + "…"},
                        Case{"   ", "https://only.test/", "https://only.test/"},
                        Case{"", "https://a-rather-long-address.test/", "https://a-rather-long-addr…"}}) {
    SetRows({c.title}, {c.url}, {""});
    EXPECT_EQ(bar_.FavBarTitle(0), c.shown) << c.title;
  }
}

TEST_F(FavoritesBarTest, ItemsAreLaidOutUntilTheFirstThatDoesNotFit) {
  struct Case {
    double width;
    std::vector<int> rows;
    std::vector<double> x, w;
    double overflow;
  };
  for (const Case& c : {
           Case{1000, {0, 1, 3, 4}, {6, 68, 149, 341}, {60, 79, 190, 46}, -1},
           // 341 + 46 > 400 - 38: "»" at 400 - 34.
           Case{400, {0, 1, 3}, {6, 68, 149}, {60, 79, 190}, 366},
           // The long title does not fit; the short one after it is not tried.
           Case{300, {0, 1}, {6, 68}, {60, 79}, 266},
           Case{60.8, {}, {}, {}, 26},
       }) {
    LayOut(c.width);
    EXPECT_EQ(bar_.FavBarIdx, c.rows) << c.width;
    EXPECT_EQ(bar_.FavBarX, c.x) << c.width;
    EXPECT_EQ(bar_.FavBarW, c.w) << c.width;
    EXPECT_EQ(bar_.FavBarOverflowX, c.overflow) << c.width;
  }
  testsupport::Favs().Clear();
  LayOut(1000);
  EXPECT_TRUE(bar_.FavBarIdx.empty());
  EXPECT_EQ(bar_.FavBarOverflowX, -1);
}

TEST_F(FavoritesBarTest, TheHitTestFindsItemsButNotTheGapsOrTheOverflowButton) {
  LayOut(400);
  for (auto [x, pos] : std::vector<std::pair<double, int>>{
           {5.9, -1}, {6, 0}, {65.9, 0}, {66, -1}, {67.9, -1}, {68, 1}, {338.9, 2}, {339, -1}, {370, -1}})
    EXPECT_EQ(bar_.FavBarIndexAt(x), pos) << x;
}

TEST_F(FavoritesBarTest, AClickOpensAFavoriteInTheTabOrAFolderMenuAndAContextClickItsMenu) {
  LayOut(400);
  Gesture(20, {25, 15});  // less than 6 px away from the press: still a click
  Gesture(80, {});
  Gesture(80, {200});  // a drag: never a click
  EXPECT_EQ(window_.calls, (List{"go https://a.test/", "folder 1"}));
  window_.calls.clear();

  Gesture(64, {69});  // released over the next item
  Gesture(66, {});    // a gap
  EXPECT_TRUE(bar_.MouseDown(150, true));
  bar_.MouseUp(150);
  EXPECT_TRUE(bar_.MouseDown(380, true));  // "»" takes the context click too
  bar_.MouseUp(380);
  EXPECT_EQ(window_.calls, (List{"context 3", "overflow"}));
  ASSERT_EQ(window_.popped.size(), 1u);
  EXPECT_EQ(window_.popped[0].tag, "go:https://b.test/");

  // A stored address the browser does not open is left alone.
  testsupport::Favs().SetURL(0, "javascript:alert(1)");
  window_.calls.clear();
  Gesture(20, {});
  EXPECT_TRUE(window_.calls.empty());
}

TEST_F(FavoritesBarTest, TheDragStartsAfterSixPixelsAndAimsAtASlotOrAFolder) {
  struct Step {
    int x;
    bool dragging;
    int into, slot;
  };
  LayOut(1000);
  // A (6..66) dragged: the folder Work spans 68..147, its middle half 87.75..127.25 strictly.
  ASSERT_TRUE(bar_.MouseDown(20, false));
  EXPECT_EQ(bar_.FavGrabDX, 14);
  for (const Step& s : {Step{25, false, -1, -1}, Step{15, false, -1, -1}, Step{26, true, -1, -1},
                        Step{67, true, -1, -1},   // over the gap before Work: its own next slot
                        Step{87, true, -1, -1},   // Work's left quarter: the same slot
                        Step{88, true, 1, -1},    // into Work
                        Step{127, true, 1, -1},
                        Step{128, true, -1, 2},   // Work's right quarter: after it
                        Step{360, true, -1, 3},   // left of B's middle
                        Step{370, true, -1, 4},   // right of it
                        Step{600, true, -1, 4},   // right of everything
                        Step{2, true, -1, -1}}) { // before A itself
    bar_.MouseDrag(s.x);
    EXPECT_EQ(bar_.FavDragging, s.dragging) << s.x;
    EXPECT_EQ(bar_.FavDropInto, s.into) << s.x;
    EXPECT_EQ(bar_.FavDropSlot, s.slot) << s.x;
  }
  EXPECT_EQ(bar_.FavDragPos, 0);
  EXPECT_EQ(bar_.FavDragX, 2);

  // Work dragged over the middle of another folder: a folder never goes into one.
  bar_.MouseUp(2);
  testsupport::Favs().SetURL(3, "");
  LayOut(1000);
  ASSERT_TRUE(bar_.MouseDown(100, false));
  bar_.MouseDrag(244);
  EXPECT_EQ(bar_.FavDropInto, -1);
  EXPECT_EQ(bar_.FavDropSlot, 3);
}

TEST_F(FavoritesBarTest, ADropMovesTheRowIntoAFolderBeforeAnItemOrAfterTheLastAndSaves) {
  LayOut(400);  // B (row 4) is left to "»"
  Gesture(20, {40, 100});  // A into Work, as its last favorite
  EXPECT_EQ(testsupport::Favs().Titles(), (List{"Work", "In", std::string(40, 'L'), "b", "abc"}));
  EXPECT_EQ(testsupport::Favs().Folders(), (List{"", "Work", "", "", "Work"}));

  LayOut(400);  // Work, long, b
  Gesture(150, {100, 20});  // the long title before Work
  EXPECT_EQ(testsupport::Favs().Titles(), (List{std::string(40, 'L'), "Work", "In", "b", "abc"}));

  LayOut(1000);  // long, Work, b
  Gesture(20, {30, 700});  // past the last item: after b
  EXPECT_EQ(testsupport::Favs().Titles(), (List{"Work", "In", "b", std::string(40, 'L'), "abc"}));
  EXPECT_EQ(bar_.FavDragPos, -1);
  EXPECT_FALSE(bar_.FavDragging);

  // Over its own place, nothing is moved and nothing is written.
  Settings::FlushDataFileWrites();
  std::filesystem::remove(Settings::DataFolder() / "favoris.txt");
  LayOut(1000);
  Gesture(20, {40, 30});
  Settings::FlushDataFileWrites();
  EXPECT_FALSE(std::filesystem::exists(Settings::DataFolder() / "favoris.txt"));
  EXPECT_EQ(testsupport::Favs().Titles(), (List{"Work", "In", "b", std::string(40, 'L'), "abc"}));
}

TEST_F(FavoritesBarTest, AReleaseAfterTheBarLostItemsMovesNothing) {
  LayOut(1000);
  ASSERT_TRUE(bar_.MouseDown(350, false));  // B, the fourth item
  bar_.MouseDrag(20);
  LayOut(300);  // laid out again with two items meanwhile
  bar_.MouseUp(20);
  EXPECT_FALSE(bar_.FavDragging);
  EXPECT_EQ(testsupport::Favs().Titles().back(), "b");
}

TEST_F(FavoritesBarTest, TheHoverChangesOnlyBetweenItemsAndShowsTitleAndAddress) {
  LayOut(400);
  bar_.MouseMove(20);
  EXPECT_EQ(bar_.FavBarHover, 0);
  EXPECT_EQ(window_.tooltip, "abc\nhttps://a.test/");
  const int repaints = window_.repaints;
  bar_.MouseMove(40);  // the same item: nothing
  EXPECT_EQ(window_.repaints, repaints);
  bar_.MouseMove(80);
  EXPECT_EQ(window_.tooltip, "Work");
  bar_.MouseMove(67);
  EXPECT_EQ(bar_.FavBarHover, -1);
  EXPECT_EQ(window_.tooltip, "");
  bar_.MouseMove(390);
  EXPECT_EQ(bar_.FavBarHover, -2);
  EXPECT_EQ(window_.tooltip, "Autres favoris");
  bar_.MouseExit();
  EXPECT_EQ(bar_.FavBarHover, -1);
  EXPECT_GT(window_.repaints, repaints);
}

}  // namespace
