// The tab overview's data and page file without a display, and the page
// commands of the overview and tab search pages.
#include "tabs/tab_overview_page.h"

#include <gtest/gtest.h>

#include <string>

#include "core/loc.h"
#include "core/main_windows.h"
#include "core/own_page.h"
#include "core/script_literal.h"
#include "core/settings_language.h"
#include "platform/color.h"
#include "platform/files.h"
#include "platform/graphics.h"
#include "support/french_test.h"
#include "support/stand_in_tab_window.h"
#include "tab/favicons.h"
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
  // Stored under the bare host, the icon is then found from a full https address on that host.
  // This has to happen before DataJS runs, because the expected string below carries this icon in
  // its ic field.
  Favicons::Store("site.test", icon);
  const std::string icon_uri = Favicons::DataURIFor("https://site.test/");
  // Stops the test here if no icon came back; an empty URI would otherwise match an empty ic field
  // further down and prove nothing.
  ASSERT_EQ(icon_uri.rfind("data:image/png;base64,", 0), 0u);

  StandInTabWindow window;
  EXPECT_EQ(TabOverviewPage::DataJS(window), "[]");
  window.Add("https://site.test/", "L'été <b>", true).KeepThumb("data:image/jpeg;base64,QUJD");
  window.Add(OwnPage::FileURL("rezuvid_newtab.html"), "");
  window.Add("", "");
  window.state.CurrentIndex = 1;
  // One exact comparison fixes field order, quoting and marks together. The apostrophe becomes \'
  // and < becomes \x3c, so a title can neither end its string nor open a tag inside the page's
  // script. Both untitled tabs, the one on the new-tab page and the one without an address, show
  // "Nouvel onglet", and c is 1 at index 1 alone.
  EXPECT_EQ(TabOverviewPage::DataJS(window),
            "[{i:0,t:'L\\'été \\x3cb>',u:'https://site.test/',p:1,c:0,ic:'" + icon_uri +
                "',th:'data:image/jpeg;base64,QUJD'},"
                "{i:1,t:'Nouvel onglet',u:" +
                Js::BreaksAsSpacesInPage(OwnPage::FileURL("rezuvid_newtab.html")) +
                ",p:0,c:1,ic:'',th:''},"
                "{i:2,t:'Nouvel onglet',u:'',p:0,c:0,ic:'',th:''}]");
}

TEST_F(TabOverviewPageTest, ThePageFileHoldsTheDataAndGlassFlagAndGoesAgain) {
  StandInTabWindow window;
  // A title that holds the placeholders themselves changes nothing else.
  window.Add("https://a.test/", "/*GLASS*/ /*DATA*/");
  window.state.CurrentIndex = 0;
  // The template comes back already in French but with both placeholders still in place.
  const std::string tmpl = TabOverviewPage::Template();
  EXPECT_NE(tmpl.find("var D=/*DATA*/;var GV=/*GLASS*/;"), std::string::npos);
  EXPECT_NE(tmpl.find("<title>Vue d’ensemble des onglets</title>"), std::string::npos);

  const std::string url = TabOverviewPage::WritePage(window, true);
  EXPECT_EQ(url, OwnPage::FileURL("rezuvid_apercu.html"));
  const auto path = platform::files::TempFolder() / "rezuvid_apercu.html";
  auto read = platform::files::ReadFile(path);
  ASSERT_TRUE(read.ok());
  // The data must appear unchanged and directly before the flag. Filling in GLASS across text that
  // already held the title would alter the title and break this match.
  EXPECT_NE(read.data.find("var D=" + TabOverviewPage::DataJS(window) + ";var GV=true;"), std::string::npos);
  EXPECT_EQ(read.data.find("/*DATA*/;"), std::string::npos);

  TabOverviewPage::WritePage(window, false);
  EXPECT_NE(platform::files::ReadFile(path).data.find(";var GV=false;"), std::string::npos);
  TabOverviewPage::DeletePage();
  EXPECT_FALSE(platform::files::Exists(path));
  TabOverviewPage::DeletePage();  // a missing file is no failure
}

TEST_F(TabOverviewPageTest, BothPagesAreTranslatedBeforeTheirDataGoesIn) {
  Settings::Language().AppLanguage = "en";
  StandInTabWindow window;
  // This title equals the French label of the new-tab tile. Translating after the data went in
  // would turn it into "New tab" as well.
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
  TabSearchPage::DeletePage(false);
  EXPECT_FALSE(platform::files::Exists(platform::files::TempFolder() / "rezuvid_onglets.html"));
}

}  // namespace
