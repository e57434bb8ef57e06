// The literals the window writes into its pages, and display titles.
#include <gtest/gtest.h>

#include <string>

#include "commands/bar_refresh.h"
#include "core/own_page.h"
#include "core/script_literal.h"
#include "window/main_window.h"

namespace {

// Carriage return and line feed each become one space, so x\r\ny gives two, while a tab passes
// through. Every < is written \x3c, which keeps a closing script tag out of the page's markup.
TEST(ScriptLiteralsTest, QuotedTextsKeepToOneLineAndNeverEndTheirScriptBlock) {
  const std::pair<std::string, std::string> cases[] = {
      {"it's", "'it\\'s'"},
      {"\\", "'\\\\'"},
      {"x\r\ny", "'x  y'"},
      {"a\tb", "'a\tb'"},
      {"</script><b>", "'\\x3c/script>\\x3cb>'"},
      {"\\'", "'\\\\\\''"},  // the backslash first, then the apostrophe
      {"", "''"},
      {"café", "'café'"},
  };
  for (const auto& [text, data] : cases) EXPECT_EQ(Js::BreaksAsSpacesInPage(text), data) << text;
}

// Were < escaped before &, the 1<2 of the first case would come out as 1&amp;lt;2.
TEST(ScriptLiteralsTest, HtmlEscapesAmpersandsFirst) {
  const std::pair<std::string, std::string> cases[] = {
      {"1<2 & 'c'", "1&lt;2 &amp; &#39;c&#39;"},
      {"&lt;", "&amp;lt;"},
      {"\"a\">", "&quot;a&quot;&gt;"},
      {"plain", "plain"},
  };
  for (const auto& [text, escaped] : cases) EXPECT_EQ(OwnPage::HtmlEsc(text), escaped) << text;
}

TEST(ScriptLiteralsTest, ShortTitlesAreTrimmedAndCutPastSixtyCharacters) {
  const std::string sixty(60, 'a');
  struct Case {
    std::string title, fallback, expected;
  };
  // Sixty characters stay whole; sixty-one become the first 57 and an ellipsis. The fallback is
  // returned with its own spaces. The last case is 60 characters but 62 bytes, so a byte count
  // would cut it.
  const Case cases[] = {
      {sixty, "f", sixty},
      {sixty + "b", "f", std::string(57, 'a') + "…"},
      {"   ", "  fallback ", "  fallback "},
      {"  Titre  ", "f", "Titre"},
      {std::string(58, 'x') + "éé", "f", std::string(58, 'x') + "éé"},  // characters, not bytes
  };
  for (const Case& c : cases) EXPECT_EQ(BarRefresh::ShortTitle(c.title, c.fallback), c.expected) << c.title;
}

}  // namespace
