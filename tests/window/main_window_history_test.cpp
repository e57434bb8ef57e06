// Highlights on real pages and the history and notes pages in a real window.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "core/history_store.h"
#include "core/text.h"
#include "notes/page_notes.h"
#include "platform/dialogs.h"
#include "support/profile_stores.h"
#include "support/temp_home.h"
#include "support/text_prompts.h"
#include "window/notes_window_fixture.h"

namespace {

using testsupport::Response;

// Drives real browser windows against a local test server to check highlights with their notes,
// and the history and notes pages. The fixture serves one page at /p; OpenPage loads it and fills
// url_ and window_, so a test calls it before using either. Commands go in through HandleMenu, or
// data goes straight into the notes and history stores, and the outcome is read back by scripts
// run in the page. Loads and page changes finish later than the call that starts them, hence the
// polling with WaitUntil before the checks that depend on them.
class MainWindowHistoryTest : public testsupport::NotesWindowFixture {
 protected:
  void SetUp() override {
    NotesWindowFixture::SetUp();
    // A fatal failure in the base SetUp ends only that function, so without this check the route
    // would be added to a half-prepared fixture.
    if (HasFatalFailure()) return;
    // The paragraph 'a' holds three text nodes, "Le ", "chat" and "   dort.", with a run of three
    // blanks. The script and the textarea repeat visible words, so a search that entered them
    // would change the counts.
    server_.Route("/p", Response{.body = "<!doctype html><meta charset='utf-8'><title>P</title>"
                                         "<p id='a'>Le <b>chat</b>   dort.</p><p>Un</p><p>Deux</p>"
                                         "<script>var s='chat dort';</script><textarea>Un Deux</textarea>"});
  }
  // Gives "marks/badges": "3/1" means three highlighted pieces of text and one note badge.
  std::string Marks(BrowserTab* tab) {
    return Eval(tab,
                "String(document.querySelectorAll('mark.dorv-hl').length)+'/'+"
                "String(document.querySelectorAll('span.dorv-nb').length)");
  }
  BrowserTab* OpenPage() {
    url_ = server_.URL("/p");
    MainWindow* window = Open(url_);
    window_ = window;
    WaitLoaded(window, url_);
    // The title can come before the load ends; the end lays the page's stored notes again,
    // so the tests begin only after it.
    BrowserTab* tab = window->CurrentTab();
    // ASSERT_TRUE needs a void function; a timeout here is recorded as a failure and the tab is
    // returned all the same.
    EXPECT_TRUE(WaitUntil([&] { return tab->State().Progress() == 100; }));
    return tab;
  }
  testsupport::TempHome home_;
  MainWindow* window_ = nullptr;
  std::string url_;
};

TEST_F(MainWindowHistoryTest, AHighlightOfTheSelectionIsStoredMarkedLaidAgainAndCleared) {
  BrowserTab* tab = OpenPage();
  std::string asked;
  platform::dialogs::testing::SetAskHook([&](const platform::dialogs::Question& q) {
    asked = q.message;
    return 0;
  });
  // The blanks around the answer are there to be trimmed: the stored note is expected as "ma
  // note".
  testsupport::AnswerTextPrompts(
      [](const testsupport::AskedText&) { return std::optional<std::string>("  ma note "); });
  window_->HandleMenu("hlg");  // nothing selected: a message, nothing stored
  ASSERT_TRUE(WaitUntil([&] { return !asked.empty(); }));
  EXPECT_EQ(asked, "Sélectionnez d'abord le texte.");
  EXPECT_TRUE(testsupport::Notes().Ids().empty());

  Eval(tab, "getSelection().selectAllChildren(document.getElementById('a'));1");
  window_->HandleMenu("hlnote");
  ASSERT_TRUE(WaitUntil([&] { return testsupport::Notes().Ids().size() == 1; }));
  // The run of three blanks is stored as one, so laying the passage again has to match it against
  // text with different spacing.
  EXPECT_EQ(testsupport::Notes().Texts()[0], "Le chat dort.");
  EXPECT_EQ(testsupport::Notes().Colors()[0], "y");
  EXPECT_EQ(testsupport::Notes().Notes()[0], "ma note");
  EXPECT_EQ(testsupport::Notes().Keys()[0], url_);
  // One mark per text node the passage runs through, one badge after the last.
  ASSERT_TRUE(WaitUntil([&] { return Marks(tab) == "3/1"; }));

  // A new document of the page gets them again once loaded.
  Eval(tab, "window.__old=1;1");
  tab->Web().Reload();
  // The old document already counts 3/1. The flag set on its window object is gone in the new one,
  // which proves that the marks were laid again.
  ASSERT_TRUE(WaitUntil([&] { return Eval(tab, "String(!window.__old)") == "true" && Marks(tab) == "3/1"; }));

  window_->HandleMenu("hlclear");
  EXPECT_TRUE(testsupport::Notes().Ids().empty());
  ASSERT_TRUE(WaitUntil([&] { return Marks(tab) == "0/0"; }));
  // Clearing has to unwrap the marks and leave the markup as it was served, the three blanks
  // included.
  EXPECT_EQ(Eval(tab, "document.getElementById('a').innerHTML"), "Le <b>chat</b>   dort.");
}

TEST_F(MainWindowHistoryTest, TheScriptFindsPassagesAcrossBlocksOnceAndNeverInScriptsOrTextAreas) {
  BrowserTab* tab = OpenPage();
  testsupport::Notes().Add(url_, "Un Deux", "b", "une note");  // two paragraphs that touch
  testsupport::Notes().Add(url_, "introuvable", "y", "");
  // Two notes are stored but "introuvable" is not in the page, so the count is 1. The second run
  // finds the same passage again and must not wrap it twice.
  EXPECT_EQ(Eval(tab, testsupport::Notes().Script(url_, ""), true), "1");
  EXPECT_EQ(Eval(tab, testsupport::Notes().Script(url_, ""), true), "1");
  // "Un" and "Deux" are separate text nodes, hence two marks, with one badge for the one note.
  EXPECT_EQ(Marks(tab), "2/1");
  EXPECT_EQ(Eval(tab, "document.querySelector('textarea').value+'|'+document.scripts[0].textContent"),
            "Un Deux|var s='chat dort';");

  EXPECT_EQ(Eval(tab, PageNotes::ClearScript(), true), "1");
  EXPECT_EQ(Marks(tab), "0/0");
  // Laying the notes again after a clear shows that clearing leaves nothing behind that would stop
  // the script from marking.
  EXPECT_EQ(Eval(tab, testsupport::Notes().Script(url_, ""), true), "1");
  EXPECT_EQ(Marks(tab), "2/1");
}

TEST_F(MainWindowHistoryTest, ThePagesScriptsCanNeitherReadANoteNorDriveTheNoteCard) {
  BrowserTab* tab = OpenPage();
  // The word "personne" is in the note and nowhere in the page, so finding it in the page's source
  // would mean that the note leaked.
  const std::string id = testsupport::Notes().Add(url_, "chat dort.", "y", "ne le dis à personne");
  // The note was added after the first load ended, so the page is loaded again to have it laid.
  // "chat dort." runs through two text nodes: 2/1.
  tab->LoadURL(url_);
  ASSERT_TRUE(WaitUntil([&] { return Marks(tab) == "2/1"; }));

  // What a page's script can find: the marks and the card's host, nothing of the note.
  EXPECT_EQ(Eval(tab,
                 "var h=document.documentElement.outerHTML;"
                 "[h.indexOf('personne')<0,!document.querySelector('[data-n],#dorv-pop,textarea.lp'),"
                 "[].every.call(document.querySelectorAll('body *'),function(e){return !e.shadowRoot})].join()"),
            "true,true,true");
  // Clicks, hovers and keys made by the page's script are not the user's: no card opens,
  // nothing changes, whatever it clicks inside the card's host.
  Eval(tab,
       "var m=document.querySelector('mark.dorv-hl'),b=document.querySelector('span.dorv-nb');"
       "m.dispatchEvent(new MouseEvent('mouseover',{bubbles:true}));m.click();b.click();"
       "[].forEach.call(document.body.children,function(e){e.click();"
       "e.dispatchEvent(new KeyboardEvent('keydown',{key:'Enter',ctrlKey:true,bubbles:true}))});1");
  EXPECT_EQ(Eval(tab, "document.documentElement.outerHTML.indexOf('personne')<0"), "true");
  EXPECT_EQ(Eval(tab, "String(window.__dorvGuard.pop.className)", true), "");
  // The highlights' own world is heard, after anything the page's script may have set off.
  Eval(tab,
       "webkit.messageHandlers." + std::string(PageNotes::kMessageName) + ".postMessage('pagenote?tok=" +
           PageNotes::Token() + "&act=save&id=" + id + "&n=ne%20le%20dis%20%C3%A0%20personne&c=b');1",
       true);
  // The colour goes from "y" to "b" only when the save is handled, so the checks below wait for
  // it. The test for an empty list guards the index.
  ASSERT_TRUE(WaitUntil([&] { return !testsupport::Notes().Colors().empty() && testsupport::Notes().Colors()[0] == "b"; }));
  ASSERT_EQ(testsupport::Notes().Notes().size(), 1u);
  EXPECT_EQ(testsupport::Notes().Notes()[0], "ne le dis à personne");
  EXPECT_EQ(Marks(tab), "2/1");
  EXPECT_EQ(tab->State().PageURL(), url_);
}

TEST_F(MainWindowHistoryTest, TheHistoryAndNotesPagesOpenOnceAndShowFreshData) {
  BrowserTab* web = OpenPage();
  // The lists go together by position. The second title is empty and there is a single time for
  // two pages, so the page must cope with both.
  Settings::History().EditURLs() = {"https://a.test/", "https://b.test/x"};
  Settings::History().EditTitles() = {"<b>Alpha</b>", ""};
  Settings::History().EditTimes() = {1.7e9};
  window_->HandleMenu("showhistory");
  BrowserTab* history = window_->CurrentTab();
  ASSERT_NE(history, web);
  EXPECT_EQ(history->State().PageTitle(), "Historique");
  ASSERT_TRUE(WaitUntil(
      [&] { return !history->State().IsLoading() && Text::ContainsNoCase(history->State().PageURL(), "rezuvid_historique"); }));
  // The tags in the first title come back as plain text, so they were escaped. The page without a
  // title shows its host, b.test.
  EXPECT_EQ(Eval(history,
                 "[].map.call(document.querySelectorAll('a.row'),function(a){"
                 "return a.querySelector('.ti').textContent+'>'+a.getAttribute('href')}).join('|')"),
            "<b>Alpha</b>>https://a.test/|b.test>https://b.test/x");
  EXPECT_EQ(Eval(history, "document.getElementById('count').textContent"), "2 pages");

  // Asked again from another tab: the same tab, written anew.
  window_->SelectTab(0);
  Settings::History().EditURLs().push_back("https://c.test/");
  Settings::History().EditTitles().push_back("C");
  window_->HandleMenu("showhistory");
  EXPECT_EQ(window_->CurrentTab(), history);
  EXPECT_EQ(window_->Tabs().Count(), 2);
  ASSERT_TRUE(
      WaitUntil([&] { return Eval(history, "document.getElementById('count').textContent") == "3 pages"; }));

  testsupport::Notes().Add(url_ + "#x", "<i>passage</i>", "p", "ma note");
  window_->HandleMenu("shownotes");
  BrowserTab* notes = window_->CurrentTab();
  ASSERT_EQ(window_->Tabs().Count(), 3);
  ASSERT_TRUE(
      WaitUntil([&] { return !notes->State().IsLoading() && Text::ContainsNoCase(notes->State().PageURL(), "rezuvid_notes"); }));
  // The passage and its tags are shown as text, and the link leads to url_ without the "#x" the
  // note was added with.
  EXPECT_EQ(Eval(notes,
                 "var r=document.querySelector('a.row');r.querySelector('.qt').textContent+'|'+"
                 "r.querySelector('.nt').textContent+'|'+r.getAttribute('href')+'|'+"
                 "document.getElementById('count').textContent"),
            "<i>passage</i>|ma note|" + url_ + "|1 surlignage");
}

}  // namespace
