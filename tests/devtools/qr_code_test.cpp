#include "devtools/qr_code.h"

#include <gtest/gtest.h>

#include <string>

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

}  // namespace
