#include "devtools/qr_code.h"

#include <gtest/gtest.h>

#include <string>

#include "devtools/share_tools.h"
#include "platform/crypto.h"
#include "platform/picture.h"

namespace {

// A finder pattern: a dark 7 x 7 ring, a light ring inside, a dark 3 x 3 core.
bool FinderAt(const QRCode::Matrix& m, int left, int top) {
  for (int y = 0; y < 7; ++y)
    for (int x = 0; x < 7; ++x) {
      const bool ring = x == 0 || y == 0 || x == 6 || y == 6;
      const bool core = x >= 2 && x <= 4 && y >= 2 && y <= 4;
      if (m.Dark(left + x, top + y) != (ring || core)) return false;
    }
  return true;
}

TEST(QRCodeTest, BytesOfUtf8AtLevelMChooseTheSmallestVersion) {
  // Version 1 at level M holds 14 bytes (17 at level L): 15 bytes need version 2.
  const struct {
    std::string text;
    int size;
  } cases[] = {
      {"https://a.b/cd", 21},         // 14 bytes
      {"https://a.b/cde", 25},        // 15 bytes
      {"ééééééé", 21},                // 7 letters, 14 bytes
      {"éééééééé", 25},               // 8 letters, 16 bytes
      {std::string(2331, 'x'), 177},  // the most version 40 holds at level M
  };
  for (const auto& c : cases) {
    const auto m = QRCode::Encode(c.text);
    ASSERT_TRUE(m) << c.text;
    EXPECT_EQ(m->size, c.size) << c.text;
    ASSERT_EQ(m->dark.size(), static_cast<std::size_t>(c.size * c.size));
    EXPECT_TRUE(FinderAt(*m, 0, 0) && FinderAt(*m, c.size - 7, 0) && FinderAt(*m, 0, c.size - 7)) << c.text;
    EXPECT_FALSE(FinderAt(*m, c.size - 7, c.size - 7));
  }
}

TEST(QRCodeTest, NothingForAnEmptyOrOversizedText) {
  EXPECT_FALSE(QRCode::Encode(""));
  EXPECT_FALSE(QRCode::Encode(std::string(2332, 'x')));
}

TEST(QRCodeTest, TheDataAddressIsAPngOfOnePixelAModule) {
  const std::string text = "https://x.org/é?q=1";
  const auto m = QRCode::Encode(text);
  ASSERT_TRUE(m);
  const std::string uri = ShareTools::QRDataURI(text);
  const std::string head = "data:image/png;base64,";
  ASSERT_EQ(uri.substr(0, head.size()), head);
  const auto png = platform::crypto::Base64Decode(uri.substr(head.size()));
  ASSERT_TRUE(png);
  const auto picture = platform::Picture::Decode(*png);
  ASSERT_TRUE(picture);
  ASSERT_EQ(picture->Width(), m->size);
  ASSERT_EQ(picture->Height(), m->size);
  int wrong = 0;
  for (int y = 0; y < m->size; ++y)
    for (int x = 0; x < m->size; ++x) {
      const platform::Color c = picture->PixelAt(x, y);
      const bool dark = c.Red() < 128 && c.Green() < 128 && c.Blue() < 128;
      if (dark != m->Dark(x, y) || c.Opacity() != 255) ++wrong;
    }
  EXPECT_EQ(wrong, 0);
  EXPECT_EQ(ShareTools::QRDataURI(""), "");
  EXPECT_EQ(ShareTools::QRDataURI(std::string(2332, 'x')), "");
}

}  // namespace
