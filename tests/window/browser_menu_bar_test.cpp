// A window's menu bar through its own operations, over a stand-in window.
#include "window/browser_menu_bar.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/loc.h"
#include "platform/window.h"
#include "platform/window_menu_bar.h"
#include "support/display.h"
#include "support/own_desktop.h"
#include "support/profile_stores.h"
#include "webapps/webapps.h"

namespace {

using platform::MenuItem;

// Answers each question of the menu bar from a public field, so a test changes the window's state
// by plain assignment and the bar sees it the next time it asks. Choices are recorded in order and
// not carried out.
class StandInMenuWindow : public BrowserMenuBar::Host {
 public:
  platform::Window& MenuWindow() override { return window; }
  bool MenuClosing() override { return closing; }
  bool MenuChoice(const std::string& tag) override {
    chosen.push_back(tag);
    return true;
  }
  // One field decides both web app answers: an empty app_name means an ordinary browser window.
  bool MenuInWebApp() override { return !app_name.empty(); }
  std::string MenuWebAppName() override { return app_name; }
  bool MenuPageIsFavorite() override { return favorite; }
  // The current tab goes back through index, apart from the lines themselves; the default of -1
  // goes with the empty list.
  std::vector<BarRefresh::TabLine> MenuTabLines(int& index) override {
    index = current;
    return tabs;
  }
  bool MenuSplitActive() override { return split; }
  std::string MenuAgent() override { return agent; }
  std::string MenuResponsiveKey() override { return responsive; }
  CommandRules::Facts MenuFacts() override { return facts; }

  platform::Window window;
  bool closing = false;
  std::string app_name;
  bool favorite = false;
  std::vector<BarRefresh::TabLine> tabs;
  int current = -1;
  bool split = false;
  std::string agent;
  std::string responsive = "off";
  CommandRules::Facts facts;
  std::vector<std::string> chosen;
};

// The desktop comes first: the developer menu lists the browsers the desktop knows.
class BrowserMenuBarTest : private testsupport::OwnDesktop, public testsupport::DisplayTest {
 protected:
  // The web app mode is set outside the fixture and would outlast the test that turned it on, so
  // it is put back here for whichever test runs next.
  void TearDown() override {
    WebApps::testing::SetWebAppProcess(false);
    DisplayTest::TearDown();
  }

