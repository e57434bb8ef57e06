/*
 * Checks the text helpers: comparing and searching without regard to case, and cutting text into
 * lines and fields. Some follow letter case beyond ASCII, others change only A to Z so that byte
 * positions stay valid.
 */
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

TEST(TextTest, AsciiCaseSearchKeepsPositionsOfTheTextItself) {
  constexpr auto npos = std::string_view::npos;
  // "İ" lowers to 3 bytes, the Kelvin sign to 1: positions stay those of the text as given.
  const std::string dotted = "\u0130\u0130<LiNk", kelvin = "\u212A\u212A<LiNk";
  // "İ" takes 2 bytes in UTF-8 and the Kelvin sign 3, so two of them put the tag at 4 and at 6.
  EXPECT_EQ(Text::FindAsciiNoCase(dotted, "<link"), 4u);
  EXPECT_EQ(Text::FindAsciiNoCase(kelvin, "<link"), 6u);
  EXPECT_EQ(Text::LowerAscii(kelvin), "\u212A\u212A<link");
  EXPECT_EQ(Text::FindAsciiNoCase("<a><A>", "<a", 1), 3u);
  // A start past the end finds nothing, while an empty search text is found at the very end, as
  // with std::string::find.
  EXPECT_EQ(Text::FindAsciiNoCase("<a>", "<a", 4), npos);
  EXPECT_EQ(Text::FindAsciiNoCase("ab", "", 2), 2u);
  EXPECT_EQ(Text::FindAsciiNoCase("\u212A", "k"), npos);  // ASCII letters only
  EXPECT_EQ(Text::FindAsciiNoCase("\xC3\x89", "\xC3\xA9"), npos);
}

TEST(TextTest, LinesEndAtLfWithOrWithoutCr) {
  EXPECT_EQ(Text::Lines(""), Lines{});
  EXPECT_EQ(Text::Lines("a\nb"), (Lines{"a", "b"}));
  EXPECT_EQ(Text::Lines("a\r\nb\r\n"), (Lines{"a", "b"}));
  EXPECT_EQ(Text::Lines("a\n\nb\n"), (Lines{"a", "", "b"}));
  // A line break ends a line and does not open another, so one alone gives a single empty line,
  // while an empty text gives none.
  EXPECT_EQ(Text::Lines("\n"), Lines{""});
  EXPECT_EQ(Text::Split("a,,b", ','), (Lines{"a", "", "b"}));
  EXPECT_EQ(Text::Trim(" \t x y \r\n"), "x y");
}

}  // namespace
