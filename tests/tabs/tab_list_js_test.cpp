// The tab search page's data without a display: each window's piece and the
// whole array.
#include "tabs/tab_list_js.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>

#include "core/loc.h"
#include "core/own_page.h"
#include "core/script_literal.h"
#include "support/french_test.h"
#include "support/stand_in_tab_window.h"
#include "tabs/tab_search_page.h"
#include "window/main_window.h"

namespace {

using testsupport::StandInTabWindow;
using testsupport::StandInWindow;

using TabListJSTest = testsupport::FrenchTest;

TEST_F(TabListJSTest, AWindowWithOneBlankCurrentTab) {
  StandInTabWindow window;
  EXPECT_EQ(TabListJS::Piece(window, 0), "");
  // With neither address nor title the tab is listed under the new-tab caption, while its address
  // field stays empty.
  window.Add("");
  window.state.CurrentIndex = 0;
  EXPECT_EQ(TabListJS::Piece(window, 0), "{w:0,i:0,t:'Nouvel onglet',u:'',p:0,c:1,ic:''}");
}

TEST_F(TabListJSTest, EveryTabOfTheWindowInStripOrderWithItsNumberTitleAndMarks) {
  StandInTabWindow window;
  // An empty title falls back to the address, and so does the title of blanks two lines below. The
  // program's own new-tab page gets its caption instead, so its file path does not show as a
  // title.
  window.Add("https://pin.test/", "", true);
  window.Add(OwnPage::FileURL("rezuvid_newtab.html"), "");
  window.Add("https://a.test/?q=1", "   ");
  window.state.CurrentIndex = 2;
  EXPECT_EQ(TabListJS::Piece(window, 3),
            "{w:3,i:0,t:'https://pin.test/',u:'https://pin.test/',p:1,c:0,ic:''},"
            "{w:3,i:1,t:'Nouvel onglet',u:" +
                Js::BreaksAsSpacesInPage(OwnPage::FileURL("rezuvid_newtab.html")) +
                ",p:0,c:0,ic:''},"
                "{w:3,i:2,t:'https://a.test/?q=1',u:'https://a.test/?q=1',p:0,c:1,ic:''}");
  // With no current tab the piece must mark none, so the search looks for "c:1" anywhere in the
  // text.
  window.state.CurrentIndex = -1;
  EXPECT_EQ(TabListJS::Piece(window, 3).find("c:1"), std::string::npos);
}

TEST(TabListJSDataTest, TitlesBecomeLiteralsThatReadBackTheSame) {
  struct Case {
    const char* text;
    const char* literal;
  };
  // The results go into a script inside a page, so "<" is written as \x3c: a title holding
  // "</script>" would otherwise end the script early. Backslashes and single quotes are escaped,
  // and a line break becomes one space, the one change that does not read back.
  for (const Case& c : {Case{"", "''"}, Case{"l'été", "'l\\'été'"}, Case{"a\\b", "'a\\\\b'"},
                        Case{"un\ndeux\rtrois", "'un deux trois'"}, Case{"</script><b>", "'\\x3c/script>\\x3cb>'"},
                        Case{"\\'", "'\\\\\\''"}})
    EXPECT_EQ(Js::BreaksAsSpacesInPage(c.text), c.literal) << c.text;
}

TEST_F(TabListJSTest, ThePageDataJoinsTheWindowsOfOnePrivacyNamedByTheirLastingNumber) {
  auto named = [](const char* key) {
    return [key](int n) { return std::string("{") + key + ":" + std::to_string(n) + "}"; };
  };
  // Held by pointer so that this window can be destroyed halfway through the test while the others
  // live on.
  auto closing = std::make_unique<StandInWindow>();
  closing->tab_list = named("w");
  StandInWindow first;
  first.tab_list = named("w");
  StandInWindow empty;  // no tabs: no piece, no comma
  StandInWindow secret;
  secret.is_private = true;
  secret.tab_list = named("p");
  StandInWindow last;
  last.tab_list = named("w");
  // The numbers are read before any window closes, to be compared with later. No value is assumed,
  // because windows made by earlier tests may have used some up.
  const int gone = MainWindows::IdOf(closing.get()), a = MainWindows::IdOf(&first);
  const int s = MainWindows::IdOf(&secret), b = MainWindows::IdOf(&last);
  // A set drops duplicates, so a size of five proves that the five windows have different numbers,
  // the private and the empty one included.
  EXPECT_EQ(std::set<int>({gone, a, MainWindows::IdOf(&empty), s, b}).size(), 5u);
  EXPECT_EQ(TabSearchPage::DataJS(false),
            "[{w:" + std::to_string(gone) + "},{w:" + std::to_string(a) + "},{w:" + std::to_string(b) + "}]");

  // A window that closes takes its number along; the others keep theirs and none is reused.
  closing.reset();
  EXPECT_EQ(MainWindows::ById(gone), nullptr);
  EXPECT_EQ(MainWindows::ById(b), &last);
  EXPECT_EQ(TabSearchPage::DataJS(false), "[{w:" + std::to_string(a) + "},{w:" + std::to_string(b) + "}]");
  StandInWindow later;
  // The number of the closed window is free by now, yet the new window gets one above the last. A
  // page still holding the old number therefore finds no window and not a wrong one.
  EXPECT_GT(MainWindows::IdOf(&later), b);
  EXPECT_EQ(MainWindows::IdOf(nullptr), 0);

  EXPECT_EQ(TabSearchPage::DataJS(true), "[{p:" + std::to_string(s) + "}]");
  // Without a list the private window adds no piece, and the result is still a valid, empty array.
  secret.tab_list = nullptr;
  EXPECT_EQ(TabSearchPage::DataJS(true), "[]");
}

}  // namespace
