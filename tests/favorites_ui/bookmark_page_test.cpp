// The bookmarks page: its data slot from the rows, the filling order, its file
// per tab, and the page as WebKit shows it and as it answers the pointer and keys.
#include "favorites_ui/bookmark_page.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/loc.h"
#include "core/numbers.h"
#include "core/own_page.h"
#include "core/settings_language.h"
#include "favorites/bookmark_file.h"
#include "favorites/favorites_store.h"
#include "importexport/bookmark_readers.h"
#include "importexport/import_data.h"
#include "platform/appearance.h"
#include "platform/files.h"
#include "platform/webview.h"
#include "platform/window.h"
#include "support/page_contrast.h"
#include "support/page_view.h"
#include "support/profile_stores.h"
#include "support/temp_home.h"
#include "tab/page_signals.h"

namespace {

using List = std::vector<std::string>;

// Fills the shared favorites store from three parallel lists: the same index in each gives one
// row's title, address and folder name. A row with an empty address is a folder; a favorite
// belongs to a folder by naming its title, and an empty folder name puts it at the root.
void SetRows(std::vector<std::string> titles, std::vector<std::string> urls,
             std::vector<std::string> folders) {
  testsupport::Favs().SetRows(std::move(titles), std::move(urls), std::move(folders));
}

TEST(BookmarkPageDataTest, EveryRowBecomesAnObjectOfScriptLiterals) {
  testsupport::TempHome home;  // no site icons stored
  SetRows({}, {}, {});
  EXPECT_EQ(BookmarkPage::DataJS(testsupport::Favs()), "[]");

  // The second title joins the characters that would break a quoted script literal: a quote, a
  // backslash and a line break. Its "</script>" would end the page's script element early if it
  // went in as it is.
  SetRows({"Work", "It's a \\ back\nslash </script>"}, {"", "https://a.test/?q='x'"}, {"", "Work"});
  // The line break comes out as a space and "<" as \x3c. The g field is in small letters: for the
  // folder row its own title, for the favorite the name of its folder, so both rows share 'work'
  // and can be matched whatever their letter case.
  EXPECT_EQ(BookmarkPage::DataJS(testsupport::Favs()),
            "[{i:0,t:'Work',u:'',f:'',g:'work',ic:'',k:'" + testsupport::Favs().RowKey(0) + "'},"
            "{i:1,t:'It\\'s a \\\\ back slash \\x3c/script>',u:'https://a.test/?q=\\'x\\'',f:'Work',g:'work',ic:'',k:'" +
                testsupport::Favs().RowKey(1) + "'}]");
}

TEST(BookmarkPageDataTest, TheDataGoesInLastSoThatItsTextIsNeverTakenForASlot) {
  // The title in the data spells a slot name. Had the data gone in before the start row, that
  // title would have become '3'.
  EXPECT_EQ(BookmarkPage::Fill("a/*START*/b/*DATA*/c", 3, "[{t:'/*START*/'}]"), "a3b[{t:'/*START*/'}]c");
  EXPECT_EQ(BookmarkPage::Fill("s=/*START*/;d=/*DATA*/;", -1, "[]"), "s=-1;d=[];");
}

TEST(BookmarkPageDataTest, APieceHoldsTheRowsFromItsPlaceAndAnswersOnlyThePageOfItsVersion) {
  testsupport::TempHome home;
  SetRows({"Work", "A", "B"}, {"", "https://a.test/", "https://b.test/"}, {"", "Work", ""});
  const FavoritesStore& f = testsupport::Favs();
  // Start 1 and count 1 give the single row "A". Its i stays 1, the row's number in the store and
  // not its place in the piece, because the page's commands name rows by that number.
  EXPECT_EQ(BookmarkPage::DataJS(f, 1, 1), "[{i:1,t:'A',u:'https://a.test/',f:'Work',g:'work',ic:'',k:'" + f.RowKey(1) + "'}]");
  EXPECT_EQ(BookmarkPage::DataJS(f, 2), "[{i:2,t:'B',u:'https://b.test/',f:'',g:'',ic:'',k:'" + f.RowKey(2) + "'}]");
  // A start equal to the number of rows gives an empty list, not an error.
  EXPECT_EQ(BookmarkPage::DataJS(f, 3), "[]");
  const std::string v = std::to_string(f.Version());
  // The leading test of window.dorvRows lets the script do nothing on a page that has no such
  // function.
  EXPECT_EQ(BookmarkPage::RowsScript(f, 2, v), "window.dorvRows&&dorvRows(" + v + ",2," + BookmarkPage::DataJS(f, 2) + ");");
  // Each pair must give an empty script: a version with a digit appended (7 becomes "71"), no
  // version, a start just past the last of the three rows, and a negative start.
  for (const auto& [from, version] : std::vector<std::pair<int, std::string>>{{2, v + "1"}, {2, ""}, {3, v}, {-1, v}})
    EXPECT_EQ(BookmarkPage::RowsScript(f, from, version), "") << from << " " << version;
  // The arguments after the data fill the count of rows, the count of favorites and the version:
  // 3, 2 and 9 here. The slot name inside the title stays as text, as the data still goes in last.
  EXPECT_EQ(BookmarkPage::Fill("/*START*/ /*COUNT*/ /*FAVS*/ /*VERSION*/ /*DATA*/", 2, "[{t:'/*COUNT*/'}]", 3, 2, 9),
            "2 3 2 9 [{t:'/*COUNT*/'}]");
}

TEST(BookmarkPageFileTest, ThePageKeepsItsViewStateInItsAddress) {
  testsupport::TempHome home;
  const std::string url = BookmarkPage::Write(testsupport::Favs(), BookmarkFile::FileNameFor(""), -1);
  ASSERT_FALSE(url.empty());
  EXPECT_TRUE(BookmarkFile::IsPageURL(url));

  // The view state the page keeps in its address goes on to its next load, if it is as the page writes it.
  EXPECT_EQ(BookmarkPage::ViewOf(url + "?%7B%22scroll%22%3A20%7D#x"), "?%7B%22scroll%22%3A20%7D");
  const std::string newtab = OwnPage::FileURL("rezuvid_newtab.html");
  // In turn: no query, an empty one, one with a blank, one with angle brackets, one far too long,
  // and a good query on a different page of the app. Each gives an empty string, so the page then
  // loads with no view state.
  for (const std::string& other :
       {url, url + "?", url + "?a b", url + "?<x>", url + "?" + std::string(16000, 'a'), newtab + "?a"})
    EXPECT_EQ(BookmarkPage::ViewOf(other), "") << other;
}

// Shows the real page in a web view and records the commands it sends without carrying them out.
// The store therefore changes only when a test changes it, and a reload shows the old rows again
// after a rename or a delete.
class BookmarkPageTest : public testsupport::PageViewTest {
 protected:
  BookmarkPageTest() : PageViewTest({900, 640}) {}

