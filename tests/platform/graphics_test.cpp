#include "platform/graphics.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "platform/picture.h"

namespace {

using platform::Color;
using platform::Graphics;
using platform::Picture;

constexpr Color kRed = Color::Hex(0xFF0000);
constexpr Color kBlue = Color::Hex(0x0000FF);
constexpr Color kClear = Color::RGB(0, 0, 0, 255);

Picture Painted(int width, int height, const std::function<void(Graphics&)>& draw) {
  Picture p(width, height);
  p.Paint(draw);
  return p;
}

// The columns (left to right) and rows where anything was drawn; nothing when empty.
struct Ink {
  int left = -1, right = -1, top = -1, bottom = -1;
  bool any() const { return left >= 0; }
};
Ink InkOf(const Picture& p) {
  Ink ink;
  for (int y = 0; y < p.Height(); ++y)
    for (int x = 0; x < p.Width(); ++x) {
      if (p.PixelAt(x, y).Opacity() == 0) continue;
      if (!ink.any()) {
        ink = {x, x, y, y};
        continue;
      }
      ink.left = std::min(ink.left, x);
      ink.right = std::max(ink.right, x);
      ink.top = std::min(ink.top, y);
      ink.bottom = std::max(ink.bottom, y);
    }
  return ink;
}

TEST(GraphicsTest, RoundedRectanglesLeaveTheirCornersAndOutlinesTheirEdges) {
  Picture p = Painted(40, 30, [](Graphics& g) {
    g.SetColor(kRed);
    g.FillRoundRect(0, 0, 40, 30, 10);
  });
  EXPECT_EQ(p.PixelAt(20, 15), kRed);
  EXPECT_EQ(p.PixelAt(20, 0), kRed);  // the straight edges reach the border
  EXPECT_EQ(p.PixelAt(0, 15), kRed);
  for (auto [x, y] : {std::pair{0, 0}, {39, 0}, {0, 29}, {39, 29}, {1, 1}})
    EXPECT_EQ(p.PixelAt(x, y), kClear) << x << "," << y;

  // A radius past half the shorter side gives a capsule, not a bulge.
  Picture capsule = Painted(40, 10, [](Graphics& g) {
    g.SetColor(kBlue);
    g.FillRoundRect(0, 0, 40, 10, 50);
  });
  EXPECT_EQ(capsule.PixelAt(20, 5), kBlue);
  EXPECT_EQ(capsule.PixelAt(20, 0).Blue(), 255);
  EXPECT_EQ(capsule.PixelAt(0, 0), kClear);
  EXPECT_EQ(InkOf(capsule).right, 39);

  // An outline of pen width 2 on whole coordinates covers one pixel each side of the edge.
  Picture outline = Painted(20, 20, [](Graphics& g) {
    g.SetColor(kBlue);
    g.SetPenWidth(2);
    g.StrokeRect(5, 5, 10, 10);
  });
  EXPECT_EQ(outline.PixelAt(4, 10), kBlue);
  EXPECT_EQ(outline.PixelAt(5, 10), kBlue);
  EXPECT_EQ(outline.PixelAt(6, 10), kClear);
  EXPECT_EQ(outline.PixelAt(10, 10), kClear);
  EXPECT_EQ(outline.PixelAt(3, 10), kClear);
}

TEST(GraphicsTest, StateClipOriginAndAlphaAreSavedAndRestored) {
  Picture p = Painted(30, 10, [](Graphics& g) {
    g.SetColor(kRed);
    g.Save();
    g.Translate(10, 0);
    g.ClipRect(0, 0, 5, 10);
    g.SetColor(kBlue);
    g.SetAlpha(0.5);
    g.FillRect(0, 0, 20, 10);  // clipped to x 10..15, half opaque
    g.Restore();
    EXPECT_EQ(g.GetColor(), kRed);
    EXPECT_EQ(g.Alpha(), 1.0);
    g.FillRect(20, 0, 10, 10);  // no clip, no origin shift any more
    g.Restore();                // unmatched: nothing happens
  });
  EXPECT_EQ(p.PixelAt(9, 5), kClear);
  EXPECT_EQ(p.PixelAt(12, 5).Blue(), 255);
  EXPECT_NEAR(p.PixelAt(12, 5).Opacity(), 128, 1);
  EXPECT_EQ(p.PixelAt(16, 5), kClear);
  EXPECT_EQ(p.PixelAt(25, 5), kRed);

  // A colour's own transparency and the global alpha multiply.
  Picture faint = Painted(4, 4, [](Graphics& g) {
    g.SetAlpha(0.5);
    g.SetColor(Color::Hex(0x00FF00, 128));
    g.FillOval(-10, -10, 30, 30);
  });
  EXPECT_NEAR(faint.PixelAt(2, 2).Opacity(), 64, 1);
  EXPECT_EQ(faint.PixelAt(2, 2).Green(), 255);
}

TEST(GraphicsTest, TextIsMeasuredAndDrawnOnItsBaseline) {
  platform::Font font;  // the interface font at 13
  auto wide = platform::MeasureText("WWWWWWWWWW", font), narrow = platform::MeasureText("iiiiiiiiii", font);
  EXPECT_GT(narrow.width, 5);
  EXPECT_GT(wide.width, narrow.width * 1.5);
  EXPECT_LT(wide.width, 13 * 10 * 1.5);  // a 13-pixel W is not wider than 20 pixels
  EXPECT_GT(wide.height, 13 * 0.9);
  EXPECT_LT(wide.height, 13 * 2.0);
  EXPECT_GT(wide.ascent, 13 * 0.5);
  EXPECT_LT(wide.ascent, wide.height);

  platform::Font big = font;
  big.size = 26;
  double ratio =
      platform::MeasureText("Nouvel onglet", big).width / platform::MeasureText("Nouvel onglet", font).width;
  EXPECT_GT(ratio, 1.7);
  EXPECT_LT(ratio, 2.3);
  platform::Font bold = font;
  bold.bold = true;
  EXPECT_GE(platform::MeasureText("Nouvel onglet", bold).width,
            platform::MeasureText("Nouvel onglet", font).width);
  EXPECT_EQ(platform::MeasureText("", font).width, 0);

  // Drawn from x = 10 on the baseline y = 30: the ink lies within the measured
  // width, its capitals stand on the baseline and reach up about the cap height.
  double measured = 0;
  Picture p = Painted(200, 50, [&](Graphics& g) {
    g.SetColor(Color::Hex(0x1D1D1F));
    measured = g.TextWidth("HHHH");
    EXPECT_EQ(measured, platform::MeasureText("HHHH", g.GetFont()).width);  // the same in and out of a paint
    g.DrawText("HHHH", 10, 30);
  });
  Ink ink = InkOf(p);
  ASSERT_TRUE(ink.any());
  EXPECT_GE(ink.left, 10);
  EXPECT_LE(ink.right, 10 + measured + 1);
  EXPECT_GT(ink.right - ink.left, measured * 0.7);
  EXPECT_NEAR(ink.bottom, 29, 1);
  EXPECT_GT(ink.top, 30 - 13);
  EXPECT_LT(ink.top, 30 - 6);

  // A text too wide for max_width stays within it, ending in an ellipsis.
  std::string title = "Un titre de page beaucoup trop long pour l'onglet qui le montre";
  Picture cut = Painted(400, 40, [&](Graphics& g) { g.DrawText(title, 0, 25, 100); });
  Picture whole = Painted(400, 40, [&](Graphics& g) { g.DrawText(title, 0, 25); });
  EXPECT_LE(InkOf(cut).right, 100);
  EXPECT_GT(InkOf(whole).right, 200);
  EXPECT_EQ(InkOf(whole).bottom, InkOf(cut).bottom);  // still one line
}

TEST(GraphicsTest, PicturesDecodeAndDrawScaled) {
  // A 2 x 2 picture: red, blue / green, transparent.
  Picture small = Painted(2, 2, [](Graphics& g) {
    g.SetColor(kRed);
    g.FillRect(0, 0, 1, 1);
    g.SetColor(kBlue);
    g.FillRect(1, 0, 1, 1);
    g.SetColor(Color::Hex(0x00FF00));
    g.FillRect(0, 1, 1, 1);
  });
  std::string png = small.EncodePNG();
  ASSERT_EQ(png.substr(1, 3), "PNG");
  std::optional<Picture> decoded = Picture::Decode(png);
  ASSERT_TRUE(decoded);
  ASSERT_EQ(decoded->Width(), 2);
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 2; ++x) EXPECT_EQ(decoded->PixelAt(x, y), small.PixelAt(x, y)) << x << "," << y;

