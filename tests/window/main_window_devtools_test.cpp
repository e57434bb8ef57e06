// The reader view and the read-aloud text script on real pages: what the
// scripts take out of a page, and the window's reader state following it.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <filesystem>
#include <string>
#include <vector>

#include "commands/page_tools.h"
#include "devtools/read_aloud.h"
#include "platform/files.h"
#include "platform/dialogs.h"
#include "support/temp_home.h"
#include "window/main_window_fixture.h"

namespace {

using testsupport::Response;

// Each piece serves an expectation below. The navigation, aside, footer, inline script and small
// image must not show in the reader view, and the javascript link must lose its target. The second
// h1 tests the heading levels, the language is cut to its first part, and the inline overflow must
// be put back on closing.
const char kArticle[] =
    "<!doctype html><html lang='en-GB' style='overflow:scroll'><head><meta charset='utf-8'>"
    "<title>Doc title</title></head><body>"
    "<nav><p>Navigation text that is long enough to count as a paragraph here.</p></nav>"
    "<article><h1>The headline</h1><h2>Why it matters</h2>"
    "<p>First paragraph of the article, long enough to be read, with <a href='javascript:alert(1)'>a bad "
    "link</a> and <a href='/next'>a good link</a>.</p>"
    "<h3>Is it so?</h3><p>Second paragraph<script>var hidden = 1;</script> of the article.</p>"
    "<aside><p>An aside that is not part of the article.</p></aside>"
    "<ul><li>one item in a list</li><li>two</li></ul><h1>Another top heading</h1>"
    "<img src='/small.png' width='150' height='20'>"
    "<footer><p>Footer text</p></footer></article></body></html>";

class MainWindowDevtoolsTest : public testsupport::MainWindowFixture {
 protected:
  void SetUp() override {
    MainWindowFixture::SetUp();
    if (HasFatalFailure()) return;
    server_.Route("/article", Response{.body = kArticle});
  }
  // Sets window_, which Page relies on, so a test calls this or assigns window_ itself before
  // running any script.
  BrowserTab* OpenArticle() {
    window_ = Open(server_.URL("/article"));
    WaitLoaded(window_, server_.URL("/article"));
    return window_->CurrentTab();
  }
  // The order matters: the fake speech program may still be running, and the question hook holds a
  // pointer to this fixture, so both are let go before the window and the home folder are torn
  // down.
  void TearDown() override {
    ReadAloud::StopReading();
    platform::dialogs::testing::SetAskHook(nullptr);
    MainWindowFixture::TearDown();
  }
  std::string Page(const std::string& script) { return RunScriptText(window_->CurrentTab()->Web(), script); }
  // A speech program that reads for ever and knows no voices; the questions asked go to asked_.
  void FakeSpeech() {
    // With exec the shell becomes the sleep itself, so stopping the started process leaves no
    // child behind. Sixty seconds outlasts the checks, and the text to read is ignored.
    const auto program = home_.Root() / "speak";
    testsupport::WriteText(program, "#!/bin/sh\nexec sleep 60\n");
    // A written file is not executable by default, and the program could not be started without
    // this.
    std::filesystem::permissions(program, std::filesystem::perms::owner_all);
    ReadAloud::testing::SetSpeechProgram(program.string());
    // Answers 0 in place of a real message box, which would block the test waiting for a click.
    platform::dialogs::testing::SetAskHook([this](const platform::dialogs::Question& q) {
      asked_.push_back(q.message);
      return 0;
    });
  }

