// The highlights store: its file, its page keys, its changes and the
// "pagenote" commands that pages send to it.
#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>
#include <string>

#include "core/list_files.h"
#include "core/settings.h"
#include "core/text.h"
#include "notes/page_notes.h"
#include "platform/crypto.h"
#include "platform/loop.h"
#include "support/profile_stores.h"
#include "support/temp_home.h"
#include "support/virtual_clock.h"
#include "support/waits.h"

namespace {

using platform::crypto::Base64Encode;

// The end of an item line that was added or changed at 1700000000: when, as a sixth field.
constexpr const char* kAdded = "\t1700000000\n";

// gtest builds the members before SetUp and destroys them after TearDown, so both restarts of the
// shared store happen while the temporary home exists. Without the restarts, a test would start
// with the items another one left in memory.
class PageNotesTest : public ::testing::Test {
 protected:
  void SetUp() override { testsupport::RestartNotes(); }
  void TearDown() override { testsupport::RestartNotes(); }
  std::filesystem::path File() const { return Settings::DataFolder() / "notes-pages.txt"; }
  // The file once the writing (on a worker thread) has ended.
  std::string FileText() const {
    Settle();
    return testsupport::ReadText(File());
  }
  // The flush comes first because a write still under way would look like no write at all, and a
  // test that expects no file would pass by luck.
  bool Written() const {
    Settle();
    return std::filesystem::exists(File());
  }
  static void Settle() {
    EXPECT_TRUE(Settings::FlushDataFileWrites());
  }
  // One item line without its end: id, colour, key, then text and note in Base64, so a tab or line
  // break inside them cannot split the line. Callers add the line end themselves, or kAdded where
  // the store has stamped a time.
  static std::string Line(const std::string& id, const std::string& c, const std::string& key,
                          const std::string& text, const std::string& note) {
    return id + "\t" + c + "\t" + key + "\t" + Base64Encode(text) + "\t" + Base64Encode(note);
  }
  testsupport::TempHome home_;
};

// The query stays in the key, so two queries of one path are two pages. An address that begins
// with its hash has the empty key.
TEST(PageNotesKeyTest, ThePageKeyIsTheAddressBeforeItsFirstHash) {
  const std::pair<const char*, const char*> cases[] = {
      {"https://a.test/p?q=1#part", "https://a.test/p?q=1"},
      {"https://a.test/p", "https://a.test/p"},
      {"https://a.test/#x#y", "https://a.test/"},
      {"#top", ""},
      {"", ""},
  };
  for (const auto& [url, key] : cases) EXPECT_EQ(PageNotes::KeyOf(url), key) << url;
}

TEST(PageNotesKeyTest, OnePageIsTheSameSchemeAndHostInAnyCaseAndTheSamePathExactly) {
  struct Case {
    const char* a;
    const char* b;
    bool same;
  } cases[] = {
      {"https://a.test/p?q=1", "HTTPS://A.Test/p?q=1", true},
      {"https://a.test/A", "https://a.test/a", false},
      {"https://a.test/p?q=A", "https://a.test/p?q=a", false},
      {"https://a.test", "https://A.TEST", true},
      {"https://a.test", "https://a.test/", false},
      {"file:///tmp/A.html", "file:///tmp/a.html", false},
      {"about:blank", "about:blank", true},
      {"", "", true},
  };
  for (const Case& c : cases) EXPECT_EQ(PageNotes::SamePage(c.a, c.b), c.same) << c.a << " | " << c.b;
}

// The four lines end in CR LF, LF or a CR alone, and each must end a line. The third has a sixth
// field that is no time and is still read; the second lacks its note field and is dropped.
TEST_F(PageNotesTest, TheFileIsReadOnceWhateverItsLineEndsAndBadLines) {
  testsupport::WriteText(File(), Line("1", "g", "https://a.test/", "un", "") + "\r\n" +  //
                                     "2\ty\thttps://a.test/\tZGV1eA==\r\n" +             // four fields
                                     "\n" +                                              // blank
                                     Line("3", "b", "https://b.test/", "trois", "n") + "\textra\r" +
                                     Line("4", "p", "HTTPS://A.TEST/", "quatre", "") + "\n");
  // This first question makes the store read the file. Items 1 and 4 are counted: the fragment is
  // cut off and the host compared in any case.
  EXPECT_EQ(testsupport::Notes().CountFor("https://a.test/#frag"), 2);  // the key's letter case does not count
  EXPECT_EQ(testsupport::Notes().Ids(), (std::vector<std::string>{"1", "3", "4"}));
  EXPECT_EQ(testsupport::Notes().Texts(), (std::vector<std::string>{"un", "trois", "quatre"}));
  EXPECT_EQ(testsupport::Notes().Notes()[1], "n");

  // Read once per run: a later file is not read on top.
  testsupport::WriteText(File(), Line("9", "y", "https://a.test/", "neuf", "") + "\n");
  // Item 9 is on the same page: reading the file again on top would give 3, reading it in place of
  // the old items 1.
  EXPECT_EQ(testsupport::Notes().CountFor("https://a.test/"), 2);
}

// The line's first four fields are sound, but the NUL bytes make the store refuse the whole file.
// The explicit length 3 is needed, as a plain literal would end at its first NUL.
TEST_F(PageNotesTest, ADamagedFileIsPutAsideWholeAndNeverWrittenOver) {
  const std::string damaged = Line("1", "y", "https://a.test/", "un", "") + std::string("\0\0\0", 3) + "\n";
  testsupport::WriteText(File(), damaged);
  EXPECT_EQ(testsupport::Notes().CountFor("https://a.test/"), 0);
  // The clock is set before the item is added, so that its time is the one in kAdded.
  testsupport::VirtualClock clock(1700000000);
  const std::string id = testsupport::Notes().Add("https://b.test/", "deux", "g", "");
  // The new file holds the added item alone; nothing of the refused one is carried over.
  EXPECT_EQ(FileText(), Line(id, "g", "https://b.test/", "deux", "") + kAdded);
  std::filesystem::path aside = File();
  // += appends to the file name without a separator, which gives "notes-pages.txt.illisible" in
  // the same folder.
  aside += ".illisible";
  EXPECT_EQ(testsupport::ReadText(aside), damaged);
}

// The bad bytes sit inside Base64, so the file itself is plain ASCII and is not put aside. Each
// bad byte here becomes one U+FFFD, also the \xC3 at the end of the note, whose second byte is
// missing.
TEST_F(PageNotesTest, TextsThatAreNotUtf8AreMendedAsTheyAreRead) {
  testsupport::WriteText(File(), Line("1", "g", "https://a.test/", "caf\xE9 \xFF!", "n\xC3") + "\n");
  EXPECT_EQ(testsupport::Notes().CountFor("https://a.test/"), 1);
  EXPECT_EQ(testsupport::Notes().Texts(), std::vector<std::string>{"caf\uFFFD \uFFFD!"});
  EXPECT_EQ(testsupport::Notes().Notes(), std::vector<std::string>{"n\uFFFD"});
}

// The text holds a tab and a CR LF, the very signs that part fields and lines in the file, and
// must come through unchanged. The address loses its "#s" when it becomes the key.
TEST_F(PageNotesTest, AddedItemsAreWrittenWithTheirTextsIntactAndComeBackFromTheFile) {
  const std::string text = "a\tb\r\nc é";
  const std::string note = "ligne 1\nligne 2";
  testsupport::VirtualClock clock(1700000000);
  const std::string id = testsupport::Notes().Add("https://a.test/p#s", text, "p", note);
  ASSERT_GE(id.size(), 2u);
  EXPECT_EQ(id.find_first_not_of("0123456789"), std::string::npos) << id;
  EXPECT_EQ(FileText(), Line(id, "p", "https://a.test/p", text, note) + kAdded);

  const std::string second = testsupport::Notes().Add("https://b.test/", "x", "y", "");
  // The file keeps the order of adding, the newest last. The virtual clock has not moved, so both
  // lines end in the same time.
  EXPECT_EQ(FileText(), Line(id, "p", "https://a.test/p", text, note) + kAdded +
                            Line(second, "y", "https://b.test/", "x", "") + kAdded);
}

// Two items share the id 11 on purpose: a change by id reaches each of them, not just the first.
TEST_F(PageNotesTest, ChangesFindItemsByIdOrPageIgnoringCaseAndRewriteTheFileOnlyWhenTheyChangeIt) {
  testsupport::WriteText(File(), Line("11", "y", "https://a.test/", "un", "") + "\n" +
                                     Line("22", "g", "https://b.test/", "deux", "") + "\n" +
                                     Line("11", "b", "https://c.test/", "un bis", "vieille") + "\n");
  // 501 letters go in and 500 are kept: a longer note is cut, not refused.
  testsupport::Notes().SetNote("11", std::string(501, 'n'), "");
  EXPECT_EQ(testsupport::Notes().Notes()[0], std::string(500, 'n'));
  EXPECT_EQ(testsupport::Notes().Notes()[2], std::string(500, 'n'));
  EXPECT_EQ(testsupport::Notes().Colors()[0], "y");  // "" keeps the colour
  testsupport::Notes().SetNote("22", "", "p");
  EXPECT_EQ(testsupport::Notes().Colors()[1], "p");
  // With two items of this id, the page of the first in file order is given.
  EXPECT_EQ(testsupport::Notes().PageOf("11"), "https://a.test/");
  EXPECT_EQ(testsupport::Notes().PageOf("33"), "");

  // The writes of the changes above must end before the file is removed; a late one would bring it
  // back and look like a write made by the calls below.
  Settle();
  std::filesystem::remove(File());
  testsupport::Notes().SetNote("33", "rien", "b");  // unknown id: nothing changes, nothing is written
  testsupport::Notes().RemoveById("33");
  testsupport::Notes().ClearPage("https://d.test/");
  EXPECT_EQ(testsupport::Notes().Ids().size(), 3u);
  EXPECT_FALSE(Written());

  // Both items with the id 11 go, which leaves the one on b.test.
  testsupport::Notes().RemoveById("11");
  EXPECT_EQ(testsupport::Notes().Ids(), std::vector<std::string>{"22"});
  testsupport::Notes().ClearPage("HTTPS://B.test/#ailleurs");  // the host in any case
  EXPECT_TRUE(testsupport::Notes().Ids().empty());
  // A store that becomes empty is still written, as an empty file. Skipping that write would let
  // the removed items come back at the next run.
  EXPECT_TRUE(Written());
  EXPECT_EQ(FileText(), "");
}

// The item is parsed back as JSON, so the test holds to its values and not to how they are
// escaped. The page data is script text, so there the escapes themselves are checked.
TEST_F(PageNotesTest, OneItemAndThePageDataCarryAnyTextSafely) {
  const std::string text = "il a dit \"non\" \\ </script> l'été\n";
  nlohmann::json item = nlohmann::json::parse(PageNotes::OneItemJSON("12", text, "g", "n\t"));
  EXPECT_EQ(item, (nlohmann::json{{"i", "12"}, {"t", text}, {"c", "g"}, {"n", "n\t"}}));

  const std::string a = testsupport::Notes().Add("https://a.test/", "<b>", "y", "");
  const std::string b = testsupport::Notes().Add("https://b.test/", "l'eau", "b", "x");
  testsupport::Notes().Add("https://a.test/#bas", "trois", "g", "");
  // The third item's address loses "#bas" and falls on the first one's page, so it adds no address
  // to the list.
  EXPECT_EQ(testsupport::Notes().HostURLs(), (std::vector<std::string>{"https://a.test/", "https://b.test/"}));
  const std::string data = testsupport::Notes().DataJS();
  // Newest first; "<" never reaches the page raw.
  EXPECT_LT(data.find("'trois'"), data.find("'l\\'eau'"));
  EXPECT_LT(data.find("'l\\'eau'"), data.find("'\\x3cb>'"));
  EXPECT_NE(data.find("{i:'" + b + "',c:'b',u:'https://b.test/',t:'l\\'eau',n:'x'}"), std::string::npos)
      << data;
  // With no raw "<" in the data, a text such as "</script>" cannot end the script element it is
  // written into.
  EXPECT_EQ(data.find('<'), std::string::npos);
  EXPECT_FALSE(a.empty());
}

// A command must carry the token, come from a tab that shows the item's page, and name a known id
// and action. Each refused case lacks one of these and must leave note and colour as they were.
TEST_F(PageNotesTest, OnlyACommandWithTheTokenForAnItemOfTheSendersPageChangesTheStore) {
  const std::string id = testsupport::Notes().Add("https://a.test/p", "un", "y", "");
  const std::string tok = PageNotes::Token();
  ASSERT_EQ(tok.size(), 32u);
  EXPECT_EQ(PageNotes::Token(), tok);
  const std::string base = "http://vovazur.ido/pagenote?";
  const std::string good = "tok=" + tok + "&act=save&id=" + id;
  // Differs from the token in its first character alone: "0" becomes "1" and anything else becomes
  // "0", so it can never equal the token by chance.
  const std::string other = (tok[0] == '0' ? "1" : "0") + tok.substr(1);

  // note and color are what the item holds after the command. The cases run in order on one item,
  // so each starts from the state the one before left: the last finds the note "x" and colour "b",
  // and a save without n empties the note.
  struct Case {
    std::string tab, query, note, color;
  } cases[] = {
      {"https://a.test/p", "act=save&id=" + id + "&n=x&c=b", "", "y"},                // no token
      {"https://a.test/p", "tok=" + other + "&act=save&id=" + id + "&n=x", "", "y"},  // wrong token
      {"https://a.test/p", "%74ok=" + tok + "&act=save&id=" + id + "&n=x", "", "y"},  // encoded key
      {"https://b.test/p", good + "&n=x&c=b", "", "y"},                               // another page
      {"https://a.test/p", good + "x&n=x", "", "y"},                                  // unknown id
      {"https://a.test/p", "tok=" + tok + "&act=edit&id=" + id + "&n=x", "", "y"},    // unknown action
      {"https://a.test/p#f", good + "&n=caf%C3%A9%20%26%20th%C3%A9&c=z", "café & thé",
       "y"},  // bad colour kept
      {"HTTPS://A.TEST/p", "tok=" + Text::Lower(tok) + "&act=SAVE&id=" + id + "&n=x&c=b", "x", "b"},
      {"https://a.test/p", good + "&c=g&_=1", "", "g"},  // no note: emptied
  };
  for (const Case& c : cases) {
    testsupport::Notes().RunCommand(c.tab, base + c.query);
    EXPECT_EQ(testsupport::Notes().Notes()[0], c.note) << c.query;
    EXPECT_EQ(testsupport::Notes().Colors()[0], c.color) << c.query;
  }
  // Deleting is bound to the sender's page like saving: the token is right, but the tab shows
  // b.test.
  testsupport::Notes().RunCommand("https://b.test/", base + "tok=" + tok + "&act=del&id=" + id);
  EXPECT_EQ(testsupport::Notes().Ids().size(), 1u);
  testsupport::Notes().RunCommand("https://a.test/p", base + "tok=" + tok + "&act=del&id=" + id);
  EXPECT_TRUE(testsupport::Notes().Ids().empty());
}

// The export has no line end after its last item: two items give one "\n", and the file is the
// export plus one more. The CR in the first text is hidden in Base64.
TEST_F(PageNotesTest, AnExportImportedAgainLeavesTheStoreAsItWas) {
  EXPECT_EQ(testsupport::Notes().Export(), "");
  testsupport::Notes().Add("https://a.test/p", "tab\there\r\nand there", "b", "note\n");
  testsupport::Notes().Add("https://b.test/", "deux", "y", "");
  const std::string text = testsupport::Notes().Export();
  EXPECT_EQ(text.find('\r'), std::string::npos);
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1);
  EXPECT_EQ(text + "\n", FileText());

