// The script literals: each rule on the same texts, so that their differences show.
#include "core/script_literal.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(ScriptLiteralTest, EachRuleEscapesQuotesAndBackslashesAndTreatsBreaksAndTagsItsOwnWay) {
  const struct {
    std::string text;
    std::string breaks_escaped, breaks_escaped_in_page, breaks_as_spaces_in_page;
  } cases[] = {
      // text, BreaksEscaped, BreaksEscapedInPage, BreaksAsSpacesInPage
      {"", "''", "''", "''"},
      {"l'été", "'l\\'été'", "'l\\'été'", "'l\\'été'"},
      {"a\\b", "'a\\\\b'", "'a\\\\b'", "'a\\\\b'"},
      {"\\'", "'\\\\\\''", "'\\\\\\''", "'\\\\\\''"},
      {"a\r\nb\nc", "'a\\nb\\nc'", "'a\\nb\\nc'", "'a  b c'"},
      {"a\rb", "'ab'", "'ab'", "'a b'"},
      {"a\r\nb\tc", "'a\\nb\tc'", "'a\\nb\\tc'", "'a  b\tc'"},
      {"col\tcol", "'col\tcol'", "'col\\tcol'", "'col\tcol'"},
      {"</script><b>", "'</script><b>'", "'\\x3c/script>\\x3cb>'", "'\\x3c/script>\\x3cb>'"},
      {"say \"hi\" & >", "'say \"hi\" & >'", "'say \"hi\" & >'", "'say \"hi\" & >'"},
      {"\\x3c", "'\\\\x3c'", "'\\\\x3c'", "'\\\\x3c'"},
      {"1+1", "'1+1'", "'1+1'", "'1+1'"},
      {"café", "'café'", "'café'", "'café'"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Js::BreaksEscaped(c.text), c.breaks_escaped) << c.text;
    EXPECT_EQ(Js::BreaksEscapedInPage(c.text), c.breaks_escaped_in_page) << c.text;
    EXPECT_EQ(Js::BreaksAsSpacesInPage(c.text), c.breaks_as_spaces_in_page) << c.text;
  }
}

}  // namespace
