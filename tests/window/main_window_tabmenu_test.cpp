// The tab context menu of a real main window: what it offers, and each
// command picked in it carried out on its tab (groups, closing, duplicating,
// copying, sleeping and moving to a new window).
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/own_page.h"
#include "core/settings_tabs.h"
#include "platform/clipboard.h"
#include "platform/popup_menu.h"
#include "support/main_window_probe.h"
#include "support/text_prompts.h"
#include "tab/browser_tab.h"
#include "tabs/split_view.h"
#include "window/main_window.h"
#include "window/main_window_fixture.h"

namespace {

using platform::popup::Item;
using testsupport::Response;

class MainWindowTabMenuTest : public testsupport::MainWindowFixture {
 protected:
  void SetUp() override {
    MainWindowFixture::SetUp();
    if (HasFatalFailure()) return;
    Settings::Tabs().TabSleep = true;
    for (const char* name : {"a", "b", "c", "d", "e"})
      server_.Route(std::string("/") + name,
                    Response{.body = std::string("<!doctype html><title>") + name + "</title><body>" + name});
  }
  void TearDown() override {
    platform::popup::testing::SetHook(nullptr);
    testsupport::AnswerTextPrompts(nullptr);
    Settings::Tabs().TabSleep = false;
    MainWindowFixture::TearDown();
  }

  std::string Url(const std::string& name) { return server_.URL("/" + name); }

  MainWindow* OpenPages(const std::vector<std::string>& pages, int current = 0) {
    MainWindow* window = Open(Url(pages[0]));
    for (std::size_t i = 1; i < pages.size(); ++i) window->NewTab(Url(pages[i]));
    window->SelectTab(current);
    for (std::size_t i = 0; i < pages.size(); ++i)
      EXPECT_TRUE(WaitUntil([&] { return Loaded(window->Tabs().At(i), Url(pages[i])); })) << pages[i];
    return window;
  }

  // Opens the menu of a tab and picks the entry the chooser names from what is offered.
  void Pick(MainWindow* window, int index,
            const std::function<std::optional<std::string>(const std::vector<Item>&)>& chooser) {
    platform::popup::testing::SetHook([&](const std::vector<Item>& items) {
      offered_ = items;
      return chooser(items);
    });
    window->ShowTabMenu(index);
  }
  void Pick(MainWindow* window, int index, const std::string& tag) {
    Pick(window, index, [&](const std::vector<Item>&) { return std::optional<std::string>(tag); });
  }

  static std::vector<std::string> Pages(const MainWindow* window) {
    std::vector<std::string> out;
    for (const auto& tab : window->Tabs()) {
      const std::string& url = tab->State().PageURL();
      out.push_back(OwnPage::IsNewTab(url) ? "new" : url.substr(url.rfind('/') + 1));
    }
    return out;
  }

