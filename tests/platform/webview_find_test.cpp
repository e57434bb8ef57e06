// Find in a web view: what WebKit marks and counts once a search has answered.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/picture.h"
#include "platform/webview.h"
#include "support/find_marks.h"
#include "support/page_view.h"
#include "support/virtual_clock.h"

namespace {

using testsupport::MarkedBands;

std::string Lines(int count, const std::string& text) {
  std::string lines;
  for (int i = 0; i < count; ++i) lines += "<p>ligne " + std::to_string(i) + " : " + text + "</p>";
  return "<!doctype html><meta charset=utf-8><style>body{font-size:20px;background:#fff}</style>" + lines;
}

class WebViewFindTest : public testsupport::PageViewTest {
 protected:
  // The counts told, in order, while waiting for the first.
  std::vector<int> Counts() {
    EXPECT_TRUE(WaitUntil([&] { return !counts_.empty(); }));
    return counts_;
  }
  std::optional<platform::Picture> Shot() {
    std::optional<platform::Picture> shot;
    bool done = false;
    web_->Snapshot(0, [&](std::optional<platform::Picture> p) {
      shot = std::move(p);
      done = true;
    });
    EXPECT_TRUE(WaitUntil([&] { return done; }));
    return shot;
  }
  void SetUp() override {
    PageViewTest::SetUp();
    if (HasFatalFailure()) return;
    web_->OnFindCounted = [this](int total) { counts_.push_back(total); };
  }