  // Searches depth first: an item is compared before its submenu is entered, and the first match
  // wins. The result points into the menu and is not a copy. It is null when no item has the tag,
  // and the tests use it unchecked, so a renamed tag ends in a crash and not in a failed
  // expectation.
  static MenuItem* Find(const MenuItem& menu, const std::string& tag) {
    for (std::size_t i = 0; i < menu.Count(); ++i) {
      MenuItem* item = menu.At(i);
      if (item->Tag == tag) return item;
      if (MenuItem* found = item->IsMenu() ? Find(*item, tag) : nullptr) return found;
    }
    return nullptr;
  }
};

TEST_F(BrowserMenuBarTest, TheBarShowsWhatItsWindowSaysAndRunsItsChoicesThereWhileTheBarLives) {
  StandInMenuWindow host;
  host.tabs = {{"Alpha", "https://a.test/"}, {"Bravo", "https://b.test/"}};
  host.current = 1;
  host.favorite = true;
  host.split = true;
  host.agent = "iphone";
  host.responsive = "ipad";
  host.facts.has_tab = true;
  auto menus = std::make_unique<BrowserMenuBar>(host, testsupport::Favs());
  EXPECT_EQ(menus->Bar(), nullptr);
  menus->Build();
  const std::shared_ptr<platform::MenuBar> bar = menus->Bar();
  ASSERT_TRUE(bar);
  EXPECT_EQ(platform::WindowMenuBar(host.window), bar);
  EXPECT_EQ(bar->Count(), 8u);

  // The refresh that follows the build reads the window's tabs, page and modes.
  const BrowserMenuBar::Handles& held = menus->Held();
  ASSERT_TRUE(held.WinBarMenu && held.FavToggleItem && held.SplitMenuItem && held.UABarMenu && held.RwdBarMenu);
  // Six fixed items come first, then one for each tab, so tab n sits at position 6 + n: Alpha at
  // 6, and Bravo, which is current, at 7 with the tag tab:1.
  ASSERT_EQ(held.WinBarMenu->Count(), 6u + 2u);
  EXPECT_EQ(held.WinBarMenu->At(6)->Text, "Alpha");
  EXPECT_EQ(held.WinBarMenu->At(7)->Tag, "tab:1");
  EXPECT_EQ((std::vector<bool>{held.WinBarMenu->At(6)->Checked, held.WinBarMenu->At(7)->Checked}),
            (std::vector<bool>{false, true}));
  EXPECT_EQ(held.FavToggleItem->Text, Loc::T("Retirer cette page des favoris"));
  EXPECT_EQ(held.SplitMenuItem->Text, Loc::T("Quitter la vue scindée"));
  EXPECT_TRUE(Find(*held.UABarMenu, "devua:iphone")->Checked);
  EXPECT_TRUE(Find(*held.RwdBarMenu, "devrwd:ipad")->Checked);
  // The enablement rules decide from the window's facts: a tab on no page saves nothing.
  EXPECT_FALSE(Find(*bar, "savepage")->Enabled);
  EXPECT_TRUE(Find(*bar, "newtab")->Enabled);

  // Before each use the bar asks again.
  host.tabs.pop_back();
  // Only Alpha is left after the pop, so the old index 1 would point past the end of the tabs.
  host.current = 0;
  host.split = false;
  host.agent.clear();
  // Nothing tells the bar that the fields changed; this call makes it read them again. The tab
  // items are replaced and not added to, hence 7 items and not 9. An empty agent puts the check
  // mark on the default entry.
  bar->Selected();
  EXPECT_EQ(held.WinBarMenu->Count(), 6u + 1u);
  EXPECT_TRUE(held.WinBarMenu->At(6)->Checked);
  EXPECT_EQ(held.SplitMenuItem->Text, Loc::T("Vue scindée"));
  EXPECT_TRUE(Find(*held.UABarMenu, "devua:default")->Checked);

  // A command item and an item of the application menu run their tags in the window.
  EXPECT_TRUE(Find(*bar, "newtab")->Choose());
  EXPECT_TRUE(Find(*bar, "prefs")->Choose());
  EXPECT_EQ(host.chosen, (std::vector<std::string>{"newtab", "prefs"}));
  // The bar may be shared on after its window went: its items then run nothing.
  menus.reset();
  // The test's own shared pointer keeps the items alive once the BrowserMenuBar is destroyed.
  // Choosing still returns true, so the proof that nothing ran is the list of choices, which stays
  // at two.
  EXPECT_TRUE(Find(*bar, "newtab")->Choose());
  bar->Selected();
  EXPECT_EQ(host.chosen.size(), 2u);
}

TEST_F(BrowserMenuBarTest, AWebAppWindowGetsTheReducedBarNamedAfterItsApp) {
  // The mode is set before the bar is built, because Build decides which menus exist.
  WebApps::testing::SetWebAppProcess(true, "courrier", "");
  StandInMenuWindow host;
  host.app_name = "Courrier";
  BrowserMenuBar menus(host, testsupport::Favs());
  menus.Build();
  ASSERT_TRUE(menus.Bar());
  // Five menus in place of the eight of a browser window. The handles of the menus left out stay
  // null, so code that uses them has to check first.
  EXPECT_EQ(menus.Bar()->Count(), 5u);
  EXPECT_EQ(menus.Bar()->AppMenuTitle, "Courrier");
  EXPECT_EQ(menus.Held().FavBarMenu, nullptr);
  EXPECT_EQ(menus.Held().WinBarMenu, nullptr);
  ASSERT_TRUE(menus.Held().ReadMenuItem);
  EXPECT_EQ(menus.Held().ReadMenuItem->Tag, "readaloud");
}

}  // namespace
