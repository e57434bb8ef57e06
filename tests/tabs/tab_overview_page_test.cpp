// The tab overview's data and page file without a display, and the page
// commands of the overview and tab search pages.
#include "tabs/tab_overview_page.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "core/loc.h"
#include "core/main_windows.h"
#include "core/settings.h"
#include "platform/color.h"
#include "platform/files.h"
#include "platform/graphics.h"
#include "support/french_test.h"
#include "support/stand_in_tab_window.h"
#include "tab/favicons.h"
#include "tabs/tab_page_command.h"
#include "tabs/tab_search_page.h"
#include "window/main_window.h"

namespace {

using testsupport::StandInTabWindow;

using TabOverviewPageTest = testsupport::FrenchTest;

TEST_F(TabOverviewPageTest, TheDataGivesEachTabItsPlaceTitleMarksIconAndThumbnail) {
  platform::Picture icon(32, 32);
  icon.Paint([](platform::Graphics& g) {
    g.SetColor(platform::Color::Hex(0x3366CC));
    g.FillRect(0, 0, 32, 32);
  });
  Favicons::Store("site.test", icon);
  const std::string icon_uri = Favicons::DataURIFor("https://site.test/");
  ASSERT_EQ(icon_uri.rfind("data:image/png;base64,", 0), 0u);

  StandInTabWindow window;
  EXPECT_EQ(TabOverviewPage::DataJS(window), "[]");
  window.Add("https://site.test/", "L'été <b>", true).Thumb = "data:image/jpeg;base64,QUJD";
  window.Add(MainWindow::NewTabURL(), "");
  window.Add("", "");
  window.state.CurrentIndex = 1;
  EXPECT_EQ(TabOverviewPage::DataJS(window), "[{i:0,t:'L\\'été \\x3cb>',u:'https://site.test/',p:1,c:0,ic:'" +
                                                 icon_uri +
                                                 "',th:'data:image/jpeg;base64,QUJD'},"
                                                 "{i:1,t:'Nouvel onglet',u:" +
                                                 MainWindow::JSData(MainWindow::NewTabURL()) +
                                                 ",p:0,c:1,ic:'',th:''},"
                                                 "{i:2,t:'Nouvel onglet',u:'',p:0,c:0,ic:'',th:''}]");
}

TEST_F(TabOverviewPageTest, ThePageFileHoldsTheDataAndGlassFlagAndGoesAgain) {
  StandInTabWindow window;
  // A title that holds the placeholders themselves changes nothing else.
  window.Add("https://a.test/", "/*GLASS*/ /*DATA*/");
  window.state.CurrentIndex = 0;
  const std::string tmpl = TabOverviewPage::Template();
  EXPECT_NE(tmpl.find("var D=/*DATA*/;var GV=/*GLASS*/;"), std::string::npos);
  EXPECT_NE(tmpl.find("<title>Vue d’ensemble des onglets</title>"), std::string::npos);

  const std::string url = TabOverviewPage::WritePage(window, true);
  EXPECT_EQ(url, MainWindow::PageFileURL("rezuvid_apercu.html"));
  const auto path = platform::files::TempFolder() / "rezuvid_apercu.html";
  auto read = platform::files::ReadFile(path);
  ASSERT_TRUE(read.ok());
  EXPECT_NE(read.data.find("var D=" + TabOverviewPage::DataJS(window) + ";var GV=true;"), std::string::npos);
  EXPECT_EQ(read.data.find("/*DATA*/;"), std::string::npos);

  TabOverviewPage::WritePage(window, false);
  EXPECT_NE(platform::files::ReadFile(path).data.find(";var GV=false;"), std::string::npos);
  TabOverviewPage::DeletePage();
  EXPECT_FALSE(platform::files::Exists(path));
  TabOverviewPage::DeletePage();  // a missing file is no failure
}

TEST_F(TabOverviewPageTest, BothPagesAreTranslatedBeforeTheirDataGoesIn) {
  Settings::AppLanguage = "en";
  StandInTabWindow window;
  window.Add("https://a.test/", "Nouvel onglet");  // a tab's own title stays as it is
  window.state.CurrentIndex = 0;
  TabOverviewPage::WritePage(window, false);
  const std::string page =
      platform::files::ReadFile(platform::files::TempFolder() / "rezuvid_apercu.html").data;
  for (const char* text : {"<title>Tab overview</title>", ">New tab<", ">Close this tab<", "> tab<",
                           "> tabs<", "t:'Nouvel onglet'", "prefers-color-scheme:dark"})
    EXPECT_NE(page.find(text), std::string::npos) << text;

  TabSearchPage::WritePage(false, false);
  const std::string search =
      platform::files::ReadFile(platform::files::TempFolder() / "rezuvid_onglets.html").data;
  for (const char* text : {"<title>Search tabs</title>", "placeholder=\"Search tabs\"", ">Current<",
                           ">Window <", ">No tabs match.<", "↑ ↓ to choose · ↵ to open · esc to close"})
    EXPECT_NE(search.find(text), std::string::npos) << text;
  EXPECT_NE(
      search.find("var D=[{w:" + std::to_string(MainWindows::IdOf(&window)) + ",i:0,t:'Nouvel onglet',"),
      std::string::npos);
  TabSearchPage::DeletePage();
  EXPECT_FALSE(platform::files::Exists(platform::files::TempFolder() / "rezuvid_onglets.html"));
}

TEST(TabPageCommandTest, NamesAndNumbersOfPageCommands) {
  struct Case {
    const char* url;
    const char* name;
    std::optional<int> i;
    std::optional<int> w;
  };
  const Case cases[] = {
      {"http://vovazur.ido/close?&_=1700000000000", "close", std::nullopt, std::nullopt},
      {"http://vovazur.ido/ovgo?i=2&_=17", "ovgo", 2, std::nullopt},
      {"http://vovazur.ido/OvClose?I=3", "OvClose", 3, std::nullopt},  // keys ignore letter case
      {"http://vovazur.ido/ovgo?i=1&i=4", "ovgo", 4, std::nullopt},    // the last pair counts
      {"http://vovazur.ido/ovgo?i=7abc", "ovgo", 7, std::nullopt},     // the leading number
      {"http://vovazur.ido/ovgo?i=abc", "ovgo", 0, std::nullopt},      // no number: 0
      {"http://vovazur.ido/ovgo?i=2.9", "ovgo", 2, std::nullopt},      // whole part
      {"http://vovazur.ido/ovgo?i=-1", "ovgo", -1, std::nullopt},
      {"http://vovazur.ido/ovgo?=5&i", "ovgo", std::nullopt, std::nullopt},  // no key, no "="
      {"http://vovazur.ido/ovnew", "ovnew", std::nullopt, std::nullopt},
      {"http://vovazur.ido/tabgo?w=3&i=0&_=5", "tabgo", 0, 3},
      {"http://vovazur.ido/tabclose?w=12&i=5", "tabclose", 5, 12},
      {"http://vovazur.ido/tabgo?x=1&w=2=3&i=", "tabgo", 0, 2},
  };
  for (const Case& c : cases) {
    TabPageCommand::Command command = TabPageCommand::Parse(c.url);
    EXPECT_EQ(command.name, c.name) << c.url;
    EXPECT_EQ(TabPageCommand::Number(command.query, "i"), c.i) << c.url;
    EXPECT_EQ(TabPageCommand::Number(command.query, "w"), c.w) << c.url;
  }
  EXPECT_EQ(TabPageCommand::Parse("http://vovazur.ido").name, "");
}

}  // namespace