  std::vector<int> counts_;
};

// Counted, every match of the page stays marked in the highlight colour: a
// count made apart from the search would take the marks away again.
TEST_F(WebViewFindTest, EveryMatchStaysMarkedOnceCounted) {
  LoadHTML(Lines(8, "un été chaud"), "http://find.test/");
  web_->FindStart("ete", 2500);
  EXPECT_EQ(Counts(), std::vector<int>{8});
  const auto shot = Shot();
  ASSERT_TRUE(shot);
  EXPECT_EQ(MarkedBands(*shot), 8);
  EXPECT_EQ(Js("getSelection().toString()"), "été");
}

// However many matches the first marking takes in, the count is the page's
// own up to the most asked for, and one more past it.
TEST_F(WebViewFindTest, ManyMatchesAreCountedUpToTheMostAskedFor) {
  struct Case {
    int words;
    unsigned max;
    int counted;
  };
  for (const Case& c : {Case{300, 2500, 300}, Case{3000, 2500, 2501}, Case{40, 30, 31}}) {
    std::string words;
    for (int i = 0; i < c.words; ++i) words += "ete ";
    LoadHTML("<!doctype html><p>" + words, "http://find.test/" + std::to_string(c.words));
    counts_.clear();
    web_->FindStart("ete", c.max);
    EXPECT_EQ(Counts(), std::vector<int>{c.counted}) << c.words;
  }
}

// Texts asked for while WebKit still searches: only the latest is searched
// next, and only its count is told.
TEST_F(WebViewFindTest, TextsAskedForMeanwhileGiveOnlyTheLatestCount) {
  LoadHTML(Lines(8, "un été chaud"), "http://find.test/");
  for (const char* text : {"e", "et", "ete", "ete c"}) web_->FindStart(text, 2500);
  EXPECT_EQ(Counts(), std::vector<int>{8});
  EXPECT_EQ(Js("getSelection().toString()"), "été c");
  // Closed while a text waits: nothing more is searched or told.
  counts_.clear();
  web_->FindStart("ligne", 2500);
  web_->FindStart("ligne 1", 2500);
  web_->FindFinish();
  web_->FindStart("un", 2500);
  EXPECT_EQ(Counts(), std::vector<int>{8});
  EXPECT_EQ(Js("getSelection().toString()"), "un");
}

// A text typed while WebKit still searches runs as soon as that search answers, however long
// after the text before it was typed: never held back for a key that may follow.
TEST_F(WebViewFindTest, ATextTypedWhileTheEngineSearchesRunsOnceItAnswers) {
  LoadHTML(Lines(8, "un été chaud"), "http://find.test/");
  std::int64_t now = 1'000'000;
  platform::webview_testing::UseFindClock([&] { return now; });
  for (const std::int64_t gap : {1'000, 60'000, 120'000}) {
    counts_.clear();
    web_->FindFinish();
    now += 1'000'000;
    web_->FindStart("l", 2500);
    now += gap;  // the next key, before the loop has run: the engine is still at work
    web_->FindStart("ligne 1", 2500);
    EXPECT_EQ(Counts(), std::vector<int>{1}) << gap;
    EXPECT_EQ(Js("getSelection().toString()"), "ligne 1") << gap;
  }
  platform::webview_testing::UseFindClock(nullptr);
}

// Typed on while the engine searches, a text is first searched for the match
// it selects alone; only the text left gets its marks, then its whole count.
// A text not being typed is selected and marked by one search.
TEST_F(WebViewFindTest, OnlyTheTextLeftIsMarked) {
  using Asked = std::vector<std::pair<std::string, unsigned>>;
  struct Case {
    int lines;
    std::vector<std::string> typed;
    Asked asked;
    int counted;
    bool typing = true;
  };
  const Case cases[] = {
      {8, {"e", "et", "ete"}, {{"e", 0}, {"ete", 0}, {"ete", 100}}, 8},
      {8, {"l", "li", "ligne 1"}, {{"l", 0}, {"ligne 1", 0}, {"ligne 1", 100}}, 1},
      {8, {"z", "zz"}, {{"z", 0}, {"zz", 0}}, 0},
      {120, {"u", "un"}, {{"u", 0}, {"un", 0}, {"un", 100}, {"un", 2500}}, 120},
      {8, {"ete"}, {{"ete", 100}}, 8, false},
      {120, {"u", "un"}, {{"u", 100}, {"un", 100}, {"un", 2500}}, 120, false},
  };
  Asked asked;
  platform::webview_testing::TellFindsAsked([&](const std::string& text, unsigned marks) {
    asked.emplace_back(text, marks);
  });
  for (const Case& c : cases) {
    LoadHTML(Lines(c.lines, "un été chaud"), "http://find.test/" + c.typed.back());
    counts_.clear();
    asked.clear();
    for (const std::string& text : c.typed) web_->FindStart(text, 2500, c.typing);
    EXPECT_EQ(Counts(), std::vector<int>{c.counted}) << c.typed.back() << " typing " << c.typing;
    EXPECT_EQ(asked, c.asked) << c.typed.back() << " typing " << c.typing;
  }
  platform::webview_testing::TellFindsAsked(nullptr);
}

// Keys that come faster than a moment apart never wait for the marks of the
// text before: a text answered just after its key has its marks held that
// moment, and the next key's text goes first; a text older than that is
// marked as soon as it answers.
TEST_F(WebViewFindTest, TheMarksWaitAMomentForTheNextKey) {
  LoadHTML(Lines(8, "un été chaud"), "http://find.test/");
  std::vector<std::pair<std::string, unsigned>> asked;
  platform::webview_testing::TellFindsAsked([&](const std::string& text, unsigned marks) {
    asked.emplace_back(text, marks);
  });
  testsupport::VirtualClock clock;
  web_->FindStart("e", 2500);
  EXPECT_EQ(Js("getSelection().toString()"), "e");  // answered by then
  clock.Advance(10);
  web_->FindStart("et", 2500);
  EXPECT_EQ(Js("getSelection().toString()"), "ét");
  clock.Advance(15);
  EXPECT_EQ(Counts(), std::vector<int>{8});
  EXPECT_EQ(asked, (std::vector<std::pair<std::string, unsigned>>{{"e", 0}, {"et", 0}, {"et", 100}}));

  counts_.clear();
  asked.clear();
  web_->FindStart("un", 2500);
  clock.Advance(20);  // before the answer
  EXPECT_EQ(Counts(), std::vector<int>{8});
  EXPECT_EQ(asked, (std::vector<std::pair<std::string, unsigned>>{{"un", 0}, {"un", 100}}));
  platform::webview_testing::TellFindsAsked(nullptr);
}

// While keys may still come, WebKit walks the page no further than the match a text selects:
// that match alone is marked until the text's marks' turn, and then every match.
TEST_F(WebViewFindTest, ATypedTextMarksItsSelectedMatchAloneUntilItsMarksTurn) {
  LoadHTML(Lines(8, "un été chaud"), "http://find.test/");
  testsupport::VirtualClock clock;  // the marks wait on it
  web_->FindStart("ete", 2500);
  ASSERT_TRUE(WaitUntil([&] { return Js("getSelection().toString()") == "été"; }));
  auto shot = Shot();
  ASSERT_TRUE(shot);
  EXPECT_EQ(MarkedBands(*shot), 1);
  clock.Advance(15);
  EXPECT_EQ(Counts(), std::vector<int>{8});
  shot = Shot();
  ASSERT_TRUE(shot);
  EXPECT_EQ(MarkedBands(*shot), 8);
}

// Asked again while it is searched (Return on a text not counted yet), a text
// is not searched afresh: the search under way answers it and its count comes,
// however often it is asked meanwhile.
TEST_F(WebViewFindTest, ATextAskedAgainWhileSearchedIsCountedAllTheSame) {
  LoadHTML(Lines(8, "un été chaud"), "http://find.test/");
  std::vector<std::pair<std::string, unsigned>> asked;
  platform::webview_testing::TellFindsAsked([&](const std::string& text, unsigned marks) {
    asked.emplace_back(text, marks);
  });
  web_->FindStart("ete", 2500);
  EXPECT_TRUE(WaitUntil([&] {
    if (!counts_.empty()) return true;
    web_->FindStart("ete", 2500);
    return false;
  }));
  EXPECT_EQ(counts_, std::vector<int>{8});
  EXPECT_EQ(asked, (std::vector<std::pair<std::string, unsigned>>{{"ete", 0}, {"ete", 100}}));
  platform::webview_testing::TellFindsAsked(nullptr);
}

// A step's answer still to come when a search starts is no count of that
// search: each answer goes to what asked for it, and the latest text's count
// is the one told.
TEST_F(WebViewFindTest, AStepAnsweredLateCountsForNoSearch) {
  LoadHTML(Lines(8, "un été chaud"), "http://find.test/");
  web_->FindStart("ete", 2500);
  EXPECT_EQ(Counts(), std::vector<int>{8});
  counts_.clear();
  web_->FindStep(false);  // WebKit answers a step with one match
  web_->FindStart("un", 2500);
  EXPECT_EQ(Counts(), std::vector<int>{8});
  // The texts typed next are counted for themselves, not one answer behind.
  counts_.clear();
  for (const char* text : {"l", "ligne 1"}) web_->FindStart(text, 2500);
  EXPECT_EQ(Counts(), std::vector<int>{1});
  EXPECT_EQ(Js("getSelection().toString()"), "ligne 1");
}

}  // namespace
