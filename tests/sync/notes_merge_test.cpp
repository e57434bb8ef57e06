#include "sync/notes_merge.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using NotesSync::KeyedLines;
using NotesSync::ToMap;
using NotesSync::ToText;

TEST(NotesMergeTest, OneKeyAgainstBothSidesAndTheBase) {
  const struct {
    const char* local;   // this machine's line for id 7, "" for none
    const char* cloud;
    const char* base;    // "-" for no base file at all
    const char* result;
  } cases[] = {
      {"7\ty\tL", "7\ty\tL", "7\ty\tB", "7\ty\tL"},  // equal lines
      {"7\ty\tL", "7\ty\tL", "-", "7\ty\tL"},
      {"7\ty\tL", "7\ty\tR", "7\ty\tL", "7\ty\tR"},  // only the cloud changed
      {"7\ty\tL", "7\ty\tR", "7\ty\tB", "7\ty\tL"},  // both changed: this machine
      {"7\ty\tL", "7\ty\tR", "", "7\ty\tL"},         // a base without it
      {"7\ty\tL", "7\ty\tR", "-", "7\ty\tL"},
      {"7\ty\tL", "", "7\ty\tB", ""},                // deleted elsewhere beats an edit here
      {"7\ty\tL", "", "", "7\ty\tL"},                // new here
      {"", "7\ty\tR", "7\ty\tR", ""},                // deleted here
      {"", "7\ty\tR", "-", "7\ty\tR"},               // new elsewhere
      {"", "", "7\ty\tB", ""},
  };
  for (const auto& c : cases) {
    const KeyedLines base = ToMap(std::string("1\tb\tx\n") + (std::string(c.base) == "-" ? "" : c.base));
    const KeyedLines merged = NotesSync::Merge(ToMap(c.local), ToMap(c.cloud),
                                               std::string(c.base) == "-" ? nullptr : &base);
    EXPECT_EQ(ToText(merged), c.result) << c.local << " | " << c.cloud << " | " << c.base;
  }
}

TEST(NotesMergeTest, StoreOrderThenTheCloudsNewItems) {
  const KeyedLines local = ToMap("a\t1\nb\t1\nc\t1");
  const KeyedLines cloud = ToMap("x\t1\nc\t1\nb\t2\ny\t1");
  const KeyedLines base = ToMap("b\t1\nc\t1\nq\t1");
  EXPECT_EQ(ToText(NotesSync::Merge(local, cloud, &base)), "a\t1\nb\t2\nc\t1\nx\t1\ny\t1");
}

TEST(NotesMergeTest, LinesWithoutAKeyAndRepeatedIdsAreLeftOut) {
  const KeyedLines map = ToMap("a\tfirst\r\nno tab\r\n\tno key\n\na\tsecond\nb\tx\t\tmore\r");
  EXPECT_EQ(map.order, (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(ToText(map), "a\tfirst\nb\tx\t\tmore");
  EXPECT_EQ(ToMap("").Size(), 0u);
}

// A line no file check or store would take is left out as it is read, so that what the
// merge keeps the store's text and the sync file both carry and read back unchanged.
TEST(NotesMergeTest, OnlyLinesOfTextAreReadAndBothFormsReadBackAsWritten) {
  const struct {
    std::string text;
    const char* kept;  // ToText of what was read
  } cases[] = {
      {"a\tx\r\nb\ty\r", "a\tx\nb\ty"},                            // CR LF line ends
      {"a\tx\ry\nb\t1", "b\t1"},                                     // a CR inside a line
      {"a\t\xFF\xFE\nb\t1", "b\t1"},                                // no UTF-8
      {std::string("a\t\0\nb\t1", 7), "b\t1"},                      // a NUL
      {"a\t\xC3\xA9t\xC3\xA9", "a\t\xC3\xA9t\xC3\xA9"},
      {"7\ty\thttps://a.test/\tWA==\t\t14\n8\tg\tu\t\t\tnot a stamp", "7\ty\thttps://a.test/\tWA==\t\n8\tg\tu\t\t\tnot a stamp"},
  };
  for (const auto& c : cases) {
    const KeyedLines map = ToMap(c.text);
    EXPECT_EQ(ToText(map), c.kept) << c.text;
    EXPECT_TRUE(ToMap(ToText(map)) == map) << c.text;
    const KeyedLines file = ToMap(NotesSync::FileText(map));
    EXPECT_TRUE(file == map && NotesSync::SameLines(file, map)) << c.text;
  }
  // A stamp goes after an item's five fields only: after any other line it would read back as part of it.
  KeyedLines odd;
  odd.Add("k\ta\tb\tc\td\tx", 7);
  odd.Add("j\t1", 5);
  odd.Add("i\ty\tu\t\t", 9);
  const KeyedLines file = ToMap(NotesSync::FileText(odd));
  EXPECT_TRUE(file == odd) << NotesSync::FileText(odd);
  EXPECT_EQ(file.StampOf("i"), 9);
}

// The same items in another order are no change; another case of a Base64 field is.
TEST(NotesMergeTest, SameLinesIgnoresOrderButNotCase) {
  EXPECT_TRUE(NotesSync::SameLines(ToMap("a\t1\nb\t2"), ToMap("b\t2\na\t1")));
  EXPECT_FALSE(NotesSync::SameLines(ToMap("a\teMOi"), ToMap("a\teMOI")));
  EXPECT_FALSE(NotesSync::SameLines(ToMap("a\t1"), ToMap("a\t1\nb\t2")));
}

TEST(NotesMergeTest, ConflictCopiesAddWhatTheCloudLacks) {
  KeyedLines cloud = ToMap("a\t1\nb\t1");
  NotesSync::AddMissingLines(cloud, ToMap("b\tcopy\nc\tcopy"));
  EXPECT_EQ(ToText(cloud), "a\t1\nb\t1\nc\tcopy");
}

}  // namespace
