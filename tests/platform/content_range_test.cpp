#include <gtest/gtest.h>

#include <string>

#include "platform/http.h"

namespace {

TEST(ContentRangeTest, ReadsAWholeRangeAndRefusesEveryMalformedOne) {
  struct Case {
    const char* value;
    std::int64_t first, last, length;
  };
  const Case cases[] = {
      {"bytes 100-199/200", 100, 199, 200},
      {"  BYTES   0-0/1 ", 0, 0, 1},
      {"bytes 5-9/*", 5, 9, -1},
      {"bytes 100-/200", -1, -1, -1},       // no last byte
      {"bytes 100-50/200", -1, -1, -1},     // reversed
      {"bytes 100-200/200", -1, -1, -1},    // ends past the length
      {"bytes 100-199", -1, -1, -1},        // no length
      {"bytes */200", -1, -1, -1},          // an unsatisfied range names no bytes
      {"bytes 100-1x9/200", -1, -1, -1},
      {"bytes -1-5/9", -1, -1, -1},
      {"bytes 1-5/9/9", -1, -1, -1},
      {"items 1-5/9", -1, -1, -1},
      {"bytes 1234567890123456789-1234567890123456790/*", -1, -1, -1},  // past 18 digits
      {"", -1, -1, -1},
  };
  for (const Case& c : cases) {
    const platform::ContentRange range = platform::ParseContentRange(c.value);
    EXPECT_EQ(range.first, c.first) << c.value;
    EXPECT_EQ(range.last, c.last) << c.value;
    EXPECT_EQ(range.length, c.length) << c.value;
    EXPECT_EQ(range.ok(), c.first >= 0) << c.value;
  }
}

}  // namespace