  void SetUp() override {
    PageViewTest::SetUp();
    // A fatal failure in the base SetUp only leaves that function, so it has to be looked for here
    // before web_ is used.
    if (HasFatalFailure()) return;
    Loc::testing::Reset();
    // The texts the tests expect are French, so the language is fixed before a page is written.
    Settings::Language().AppLanguage = "fr";
    // Collects the page's script errors, which would otherwise pass unseen; tests read the list at
    // their end and expect it empty.
    web_->AddUserScript(
        "window.__errors=[];addEventListener('error',function(e){__errors.push(e.message);});");
    // The page's commands, as the tab takes them: name and parameters, without the time. They
    // come as messages; one sent as a navigation is marked: it would cancel the page's reload.
    auto take = [this](const std::string& url, const std::string& mark) {
      const std::string host = "http://vovazur.ido/";
      if (url.rfind(host, 0) != 0) return false;
      // Cuts the host in front and the time behind: "del?i=1&key=K&_=5" after the host is kept as
      // "del?i=1&key=K". The last "&_=" is the one looked for, so the same text earlier in the
      // parameters does no harm.
      commands_.push_back(mark + url.substr(host.size(), url.rfind("&_=") - host.size()));
      return true;
    };
    web_->ListenInPage(PageSignals::kCommandMessage, [take](const std::string& text) { take(text, ""); });
    // A command is recorded and its navigation cancelled; other addresses go on, or the page
    // itself could not load.
    web_->OnNavigation = [take](const platform::NavigationRequest& r) {
      return take(r.url, "navigated: ") ? platform::PolicyDecision::Cancel : platform::PolicyDecision::Allow;
    };
    name_ = BookmarkFile::FileNameFor("");
  }
  // The look, the store and the language are shared by the whole process, so they are put back for
  // the next test. The navigation handler holds this fixture's pointer and is dropped before the
  // base takes the view down.
  void TearDown() override {
    platform::SetAppLook(platform::AppLook::Light);
    web_->OnNavigation = nullptr;
    testsupport::Favs().Clear();
    Loc::testing::Reset();
    PageViewTest::TearDown();
  }
  // Written and loaded again as the window does, with the view state the page put in its address.
  void ShowPage(int start = -1) {
    // The view state is read from the address still loaded, before the new load replaces it. A
    // start of 0 or more names the row that opens for renaming; -1 names none.
    LoadURL(BookmarkPage::Write(testsupport::Favs(), name_, start) + BookmarkPage::ViewOf(web_->URL()));
  }
  // The rows shown: ">" per level of indent, the title, "=" and the second cell; "*" on the selected one.
  std::string Rows() {
    // Reads the rows present in the document, so in a long list it gives just the drawn ones, and
    // in a closed folder none.
    return Js("[].map.call(document.querySelectorAll('#list .row'),function(r){"
              "var c=r.querySelector('.c');"
              "return (r.classList.contains('sel')?'*':'')+(c.classList.contains('l2')?'>>':"
              "c.classList.contains('l1')?'>':'')+c.querySelector('.tt').textContent+'='+"
              "r.querySelector('.u').textContent})"
              ".join('|')");
  }
  // The last command the page sent, once it came.
  std::string NextCommand() {
    const std::size_t before = seen_;
    // Waits for a command beyond those already seen. When none comes, "(none)" makes the caller's
    // comparison fail, with seen_ left as it was. If several came at once, the last is returned
    // and the others count as seen.
    if (!WaitUntil([&] { return commands_.size() > before; })) return "(none)";
    seen_ = commands_.size();
    return commands_.back();
  }
  // Runs script, then lets the page settle: no command may come of it.
  void Quiet(const std::string& script) {
    Js(script);
    // A second round trip to the page gives a message sent by the first script time to arrive. The
    // count is compared with seen_, so a command that an earlier step sent and no NextCommand took
    // fails here too.
    Js("1");
    EXPECT_EQ(commands_.size(), seen_) << script;
  }
  // The key the page names row i by.
  static std::string K(int i) { return testsupport::Favs().RowKey(i); }
  // Finds a row by its number in the store, not by its place on the screen. The expression is null
  // when that row is not drawn, as in a closed folder.
  static std::string Row(int i) {
    return "document.querySelector(\".row[data-i='" + std::to_string(i) + "']\")";
  }
  // The event bubbles, so a handler on an element above the target hears it as well. The text ends
  // in a semicolon, which lets tests join several events into one script.
  static std::string Fire(const std::string& target, const std::string& type) {
    return target + ".dispatchEvent(new MouseEvent('" + type + "',{bubbles:true,cancelable:true}));";
  }
  static std::string Key(const std::string& key) {
    return "document.dispatchEvent(new KeyboardEvent('keydown',{key:'" + key +
           "',bubbles:true,cancelable:true}));";
  }

