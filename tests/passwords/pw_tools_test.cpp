/*
 * Compares whole literals returned by PwTools::JS: backslashes, single quotes, tabs, LF and < come
 * out escaped, CR is dropped, and double quotes, & and > pass through unchanged.
 */
#include "passwords/pw_tools.h"

#include <gtest/gtest.h>

namespace {

TEST(PwToolsTest, JsGivesACompleteSingleQuotedLiteral) {
  const struct {
    std::string text;
    std::string literal;
  } cases[] = {
      {"", "''"},
      {"l'été", "'l\\'été'"},
      {"a\\b", "'a\\\\b'"},
      {"\\'", "'\\\\\\''"},
      {"a\r\nb\nc", "'a\\nb\\nc'"},
      {"a\rb", "'ab'"},
      {"col\tcol", "'col\\tcol'"},
      {"</script><b>", "'\\x3c/script>\\x3cb>'"},
      {"say \"hi\" & >", "'say \"hi\" & >'"},
      {"\\x3c", "'\\\\x3c'"},  // read back, it is the same four characters
  };
  for (const auto& c : cases) EXPECT_EQ(PwTools::JS(c.text), c.literal) << c.text;
}

}  // namespace
