// The drawn icons: the two sheets and what draws from them, and the glyphs.
#include "theme/icons.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>

#include "platform/graphics.h"
#include "platform/picture.h"
#include "support/temp_home.h"
#include "theme/theme.h"
#include "theme/theme_palette.h"

namespace {

using platform::Color;
using platform::Graphics;
using platform::Picture;

// Nothing is filled in before draw runs, so opacity 0 marks a pixel that draw left alone. Blank
// and the edge checks further down read it that way.
Picture Painted(int w, int h, const std::function<void(Graphics&)>& draw) {
  Picture p(w, h);
  p.Paint(draw);
  return p;
}

// Pixels that differ by more than a few levels in any channel.
int Differences(const Picture& a, const Picture& b, int tolerance = 6) {
  // Pictures of unequal size give -1, which no count can be, so a comparison with 0 fails for them
  // too.
  if (a.Width() != b.Width() || a.Height() != b.Height()) return -1;
  int n = 0;
  for (int y = 0; y < a.Height(); ++y)
    for (int x = 0; x < a.Width(); ++x) {
      const Color p = a.PixelAt(x, y), q = b.PixelAt(x, y);
      // A pixel counts once however many channels are off, and a gap equal to the tolerance still
      // passes: with 6, levels 100 and 106 match while 100 and 107 do not. A tolerance of 0 asks
      // for identical pixels.
      if (std::abs(p.Opacity() - q.Opacity()) > tolerance || std::abs(p.Red() - q.Red()) > tolerance ||
          std::abs(p.Green() - q.Green()) > tolerance || std::abs(p.Blue() - q.Blue()) > tolerance)
        ++n;
    }
  return n;
}

// Compares with an untouched picture of the same size at tolerance 0, so even one pixel of opacity
// 1 makes it not blank.
bool Blank(const Picture& p) { return Differences(p, Picture(p.Width(), p.Height()), 0) == 0; }

class IconsTest : public ::testing::Test {
 protected:
  // The mix is shared by whatever draws, and tests leave it where their last case put it (0.8
  // after the sheet switch), so it goes back to the light look on both sides of each test.
  void SetUp() override { Theme::testing::SetMix(0); }
  void TearDown() override { Theme::testing::SetMix(0); }
  // As a member it is built before SetUp and destroyed after TearDown, so the temporary home
  // covers the whole test.
  testsupport::TempHome home_;
};

// ---- the sheets ----

TEST_F(IconsTest, BlitCellCopiesTheCellsOfEitherSheet) {
  for (double mix : {0.0, 1.0}) {
    Theme::testing::SetMix(mix);
    const Picture* sheet = Icons::Sprite();
    ASSERT_NE(sheet, nullptr);
    // With cells 72 pixels square this makes 12 columns (864 / 72) and 7 rows (504 / 72): columns
    // run from 0 to 11 and rows from 0 to 6.
    EXPECT_EQ(sheet->Width(), 864);
    EXPECT_EQ(sheet->Height(), 504);
    struct Cell {
      int column, row;
    };
    for (Cell c : {Cell{0, 0}, Cell{6, 0}, Cell{11, 3}, Cell{1, 4}, Cell{3, 4}, Cell{9, 6}}) {
      // A size of 72 centred on (36, 36) covers the picture exactly, one sheet pixel to each drawn
      // pixel. Nothing is resampled, so the loop below can ask for equality: cell (11, 3), for
      // one, must equal the sheet from (792, 216) on.
      const Picture one =
          Painted(72, 72, [&](Graphics& g) { Icons::BlitCell(g, *sheet, c.column, c.row, 36, 36, 72); });
      int differ = 0;
      for (int y = 0; y < 72; ++y)
        for (int x = 0; x < 72; ++x)
          if (!(one.PixelAt(x, y) == sheet->PixelAt(72 * c.column + x, 72 * c.row + y))) ++differ;
      EXPECT_EQ(differ, 0) << "cell " << c.column << "," << c.row << " at mix " << mix;
      // An empty cell copied faithfully would pass the count above, so the chosen cells must also
      // hold ink.
      EXPECT_FALSE(Blank(one));
    }
    // The empty cells stay empty; scaled down, a cell keeps to its square.
    const Picture empty =
        Painted(72, 72, [&](Graphics& g) { Icons::BlitCell(g, *sheet, 11, 5, 36, 36, 72); });
    EXPECT_TRUE(Blank(empty));
    // A 24-pixel cell centred on 20 spans pixels 8 to 31. Rows and columns 7 and 32 are the first
    // ones outside it, and any opacity there is smoothing that spilled over from scaling.
    const Picture small = Painted(40, 40, [&](Graphics& g) { Icons::BlitCell(g, *sheet, 2, 4, 20, 20, 24); });
    for (int i = 0; i < 40; ++i)
      for (int edge : {7, 32})
        EXPECT_EQ(small.PixelAt(i, edge).Opacity() + small.PixelAt(edge, i).Opacity(), 0) << i << "," << edge;
  }
}

// The sheets are told apart by address, so Sprite has to hand back the same two pictures each time
// the mix crosses over, not fresh copies.
TEST_F(IconsTest, TheSheetSwitchesWhenTheFadeReachesItsMiddle) {
  Theme::testing::SetMix(0);
  const Picture* light = Icons::Sprite();
  Theme::testing::SetMix(1);
  const Picture* dark = Icons::Sprite();
  ASSERT_TRUE(light && dark);
  EXPECT_NE(light, dark);
  struct Case {
    double mix;
    const Picture* sheet;
  };
  // The middle itself belongs to the dark sheet: 0.499 is still light, 0.5 is already dark.
  for (Case c : {Case{0.3, light}, Case{0.499, light}, Case{0.5, dark}, Case{0.8, dark}}) {
    Theme::testing::SetMix(c.mix);
    EXPECT_EQ(Icons::Sprite(), c.sheet) << c.mix;
    // The ink of the back chevron is the sheet's own, never a blend of the two.
    const Picture p =
        Painted(48, 48, [](Graphics& g) { Icons::DrawToolIconAt(g, "back", 24, 24, true, false); });
    // These starting values match neither expected ink, so a chevron without a single opaque pixel
    // fails instead of passing unseen.
    int darkest = 255, lightest = 0;
    for (int y = 0; y < 48; ++y)
      for (int x = 0; x < 48; ++x)
        if (p.PixelAt(x, y).Opacity() == 255) {
          darkest = std::min(darkest, p.PixelAt(x, y).Red());
          lightest = std::max(lightest, p.PixelAt(x, y).Red());
        }
    // Only opaque pixels were measured, as soft edges do not carry the full ink. On the light
    // sheet no red may rise above 0x3D, on the dark one none may fall below 0xE8; a mixture of the
    // two inks would land in between.
    if (c.sheet == light)
      EXPECT_EQ(lightest, 0x3D) << c.mix;
    else
      EXPECT_EQ(darkest, 0xE8) << c.mix;
  }
}

// The picture an operation draws in a 60 × 60 square, and the picture of one cell there.
Picture ToolIcon(const std::function<void(Graphics&)>& draw) { return Painted(60, 60, draw); }
// The sheet is looked up when this is called, so the mix must be set first. The picture is as
// large as ToolIcon's, which lets Differences compare the two.
Picture CellAt(int column, int row, double size, double cx = 30, double cy = 30) {
  return Painted(60, 60,
                 [&](Graphics& g) { Icons::BlitCell(g, *Icons::Sprite(), column, row, cx, cy, size); });
}

TEST_F(IconsTest, EachToolIdDrawsTheCellOfItsState) {
  struct Case {
    double mix;
    const char* id;
    bool enabled, active;
    int column, row;
    double size;
  };
  // Disabled tools sit one row below their enabled cells, 0 to 1 and 5 to 6, except that reload
  // and star are enabled in row 3 and disabled in row 1. Being active moves only those two to
  // another column: star goes from 5 to 6. "BACK" shows that case is ignored, "dark" changes
  // column at mix 0.5, and "info" keeps one cell, at size 22, in either state.
  const Case cases[] = {
      {0, "back", true, false, 0, 0, 24},      {0, "BACK", false, true, 0, 1, 24},
      {0, "forward", true, true, 1, 0, 24},    {0, "reload", true, false, 2, 3, 24},
      {0, "reload", true, true, 3, 3, 24},     {0, "reload", false, true, 3, 1, 24},
      {0, "home", true, false, 4, 0, 24},      {0, "star", true, false, 5, 3, 24},
      {0, "star", true, true, 6, 0, 24},       {0, "star", false, false, 5, 1, 24},
      {0, "star", false, true, 6, 1, 24},      {1, "favhub", true, false, 7, 0, 24},
      {1, "download", false, false, 8, 1, 24}, {0, "more", true, false, 9, 0, 24},
      {0, "pwd", true, true, 0, 5, 24},        {0, "zoomout", false, false, 1, 6, 24},
      {1, "zoomin", true, false, 2, 5, 24},    {0, "share", true, false, 3, 5, 24},
      {0, "print", false, false, 4, 6, 24},    {0, "insp", true, false, 5, 5, 24},
      {0, "capture", true, false, 6, 5, 24},   {0, "overflow", true, false, 7, 5, 24},
      {0.49, "dark", true, false, 8, 5, 24},   {0.5, "dark", true, false, 9, 5, 24},
      {1, "dark", false, false, 9, 6, 24},     {0, "info", true, false, 3, 4, 22},
      {0, "info", false, true, 3, 4, 22},
  };
  for (const Case& c : cases) {
    Theme::testing::SetMix(c.mix);
    const Picture drawn =
        ToolIcon([&](Graphics& g) { Icons::DrawToolIconAt(g, c.id, 30, 30, c.enabled, c.active); });
    EXPECT_EQ(Differences(drawn, CellAt(c.column, c.row, c.size), 0), 0)
        << c.id << " enabled " << c.enabled << " active " << c.active << " mix " << c.mix;
  }
  // An id must match whole: "backs" does not fall back to "back", and an unknown or empty id draws
  // nothing at all.
  for (const char* id : {"", "addr", "key", "zelto", "backs"})
    EXPECT_TRUE(Blank(ToolIcon([&](Graphics& g) { Icons::DrawToolIconAt(g, id, 30, 30, true, false); })))
        << id;
  // Centred in g.
  EXPECT_EQ(Differences(ToolIcon([](Graphics& g) { Icons::DrawToolIcon(g, "home", true, false); }),
                        CellAt(4, 0, 24), 0),
            0);
}

TEST_F(IconsTest, TheNoteToolIsItsGlyphInTheColourOfItsState) {
  // This tool has no cell in the sheets, so it is compared with the glyph drawn directly, at size
  // 22 and in the light look's enabled or disabled ink.
  for (bool enabled : {true, false}) {
    const Color ink = enabled ? Color::Hex(0x3A3F47) : Color::Hex(0xB4B8C2);
    const Picture drawn =
        ToolIcon([&](Graphics& g) { Icons::DrawToolIconAt(g, "note", 30, 30, enabled, false); });
    const Picture glyph = ToolIcon([&](Graphics& g) { Icons::DrawNoteGlyph(g, 30, 30, 22, ink); });
    EXPECT_FALSE(Blank(drawn));
    EXPECT_EQ(Differences(drawn, glyph, 0), 0) << enabled;
  }
}

TEST_F(IconsTest, ItemKindsDrawTheirToolsOrPairs) {
  auto item = [](const char* kind, bool enabled) {
    return ToolIcon([&](Graphics& g) { Icons::DrawItemAt(g, kind, 30, 30, enabled); });
  };
  // Captures by value, so the returned function can outlive this call: it is either run at once on
  // g or handed to ToolIcon.
  auto tool = [](const char* id, double x, bool enabled) {
    return [=](Graphics& g) { Icons::DrawToolIconAt(g, id, x, 30, enabled, false); };
  };
  // A pair stands 14 to each side of the centre, at 16 and 44, and both halves take the item's
  // enabled state.
  const Picture nav = ToolIcon([&](Graphics& g) {
    tool("back", 16, true)(g);
    tool("forward", 44, true)(g);
  });
  EXPECT_EQ(Differences(item("nav", true), nav, 0), 0);
  const Picture zoom = ToolIcon([&](Graphics& g) {
    tool("zoomout", 16, false)(g);
    tool("zoomin", 44, false)(g);
  });
  EXPECT_EQ(Differences(item("zoom", false), zoom, 0), 0);
  EXPECT_EQ(Differences(item("favs", true), ToolIcon(tool("favhub", 30, true)), 0), 0);
  EXPECT_EQ(Differences(item("dl", false), ToolIcon(tool("download", 30, false)), 0), 0);
  EXPECT_EQ(Differences(item("star", true), ToolIcon(tool("star", 30, true)), 0), 0);
  const Picture key = ToolIcon([](Graphics& g) { Icons::DrawKey(g, 30, 30, 18, Theme::Accent()); });
  EXPECT_EQ(Differences(item("key", true), key, 0), 0);
  EXPECT_TRUE(Blank(item("addr", true)));
}

TEST_F(IconsTest, FixedCellsAndTheLocksGreenOrRed) {
  const Color grey = Color::Hex(0x777777);
  struct Case {
    const char* what;
    std::function<void(Graphics&)> draw;
    int column, row;
    double size, cx, cy;
  };
  // Each size follows from the argument: the cross is 4 × 4 = 16, the plus 6 × 3.4 = 20.4, the
  // info 17 × 1.3 = 22.1 with its centre at 20 + 17 / 2 = 28.5. Both lock boxes, 28 × 28 and 28 ×
  // 24, are centred on (30, 30) and give 33, so the lower height does not shrink the lock. The
  // grey leaves no trace, and a green one step off, 0x1E8E3F, already selects the red lock.
  const Case cases[] = {
      {"cross", [&](Graphics& g) { Icons::DrawCross(g, 30, 30, 4, grey); }, 11, 3, 16, 30, 30},
      {"plus", [&](Graphics& g) { Icons::DrawPlus(g, 30, 30, 6, grey); }, 10, 0, 20.4, 30, 30},
      {"info", [&](Graphics& g) { Icons::DrawInfo(g, 20, 20, 17, grey); }, 3, 4, 22.1, 28.5, 28.5},
      {"green lock", [](Graphics& g) { Icons::DrawLock(g, 16, 16, 28, 28, Color::Hex(0x1E8E3E), false); }, 0,
       4, 33, 30, 30},
      {"red lock", [](Graphics& g) { Icons::DrawLock(g, 16, 18, 28, 24, Color::Hex(0x1E8E3F), false); }, 1, 4,
       33, 30, 30},
      {"open lock", [](Graphics& g) { Icons::DrawLock(g, 16, 16, 28, 28, Color::Hex(0x1E8E3E), true); }, 2, 4,
       33, 30, 30},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Differences(ToolIcon(c.draw), CellAt(c.column, c.row, c.size, c.cx, c.cy), 0), 0) << c.what;

  // The body of the shut padlock: green for the secure colour, red for any other.
  auto body = [](Color colour) {
    return ToolIcon([&](Graphics& g) { Icons::DrawLock(g, 16, 16, 28, 28, colour, false); }).PixelAt(24, 38);
  };
  // Asking for twice the other channel tests the hue without fixing the shade. The second colour
  // is itself a green, yet yields the red lock because it is not the secure one.
  EXPECT_GT(body(Icons::kSecureGreen).Green(), 2 * body(Icons::kSecureGreen).Red());
  EXPECT_GT(body(Color::Hex(0x30C055)).Red(), 2 * body(Color::Hex(0x30C055)).Green());
}

// ---- the glyphs ----

TEST_F(IconsTest, EveryStrokedGlyphLeavesThePenAtOne) {
  const std::function<void(Graphics&)> glyphs[] = {
      [](Graphics& g) { Icons::DrawSpinner(g, 0, 0, 18, 0, 40); },
      [](Graphics& g) { Icons::DrawReader(g, 20, 20, 17, Color()); },
      [](Graphics& g) { Icons::DrawZeltoGlyph(g, 20, 20, 18, Color()); },
      [](Graphics& g) { Icons::DrawPreviewGlyph(g, 20, 20, 18, Color()); },
      [](Graphics& g) { Icons::DrawSaveGlyph(g, 20, 20, 18, Color()); },
      [](Graphics& g) { Icons::DrawNoteGlyph(g, 20, 20, 22, Color()); },
      [](Graphics& g) { Icons::DrawKey(g, 20, 20, 18, Color()); },
      [](Graphics& g) { Icons::DrawFolder(g, 2, 2, 16, Color()); },
      [](Graphics& g) { Icons::DrawChevronDown(g, 20, 20, 3, Color()); },
  };
  int i = 0;
  for (const auto& glyph : glyphs) {
    Painted(40, 40, [&](Graphics& g) {
      // Starting from 3 exposes a glyph that never touches the pen. It also shows that glyphs
      // reset the width to 1 and do not restore the caller's, so a caller must set its own again
      // afterwards.
      g.SetPenWidth(3);
      glyph(g);
      EXPECT_EQ(g.PenWidth(), 1) << "glyph " << i;
      EXPECT_EQ(g.GetLineEnds(), platform::LineEnds::Butt) << "glyph " << i;
    });
    ++i;
  }
}

// Which of the ring's compass points are drawn in the accent colour.
std::string AccentPoints(int progress, int phase = 0) {
  const Picture p = Painted(40, 40, [&](Graphics& g) { Icons::DrawSpinner(g, 2, 2, 36, phase, progress); });
  auto accent = [&](int x, int y) {
    // Looks at the 3 × 3 pixels around the point, as the stroke's edge may fall a pixel to either
    // side. A grey cannot pass for the accent, its red and blue being equal.
    for (int j = y - 1; j <= y + 1; ++j)
      for (int i = x - 1; i <= x + 1; ++i) {
        const Color c = p.PixelAt(i, j);
        if (c.Opacity() > 150 && c.Blue() > 180 && c.Red() < 60) return true;
      }
    return false;
  };
  // Top (just past the start), right, bottom and left of the ring (radius 16.2 around 20, 20).
  std::string out;
  out += accent(21, 4) ? "T" : "-";
  out += accent(36, 20) ? "R" : "-";
  out += accent(20, 36) ? "B" : "-";
  out += accent(4, 20) ? "L" : "-";
  return out;
}

TEST_F(IconsTest, TheRingsArcRunsClockwiseFromTheTopWithAtLeastThreePercent) {
  // Even at 0 the arc covers 3 percent, about 11 degrees, enough to reach the top point. 30
  // percent is 108 degrees, past the right (90) but short of the bottom (180); 55 percent is 198,
  // short of the left (270). Values over 100 count as a full ring.
  EXPECT_EQ(AccentPoints(0), "T---");
  EXPECT_EQ(AccentPoints(30), "TR--");
  EXPECT_EQ(AccentPoints(55), "TRB-");
  EXPECT_EQ(AccentPoints(100), "TRBL");
  EXPECT_EQ(AccentPoints(250), "TRBL");
}

TEST_F(IconsTest, TheRingStandsStillWhateverItsPhase) {
  const Picture still = Painted(40, 40, [](Graphics& g) { Icons::DrawSpinner(g, 2, 2, 36, 0, 30); });
  for (int phase : {30, 90, 330, -60})
    EXPECT_EQ(Differences(Painted(40, 40, [&](Graphics& g) { Icons::DrawSpinner(g, 2, 2, 36, phase, 30); }),
                          still, 0),
              0)
        << phase;
  EXPECT_EQ(AccentPoints(30, 180), "TR--");
}

// Not part of IconsTest, as this needs neither a home nor a look, and the test library refuses a
// plain TEST in a fixture's suite.
TEST(IconsBadgeTest, TheBadgeLetterIsTheTitlesFirstCharacterInUpperCase) {
  struct Case {
    const char* title;
    const char* letter;
  };
  // Surrounding spaces are skipped, and a title with nothing else gets the bullet. The first
  // character is taken whole, however many bytes it has, and its upper case may be longer: "ß"
  // becomes "SS".
  for (const Case& c : {Case{"alpha", "A"}, Case{"  été  ", "É"}, Case{"", "•"}, Case{" \t ", "•"},
                        Case{"ßtraße", "SS"}, Case{"日本", "日"}, Case{"9 lives", "9"}})
    EXPECT_EQ(Icons::BadgeLetter(c.title), c.letter) << c.title;
}

}  // namespace