  std::string name_;
  std::vector<std::string> commands_;
  // How many entries of commands_ the test has already accounted for; NextCommand moves it on and
  // Quiet checks against it.
  std::size_t seen_ = 0;
};

TEST_F(BookmarkPageTest, TheTemplateHoldsEachSlotOnce) {
  const std::string page = BookmarkPage::Template();
  // The second search starts one character after the first hit, so it finds only a further copy of
  // the slot.
  for (const char* slot : {"/*DATA*/", "/*START*/"}) {
    const std::size_t at = page.find(slot);
    ASSERT_NE(at, std::string::npos) << slot;
    EXPECT_EQ(page.find(slot, at + 1), std::string::npos) << slot;
  }
}

TEST_F(BookmarkPageTest, TheTreeShowsTheRootFoldersAndFavoritesAndTheSearchFindsFavoritesOnly) {
  // Row 3 has markup for a title, row 4 has no title, row 5 names a folder that no row has, and
  // row 6 is a folder with nothing in it.
  SetRows({"Work", "Top", "Inside", "<b>bold</b>", "", "Stray", "Empty"},
          {"", "https://top.test/", "https://in.test/", "file:///tmp/x.html", "https://untitled.test/",
           "https://stray.test/", ""},
          {"", "", "Work", "", "Work", "Gone", ""});
  ShowPage();
  EXPECT_EQ(Js("document.title"), "Favoris");
  // A favorite of no folder is counted but not in the tree; an empty title shows the address and "?".
  EXPECT_EQ(Rows(),
            "Favoris=5 éléments|>Work=2 éléments|>>Inside=https://in.test/|"
            ">>https://untitled.test/=https://untitled.test/|>Top=https://top.test/|"
            "><b>bold</b>=file:///tmp/x.html|>Empty=0 élément");
  // The title with markup is shown as text: no b element came of it.
  EXPECT_EQ(Js("document.querySelectorAll('#list b').length"), "0");
  EXPECT_EQ(Js(Row(4) + ".querySelector('.ph').textContent+" + Row(1) + ".querySelector('.ph').textContent"),
            "?T");

  // Capitals find small letters, inside a folder and out of the tree too; folders are never listed.
  Js("var q=document.getElementById('q');q.value='  IN ';q.dispatchEvent(new Event('input'));1");
  // The blanks around the word are dropped and its case ignored. Found rows are listed flat, so
  // "Inside" has lost the ">>" it has in the tree.
  EXPECT_EQ(Rows(), "Inside=https://in.test/");
  // q was declared with var in the script before, which makes it a global of the page that later
  // scripts can use until the next load.
  Js("q.value='STRAY';q.dispatchEvent(new Event('input'));1");
  EXPECT_EQ(Rows(), "Stray=https://stray.test/");
  Js("q.value='work';q.dispatchEvent(new Event('input'));1");
  // "Work" is a folder's title and also the folder name of two favorites, yet neither brings a
  // result.
  EXPECT_EQ(Js("document.getElementById('list').textContent"), "Aucun résultat");
  Js("q.value='';q.dispatchEvent(new Event('input'));1");
  // Seven rows are the root and six of the store's seven; "Stray" is back out of the tree.
  EXPECT_EQ(Js("document.querySelectorAll('#list .row').length"), "7");
  EXPECT_EQ(Js("__errors.join('|')"), "");

  SetRows({}, {}, {});
  ShowPage();
  // With an empty store not even the root row is drawn, only the hint.
  EXPECT_EQ(Js("document.querySelectorAll('#list .row').length"), "0");
  EXPECT_EQ(Js("document.getElementById('list').textContent"),
            "Aucun favori pour le moment.Ajoutez des sites avec l'étoile de la barre d'adresse, "
            "ou créez un dossier.");
}

TEST_F(BookmarkPageTest, TheTreeReadsInTheDarkLook) {
  SetRows({"Work", "Top", "Inside"}, {"", "https://top.test/", "https://in.test/"}, {"", "", "Work"});
  platform::SetAppLook(platform::AppLook::Dark);
  ShowPage();
  // The look reaches the page some time after it is set. Colours measured before this wait and the
  // next could still be those of the light look or of a change under way.
  ASSERT_TRUE(WaitUntil([&] { return Js("matchMedia('(prefers-color-scheme: dark)').matches") == "true"; }));
  ASSERT_TRUE(WaitUntil([&] { return Js(testsupport::PageSettledScript()) == "true"; }));
  testsupport::ExpectPageTextsRead(Js(testsupport::PageContrastScript()), 4u);
}

TEST_F(BookmarkPageTest, AnImportOfFoldersInAnotherLetterCaseShowsEveryFavoriteInItsFolder) {
  // A store whose folder a favorite names in capitals, as a synced list may.
  SetRows({"Recettes", "Pain"}, {"", "https://pain.test/"}, {"", "RECETTES"});
  // A browser's export that meets each folder twice, in two letter cases.
  ImportData data;
  ASSERT_EQ(Importer::ReadBookmarks(
                Importer::HTMLSource(std::string(DORV_SOURCE_DIR) + "/../tests/importexport/fixtures/folders_in_two_cases.html"),
                data),
            "");
  const Importer::Counts counts = Importer::Apply(testsupport::Favs(), data, true);
  // Six favorites come in but one folder is created: "Recettes" is already there, and the two
  // spellings of the other folder count as one.
  EXPECT_EQ(counts.favorites_added, 6);
  EXPECT_EQ(counts.folders_created, 1);
  // Each merged favorite takes its folder row's spelling.
  EXPECT_EQ(testsupport::Favs().Folders(), (List{"", "RECETTES", "", "travail ÉTÉ", "Recettes", "travail ÉTÉ", "travail ÉTÉ",
                                        "Recettes", ""}));
  ShowPage();
  // "Pain" stands under "Recettes" although the store still spells its folder in capitals, because
  // the page matches folders without regard to case. It makes the third favorite there and the
  // seventh in all.
  EXPECT_EQ(Rows(),
            "Favoris=7 éléments|>Recettes=3 éléments|>>Pain=https://pain.test/|>>Soupe=https://soupe.test/|"
            ">>Tarte=https://tarte.test/|>travail ÉTÉ=3 éléments|>>Planning=https://planning.test/|"
            ">>Courrier=https://courrier.test/|>>Agenda=https://agenda.test/|>Accueil=https://accueil.test/");
  EXPECT_EQ(Js("__errors.join('|')"), "");
}

TEST_F(BookmarkPageTest, KeysClicksAndTheContextMenuSendTheirCommands) {
  SetRows({"Work", "A", "B"}, {"", "https://a.test/", "https://b.test/"}, {"", "Work", ""});
  ShowPage();
  Quiet(Key("Delete"));  // nothing selected
  // The root can be selected like a row, but it is no row of the store, so Delete sends nothing
  // for it.
  Quiet(Fire("document.querySelector('.root .tt')", "click") + Key("Delete"));
  EXPECT_EQ(Rows(), "*Favoris=2 éléments|>Work=1 élément|>>A=https://a.test/|>B=https://b.test/");
  // Three steps lead from the root over "Work" and "A" to "B"; the fourth finds no further row and
  // leaves the selection on the last.
  Quiet(Key("ArrowDown") + Key("ArrowDown") + Key("ArrowDown") + Key("ArrowDown"));
  EXPECT_EQ(Rows(), "Favoris=2 éléments|>Work=1 élément|>>A=https://a.test/|*>B=https://b.test/");
  Js(Key("Enter"));
  EXPECT_EQ(NextCommand(), "open?i=2&key=" + K(2));
  Js(Key("ArrowUp") + Key("Backspace"));
  EXPECT_EQ(NextCommand(), "del?i=1&key=" + K(1));
  // A double click on a favorite outside its texts opens it; Enter on a folder closes it.
  Js(Fire(Row(2) + ".querySelector('.fi')", "dblclick"));
  EXPECT_EQ(NextCommand(), "open?i=2&key=" + K(2));
  Quiet(Fire(Row(0), "click") + Key("Enter"));
  // The favorite in the closed folder is no longer listed but still counted, both in the folder's
  // row and in the root's.
  EXPECT_EQ(Rows(), "Favoris=2 éléments|*>Work=1 élément|>B=https://b.test/");

  // The context menu of a favorite, inside the window however near its corner.
  Js("document.getElementById('list').dispatchEvent(new MouseEvent('contextmenu',{bubbles:true,"
     "cancelable:true,clientX:890,clientY:600}));" +
     Row(2) + ".dispatchEvent(new MouseEvent('contextmenu',{bubbles:true,cancelable:true,clientX:890,"
     "clientY:630}));1");
  // Separators have no text and are read as "-".
  EXPECT_EQ(Js("[].map.call(document.querySelectorAll('#cm>*'),function(e){return e.textContent||'-'})"
               ".join('|')"),
            "Ouvrir dans un nouvel onglet|Copier le lien|-|Renommer|Modifier l'adresse|-|Supprimer|-|"
            "Nouveau dossier");
  // A click at 890 leaves no room to its right, so the menu is moved back to start 230 pixels
  // before the window's right edge, and its bottom stays at least 7 pixels above the lower one.
  EXPECT_EQ(Js("var b=document.getElementById('cm').getBoundingClientRect();"
               "(b.left==innerWidth-230)+' '+(b.bottom<=innerHeight-7)"),
            "true true");
  Js("document.querySelector(\"#cm [data-k='1']\").click();1");
  EXPECT_EQ(NextCommand(), "copy?i=2&key=" + K(2));
  EXPECT_EQ(Js("getComputedStyle(document.getElementById('cm')).display"), "none");
  // The entry numbered 0 depends on the row: for a favorite it opens the link, for a folder it
  // opens all that the folder holds.
  Js(Row(0) + ".dispatchEvent(new MouseEvent('contextmenu',{bubbles:true,cancelable:true}));"
     "document.querySelector(\"#cm [data-k='0']\").click();1");
  EXPECT_EQ(NextCommand(), "openall?i=0&key=" + K(0));
  Js("document.getElementById('nf').click();1");
  EXPECT_EQ(NextCommand(), "newfolder?");
}

TEST_F(BookmarkPageTest, InlineEditsSendOnlyANewValue) {
  SetRows({"Work", "A"}, {"", "https://a.test/"}, {"", ""});
  ShowPage();
  // Double-clicks a cell to turn it into a field, sets the field's value and ends the edit with
  // the given key. The value goes into a quoted script literal unescaped, so it must hold no quote
  // or backslash.
  auto edit = [&](int row, const char* cell, const std::string& value, const char* key) {
    Js(Fire(Row(row) + ".querySelector('" + cell + "')", "dblclick") +
       "var e=document.querySelector('.ed');e.value='" + value +
       "';e.dispatchEvent(new KeyboardEvent('keydown',{key:'" + key + "',bubbles:true,cancelable:true}));1");
  };
  edit(1, ".tt", "  Nouveau nom ", "Enter");
  EXPECT_EQ(NextCommand(), "rename?i=1&v=Nouveau%20nom&key=" + K(1));
  // The rename was only recorded, so the reload brings back the old title and ends the edit.
  ShowPage();
  edit(1, ".u", "a.test/x?y=1&z", "Enter");
  // The value is percent-encoded: its own "&" travels as %26 and cannot be taken for the start of
  // the next parameter.
  EXPECT_EQ(NextCommand(), "seturl?i=1&v=a.test%2Fx%3Fy%3D1%26z&key=" + K(1));
  ShowPage();
  edit(0, ".tt", "Work", "Enter");  // unchanged
  Quiet("1");
  edit(1, ".tt", "   ", "Enter");  // blank
  Quiet("1");
  edit(1, ".u", "https://other.test/", "Escape");
  Quiet("1");
  EXPECT_EQ(Rows(), "Favoris=1 élément|>Work=0 élément|>A=https://a.test/");
  // After a dropped edit the page must have left its editing state and removed the field.
  EXPECT_EQ(Js("String(editing)+document.querySelectorAll('.ed').length"), "false0");
  EXPECT_EQ(Js("__errors.join('|')"), "");
}

TEST_F(BookmarkPageTest, ADropSendsTheMoveOfItsPlace) {
  // 0 Work: 1 In; 2 Top; 3 Other (folder)
  SetRows({"Work", "In", "Top", "Other"}, {"", "https://in.test/", "https://top.test/", ""},
          {"", "Work", "", ""});
  ShowPage();
  // One drag: the row taken, the element under the pointer, and the height there as a share of
  // that element. An empty command means the page must refuse the drop; mark is the class expected
  // on the target while the pointer is over it.
  struct Case {
    int from;
    std::string over;  // a row, or the empty list below the rows
    double fy;
    std::string command, mark;
  };
  const std::string root = "document.querySelector('.root')", below = "document.getElementById('list')";
  const auto move = [](int from, int to, const std::string& mode) {
    // With to at -1 the move goes to the end of the root, where there is no target row and so no
    // tokey.
    return "move?from=" + std::to_string(from) + "&to=" + std::to_string(to) + "&mode=" + mode + "&key=" + K(from) +
           (to >= 0 ? "&tokey=" + K(to) : "");
  };
  // A favorite over a folder goes before, into or after it by height: 0.2, 0.5, 0.8. A folder does
  // not go into another, so 0.4 already means before. Over a favorite inside folder 0, a dragged
  // folder lands after folder 0 itself. A row over itself is refused.
  for (const Case& c : {Case{2, Row(0), 0.2, move(2, 0, "before"), "mk-before"},
                        Case{2, Row(0), 0.5, move(2, 0, "into"), "mk-into"},
                        Case{2, Row(0), 0.8, move(2, 0, "after"), "mk-after"},
                        Case{3, Row(0), 0.4, move(3, 0, "before"), "mk-before"},
                        Case{3, Row(1), 0.2, move(3, 0, "after"), "mk-after"},
                        Case{1, Row(2), 0.6, move(1, 2, "after"), "mk-after"},
                        Case{1, root, 0.5, move(1, -1, "rootend"), "mk-into"},
                        Case{0, below, 0.99, move(0, -1, "rootend"), ""},
                        Case{2, Row(2), 0.5, "", ""}}) {
    // Start and end of the drag go to the dragged row, the rest to the target. A page accepts a
    // drop by cancelling dragover, so defaultPrevented tells whether it would. The result is put
    // together before the drop, since the marks are gone after it.
    const std::string script =
        "var s=" + Row(c.from) + ",t=" + c.over + ",b=t.getBoundingClientRect();"
        "function at(type,y){"
        "var e=new DragEvent(type,{bubbles:true,cancelable:true,clientX:b.left+40,clientY:y});"
        "(type=='dragstart'||type=='dragend'?s:t).dispatchEvent(e);return e.defaultPrevented;}"
        "at('dragstart',0);var y=b.top+b.height*" + Numbers::Str(c.fy) + ";"
        "var ok=at('dragover',y);var m=document.querySelector('.mk-before,.mk-after,.mk-into');"
        "var r=ok+' '+(m?[].filter.call(m.classList,function(k){return k.indexOf('mk-')==0}).join(''):'')+"
        "' '+s.classList.contains('dragging');at('drop',y);at('dragend',0);r";
    const bool drops = !c.command.empty();
    // For the first case the script gives "true mk-before true". With no mark two blanks stay side
    // by side, as in "false  true" for the refused drop.
    EXPECT_EQ(Js(script), std::string(drops ? "true" : "false") + " " + c.mark + " true") << c.command;
    if (drops)
      EXPECT_EQ(NextCommand(), c.command);
    else
      Quiet("1");
    EXPECT_EQ(Js("document.querySelectorAll('.dragging,.mk-before,.mk-after,.mk-into').length"), "0");
    // A fresh page for the next case; the moves were only recorded, so the rows still stand in
    // their first order.
    ShowPage();
  }
}

TEST_F(BookmarkPageTest, OpenFoldersAndScrollSurviveAReloadAndANewFolderOpensForRenaming) {
  // With the forty favorites added below, the store has 42 rows, 0 to 41: enough to scroll the
  // list, and "F8" is row 10.
  List titles{"Work", "In"}, urls{"", "https://in.test/"}, folders{"", "Work"};
  for (int i = 0; i < 40; ++i) {
    titles.push_back("F" + std::to_string(i));
    urls.push_back("https://f" + std::to_string(i) + ".test/");
    folders.push_back("");
  }
  SetRows(titles, urls, folders);
  ShowPage();
  Js(Fire(Row(0) + ".querySelector('.chev')", "click") + "document.getElementById('list').scrollTop=200;" +
     Fire(Row(10), "click") + Key("Delete"));  // a command keeps the view
  EXPECT_EQ(NextCommand(), "del?i=10&key=" + K(10));

  // Written and loaded again: the folder stays closed, the list scrolled.
  ShowPage();
  // Row 1 is not in the document, as its folder is still closed, so the double negation gives
  // false.
  EXPECT_EQ(Js("String(!!" + Row(1) + ")+' '+document.getElementById('list').scrollTop"), "false 200");
  EXPECT_EQ(Js(Row(0) + ".querySelector('.chev').classList.contains('closed')"), "true");

  testsupport::Favs().AddFolder("Nouveau dossier");
  // The new folder was added at the end, so its row is the size less one: 42.
  ShowPage(static_cast<int>(testsupport::Favs().URLs().size()) - 1);
  // The whole name of 15 characters is selected, so that typing replaces it.
  EXPECT_EQ(Js("var e=document.querySelector('.sel .ed');"
               "e?e.value+'|'+e.selectionStart+'-'+e.selectionEnd:''"),
            "Nouveau dossier|0-15");
  Js("e.value='Lectures';e.dispatchEvent(new KeyboardEvent('keydown',{key:'Enter',bubbles:true}));1");
  EXPECT_EQ(NextCommand(), "rename?i=42&v=Lectures&key=" + K(42));
}

TEST_F(BookmarkPageTest, ALongListComesInPiecesAndOnlyTheRowsNearTheViewAreDrawn) {
  // Thirty folders of 200 favorites make 6,000 favorites and 30 folder rows. In pieces of 2,500
  // they start at 0, 2500 and 5000, the last holding 1,030 rows.
  testsupport::ManyFavorites(30, 200);  // 6,030 rows: three pieces
  const FavoritesStore& f = testsupport::Favs();
  const std::string v = std::to_string(f.Version());
  ShowPage();
  // The page came with the first piece, counts every favorite, and asks for what follows.
  EXPECT_EQ(NextCommand(), "rows?from=2500&v=" + v);
  EXPECT_EQ(Js("String(D.length)"), "2500");
  // The total is right with only 2,500 rows loaded, so it does not come from counting the rows at
  // hand.
  EXPECT_EQ(Js("document.querySelector('.root .u').textContent"), "6000 éléments");
  // A piece of another writing of the page, or one it has, changes nothing.
  Quiet("dorvRows(" + v + "+1,2500," + BookmarkPage::DataJS(f, 2500, 5) + ");dorvRows(" + v + ",0," +
        BookmarkPage::DataJS(f, 0, 5) + ");1");
  // The first call bore a version one higher than the page's, the second a start the page had
  // already passed; both left the list as it was.
  EXPECT_EQ(Js("String(D.length)"), "2500");

  // The script ends in a semicolon, so the "1" behind it is a statement of its own and gives the
  // call a plain result.
  Js(BookmarkPage::RowsScript(f, 2500, v) + "1");
  EXPECT_EQ(NextCommand(), "rows?from=5000&v=" + v);
  Js(BookmarkPage::RowsScript(f, 5000, v) + "1");
  Quiet("1");  // every row is here: nothing more is asked
  // The view has one line more than the data: the root, which is no row of the store.
  EXPECT_EQ(Js("D.length+' '+VIEW.length"), "6030 6031");
  EXPECT_EQ(Js("document.querySelector(\".row[data-i='0'] .u\").textContent"), "200 éléments");
  EXPECT_EQ(Js("String(document.querySelectorAll('#list .row').length<150)"), "true");

  // Scrolled to the end, the last rows are drawn; the list keeps its whole height.
  EXPECT_EQ(Js("list.scrollTop=list.scrollHeight;list.dispatchEvent(new Event('scroll'));"
               "var t=document.querySelectorAll('#list .row .tt');t[t.length-1].textContent"),
            "Page 29-199");
  // 6,031 lines of 30 pixels and 28 more make 180,958, the height of a list with every row drawn;
  // two pixels either way are allowed.
  EXPECT_EQ(Js("String(Math.abs(list.scrollHeight-(6031*30+28))<=2)"), "true");
  // The keys walk the whole list, drawing what they reach.
  Js("list.scrollTop=0;list.dispatchEvent(new Event('scroll'));" + Fire("document.querySelector('.root .tt')", "click") +
     Key("ArrowUp") + Key("ArrowDown") + Key("ArrowDown") + Key("ArrowDown") + "1");
  // ArrowUp on the root has nowhere to go. The three steps down then reach the first folder, "Page
  // 0-0" and "Page 0-1".
  EXPECT_EQ(Js("document.querySelector('#list .row.sel .tt').textContent"), "Page 0-1");
  // The search looks through every row.
  Js("var q=document.getElementById('q');q.value='page 29-199';q.dispatchEvent(new Event('input'));1");
  // The row found is the last of the store, which came with the third piece and is not drawn while
  // the list stands near its top.
  EXPECT_EQ(Rows(), "Page 29-199=https://p29-199.test/");
  EXPECT_EQ(Js("__errors.join('|')"), "");
}

}  // namespace