  EXPECT_FALSE(Picture::Decode(""));
  EXPECT_FALSE(Picture::Decode("<html>not an image</html>"));
  EXPECT_FALSE(Picture::Decode(png.substr(0, png.size() / 2)));  // cut short
  EXPECT_TRUE(Picture(0, 5).IsEmpty());

  // Scaled up into 20 x 20 at (10, 10), at half opacity.
  Picture big = Painted(40, 40, [&](Graphics& g) {
    g.SetAlpha(0.5);
    g.DrawPicture(*decoded, 10, 10, 20, 20);
    g.SetAlpha(1);
    g.DrawPicture(*decoded, 38, 38);  // at its own size, cut by the edge
  });
  EXPECT_EQ(big.PixelAt(12, 12).Red(), 255);
  EXPECT_NEAR(big.PixelAt(12, 12).Opacity(), 128, 1);
  EXPECT_EQ(big.PixelAt(27, 12).Blue(), 255);
  EXPECT_EQ(big.PixelAt(12, 27).Green(), 255);
  EXPECT_EQ(big.PixelAt(27, 27), kClear);
  EXPECT_EQ(big.PixelAt(9, 12), kClear);
  EXPECT_EQ(big.PixelAt(38, 38), kRed);
  EXPECT_EQ(big.PixelAt(39, 38), kBlue);
}

