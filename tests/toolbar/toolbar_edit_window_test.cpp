/*
 * Checks the toolbar editor in two layers: first the arithmetic on lists and coordinates, which
 * needs no window, then a real editor window under a virtual clock. The arithmetic tests hand over
 * a bar list with a point or a width and compare the index, list or text that comes back. The
 * window tests go through ShowOne and ToolbarConfig::EditorWin, which lead to the open editor, and
 * through Settings::Look().ToolbarItems, where an applied list ends up. These are shared between
 * tests, so the fixture sets a known state before each one and closes a leftover editor after it.
 */
#include "toolbar/toolbar_edit_window.h"

#include <gtest/gtest.h>

#include "core/loc.h"
#include "core/settings_language.h"
#include "core/settings_look.h"
#include "platform/loop.h"
#include "support/display.h"
#include "support/stand_in_window.h"
#include "support/virtual_clock.h"
#include "support/window_watch.h"
#include "toolbar/toolbar_config.h"
#include "toolbar/toolbar_edit_model.h"

namespace {

using List = std::vector<std::string>;
using namespace ToolbarEdit;

TEST(ToolbarEditModel, BarItemsAndWhereADropLands) {
  const List bar{"nav", "home", "addr"};
  // Each left edge is the one before plus that item's width and a gap of 6: nav gives 26 + 70 + 6
  // = 102, home gives 102 + 30 + 6 = 138.
  EXPECT_EQ(ItemLeft(bar, 0), 26);
  EXPECT_EQ(ItemLeft(bar, 1), 102);
  EXPECT_EQ(ItemLeft(bar, 2), 138);
  struct Case {
    int x;
    int index;
  };
  // Centres at 61, 117 and 273: strictly left of x counts.
  for (const Case& c : {Case{0, 0}, Case{61, 0}, Case{62, 1}, Case{80, 1}, Case{117, 1}, Case{273, 2},
                        Case{274, 3}, Case{830, 3}})
    EXPECT_EQ(InsertIndex(bar, c.x), c.index) << c.x;
  EXPECT_EQ(BarItemAt(bar, 30, 290), 0);
  // 138 and 278 are the capsule's left and top edges, and both count as inside.
  EXPECT_EQ(BarItemAt(bar, 138, 278), 2);
  EXPECT_EQ(BarItemAt(bar, 99, 290), -1);  // the gap between nav and home
  EXPECT_EQ(BarItemAt(bar, 30, 277), -1);
}

TEST(ToolbarEditModel, PaletteHoldsTheKindsNotInTheBarNeverTheCapsule) {
  EXPECT_EQ(Palette({"nav", "home", "addr"}),
            (List{"pwd", "zoom", "share", "print", "insp", "capture", "note", "dark"}));
  EXPECT_TRUE(Palette(ToolbarConfig::AllKinds()).empty());
  // Tiles stand 100 apart, eight to a row: tile 7 starts at 20 + 7 * 100 = 720, and tile 8 opens
  // the second row, 84 below the first one's top at 70.
  EXPECT_EQ(TileLeft(7), 720);
  EXPECT_EQ(TileTop(8), 154);
  const List palette = Palette({"nav", "home", "addr"});
  EXPECT_EQ(TileAt(palette, 20, 70), 0);
  EXPECT_EQ(TileAt(palette, 112, 146), 0);  // edges included
  EXPECT_EQ(TileAt(palette, 120, 100), 1);
  // Tile 0 ends at 112 and tile 1 starts at 120, so 116 falls between them.
  EXPECT_EQ(TileAt(palette, 116, 100), -1);
}

TEST(ToolbarEditModel, WithoutDraggedLeavesOutOnlyABarItemUnderWay) {
  const List bar{"nav", "home", "addr"};
  EXPECT_EQ(WithoutDragged(bar, true, true, "home"), (List{"nav", "addr"}));
  // Both flags must be set before the item is left out; with either one false the whole bar comes
  // back.
  EXPECT_EQ(WithoutDragged(bar, true, false, "home"), bar);
  EXPECT_EQ(WithoutDragged(bar, false, true, "home"), bar);
}

TEST(ToolbarEditModel, ReleaseAddsMovesRemovesOrChangesNothing) {
  const List bar{"nav", "home", "addr"};
  struct Case {
    std::string kind;
    bool from_bar;
    int x, y;
    std::optional<List> result;
  };
  // The dragged item is lifted out before the index is taken. For home dropped at 117 the rest is
  // nav and addr, with centres at 61 and 102 + 135 = 237, so index 1 gives the old order back.
  // That result is still a list; nullopt stands for a drop that has nothing to apply.
  const Case cases[] = {
      {"pwd", false, 80, 290, List{"nav", "pwd", "home", "addr"}},
      {"pwd", false, 61, 290, List{"pwd", "nav", "home", "addr"}},
      {"pwd", false, 824, 340, List{"nav", "home", "addr", "pwd"}},  // far right of the zone: the end
      {"pwd", false, 400, 200, std::nullopt},                         // a tile dropped elsewhere
      {"home", true, 30, 290, List{"home", "nav", "addr"}},
      {"home", true, 117, 290, List{"nav", "home", "addr"}},  // put back where it was
      {"home", true, 400, 100, List{"nav", "addr"}},
      {"addr", true, 400, 100, std::nullopt},  // the capsule cannot leave
      {"addr", true, 20, 300, List{"addr", "nav", "home"}},
  };
  for (const Case& c : cases) EXPECT_EQ(Released(bar, c.kind, c.from_bar, c.x, c.y, 840), c.result) << c.kind;
  // The drop zone includes its edges: x from 16 to the width less 16 (824 here), y from 262 to
  // 340.
  EXPECT_TRUE(OverBar(16, 262, 840));
  EXPECT_FALSE(OverBar(825, 300, 840));
  EXPECT_FALSE(OverBar(100, 341, 840));
}

TEST(ToolbarEditModel, FitTextCutsCharactersAndEndsWithAnEllipsis) {
  // Every character one unit wide.
  const auto width = [](const std::string& t) {
    double n = 0;
    // UTF-8 continuation bytes have the form 10xxxxxx and are not counted, so the two bytes of "ê"
    // make one unit.
    for (unsigned char c : t) n += (c & 0xC0) != 0x80;
    return n;
  };
  EXPECT_EQ(FitText(width, "Imprimer", 8), "Imprimer");
  // The ellipsis takes part of the width: four letters and the sign make 5.
  EXPECT_EQ(FitText(width, "Imprimer", 5), "Impr…");
  EXPECT_EQ(FitText(width, "Fenêtre", 4), "Fen…");
  EXPECT_EQ(FitText(width, "Fenêtre", 5), "Fenê…");
  // One character stays even where nothing fits.
  EXPECT_EQ(FitText(width, "ab", 0), "a…");
}

class ToolbarEditWindowTest : public testsupport::DisplayTest {
 protected:
  void SetUp() override {
    DisplayTest::SetUp();
    // A fatal failure in the base SetUp leaves that function alone, so it has to be asked for here
    // before going on.
    if (HasFatalFailure()) return;
    Loc::testing::Reset();
    Settings::Language().AppLanguage = "fr";
    Settings::Look().ToolbarItems.clear();
  }
  void TearDown() override {
    if (ToolbarEditWindow* open = ToolbarConfig::EditorWin) open->Close();
    platform::DrainPendingEvents();  // closed windows go on a later turn
    Loc::testing::Reset();
    DisplayTest::TearDown();
  }
  testsupport::VirtualClock clock_;
};

TEST_F(ToolbarEditWindowTest, ApplyStoresOnlyAChangedListAndResetRestoresTheDefault) {
  testsupport::StandInWindow main_window;
  ToolbarEditWindow* editor = ToolbarEditWindow::ShowOne();
  ASSERT_TRUE(WaitUntil([&] { return editor->IsVisible(); }));
  EXPECT_EQ(editor->Title(), "Personnaliser la barre d'outils");
  EXPECT_EQ(editor->Items(), ToolbarConfig::DefaultItems());

  editor->Apply({"nav", "home", "addr"});
  // An empty setting stands for the default list, so applying that same list counts as no change.
  EXPECT_EQ(main_window.calls, "");
  EXPECT_TRUE(Settings::Look().ToolbarItems.empty());
  editor->Apply({"home", "addr", "share"});
  EXPECT_EQ(Settings::Look().ToolbarItems, "home,addr,share");
  EXPECT_EQ(main_window.calls, "toolbar");
  // Reset writes the default list out in full; it does not empty the setting again.
  editor->ResetButton.OnClicked();
  EXPECT_EQ(Settings::Look().ToolbarItems, "nav,home,addr");
  main_window.calls.clear();
  editor->ResetButton.OnClicked();
  EXPECT_EQ(main_window.calls, "");
}

TEST_F(ToolbarEditWindowTest, DoneFadesOutThenClosesAndTheNextRequestMakesANewEditor) {
  ToolbarEditWindow* editor = ToolbarEditWindow::ShowOne();
  const testsupport::WindowWatch watch(editor);  // the editor deletes itself once closed
  EXPECT_EQ(ToolbarEditWindow::ShowOne(), editor);
  ASSERT_TRUE(WaitUntil([&] { return editor->IsVisible(); }));
  clock_.Advance(300);  // opened
  editor->DoneButton.OnClicked();
  EXPECT_TRUE(editor->Leaving());
  editor->BeginClose();  // a second request does nothing more
  // The fade is still running after 100 ms and is over by 250 ms.
  clock_.Advance(100);
  EXPECT_FALSE(watch.Closed());
  EXPECT_EQ(ToolbarEditWindow::ShowOne(), editor);  // while it fades, the same one comes forward
  clock_.Advance(150);
  // From here the editor may be gone, so the watch is asked and the old pointer is not followed.
  EXPECT_TRUE(watch.Closed());
  EXPECT_EQ(ToolbarConfig::EditorWin, nullptr);
  platform::DrainPendingEvents();
  ToolbarEditWindow* next = ToolbarEditWindow::ShowOne();
  EXPECT_EQ(ToolbarConfig::EditorWin, next);
  // A new editor can get the address of the old one, so comparing pointers would prove nothing; a
  // cleared leaving state does.
  EXPECT_FALSE(next->Leaving());
}

}  // namespace
