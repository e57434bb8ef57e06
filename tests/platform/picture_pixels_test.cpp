#include "platform/picture_pixels.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/graphics.h"

namespace {

using platform::Color;
using platform::Picture;

TEST(PicturePixelsTest, RgbaBytesBecomeThePicturesPixels) {
  // Two pixels: opaque red, then half-transparent blue.
  std::string rgba("\xFF\x00\x00\xFF\x00\x00\xFF\x80", 8);
  auto p = platform::PictureFromRGBA(2, 1, rgba);
  ASSERT_TRUE(p);
  EXPECT_EQ(p->PixelAt(0, 0), Color::Hex(0xFF0000));
  EXPECT_EQ(p->PixelAt(1, 0).Opacity(), 128);
  EXPECT_EQ(p->PixelAt(1, 0).Blue(), 255);
  EXPECT_FALSE(platform::PictureFromRGBA(2, 2, rgba));  // too few bytes
  EXPECT_FALSE(platform::PictureFromRGBA(0, 1, rgba));
}

TEST(PicturePixelsTest, PngIsDecodedOnlyWithinItsSizeBound) {
  Picture red(20, 10);
  red.Paint([](platform::Graphics& g) { g.Clear(Color::Hex(0xFF0000)); });
  auto back = platform::DecodePNG(red.EncodePNG(), 64);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->Width(), 20);
  EXPECT_EQ(back->Height(), 10);
  EXPECT_EQ(back->PixelAt(19, 9), Color::Hex(0xFF0000));
  EXPECT_FALSE(platform::DecodePNG(red.EncodePNG(), 19));

  // A whole, valid PNG that is larger than the bound is not decoded.
  std::string big = Picture(3000, 20).EncodePNG();
  EXPECT_FALSE(platform::DecodePNG(big, 2048));
  EXPECT_TRUE(platform::DecodePNG(big, 4096));

  std::string png = red.EncodePNG();
  EXPECT_FALSE(platform::DecodePNG(png.substr(0, png.size() / 2), 64));  // truncated
  EXPECT_FALSE(platform::DecodePNG("GIF89a\x01\x00\x01\x00", 64));
  EXPECT_FALSE(platform::DecodePNG("", 64));
}

TEST(PicturePixelsTest, StretchedCopiesFillTheWholeNewSize) {
  Picture red(4, 16);
  red.Paint([](platform::Graphics& g) { g.Clear(Color::Hex(0xFF0000)); });
  Picture wide = platform::Stretched(red, 32, 8);
  EXPECT_EQ(wide.Width(), 32);
  EXPECT_EQ(wide.Height(), 8);
  EXPECT_EQ(wide.PixelAt(0, 0), Color::Hex(0xFF0000));
  EXPECT_EQ(wide.PixelAt(31, 7), Color::Hex(0xFF0000));
  EXPECT_TRUE(platform::Stretched(red, 0, 8).IsEmpty());
}

}  // namespace
