#include "core/own_page.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(OwnPageTest, HtmlEscWritesEachSpecialCharacterOnce) {
  const std::pair<std::string, std::string> cases[] = {
      {"a&b<c>d'e\"f&amp;", "a&amp;b&lt;c&gt;d&#39;e&quot;f&amp;amp;"},
      {"", ""},
      {"été", "été"},
  };
  for (const auto& [text, escaped] : cases) EXPECT_EQ(OwnPage::HtmlEsc(text), escaped) << text;
}

}  // namespace