  MainWindow* window_ = nullptr;
  std::vector<std::string> asked_;
};

TEST_F(MainWindowDevtoolsTest, ReaderViewShowsTheArticleAloneAndSwitchesBack) {
  BrowserTab* tab = OpenArticle();
  window_->HandleMenu("reader");
  ASSERT_TRUE(WaitUntil([&] { return Page("!!document.getElementById('dorv-reader')") == "true"; }));
  EXPECT_EQ(Page("document.querySelector('#dorv-reader .rd-wrap h1').textContent"), "The headline");
  // The host is shown without the test server's port.
  EXPECT_EQ(Page("document.querySelector('#dorv-reader .rd-host').textContent"), "127.0.0.1");
  // Only direct children of the body are listed. The first h1 is missing because it became the
  // view's title, and the second is lowered to H2. The list items run together as "listtwo" since
  // textContent puts nothing between them.
  EXPECT_EQ(Page("Array.from(document.querySelectorAll('.rd-body > *')).map(e => e.tagName + ':' + "
                 "e.textContent).join('|')"),
            "H2:Why it matters|P:First paragraph of the article, long enough to be read, with a bad link "
            "and a good link.|H3:Is it so?|P:Second paragraph of the article.|UL:one item in a listtwo|"
            "H2:Another top heading");
  // The bad link keeps its text but has no href. Its null joins as an empty string, hence the
  // leading comma, while the relative /next has become a full address.
  EXPECT_EQ(Page("Array.from(document.querySelectorAll('.rd-body a')).map(a => a.getAttribute('href'))"
                 ".join()"),
            "," + server_.URL("/next"));
  EXPECT_EQ(Page("document.documentElement.style.overflow"), "hidden");
  // The view is already in the page, but the tab learns of it from a probe on the test clock,
  // which has not moved yet. After 250 ms the probe runs, and its answer still has to come back
  // from the page, so the state is waited for.
  EXPECT_FALSE(tab->ReaderActive());
  clock_.Advance(250);
  EXPECT_TRUE(WaitUntil([&] { return tab->ReaderActive(); }));

  window_->HandleMenu("reader");
  ASSERT_TRUE(WaitUntil([&] { return Page("!!document.getElementById('dorv-reader')") == "false"; }));
  // "scroll" is the inline value the article's html tag had before the view set it to hidden, and
  // 0 means that the view's style sheet was taken away.
  EXPECT_EQ(Page("document.documentElement.style.overflow + document.adoptedStyleSheets.length"), "scroll0");
  clock_.Advance(250);
  EXPECT_TRUE(WaitUntil([&] { return !tab->ReaderActive(); }));

  // Closed from inside the page, the view is seen closed at the next probe.
  window_->HandleMenu("reader");
  clock_.Advance(250);
  ASSERT_TRUE(WaitUntil([&] { return tab->ReaderActive(); }));
  Page("document.dispatchEvent(new KeyboardEvent('keydown', {key: 'Escape'})); 1");
  EXPECT_EQ(Page("String(window.__dorvReader)"), "null");
  window_->SyncReaderState();
  EXPECT_TRUE(WaitUntil([&] { return !tab->ReaderActive(); }));
}

TEST_F(MainWindowDevtoolsTest, ReaderOnTheNewTabPageDoesNothing) {
  window_ = Open();
  ASSERT_TRUE(WaitUntil([&] { return window_->CurrentTab() && !window_->CurrentTab()->State().IsLoading(); }));
  // On an ordinary page the command leaves a probe waiting on the clock, so an unchanged count
  // shows that it stopped before scheduling one.
  const std::size_t pending = platform::virtual_clock::PendingCount();
  window_->HandleMenu("reader");
  EXPECT_EQ(platform::virtual_clock::PendingCount(), pending);
}

TEST_F(MainWindowDevtoolsTest, TextScriptTakesTheTitleAndTheArticlesBlocks) {
  OpenArticle();
  const auto answer = nlohmann::json::parse(Page(ReadAloud::TextScript()));
  // The page declares en-GB; only the part before the hyphen is given.
  EXPECT_EQ(answer["l"], "en");
  EXPECT_EQ(answer["t"],
            "The headline.\nThe headline.\nWhy it matters.\nFirst paragraph of the article, long enough to "
            "be "
            "read, with a bad link and a good link.\nIs it so?\nSecond paragraphvar hidden = 1; of the "
            "article.\none item in a list\ntwo\nAnother top heading.");

  // A selection of more than 20 characters is read alone.
  Page("var r = document.createRange(); r.selectNodeContents(document.querySelector('article p'));"
       "getSelection().removeAllRanges(); getSelection().addRange(r); 1");
  // The chosen paragraph is well over the limit. No title is put in front of a selection, and its
  // own full stop is not doubled.
  EXPECT_EQ(nlohmann::json::parse(Page(ReadAloud::TextScript()))["t"],
            "First paragraph of the article, long enough to be read, with a bad link and a good link.");
}

TEST_F(MainWindowDevtoolsTest, ShortArticleGivesWayToTheRichestParagraphContainer) {
  // The article holds a single paragraph of 39 characters, while the two in the other container
  // are longer. With no lang attribute and no h1, the language comes out empty and the spoken
  // title falls back to the title element, "T".
  server_.Route("/short", Response{.body = "<!doctype html><title>T</title><body><article><p>Too short an "
                                           "article to be the content.</p></article><div id='main'><div>"
                                           "<p>A paragraph of quite enough characters to count for the "
                                           "score.</p>"
                                           "<p>Another paragraph of quite enough characters to count too.</p>"
                                           "</div></div></body>"});
  window_ = Open(server_.URL("/short"));
  WaitLoaded(window_, server_.URL("/short"));
  const auto answer = nlohmann::json::parse(Page(ReadAloud::TextScript()));
  EXPECT_EQ(answer["l"], "");
  EXPECT_EQ(answer["t"],
            "T.\nA paragraph of quite enough characters to count for the score.\nAnother paragraph of quite "
            "enough characters to count too.");
}

TEST_F(MainWindowDevtoolsTest, ReadAloudCommandReadsTheCurrentTabUntilStoppedOrClosed) {
  FakeSpeech();

  BrowserTab* tab = OpenArticle();
  window_->HandleMenu("readaloud");
  ASSERT_TRUE(WaitUntil([&] { return ReadAloud::IsSpeakingTab(tab); }));
  // The file starts with the title and then the h1, which is the same text: 13 characters, a line
  // break and 13 more make 27.
  EXPECT_EQ(testsupport::ReadText(ReadAloud::TextFilePath()).substr(0, 27), "The headline.\nThe headline.");
  // While something is being read, the same command stops it, at once and without asking the page.
  window_->HandleMenu("readaloud");
  EXPECT_FALSE(ReadAloud::IsSpeaking());

  // Closing the tab being read stops it; a page without text says so.
  window_->HandleMenu("readaloud");
  ASSERT_TRUE(WaitUntil([&] { return ReadAloud::IsSpeakingTab(tab); }));
  server_.Route("/empty", Response{.body = "<!doctype html><title>x</title><body></body>"});
  window_->NewTab(server_.URL("/empty"));
  WaitLoaded(window_, server_.URL("/empty"));
  // Index 0 is the article being read. The empty page stays as the current tab, so the next
  // command finds nothing to read there, its title alone not being enough.
  window_->CloseTab(0);
  EXPECT_FALSE(ReadAloud::IsSpeaking());
  window_->HandleMenu("readaloud");
  ASSERT_TRUE(WaitUntil([&] { return !asked_.empty(); }));
  EXPECT_EQ(asked_, std::vector<std::string>{"Aucun texte à lire dans cette page."});
  EXPECT_FALSE(ReadAloud::IsSpeaking());
}

TEST_F(MainWindowDevtoolsTest, ReadAloudMarksTheTabReadAndSaysWhenTheSpeechProgramIsMissing) {
  FakeSpeech();

  // Another tab made current before the page answers: the tab asked is the one read.
  BrowserTab* tab = OpenArticle();
  // Both tabs show the same article, so the text could not tell which one was read; only the tab
  // pointer can.
  window_->NewTab(server_.URL("/article"));
  WaitLoaded(window_, server_.URL("/article"));
  window_->SelectTab(0);
  window_->HandleMenu("readaloud");
  window_->SelectTab(1);
  ASSERT_TRUE(WaitUntil([&] { return ReadAloud::IsSpeaking(); }));
  EXPECT_TRUE(ReadAloud::IsSpeakingTab(tab));
  // Tab 1 is current while tab 0 is being read: the command stops the reading rather than starting
  // on the current tab.
  window_->HandleMenu("readaloud");
  EXPECT_FALSE(ReadAloud::IsSpeaking());

  // The answer of a tab that closed meanwhile is dropped.
  window_->SelectTab(0);
  window_->HandleMenu("readaloud");
  window_->CloseTab(0);
  // Something that must not happen cannot be waited for, so a late answer is given 300 ms to
  // arrive. No message may appear either.
  Settle(300);
  EXPECT_FALSE(ReadAloud::IsSpeaking());
  EXPECT_TRUE(asked_.empty());

  ReadAloud::testing::SetSpeechProgram((home_.Root() / "missing").string());
  // The second article tab is now the current one, so there is text to read and only the program
  // is missing.
  window_->HandleMenu("readaloud");
  ASSERT_TRUE(WaitUntil([&] { return !asked_.empty(); }));
  EXPECT_EQ(asked_, std::vector<std::string>{PageTools::kNoSpeechProgram});
  EXPECT_FALSE(ReadAloud::IsSpeaking());
}

TEST_F(MainWindowDevtoolsTest, ATextPageThatCannotBeWrittenIsToldInAMessageBox) {
  std::vector<std::string> alerts;
  // The hook refers to the local list, so it is removed below before the list goes out of scope.
  platform::dialogs::testing::SetAlertHook([&](const std::string& text) { alerts.push_back(text); });
  // A folder where the page file would go: the file cannot replace it.
  const std::filesystem::path blocked = platform::files::TempFolder() / "rezuvid_source_1.html";
  // The child x keeps the folder from being empty, so a plain remove could not clear it out of the
  // way either.
  std::filesystem::create_directories(blocked / "x");
  OpenArticle();
  window_->HandleMenu("devsource");
  ASSERT_TRUE(WaitUntil([&] { return !alerts.empty(); }));
  platform::dialogs::testing::SetAlertHook(nullptr);
  // Left in place, the folder would block the first source page of any later test that uses the
  // same temporary folder.
  std::filesystem::remove_all(blocked);
  EXPECT_EQ(alerts, std::vector<std::string>{"Code source indisponible pour cette page"});
  EXPECT_EQ(window_->Tabs().Count(), 1);
  // The number is used up even though the write failed and no tab was opened.
  EXPECT_EQ(window_->Pages().TextPages(), 1);  // the next page is number 2
}

}  // namespace
