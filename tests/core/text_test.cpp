#include "core/text.h"

#include <gtest/gtest.h>

namespace {

using Lines = std::vector<std::string>;

TEST(TextTest, ComparisonsIgnoreLetterCaseBeyondAscii) {
  EXPECT_TRUE(Text::EqualsNoCase("Restore", "restore"));
  EXPECT_TRUE(Text::EqualsNoCase("ÉTÉ", "été"));
  EXPECT_FALSE(Text::EqualsNoCase("ete", "été"));
  EXPECT_TRUE(Text::StartsWithNoCase("CUSTOM:abc", "custom:"));
  EXPECT_FALSE(Text::StartsWithNoCase("cust", "custom:"));
  EXPECT_TRUE(Text::ContainsNoCase(",A.com,B.COM,", ",b.com,"));
  EXPECT_EQ(Text::Lower("MÜNCHEN.De"), "münchen.de");
  EXPECT_EQ(Text::Lower("AB\xff"), "ab\xff");  // not UTF-8: ASCII letters only
}

TEST(TextTest, LinesEndAtLfWithOrWithoutCr) {
  EXPECT_EQ(Text::Lines(""), Lines{});
  EXPECT_EQ(Text::Lines("a\nb"), (Lines{"a", "b"}));
  EXPECT_EQ(Text::Lines("a\r\nb\r\n"), (Lines{"a", "b"}));
  EXPECT_EQ(Text::Lines("a\n\nb\n"), (Lines{"a", "", "b"}));
  EXPECT_EQ(Text::Lines("\n"), Lines{""});
  EXPECT_EQ(Text::Split("a,,b", ','), (Lines{"a", "", "b"}));
  EXPECT_EQ(Text::Trim(" \t x y \r\n"), "x y");
}

}  // namespace
