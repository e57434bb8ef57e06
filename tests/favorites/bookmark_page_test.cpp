// The bookmarks page: its data slot from the rows, the filling order, and the
// page as WebKit shows it.
#include "favorites/bookmark_page.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/loc.h"
#include "core/settings.h"
#include "favorites/favorites_store.h"
#include "platform/webview.h"
#include "platform/window.h"
#include "support/page_view.h"
#include "support/temp_home.h"

namespace {

// The three lists are parallel, one entry per row. An empty address makes the row a folder, and
// the folder entry names the folder a favorite belongs to. The lists are static, so rows stay
// until the next call.
void SetRows(std::vector<std::string> titles, std::vector<std::string> urls,
             std::vector<std::string> folders) {
  Settings::FavTitles = std::move(titles);
  Settings::FavURLs = std::move(urls);
  Settings::FavFolders = std::move(folders);
}

TEST(BookmarkPageDataTest, EveryRowBecomesAnObjectOfScriptLiterals) {
  testsupport::TempHome home;  // no site icons stored
  SetRows({}, {}, {});
  EXPECT_EQ(BookmarkPage::DataJS(), "[]");

  // The second title covers each escape: the quote gets a backslash, the backslash is doubled, the
  // newline becomes a space, and the less-than sign becomes \x3c, so that a closing script tag in
  // a title cannot end the page's script.
  SetRows({"Work", "It's a \\ back\nslash </script>"}, {"", "https://a.test/?q='x'"}, {"", "Work"});
  EXPECT_EQ(BookmarkPage::DataJS(),
            "[{i:0,t:'Work',u:'',f:'',ic:''},"
            "{i:1,t:'It\\'s a \\\\ back slash \\x3c/script>',u:'https://a.test/?q=\\'x\\'',f:'Work',ic:''}]");
}

TEST(BookmarkPageDataTest, TheDataGoesInLastSoThatItsTextIsNeverTakenForASlot) {
  // The start row 3 replaces the template's own slot only; the same marker inside the data comes
  // out untouched.
  EXPECT_EQ(BookmarkPage::Fill("a/*START*/b/*DATA*/c", 3, "[{t:'/*START*/'}]"), "a3b[{t:'/*START*/'}]c");
  EXPECT_EQ(BookmarkPage::Fill("s=/*START*/;d=/*DATA*/;", -1, "[]"), "s=-1;d=[];");
}

class BookmarkPageTest : public testsupport::PageViewTest {
 protected:
  BookmarkPageTest() : PageViewTest({900, 640}) {}

  void SetUp() override {
    PageViewTest::SetUp();
    if (HasFatalFailure()) return;
    // The language state is static, so it is reset before French is chosen and again in TearDown
    // for the tests after.
    Loc::testing::Reset();
    Settings::AppLanguage = "fr";
    // Added before any page loads, as a user script runs only in pages loaded after it. A test
    // reads __errors to see that no script failed.
    web_->AddUserScript(
        "window.__errors=[];addEventListener('error',function(e){__errors.push(e.message);});");
  }
  void TearDown() override {
    Loc::testing::Reset();
    PageViewTest::TearDown();
  }
  // The rows are written into the page here, so SetRows has to come first.
  void ShowPage() { LoadURL(BookmarkPage::Write(-1)); }
};

TEST_F(BookmarkPageTest, TheTemplateHoldsEachSlotOnce) {
  const std::string page = BookmarkPage::Template();
  for (const char* slot : {"/*DATA*/", "/*START*/"}) {
    const std::size_t at = page.find(slot);
    ASSERT_NE(at, std::string::npos) << slot;
    EXPECT_EQ(page.find(slot, at + 1), std::string::npos) << slot;
  }
}

TEST_F(BookmarkPageTest, FavoritesAreListedByFolderAndOnlyWebAddressesAreLinks) {
  // Work is a folder because it has no address. Inside, Script and the untitled favorite reach it
  // as WORK, Work and work; Stray names Gone, which has no row.
  SetRows({"Work", "Top", "Inside", "<b>bold</b>", "Script", "", "Stray"},
          {"", "https://top.test/", "https://in.test/", "file:///tmp/x.html", "javascript:alert(1)",
           "https://untitled.test/", "https://stray.test/"},
          {"", "", "WORK", "", "Work", "work", "Gone"});
  ShowPage();
  EXPECT_EQ(Js("document.title"), "Signets");
  // Tree order: a folder with its favorites under it (letter case ignored),
  // the top-level favorites where they stand; a favorite of no folder is not in the tree.
  EXPECT_EQ(Js("[].map.call(document.querySelectorAll('#list .row'),function(r){"
               "return (r.classList.contains('in')?'>':'')+r.querySelector('.tt').textContent}).join('|')"),
            "Work|>Inside|>Script|>https://untitled.test/|Top|<b>bold</b>");
  EXPECT_EQ(Js("document.querySelectorAll('#list b').length"), "0");
  // Script is missing here: its javascript address gives a row without a link.
  EXPECT_EQ(Js("[].map.call(document.querySelectorAll('#list a'),function(a){return a.getAttribute('href')})"
               ".join(' ')"),
            "https://in.test/ https://untitled.test/ https://top.test/ file:///tmp/x.html");
  EXPECT_TRUE(Js("document.getElementById('none').hidden") == "true");
  EXPECT_EQ(Js("__errors.join('|')"), "");

  // A click on a link opens the favorite in the tab.
  const auto target = home_.Root() / "target.html";
  testsupport::WriteText(target, "<!doctype html><title>Target</title>");
  SetRows({"Target"}, {"file://" + target.string()}, {""});
  ShowPage();
  // Counted before the click, because the navigation ends some time after it.
  const int before = loads_;
  Js("document.querySelector('#list a').click()");
  ASSERT_TRUE(WaitUntil([&] { return loads_ > before; }));
  EXPECT_EQ(Js("document.title"), "Target");
}

TEST_F(BookmarkPageTest, NoRowsShowTheEmptyMessage) {
  SetRows({}, {}, {});
  ShowPage();
  EXPECT_EQ(Js("document.getElementById('none').hidden+'|'+document.querySelectorAll('#list .row').length"),
            "false|0");
  // textContent puts nothing between the texts it joins, hence no space after "moment.".
  EXPECT_EQ(Js("document.getElementById('none').textContent"),
            "Aucun favori pour le moment.Ajoutez des sites avec l'étoile de la barre d'adresse, ou créez un "
            "dossier.");
}

}  // namespace