  std::vector<Item> offered_;
};

TEST_F(MainWindowTabMenuTest, GroupsAreMadeJoinedLeftAndClosedFromTheMenu) {
  MainWindow* window = OpenPages({"a", "b", "c", "d"});
  // A new group: the prompt's text trimmed and cut to 40 characters, the first colour.
  std::vector<std::string> asked;
  testsupport::AnswerTextPrompts([&](const testsupport::AskedText& prompt) {
    asked = {prompt.title, prompt.prompt, prompt.value};
    return std::optional<std::string>("  " + std::string(55, 'g'));
  });
  Pick(window, 1,
       [](const std::vector<Item>& items) { return std::optional<std::string>(items[3].submenu[0].tag); });
  EXPECT_EQ(asked, (std::vector<std::string>{"Nouveau groupe", "Nom du groupe d'onglets :", ""}));
  const std::string name(40, 'g');
  EXPECT_EQ(window->Tabs().At(1)->State().GroupName(), name);
  EXPECT_EQ(window->Tabs().At(1)->State().GroupColor(), 1);

  // A cancelled or blank prompt changes nothing.
  for (std::optional<std::string> typed : {std::optional<std::string>(), std::optional<std::string>("   ")}) {
    testsupport::AnswerTextPrompts([&](const testsupport::AskedText&) { return typed; });
    Pick(window, 2, "tabgrpnew");
    EXPECT_EQ(window->Tabs().At(2)->State().GroupName(), "");
  }

  // Joining from the submenu: the tab moves right behind the group's last member.
  Pick(window, 3,
       [](const std::vector<Item>& items) { return std::optional<std::string>(items[3].submenu[2].tag); });
  EXPECT_EQ(Pages(window), (std::vector<std::string>{"a", "b", "d", "c"}));
  EXPECT_EQ(window->Tabs().At(2)->State().GroupName(), name);
  EXPECT_EQ(window->Tabs().At(2)->State().GroupColor(), 1);
  ASSERT_EQ(offered_[3].submenu.size(), 3u);  // new, separator, the one group (not yet this tab's)
  EXPECT_FALSE(offered_[3].submenu[2].checked);
  Pick(window, 2, [](const std::vector<Item>&) { return std::optional<std::string>(); });  // dismissed
  EXPECT_TRUE(offered_[3].submenu[2].checked);
  EXPECT_EQ(offered_[3].submenu.back().tag, "tabgrpclose");

  // Leaving keeps the tab's place.
  Pick(window, 1, "tabgrpout");
  EXPECT_EQ(window->Tabs().At(1)->State().GroupName(), "");
  EXPECT_EQ(window->Tabs().At(1)->State().GroupColor(), 0);
  EXPECT_EQ(Pages(window), (std::vector<std::string>{"a", "b", "d", "c"}));

  // Closing the group closes every member, the chosen one too.
  Pick(window, 0, "tabgrp:Lecture");
  Pick(window, 3, "tabgrp:LECTURE");
  EXPECT_EQ(Pages(window), (std::vector<std::string>{"a", "c", "b", "d"}));
  EXPECT_EQ(window->Tabs().At(1)->State().GroupColor(), 2);
  Pick(window, 0, "tabgrpclose");
  EXPECT_EQ(Pages(window), (std::vector<std::string>{"b", "d"}));
}

TEST_F(MainWindowTabMenuTest, CloseOthersKeepsPinnedTabsAndCloseRightClosesThemToo) {
  MainWindow* window = OpenPages({"a", "b", "c", "d", "e"});
  window->TogglePin(0);
  Pick(window, 2, "tabcloseothers");
  EXPECT_EQ(Pages(window), (std::vector<std::string>{"a", "c"}));
  EXPECT_EQ(window->Tabs().CurrentIndex(), 1);
  EXPECT_EQ(window->Tabs().Closed(), (std::vector<std::string>{Url("e"), Url("d"), Url("b")}));

  MainWindow* pinned = OpenPages({"a", "b", "c", "d"});
  for (int i = 0; i < 3; ++i) pinned->TogglePin(i);
  Pick(pinned, 0, "tabcloseright");
  EXPECT_EQ(Pages(pinned), std::vector<std::string>{"a"});
  EXPECT_EQ(pinned->Tabs().CurrentIndex(), 0);

  // The last tab's "close right" is offered disabled.
  Pick(window, 1, [](const std::vector<Item>&) { return std::optional<std::string>(); });
  EXPECT_EQ(offered_.back().tag, "tabcloseright");
  EXPECT_FALSE(offered_.back().enabled);
}

TEST_F(MainWindowTabMenuTest, DuplicateCopyReloadSleepAndWakeActOnTheTab) {
  MainWindow* window = OpenPages({"a", "b"});
  Pick(window, 1, "tabdup");
  EXPECT_EQ(window->Tabs().Count(), 3);
  EXPECT_EQ(window->Tabs().CurrentIndex(), 2);
  ASSERT_TRUE(WaitUntil([&] { return Loaded(window->Tabs().At(2), Url("b")); }));

  Pick(window, 1, "tabcopy");
  EXPECT_EQ(platform::clipboard::testing::Text(), Url("b"));

  // The new-tab page: duplicated as a new tab without address; nothing copied.
  window->NewTab("");
  ASSERT_TRUE(WaitUntil([&] { return OwnPage::IsNewTab(window->Tabs().At(3)->State().PageURL()); }));
  Pick(window, 3, "tabdup");
  EXPECT_EQ(window->Tabs().Count(), 5);
  ASSERT_TRUE(WaitUntil([&] { return OwnPage::IsNewTab(window->Tabs().At(4)->State().PageURL()); }));
  Pick(window, 3, "tabcopy");
  EXPECT_EQ(platform::clipboard::testing::Text(), Url("b"));

  // Sleep from the menu is forced; reloading a sleeping tab wakes it.
  BrowserTab* b = window->Tabs().At(1);
  Pick(window, 1, "TabSleep");
  EXPECT_TRUE(b->State().Sleeping());
  ASSERT_TRUE(WaitUntil([&] { return b->Web().URL() == "about:blank"; }));
  Pick(window, 1, "tabreload");
  EXPECT_FALSE(b->State().Sleeping());
  ASSERT_TRUE(WaitUntil([&] { return b->Web().URL() == Url("b"); }));
  Pick(window, 1, "tabsleep");
  Pick(window, 1, [](const std::vector<Item>& items) { return std::optional<std::string>(items[5].tag); });
  EXPECT_EQ(offered_[5].caption, "Réveiller l'onglet");
  EXPECT_FALSE(b->State().Sleeping());

  // The current tab is neither put to sleep nor split with itself; unknown tags and indexes do nothing.
  Pick(window, window->Tabs().CurrentIndex(), "tabsleep");
  EXPECT_FALSE(window->CurrentTab()->State().Sleeping());
  Pick(window, window->Tabs().CurrentIndex(), "tabsplit");
  EXPECT_FALSE(MainWindowProbe::Split(*window).Active());
  const int tabs = window->Tabs().Count();
  window->RunTabMenu("tabclose", 9);
  window->RunTabMenu("closetab", 0);
  window->ShowTabMenu(-1);
  EXPECT_EQ(window->Tabs().Count(), tabs);

  // "tabsplit" puts the tab beside the current one.
  Pick(window, 0, "tabsplit");
  EXPECT_EQ(MainWindowProbe::Split(*window).B(), window->Tabs().At(0));
}

TEST_F(MainWindowTabMenuTest, ATabMovedToANewWindowOpensThereBelowAndRightOfThisOne) {
  MainWindow* window = OpenPages({"a", "b"});
  window->SetFrame({100, 80, 900, 600});
  ASSERT_TRUE(WaitUntil([&] { return window->Frame() == platform::Rect{100, 80, 900, 600}; }));
  const std::size_t windows = MainWindows::Count();
  Pick(window, 1, "tabdetach");
  ASSERT_EQ(MainWindows::Count(), windows + 1);
  auto* made = dynamic_cast<MainWindow*>(MainWindows::At(windows));
  ASSERT_NE(made, nullptr);
  EXPECT_FALSE(made->PrivateWindow());
  EXPECT_TRUE(WaitUntil([&] { return Loaded(made->CurrentTab(), Url("b")); }));
  EXPECT_TRUE(WaitUntil([&] {
    return made->Frame() == platform::Rect{140, 120, 900, 600};
  })) << made->Frame().x;
  EXPECT_EQ(Pages(window), std::vector<std::string>{"a"});
  EXPECT_TRUE(window->Tabs().Closed().empty());

  // A lone tab stays; a private window's tab goes to a new private window.
  Pick(window, 0, "tabdetach");
  EXPECT_EQ(MainWindows::Count(), windows + 1);
  MainWindow* secret = OpenWith({.is_private = true});
  ASSERT_TRUE(secret->PrivateWindow());
  secret->NewTab(Url("c"));
  ASSERT_TRUE(WaitUntil([&] { return Loaded(secret->CurrentTab(), Url("c")); }));
  Pick(secret, 1, [](const std::vector<Item>&) { return std::optional<std::string>(); });
  EXPECT_EQ(offered_.front().tag, "tabnew");  // no pinning in a private window
  Pick(secret, 1, "tabdetach");
  auto* hidden = dynamic_cast<MainWindow*>(MainWindows::At(MainWindows::Count() - 1));
  ASSERT_NE(hidden, secret);
  EXPECT_TRUE(hidden->PrivateWindow());
  EXPECT_TRUE(WaitUntil([&] { return Loaded(hidden->CurrentTab(), Url("c")); }));
}

}  // namespace
