// Icon bytes as sites send them: ICO files, icon bitmaps and PNG pictures,
// and the damaged and oversized forms that must be refused.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "platform/picture.h"
#include "support/icon_files.h"
#include "tab/favicons.h"

namespace {

using icontest::Ico;
using icontest::IconBitmap;
using icontest::Le16;
using icontest::Le32;
using icontest::Png;
using icontest::Px;
using platform::Color;

const std::string kPngSignature = "\x89PNG\r\n\x1a\n";

bool Reddish(Color c) { return c.Opacity() == 255 && c.Red() > 200 && c.Green() < 60 && c.Blue() < 60; }
bool Bluish(Color c) { return c.Opacity() == 255 && c.Blue() > 200 && c.Red() < 60 && c.Green() < 60; }

// A fake PNG entry: the signature and a tag, so the chosen entry shows in the result.
std::string Tagged(const std::string& tag) { return kPngSignature + tag; }

TEST(FaviconDecodeTest, TheImageWhoseWidthIsNearest64WinsAndTheLargerOnATie) {
  struct Case {
    std::vector<int> widths;
    std::string chosen;
  };
  const Case cases[] = {
      {{16, 32, 48}, "w48"},
      {{48, 80}, "w80"},          // 80 scores 31, 48 scores 32
      {{16, 32, 0}, "w32"},       // 0 means 256
      {{64, 64}, "w64"},          // equal scores: the first stays
      {{128, 16}, "w16"},         // 48 below is nearer than 64 above
  };
  for (const Case& c : cases) {
    std::vector<std::pair<int, std::string>> images;
    for (std::size_t i = 0; i < c.widths.size(); ++i)
      images.push_back({c.widths[i], Tagged("w" + std::to_string(c.widths[i] ? c.widths[i] : 256))});
    EXPECT_EQ(Favicons::IcoBest(Ico(images)), Tagged(c.chosen)) << c.chosen;
  }
  // Of two 64-pixel images the first one, told apart by their tags.
  EXPECT_EQ(Favicons::IcoBest(Ico({{64, Tagged("first")}, {64, Tagged("second")}})), Tagged("first"));
}

TEST(FaviconDecodeTest, UnusableIcoFilesGiveNothingToConvert) {
  std::string good = Ico({{32, Tagged("ok")}});
  std::string no_images = Le16(0) + Le16(1) + Le16(0) + std::string(16, '\0');
  std::string many(6 + 16 * 65, '\0');
  many.replace(0, 6, Le16(0) + Le16(1) + Le16(65));
  std::string short_directory = Ico({{32, Tagged("a")}, {48, Tagged("b")}}).substr(0, 30);
  std::string past_end = good;
  past_end.replace(6 + 8, 4, Le32(4000));  // size runs past the end
  std::string empty_entry = good;
  empty_entry.replace(6 + 8, 4, Le32(0));
  std::string cursor = good;
  cursor.replace(2, 2, Le16(2));
  std::string short_header = Ico({{32, Le32(12) + std::string(40, '\0')}});  // an old 12-byte header
  for (const std::string& bytes :
       {good.substr(0, 21), no_images, many, short_directory, past_end, empty_entry, cursor, short_header}) {
    EXPECT_EQ(Favicons::IcoBest(bytes), "");
    EXPECT_FALSE(Favicons::Decode(bytes));  // handed on unchanged: neither PNG nor BMP
  }
  EXPECT_EQ(Favicons::IcoBest(good), Tagged("ok"));
}

TEST(FaviconDecodeTest, ABitmapEntryBecomesABmpFileOfHalfTheStoredHeight) {
  std::vector<std::uint32_t> palette = {0x000000, 0xFF0000};
  std::string dib = IconBitmap(
      16, 16, 8, [](int, int) { return Px{1}; }, [](int, int) { return false; }, palette);
  std::string bmp = Favicons::IcoBest(Ico({{16, dib}}));
  ASSERT_EQ(bmp.size(), dib.size() + 14);
  EXPECT_EQ(bmp.substr(0, 2), "BM");
  EXPECT_EQ(bmp.substr(2, 4), Le32(static_cast<std::uint32_t>(dib.size() + 14)));
  EXPECT_EQ(bmp.substr(6, 4), Le32(0));
  EXPECT_EQ(bmp.substr(10, 4), Le32(14 + 40 + 4 * 2));  // header, then two palette colours
  EXPECT_EQ(bmp.substr(14 + 8, 4), Le32(16));           // 32 stored rows: 16 of colour
  EXPECT_EQ(bmp.substr(14 + 12), dib.substr(12));

  // Without a palette count, an 8-bit bitmap has 256 colours before its pixels.
  std::string full = IconBitmap(
      8, 8, 8, [](int, int) { return Px{0}; }, [](int, int) { return false; },
      std::vector<std::uint32_t>(256, 0));
  full.replace(32, 4, Le32(0));
  EXPECT_EQ(Favicons::IcoBest(Ico({{8, full}})).substr(10, 4), Le32(14 + 40 + 4 * 256));
}

TEST(FaviconDecodeTest, IconBitmapsDecodeWithTheirMaskOrAlphaTheRightWayUp) {
  // 24 bits: red top half, blue bottom half; the mask clears the left half.
  std::string rgb = IconBitmap(
      16, 16, 24, [](int, int y) { return y < 8 ? Px{255, 0, 0} : Px{0, 0, 255}; },
      [](int x, int) { return x < 8; });
  auto icon = Favicons::Decode(Ico({{16, rgb}}));
  ASSERT_TRUE(icon);
  ASSERT_EQ(icon->Width(), 32);
  ASSERT_EQ(icon->Height(), 32);
  EXPECT_TRUE(Reddish(icon->PixelAt(24, 4)));
  EXPECT_TRUE(Bluish(icon->PixelAt(24, 28)));
  EXPECT_EQ(icon->PixelAt(4, 4).Opacity(), 0);
  EXPECT_EQ(icon->PixelAt(4, 28).Opacity(), 0);

  // 32 bits: the alpha channel counts and the mask is not used.
  std::string argb = IconBitmap(
      16, 16, 32, [](int x, int) { return x < 8 ? Px{0, 0, 255, 0} : Px{0, 0, 255, 128}; },
      [](int, int) { return false; });
  auto alpha = Favicons::Decode(Ico({{16, argb}}));
  ASSERT_TRUE(alpha);
  EXPECT_EQ(alpha->PixelAt(4, 16).Opacity(), 0);
  EXPECT_NEAR(alpha->PixelAt(28, 16).Opacity(), 128, 2);
  EXPECT_GT(alpha->PixelAt(28, 16).Blue(), 240);

  // 32 bits with no alpha anywhere: opaque, with the mask.
  std::string flat = IconBitmap(
      16, 16, 32, [](int, int) { return Px{255, 0, 0, 0}; }, [](int x, int) { return x >= 8; });
  auto opaque = Favicons::Decode(Ico({{16, flat}}));
  ASSERT_TRUE(opaque);
  EXPECT_TRUE(Reddish(opaque->PixelAt(4, 16)));
  EXPECT_EQ(opaque->PixelAt(28, 16).Opacity(), 0);

  // 8 bits through the palette.
  std::string indexed = IconBitmap(
      16, 16, 8, [](int x, int) { return Px{x < 8 ? 1 : 2}; }, [](int, int) { return false; },
      {0x000000, 0xFF0000, 0x0000FF});
  auto paletted = Favicons::Decode(Ico({{16, indexed}}));
  ASSERT_TRUE(paletted);
  EXPECT_TRUE(Reddish(paletted->PixelAt(4, 16)));
  EXPECT_TRUE(Bluish(paletted->PixelAt(28, 16)));
}

TEST(FaviconDecodeTest, APngInsideAnIcoIsDecodedAsThatPng) {
  auto icon = Favicons::Decode(Ico({{16, Png(16, 16, Color::Hex(0x0000FF))}, {32, Png(32, 32, Color::Hex(0xFF0000))}}));
  ASSERT_TRUE(icon);
  EXPECT_EQ(icon->Width(), 32);
  EXPECT_TRUE(Reddish(icon->PixelAt(16, 16)));
}

TEST(FaviconDecodeTest, PicturesUnder8PixelsAreRefusedAndOthersStretchedTo32) {
  EXPECT_FALSE(Favicons::Decode(Png(7, 100, Color::Hex(0xFF0000))));
  EXPECT_FALSE(Favicons::Decode(Png(100, 7, Color::Hex(0xFF0000))));
  for (auto [w, h] : {std::pair{8, 8}, {16, 64}, {180, 180}}) {
    auto icon = Favicons::Decode(Png(w, h, Color::Hex(0xFF0000)));
    ASSERT_TRUE(icon) << w << "x" << h;
    EXPECT_EQ(icon->Width(), 32);
    EXPECT_EQ(icon->Height(), 32);
    EXPECT_TRUE(Reddish(icon->PixelAt(0, 0)));  // stretched over the whole icon
    EXPECT_TRUE(Reddish(icon->PixelAt(31, 31)));
  }
  EXPECT_FALSE(Favicons::Decode(""));
  EXPECT_FALSE(Favicons::Decode("<html>not found</html>"));
}

// A BMP file around one icon bitmap, as IcoBest builds it.
std::string BmpOf(const std::string& dib) { return Favicons::IcoBest(Ico({{16, dib}})); }

TEST(FaviconDecodeTest, DamagedAndOversizedBitmapsAreRefusedBeforeDecoding) {
  std::string dib = IconBitmap(
      16, 16, 24, [](int, int) { return Px{255, 0, 0}; }, [](int, int) { return false; });
  std::string bmp = BmpOf(dib);
  ASSERT_TRUE(Favicons::DecodeBMP(bmp));

  auto with = [&](std::size_t at, const std::string& bytes) {
    std::string b = bmp;
    b.replace(at, bytes.size(), bytes);
    return b;
  };
  const std::string damaged[] = {
      bmp.substr(0, 14 + 40 + 16 * 48 - 1),  // the colour rows cut short
      with(14 + 4, Le32(100000)),            // far too wide for its bytes and for the bound
      with(14 + 4, Le32(0x7FFFFFFF)),
      with(14 + 8, Le32(0x80000000)),        // the most negative height
      with(14 + 8, Le32(0)),
      with(14, Le32(0xFFFFFFF0)),            // a header larger than the file
      with(14 + 16, Le32(1)),                // compressed
      with(14 + 14, Le16(16)),               // 16 bits a pixel
      with(10, Le32(0xFFFFFFFF)),            // pixels past the end
      bmp.substr(0, 30),
  };
  for (const std::string& b : damaged) {
    EXPECT_FALSE(Favicons::DecodeBMP(b));
    EXPECT_FALSE(Favicons::Decode(b));
  }

  // A 4000-pixel-wide bitmap whose bytes are all there is still over the bound.
  std::string wide = IconBitmap(
      4000, 8, 1, [](int, int) { return Px{}; }, [](int, int) { return false; }, {0, 0xFFFFFF});
  EXPECT_FALSE(Favicons::Decode(Ico({{0, wide}})));
  // The palette count cannot make an 8-bit bitmap read past 256 colours.
  std::string indexed = IconBitmap(
      8, 8, 8, [](int, int) { return Px{1}; }, [](int, int) { return false; }, {0, 0xFF0000});
  indexed.replace(32, 4, Le32(0x40000000));
  EXPECT_FALSE(Favicons::Decode(Ico({{8, indexed}})));
}

TEST(FaviconDecodeTest, TopDownBitmapsAndOneBitPalettesRead) {
  // A plain top-down BMP file: 8 x 8, 1 bit a pixel, top half set.
  std::string rows;
  for (int y = 0; y < 8; ++y) rows += std::string{y < 4 ? '\xFF' : '\0', 0, 0, 0};
  std::string bmp = "BM" + Le32(14 + 40 + 8 + 32) + Le32(0) + Le32(14 + 40 + 8) + Le32(40) + Le32(8) +
                    Le32(static_cast<std::uint32_t>(-8)) + Le16(1) + Le16(1) + Le32(0) + Le32(32) + Le32(0) +
                    Le32(0) + Le32(2) + Le32(0) + Le32(0x000000) + Le32(0x00FF00) + rows;
  auto pixels = Favicons::DecodeBMP(bmp);
  ASSERT_TRUE(pixels);
  EXPECT_EQ(pixels->width, 8);
  EXPECT_EQ(pixels->height, 8);
  EXPECT_EQ(pixels->rgba.substr(0, 4), std::string("\0\xFF\0\xFF", 4));         // top left: green
  EXPECT_EQ(pixels->rgba.substr(7 * 32, 4), std::string("\0\0\0\xFF", 4));      // bottom left: black
}

}  // namespace
