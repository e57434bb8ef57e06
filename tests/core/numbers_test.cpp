#include "core/numbers.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

TEST(NumbersTest, ValTakesTheLeadingNumberOrZero) {
  const struct {
    const char* text;
    double value;
  } cases[] = {
      {"12", 12},          {"12.9", 12.9},    {"1.25abc", 1.25}, {"  7", 7},        {"-2.5", -2.5},
      {"+3", 3},           {".5", 0.5},       {"5.", 5},         {"1e3", 1000},     {"1e", 1},
      {"2E-2x", 0.02},     {"1,5", 1},        {"", 0},           {"abc", 0},        {"-", 0},
      {".", 0},            {"nan", 0},        {"inf", 0},        {"0x10", 0},       {"1e-999", 0},
  };
  for (const auto& c : cases) EXPECT_DOUBLE_EQ(Numbers::Val(c.text), c.value) << "\"" << c.text << "\"";
  EXPECT_EQ(Numbers::Val("1e999"), std::numeric_limits<double>::max());
  EXPECT_EQ(Numbers::Val("-1e999"), -std::numeric_limits<double>::max());
}

TEST(NumbersTest, StrIsTheShortestTextThatReadsBackTheSame) {
  const struct {
    double value;
    const char* text;
  } cases[] = {
      {1, "1"},     {1.2, "1.2"}, {0.8, "0.8"},  {3, "3"},   {1700000000.5, "1700000000.5"},
      {-2.5, "-2.5"}, {0.3, "0.3"}, {std::numeric_limits<double>::quiet_NaN(), "0"},
      {std::numeric_limits<double>::infinity(), "0"},
  };
  for (const auto& c : cases) EXPECT_EQ(Numbers::Str(c.value), c.text);
  for (double v : {0.1 + 0.2, 1.0 / 3.0, 1e-7, 123456789.123456789, 4.9e-324})
    EXPECT_EQ(Numbers::Val(Numbers::Str(v)), v) << Numbers::Str(v);
  EXPECT_EQ(Numbers::Str(std::int64_t{-42}), "-42");
}

TEST(NumbersTest, WholePartCutsTowardZeroAndSaturates) {
  EXPECT_EQ(Numbers::WholePart(12.9), 12);
  EXPECT_EQ(Numbers::WholePart(-12.9), -12);
  EXPECT_EQ(Numbers::WholePart(1e300), std::numeric_limits<int>::max());
  EXPECT_EQ(Numbers::WholePart(-1e300), std::numeric_limits<int>::min());
  EXPECT_EQ(Numbers::WholePart(std::numeric_limits<double>::quiet_NaN()), 0);
  EXPECT_EQ(Numbers::WholePart64(1700000000.75), 1700000000);
  EXPECT_EQ(Numbers::WholePart64(1e30), std::numeric_limits<std::int64_t>::max());
}

}  // namespace
