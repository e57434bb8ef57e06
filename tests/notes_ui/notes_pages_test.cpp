// The history and notes pages as written: their data, and data that can never
// break out of its place in the page.
#include <gtest/gtest.h>

#include <string>

#include "core/history_store.h"
#include "core/loc.h"
#include "core/own_page.h"
#include "core/settings_language.h"
#include "notes/page_notes.h"
#include "notes_ui/history_page.h"
#include "notes_ui/notes_page.h"
#include "platform/files.h"
#include "support/profile_stores.h"
#include "support/temp_home.h"
#include "window/main_window.h"

namespace {

// The search goes on one character after each find, so overlapping finds count too: "aa" is in
// "aaa" twice.
std::size_t Count(const std::string& text, const std::string& part) {
  std::size_t n = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

// The tests look for titles such as "Historique", so the language is set here and the list of
// preferred languages emptied, whatever the machine uses.
void French() {
  Loc::testing::Reset();
  Loc::testing::SetPreferredLanguages({});
  Settings::Language().AppLanguage = "fr";
}

// The history is shared by the tests as three parallel lists, so all three are emptied before and
// after each test.
class HistoryPageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    French();
    Settings::History().EditURLs().clear();
    Settings::History().EditTitles().clear();
    Settings::History().EditTimes().clear();
  }
  void TearDown() override {
    Settings::History().EditURLs().clear();
    Settings::History().EditTitles().clear();
    Settings::History().EditTimes().clear();
  }
  // Adds no time, so the lists differ in length unless a test sets the times. Entries go at the
  // end, and the first one added counts as the newest.
  void AddEntry(const std::string& title, const std::string& url) {
    Settings::History().EditTitles().push_back(title);
    Settings::History().EditURLs().push_back(url);
  }
  testsupport::TempHome home_;
};

TEST_F(HistoryPageTest, DataHoldsTheNewestTwoThousandWithTruncatedMillisecondsOrZero) {
  EXPECT_EQ(HistoryPage::DataJS(), "[]");
  EXPECT_EQ(HistoryPage::IconsJS(), "{}");

  // 2500 entries pass the limit of 2000: T1999 is the last one written, T2000 the first left out.
  for (int i = 0; i < 2500; ++i)
    AddEntry("T" + std::to_string(i), "https://s" + std::to_string(i) + ".test/");
  // 1700000000.9999 seconds are 1700000000999.9 milliseconds; cut off they end in 999, while
  // rounding would give 1700000001000. From the third entry on there is no time, and 0 is written.
  Settings::History().EditTimes() = {1700000000.9999, 1.5};  // shorter than the addresses
  const std::string data = HistoryPage::DataJS();
  EXPECT_EQ(Count(data, "{t:"), 2000u);
  EXPECT_EQ(
      data.rfind("[{t:'T0',u:'https://s0.test/',d:1700000000999},{t:'T1',u:'https://s1.test/',d:1500}", 0),
      0u);
  EXPECT_NE(data.find("{t:'T2',u:'https://s2.test/',d:0}"), std::string::npos);
  EXPECT_NE(data.find("'T1999'"), std::string::npos);
  EXPECT_EQ(data.find("'T2000'"), std::string::npos);
}

// 9.2e18 seconds are 9.2e21 milliseconds, far past the largest 64-bit number, about 9.22e18. C++
// leaves the conversion of such a double undefined, so the value must be held to the range first.
TEST_F(HistoryPageTest, ADamagedTimeIsHeldToTheRangeOfWholeNumbers) {
  AddEntry("far", "https://far.test/");
  AddEntry("before", "https://before.test/");
  Settings::History().EditTimes() = {9.2e18, -9.2e18};
  const std::string data = HistoryPage::DataJS();
  EXPECT_NE(data.find("u:'https://far.test/',d:9223372036854775807}"), std::string::npos) << data;
  EXPECT_NE(data.find("u:'https://before.test/',d:-9223372036854775808}"), std::string::npos) << data;
}

// The title and address contain the marks that the template uses for its own data. They must come
// out as plain text: filling marks again in text already put in would place the icons inside a
// title.
TEST_F(HistoryPageTest, TitlesAndAddressesStayDataInTheWrittenPage) {
  AddEntry("/*ICONS*/ </script><b>l'x", "https://a.test/?q=/*DATA*/");
  const std::string url = HistoryPage::WritePage();
  EXPECT_EQ(url, OwnPage::FileURL("rezuvid_historique.html"));
  const std::string page = testsupport::ReadText(platform::files::TempFolder() / "rezuvid_historique.html");
  EXPECT_NE(
      page.find(
          "var D=[{t:'/*ICONS*/ \\x3c/script>\\x3cb>l\\'x',u:'https://a.test/?q=/*DATA*/',d:0}],ICONS={};"),
      std::string::npos);
  // As many closing tags as in the template means that the title added none.
  EXPECT_EQ(Count(page, "</script>"), Count(HistoryPage::Template(), "</script>"));
  EXPECT_NE(page.find("<title>Historique</title>"), std::string::npos);
  // The pieces both pages share are in, in place of their marks.
  EXPECT_EQ(page.find("/*@list"), std::string::npos);
  EXPECT_NE(page.find("function listPage("), std::string::npos);
  EXPECT_NE(page.find("#q:focus{"), std::string::npos);
}

TEST(NotesPageTest, ThePageCarriesEveryItemNewestFirst) {
  testsupport::TempHome home;
  French();
  // The store is restarted once the temporary home is in place, so the first page is written with
  // no items.
  testsupport::RestartNotes();
  NotesPage::WritePage(testsupport::Notes());
  const std::string empty = testsupport::ReadText(platform::files::TempFolder() / "rezuvid_notes.html");
  EXPECT_NE(empty.find("var D=[],ICONS={};"), std::string::npos);

  const std::string first = testsupport::Notes().Add("https://a.test/", "/*ICONS*/", "y", "");
  const std::string second = testsupport::Notes().Add("https://b.test/", "deux\nlignes", "b", "une note");
  // Writes to the same file name again, so the page read below has replaced the empty one.
  const std::string url = NotesPage::WritePage(testsupport::Notes());
  EXPECT_EQ(url, OwnPage::FileURL("rezuvid_notes.html"));
  const std::string page = testsupport::ReadText(platform::files::TempFolder() / "rezuvid_notes.html");
  // The line break in the text is written as the two characters \n, as a raw one would break the
  // script's string literal.
  EXPECT_NE(
      page.find("var D=[{i:'" + second + "',c:'b',u:'https://b.test/',t:'deux\\nlignes',n:'une note'},{i:'" +
                first + "',c:'y',u:'https://a.test/',t:'/*ICONS*/',n:''}],ICONS={};"),
      std::string::npos);
  EXPECT_NE(page.find("<title>Notes</title>"), std::string::npos);
  testsupport::RestartNotes();
}

}  // namespace
