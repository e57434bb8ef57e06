// The site data page's commands as its window reads them. No display.
#include "privacy_ui/site_data_page.h"

#include <gtest/gtest.h>

#include <string>

#include "pages/page_command.h"

namespace {

using Kind = SiteDataPage::Request::Kind;

// Every address goes through both steps, Decode and then Read, so the table covers them together.
// The command word matches in any letter case. An unknown word gives Kind::None and its arguments
// are dropped: remove?i=1 still reads as index -1 with no name.
TEST(SiteDataPageTest, ThePagesCommandsReadAsTheirRequests) {
  struct Case {
    const char* url;
    Kind kind;
    int index;
    const char* name;
  };
  // A missing index is -1, while one that isn't a number becomes 0 and i=2.9 is cut to 2. Names
  // come back percent-decoded: %27 is an apostrophe, %09 a tab.
  const Case cases[] = {
      {"http://vovazur.ido/close?&_=1", Kind::Close, -1, ""},
      {"http://vovazur.ido/CLOSE?&_=1", Kind::Close, -1, ""},
      {"http://vovazur.ido/delall?&_=1", Kind::RemoveAll, -1, ""},
      {"http://vovazur.ido/del?i=3&n=a.test&_=1", Kind::Remove, 3, "a.test"},
      {"http://vovazur.ido/Del?i=3&n=a.test&_=1", Kind::Remove, 3, "a.test"},
      {"http://vovazur.ido/del?n=a.test&_=1", Kind::Remove, -1, "a.test"},  // no index: nothing goes
      {"http://vovazur.ido/del?i=abc&n=a.test", Kind::Remove, 0, "a.test"},
      {"http://vovazur.ido/del?i=2.9&n=a.test", Kind::Remove, 2, "a.test"},
      {"http://vovazur.ido/del?i=1&i=4&n=a.test", Kind::Remove, 4, "a.test"},  // the last wins
      {"http://vovazur.ido/del?i=1&n=it%27s%20%3C%26%3E%09x", Kind::Remove, 1, "it's <&>\tx"},
      {"http://vovazur.ido/del", Kind::Remove, -1, ""},
      {"http://vovazur.ido/remove?i=1&n=a.test", Kind::None, -1, ""},
  };
  for (const Case& c : cases) {
    const auto command = PageCommand::Decode(c.url);
    // Stops here on a failed decode, since the next line dereferences the result.
    ASSERT_TRUE(command) << c.url;
    const SiteDataPage::Request request = SiteDataPage::Read(*command);
    EXPECT_EQ(request.kind, c.kind) << c.url;
    EXPECT_EQ(request.index, c.index) << c.url;
    EXPECT_EQ(request.name, c.name) << c.url;
  }
}

}  // namespace