  // auto makes a copy here, so the comparison is with the texts from before the import.
  const auto texts = testsupport::Notes().Texts();
  testsupport::Notes().Import(text);
  EXPECT_EQ(testsupport::Notes().Export(), text);
  EXPECT_EQ(testsupport::Notes().Texts(), texts);
  EXPECT_EQ(testsupport::Notes().Notes()[0], "note\n");
}

// An import drops bad lines one by one, whereas a NUL in the store's own file puts the whole file
// aside. Of the twelve lines four stay, in their order, and a repeated id is no reason to drop
// one.
TEST_F(PageNotesTest, AnImportKeepsOnlyWholeItemsAndReplacesTheFile) {
  testsupport::WriteText(File(), Line("1", "y", "https://old.test/", "ancien", "") + "\n");
  const std::string lines[] = {
      Line("7", "g", "https://a.test/A", "sept", "n") + "\textra\r",  // six fields: the first five
      Line("8", "y", "https://a.test/", "huit", ""),
      "9\ty\thttps://a.test/\tbmV1Zg==",                    // four fields
      Line("", "y", "https://a.test/", "vide", ""),          // no id
      Line("1 0", "y", "https://a.test/", "dix", ""),        // an id no page script carries
      Line("11", "z", "https://a.test/", "onze", ""),        // no such colour
      Line("12", "b", "", "douze", ""),                      // no page
      "13\tb\thttps://a.test/\t%%%\t",                      // not Base64
      Line("14", "y", "https://site.test\xD1\x8F\x9E\x9F" "e/", "quatorze", ""),  // an address that is no UTF-8
      Line("15", "y", std::string("https://a.test/\0", 16), "quinze", ""),        // a NUL in the address
      Line("16", "g", "https://\xC3\xA9t\xC3\xA9.test/", "seize", ""),           // UTF-8 beyond ASCII
      Line("7", "p", "https://c.test/", "sept bis", ""),     // the same id twice
  };
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  // This is the first call on the store, so its file has not been read yet when the import comes.
  testsupport::Notes().Import(text);
  EXPECT_EQ(testsupport::Notes().Ids(), (std::vector<std::string>{"7", "8", "16", "7"}));
  EXPECT_EQ(testsupport::Notes().Texts(), (std::vector<std::string>{"sept", "huit", "seize", "sept bis"}));
  EXPECT_EQ(testsupport::Notes().Keys()[0], "https://a.test/A");
  EXPECT_EQ(FileText(), testsupport::Notes().Export() + "\n");
  // What it kept it exports, and takes again unchanged.
  const std::string kept = testsupport::Notes().Export();
  testsupport::Notes().Import(kept);
  EXPECT_EQ(testsupport::Notes().Export(), kept);

  // Read before it, the file's old items are not read back on top.
  EXPECT_EQ(testsupport::Notes().CountFor("https://old.test/"), 0);
  // Importing an empty text is a real replacement: it empties both the store and its file.
  testsupport::Notes().Import("");
  EXPECT_TRUE(testsupport::Notes().Ids().empty());
  EXPECT_EQ(FileText(), "");
}

