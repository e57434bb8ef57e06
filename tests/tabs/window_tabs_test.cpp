// A window's tab list on plain tabs: order, current tab, closed tabs and what
// its observers hear.
#include "tabs/window_tabs.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "tab/tab_state.h"

namespace {

using Tabs = WindowTabs<TabState>;

class WindowTabsTest : public ::testing::Test {
 protected:
  WindowTabsTest() {
    tabs.Observe([this](const Tabs::Change& c) {
      static const char* const kKinds[] = {"added", "removed", "moved", "selected"};
      std::string line = std::string(kKinds[c.kind]) + " " + std::to_string(c.index);
      if (c.kind == Tabs::Change::Moved) line += ">" + std::to_string(c.to);
      // A removed tab is still alive for its observers.
      if (c.tab) line += " " + c.tab->PageURL();
      heard.push_back(line);
    });
  }

  TabState& Add(const std::string& url) {
    auto tab = std::make_unique<TabState>();
    tab->ShowAddress(url);
    return tabs.Append(std::move(tab));
  }
  std::string Order() const {
    std::string out;
    for (const auto& tab : tabs) out += tab->PageURL();
    return out;
  }

  Tabs tabs;
  std::vector<std::string> heard;
};

TEST_F(WindowTabsTest, KeepsStripOrderThroughAppendTakeAndMove) {
  for (const char* url : {"a", "b", "c", "d"}) Add(url);
  struct Case {
    const char* op;
    int from, to;
    const char* order;
    const char* heard;  // "" when nothing changed
  };
  const Case cases[] = {
      {"move", 0, 2, "bcad", "moved 0>2 a"},
      {"move", 3, 99, "bcad", "moved 3>3 d"},   // past the end: last
      {"move", 1, -5, "cbad", "moved 1>0 c"},   // before the start: first
      {"move", 4, 0, "cbad", ""},               // no such tab
      {"take", 1, 0, "cad", "removed 1 b"},
      {"take", 3, 0, "cad", ""},
      {"take", -1, 0, "cad", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.op) + " " + std::to_string(c.from));
    heard.clear();
    if (std::string(c.op) == "move") {
      tabs.Move(c.from, c.to);
    } else {
      std::unique_ptr<TabState> taken = tabs.Take(c.from);
      EXPECT_EQ(taken != nullptr, *c.heard != '\0');
    }
    EXPECT_EQ(Order(), c.order);
    EXPECT_EQ(heard.empty() ? "" : heard.back(), c.heard);
    EXPECT_LE(heard.size(), 1u);
  }
  EXPECT_EQ(tabs.Count(), 3);
  EXPECT_EQ(tabs.At(3), nullptr);
  EXPECT_EQ(tabs.At(-1), nullptr);
  EXPECT_EQ(tabs.Last()->PageURL(), "d");
  EXPECT_EQ(tabs.IndexOf(tabs.At(1)), 1);
  TabState stranger;
  EXPECT_FALSE(tabs.Has(&stranger));
  EXPECT_FALSE(tabs.Has(nullptr));
}

TEST_F(WindowTabsTest, CurrentIndexIsKeptAsGiven) {
  EXPECT_EQ(tabs.CurrentIndex(), -1);
  EXPECT_EQ(tabs.Current(), nullptr);
  Add("a");
  Add("b");
  EXPECT_EQ(tabs.CurrentIndex(), -1);  // a new tab is not made current here
  tabs.SetCurrent(1);
  EXPECT_EQ(tabs.Current()->PageURL(), "b");
  // An index past the list stays until a rule moves it, naming no tab.
  tabs.SetCurrent(7);
  EXPECT_EQ(tabs.CurrentIndex(), 7);
  EXPECT_EQ(tabs.Current(), nullptr);
  // Taking a tab leaves the index to the rules that close tabs.
  tabs.SetCurrent(1);
  heard.clear();
  tabs.Take(0);
  EXPECT_EQ(tabs.CurrentIndex(), 1);
  EXPECT_EQ(heard, std::vector<std::string>{"removed 0 a"});
}

TEST_F(WindowTabsTest, SelectionIsToldOnceEachTime) {
  Add("a");
  Add("b");
  heard.clear();
  tabs.SetCurrent(1);
  tabs.SetCurrent(1);
  tabs.SetCurrent(-1);
  EXPECT_EQ(heard, (std::vector<std::string>{"selected 1 b", "selected -1"}));
}

TEST_F(WindowTabsTest, ClosedTabsComeBackLastClosedFirst) {
  EXPECT_FALSE(tabs.TakeClosed());
  tabs.KeepClosed("x", 2);
  tabs.KeepClosed("y", 0);
  EXPECT_EQ(tabs.Closed(), (std::vector<std::string>{"x", "y"}));
  std::optional<ClosedTab> y = tabs.TakeClosed();
  ASSERT_TRUE(y);
  EXPECT_EQ(y->url, "y");
  EXPECT_EQ(y->index, 0);
  std::optional<ClosedTab> x = tabs.TakeClosed();
  ASSERT_TRUE(x);
  EXPECT_EQ(x->url, "x");
  EXPECT_EQ(x->index, 2);
  EXPECT_FALSE(tabs.TakeClosed());
  EXPECT_TRUE(heard.empty());
}

TEST_F(WindowTabsTest, DestroyingEveryTabTellsNoOne) {
  Add("a");
  Add("b");
  heard.clear();
  tabs.DestroyAll();
  EXPECT_TRUE(tabs.Empty());
  EXPECT_TRUE(heard.empty());
}

}  // namespace