TEST(GraphicsTest, PicturesScaleDownAndEncodeAsJPEGOnWhite) {
  // Red left half, blue right half, a transparent band at the bottom.
  Picture p = Painted(100, 60, [](Graphics& g) {
    g.SetColor(kRed);
    g.FillRect(0, 0, 50, 50);
    g.SetColor(kBlue);
    g.FillRect(50, 0, 50, 50);
  });
  Picture small = p.Scaled(40, 24);
  ASSERT_EQ(small.Width(), 40);
  ASSERT_EQ(small.Height(), 24);
  EXPECT_EQ(small.PixelAt(5, 5), kRed);
  EXPECT_EQ(small.PixelAt(35, 5), kBlue);
  EXPECT_TRUE(p.Scaled(0, 5).IsEmpty());
  EXPECT_TRUE(Picture().Scaled(10, 10).IsEmpty());

  std::string jpeg = small.EncodeJPEG(62);
  ASSERT_GT(jpeg.size(), 3u);
  EXPECT_EQ(jpeg.substr(0, 3), "\xFF\xD8\xFF");
  std::optional<Picture> back = Picture::Decode(jpeg);
  ASSERT_TRUE(back);
  ASSERT_EQ(back->Width(), 40);
  ASSERT_EQ(back->Height(), 24);
  auto near = [](Color a, Color b) {
    return std::abs(a.Red() - b.Red()) < 24 && std::abs(a.Green() - b.Green()) < 24 &&
           std::abs(a.Blue() - b.Blue()) < 24 && a.Opacity() == 255;
  };
  EXPECT_TRUE(near(back->PixelAt(5, 5), kRed));
  EXPECT_TRUE(near(back->PixelAt(35, 5), kBlue));
  EXPECT_TRUE(near(back->PixelAt(20, 23), Color::Hex(0xFFFFFF)));  // transparency became white
  // A lower quality gives fewer bytes; an empty picture none.
  Picture noisy = Painted(64, 64, [](Graphics& g) {
    for (int i = 0; i < 64; ++i) {
      g.SetColor(Color::RGB((i * 37) % 256, (i * 91) % 256, (i * 53) % 256));
      g.FillRect(i, (i * 7) % 64, 1, 64);
    }
  });
  EXPECT_LT(noisy.EncodeJPEG(10).size(), noisy.EncodeJPEG(95).size());
  EXPECT_EQ(Picture().EncodeJPEG(62), "");
}

}  // namespace