// Each store keeps its own items in memory and meets the other's in the file when it saves. A save
// must therefore merge its own changes into what the file holds now, not write its memory over it.
TEST_F(PageNotesTest, TwoProcessesOnTheOneFileKeepWhatEachOtherAddedChangedAndRemoved) {
  testsupport::WriteText(File(), Line("1", "y", "https://a.test/", "un", "") + "\n" +
                                     Line("2", "g", "https://b.test/", "deux", "") + "\n");
  // The browser's store and a web app's, each read before the other changes anything.
  testsupport::VirtualClock clock(1700000000);
  PageNotes::Store& browser = testsupport::Notes();
  PageNotes::Store app;
  // These counts make both stores read the file now. Left out, the web app would first read it
  // after the browser's change, and the test would not show a merge.
  ASSERT_EQ(browser.CountFor("https://a.test/"), 1);
  ASSERT_EQ(app.CountFor("https://a.test/"), 1);

  const std::string added = browser.Add("https://c.test/", "trois", "b", "");
  app.SetNote("2", "vue dans l'app", "");
  const std::string own = app.Add("https://mail.test/", "courrier", "p", "");
  browser.RemoveById("1");
  EXPECT_EQ(browser.CountFor("https://mail.test/"), 1);  // the web app's item came with the save
  // The web app still has item 1 in memory, so its change puts the item back into the file.
  app.SetNote("1", "trop tard", "");  // removed by the browser meanwhile, then changed here: kept

  PageNotes::Store next_run;
  EXPECT_EQ(next_run.Export(), app.Export());
  // Item 1 comes last, not in its old place, as it was put back after the others. Items 1 and 2
  // began without a time and have one now because they were changed.
  EXPECT_EQ(FileText(), Line("2", "g", "https://b.test/", "deux", "vue dans l'app") + kAdded +
                            Line(added, "b", "https://c.test/", "trois", "") + kAdded +
                            Line(own, "p", "https://mail.test/", "courrier", "") + kAdded +
                            Line("1", "y", "https://a.test/", "un", "trop tard") + kAdded);
  browser.ClearPage("https://c.test/");
  // The browser had removed this item itself and still takes it back, as the web app's change came
  // later.
  EXPECT_EQ(browser.CountFor("https://a.test/"), 1);  // the web app's change came with this save
  EXPECT_EQ(FileText().find("trois"), std::string::npos);
  EXPECT_NE(FileText().find(platform::crypto::Base64Encode("trop tard")), std::string::npos);
}

// Letters, digits, "-" and "_" stay and the rest is dropped. Without its quote the third id cannot
// close the literal, so "alert" remains part of a string.
TEST(PageNotesScriptTest, TheScrollScriptCarriesOnlyASafeId) {
  const std::pair<const char*, const char*> cases[] = {
      {"1234", "'1234'"}, {"a-b_C9", "'a-b_C9'"}, {"12');alert(1);('", "'12alert1'"}};
  for (const auto& [id, literal] : cases) {
    const std::string script = PageNotes::ScrollScript(id);
    EXPECT_NE(script.find(std::string("var id=") + literal + ","), std::string::npos) << script;
  }
}

}  // namespace
