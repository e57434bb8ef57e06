// The dispatcher's frame over the command tags: which command a tag names,
// with its argument, in the order the tags are tried.
#include "commands/command_tag.h"

#include <gtest/gtest.h>

namespace {

using CommandTag::Group;
using CommandTag::Resolve;
using CommandTag::Route;

TEST(CommandTagTest, ExactTagsAndPrefixesMatchInAnyCaseAndKeepTheirArgumentAsItIs) {
  struct Case {
    const char* tag;
    Route route;
    Group group;
    const char* name;
    const char* arg;
  };
  const Case cases[] = {
      {"newtab", Route::Command, Group::TabsAndWindows, "newtab", ""},
      {"NEWTAB", Route::Command, Group::TabsAndWindows, "newtab", ""},
      {"ZoomIn", Route::Command, Group::PageTools, "zoomin", ""},
      {"alldownloads", Route::Command, Group::Application, "alldownloads", ""},
      {"DevConsole", Route::Command, Group::Developer, "devconsole", ""},
      {"none", Route::Command, Group::TabsAndWindows, "none", ""},
      {"GO:https://Example.test/Path?Q=A B", Route::Go, Group::TabsAndWindows, "go:", "https://Example.test/Path?Q=A B"},
      {"go:", Route::Go, Group::TabsAndWindows, "go:", ""},
      {"newtabgo:http://Pop.test/%20x", Route::NewTabGo, Group::TabsAndWindows, "newtabgo:", "http://Pop.test/%20x"},
      {"devopen:Google Chrome", Route::DevOpen, Group::Developer, "devopen:", "Google Chrome"},
      {"devua:iPhone", Route::DevUA, Group::Developer, "devua:", "iPhone"},
      {"devua:Default", Route::DevUA, Group::Developer, "devua:", ""},  // the tab's own choice is cleared
      {"devrwd:ipadpro", Route::DevRwd, Group::Developer, "devrwd:", "ipadpro"},
      {"applang:", Route::Language, Group::Developer, "applang:", ""},
      {"AppLang:de", Route::Language, Group::Developer, "applang:", "de"},
      // "applang:" is tried first: whatever follows it is its argument.
      {"applang:go:closetab", Route::Language, Group::Developer, "applang:", "go:closetab"},
  };
  for (const Case& c : cases) {
    auto r = Resolve(c.tag, [] { return false; });
    EXPECT_EQ(r.route, c.route) << c.tag;
    EXPECT_EQ(r.group, c.group) << c.tag;
    EXPECT_EQ(r.name, c.name) << c.tag;
    EXPECT_EQ(r.arg, c.arg) << c.tag;
  }
}

TEST(CommandTagTest, ATagThatNamesNoCommandResolvesToNothing) {
  // Popups run their own tags; "custom:" is no tag; a prefix without its colon is no prefix.
  for (const char* tag : {"", "bogus", "openall:3", "tabgo:1", "tool:zoom", "custom:Agent/1.0", "go", "tab",
                          " newtab", "newtab ", "applang"})
    EXPECT_EQ(Resolve(tag, [] { return true; }).route, Route::Nothing) << tag;
}

TEST(CommandTagTest, TheCloseKeyClosesASecondaryWindowInFrontAndOnlyItAsksWhatIsInFront) {
  int asked = 0;
  auto secondary_in_front = [&] {
    ++asked;
    return true;
  };
  EXPECT_EQ(Resolve("closetab", secondary_in_front).route, Route::CloseFrontWindow);
  EXPECT_EQ(Resolve("CloseTab", secondary_in_front).route, Route::CloseFrontWindow);
  EXPECT_EQ(asked, 2);
  for (const char* tag : {"closewindow", "newtab", "go:closetab", "applang:fr", "bogus"}) Resolve(tag, secondary_in_front);
  EXPECT_EQ(asked, 2);

  auto main_in_front = [] { return false; };
  auto r = Resolve("closetab", main_in_front);
  EXPECT_EQ(r.route, Route::Command);
  EXPECT_EQ(r.name, "closetab");
}

TEST(CommandTagTest, ATabNumberIsTheLeadingNumberWithoutItsFraction) {
  struct Case {
    const char* tag;
    int index;
  };
  for (const Case& c : {Case{"tab:2", 2}, Case{"tab:0", 0}, Case{"tab:1.9", 1}, Case{"TAB:12", 12},
                        Case{"tab:abc", 0}, Case{"tab:", 0}, Case{"tab: 3x", 3}, Case{"tab:-1.5", -1},
                        Case{"tab:99999999999", 2147483647}}) {
    auto r = Resolve(c.tag, [] { return false; });
    EXPECT_EQ(r.route, Route::SelectTab) << c.tag;
    EXPECT_EQ(r.index, c.index) << c.tag;
  }
}

}  // namespace
