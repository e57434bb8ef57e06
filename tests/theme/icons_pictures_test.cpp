// The drawn icons as pictures: the glyphs against pictures kept with the
// tests, and the two sheets saved into the build folder for a look by eye.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "platform/graphics.h"
#include "platform/picture.h"
#include "support/temp_home.h"
#include "theme/icons.h"
#include "theme/theme.h"
#include "theme/theme_palette.h"

namespace {

using platform::Color;
using platform::Graphics;
using platform::Picture;

const std::string kGoldenFolder = std::string(DORV_SOURCE_DIR) + "/../tests/theme/golden/";

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteFile(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

// Every glyph in a cell of 48: a top row at a size that shows its geometry
// plainly, a bottom row at the sizes its callers use (and a pen floor).
Picture Glyphs() {
  constexpr int kCellSide = 48;
  const Color ink = Color::Hex(0x3A3F47);
  using Draw = std::function<void(Graphics&, double x, double y, double s)>;
  struct Glyph {
    Draw draw;
    double big, small;
  };
  auto centred = [](void (*f)(Graphics&, double, double, double, Color), Color c) {
    return [=](Graphics& g, double x, double y, double s) { f(g, x, y, s, c); };
  };
  auto cornered = [](const Draw& d) {
    return [=](Graphics& g, double x, double y, double s) { d(g, x - s / 2, y - s / 2, s); };
  };
  auto badge = [](double t, Color disc) {
    return [=](Graphics& g, double x, double y, double s) {
      g.SetColor(disc);
      g.FillOval(x - 0.85 * s, y - 0.85 * s, 1.7 * s, 1.7 * s);
      Icons::DrawBadgeLock(g, x, y + s / 26, s, t, disc);
    };
  };
  const std::vector<Glyph> glyphs = {
      {cornered([](Graphics& g, double x, double y, double s) { Icons::DrawSpinner(g, x, y, s, 0, 0); }), 40,
       18},
      {cornered([](Graphics& g, double x, double y, double s) { Icons::DrawSpinner(g, x, y, s, 0, 50); }), 40,
       18},
      {cornered([](Graphics& g, double x, double y, double s) { Icons::DrawSpinner(g, x, y, s, 5, 100); }),
       40, 18},
      {cornered([](Graphics& g, double x, double y, double s) { Icons::DrawPasswordsApp(g, x, y, s); }), 44,
       38},
      {[](Graphics& g, double x, double y, double s) {
         Icons::DrawAppKey(g, x, y - s / 2, s, Color::Hex(0xF5B800));
       },
       44, 38},
      {centred(Icons::DrawReader, ink), 40, 10},
      {centred(Icons::DrawZeltoGlyph, ink), 40, 18},
      {centred(Icons::DrawPreviewGlyph, ink), 40, 18},
      {centred(Icons::DrawSaveGlyph, ink), 40, 18},
      {centred(Icons::DrawNoteGlyph, ink), 40, 22},
      {centred(Icons::DrawKey, ink), 40, 18},
      {cornered([&](Graphics& g, double x, double y, double s) { Icons::DrawFolder(g, x, y, s, ink); }), 40,
       16},
      {[&](Graphics& g, double x, double y, double s) { Icons::DrawChevronDown(g, x, y, s / 6, ink); }, 40,
       18},
      {badge(0, Color::Hex(0x30C055)), 26, 20},
      {badge(1, Color::Hex(0xEC4A41)), 26, 20},
      {badge(0.1, Color::Hex(0xEC4A41)), 26, 20},
  };
  Picture p(kCellSide * static_cast<int>(glyphs.size()), 2 * kCellSide);
  p.Paint([&](Graphics& g) {
    g.Clear(Color::Hex(0xFFFFFF));
    for (std::size_t i = 0; i < glyphs.size(); ++i) {
      const double cx = kCellSide * (static_cast<double>(i) + 0.5);
      glyphs[i].draw(g, cx, kCellSide / 2.0, glyphs[i].big);
      glyphs[i].draw(g, cx, kCellSide * 1.5, glyphs[i].small);
    }
  });
  return p;
}

TEST(IconsPicturesTest, TheGlyphsKeepTheirDrawnGeometry) {
  testsupport::TempHome home;
  Theme::testing::SetMix(0);
  const Picture drawn = Glyphs();
  const std::string golden = kGoldenFolder + "glyphs.png";
  if (std::getenv("DORV_UPDATE_GOLDEN")) WriteFile(golden, drawn.EncodePNG());
  const std::optional<Picture> kept = Picture::Decode(ReadFile(golden));
  ASSERT_TRUE(kept) << golden;
  ASSERT_EQ(kept->Width(), drawn.Width());
  ASSERT_EQ(kept->Height(), drawn.Height());
  // Anti-aliasing may differ by a few levels between renderer versions; a
  // shape out of place differs by far more, over many pixels.
  int off = 0;
  for (int y = 0; y < drawn.Height(); ++y)
    for (int x = 0; x < drawn.Width(); ++x) {
      const Color a = drawn.PixelAt(x, y), b = kept->PixelAt(x, y);
      if (std::abs(a.Red() - b.Red()) > 40 || std::abs(a.Green() - b.Green()) > 40 ||
          std::abs(a.Blue() - b.Blue()) > 40)
        ++off;
    }
  WriteFile(std::string(DORV_BINARY_DIR) + "/icon_glyphs.png", drawn.EncodePNG());
  EXPECT_LE(off, 12) << "the glyphs as drawn now are in " << DORV_BINARY_DIR << "/icon_glyphs.png";
  Theme::testing::SetMix(0);
}

// Both sheets side by side on their looks' backgrounds, and under them the
// toolbar's icons at 1× (24 pixels) and as a 2× screen shows them (48).
TEST(IconsPicturesTest, BothSheetsAreSavedForALook) {
  testsupport::TempHome home;
  Theme::testing::SetMix(0);
  const Picture* light = Icons::Sprite();
  Theme::testing::SetMix(1);
  const Picture* dark = Icons::Sprite();
  ASSERT_TRUE(light && dark);
  const Picture sheets = [&] {
    Picture p(2 * 864, 504);
    p.Paint([&](Graphics& g) {
      g.DrawPicture(*light, 0, 0);
      g.DrawPicture(*dark, 864, 0);
    });
    return p;
  }();
  const std::string path = std::string(DORV_BINARY_DIR) + "/icon_sheets.png";
  WriteFile(path, sheets.EncodePNG());

  const char* const ids[] = {"back",    "forward",  "reload",  "home",   "star",  "favhub", "download",
                             "more",    "pwd",      "zoomout", "zoomin", "share", "print",  "insp",
                             "capture", "overflow", "dark",    "info",   "note"};
  constexpr int kCount = static_cast<int>(std::size(ids));
  Picture sizes(kCount * 60, 200);
  sizes.Paint([&](Graphics& g) {
    for (int look = 0; look < 2; ++look) {
      Theme::testing::SetMix(look);
      const double top = look * 100;
      g.SetColor(Theme::P(Color::Hex(0xF2F2F5), Color::Hex(0x232429)));
      g.FillRect(0, top, kCount * 60, 100);
      for (int i = 0; i < kCount; ++i) {
        const std::string id = ids[i];
        const double x = i * 60 + 30;
        // At 1×: enabled, then the other shape (stop, filled star) or disabled.
        const bool alternate = id == "star" || id == "reload";
        Icons::DrawToolIconAt(g, id, x - 14, top + 18, true, false);
        Icons::DrawToolIconAt(g, id, x + 14, top + 18, alternate, alternate);
        // At 2×, as a screen of twice the density shows it.
        g.Save();
        g.Scale(2);
        Icons::DrawToolIconAt(g, id, x / 2, (top + 66) / 2, true, false);
        g.Restore();
      }
    }
  });
  WriteFile(std::string(DORV_BINARY_DIR) + "/icon_sizes.png", sizes.EncodePNG());
  Theme::testing::SetMix(0);
  EXPECT_TRUE(Picture::Decode(ReadFile(path)).has_value()) << path;
}

}  // namespace
