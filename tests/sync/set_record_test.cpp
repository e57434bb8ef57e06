/*
 * Checks the settings record as text and as data, without a cloud folder or a clock. Parse turns
 * lines of key, stamp and Base64 value into a map, Serialize writes that map back in one fixed
 * form, and Merge settles each key between this machine's value, the base and the shared copy. The
 * current time and this machine's values are passed in as arguments, so a case depends on nothing
 * but its own row and the key table.
 */
#include "sync/set_record.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "core/settings_table.h"

namespace {

using SetSync::Entry;
using SetSync::Record;

// A bad line costs only itself: both "engine" lines are refused, so that key is absent, while the
// last line counts without a line end. A fourth field is ignored, and "unknown" is kept here
// because Parse doesn't consult the key list.
TEST(SetRecordTest, ReadingSkipsWhatIsNoEntry) {
  const Record record = SetSync::Parse(
      "#RezuVid reglages v1\r\n"
      "home\t5\taHR0cHM6Ly9hLnRlc3Qv\r\n"  // https://a.test/
      "# comment\t1\teA==\n"
      "short\t1\n"
      "\t1\teA==\n"
      "zoom\t5\tMg==\n"
      "zoom\t6\tMS41\textra\n"  // the later line counts
      "theme\t12x\tZGFyaw==\n"  // a stamp that is not digits
      "theme\t-3\tZGFyaw==\n"
      "engine\t7\tnot base64!\n"
      "engine\t7\tIEVj b3NpYQ==\n"  // white space inside
      "ntcfg\t7\t/w==\n"            // not UTF-8
      "unknown\t9\teA==");
  EXPECT_EQ(record, (Record{{"home", {5, "https://a.test/"}}, {"zoom", {6, "1.5"}}, {"unknown", {9, "x"}}}));
}

TEST(SetRecordTest, WritingGivesTheCanonicalForm) {
  // The tab and line feed inside "home" would break the line format if written raw; Base64 keeps
  // them inside one field. "unknown" is dropped on writing, as it is no exchanged key.
  const Record record{{"zoom", {6, "1.5"}}, {"home", {5, "a\tb\nc é"}}, {"unknown", {9, "x"}}};
  const std::string text = SetSync::Serialize(record);
  EXPECT_EQ(text, "#RezuVid reglages v1\nhome\t5\tYQliCmMgw6k=\nzoom\t6\tMS41\n");
  EXPECT_EQ(SetSync::Serialize(SetSync::Parse(text)), text);
  EXPECT_EQ(SetSync::Serialize({}), "#RezuVid reglages v1\n");
}

// The exchanged keys in the record's order, then those of settings added later
// by their places in the settings table.
TEST(SetRecordTest, TheKeysAreTheTablesExchangedRowsByPlace) {
  const std::vector<std::string> record_order = {
      "home",     "engine", "zoom",     "startup", "ua",     "theme",  "favbar", "weather",  "ntcfg",    "blockads",
      "suggest",  "keephist", "vaultlock", "nosave", "toolbar", "askdl", "showdl", "prhead", "prbg", "sitezoom",
      "notifask"};
  const std::vector<std::string>& keys = SetSync::Keys();
  std::size_t exchanged = 0;
  // A row whose record is 0 isn't exchanged; a positive one is its place, counted from 1.
  for (const Settings::Setting& row : Settings::Table()) exchanged += row.record > 0;
  ASSERT_EQ(keys.size(), exchanged);
  ASSERT_GE(keys.size(), record_order.size());
  // The size check above must stop the test first, or this range would run past the end of keys.
  EXPECT_EQ(std::vector<std::string>(keys.begin(), keys.begin() + static_cast<long>(record_order.size())),
            record_order);
  for (std::size_t i = 0; i < keys.size(); ++i) {
    const Settings::Setting* row = Settings::Find(keys[i]);
    ASSERT_NE(row, nullptr) << keys[i];
    EXPECT_EQ(row->record, static_cast<int>(i) + 1) << keys[i];
  }
}

// One key ("theme", this machine "dark") against the base and the shared copy, now = 100.
TEST(SetRecordTest, TheNewerStampWinsEachKey) {
  // A row that leaves out the last field gets 0, and a local change is then stamped with now: 100.
  // A shared value equal to the base is no change elsewhere, so its stamp of 150 doesn't beat 100.
  // An empty base lets the shared copy win, whereas a base that merely lacks the key makes "dark"
  // a change made here.
  const struct {
    const char* name;
    Record base;
    Record shared;
    Entry merged;
    bool received;
    std::int64_t changed = 0;  // when this machine's value was set; 0: not known
  } cases[] = {
      {"unchanged here keeps the base stamp", {{"theme", {40, "dark"}}}, {{"theme", {40, "dark"}}}, {40, "dark"}, false},
      {"a later change elsewhere wins", {{"theme", {40, "dark"}}}, {{"theme", {60, "light"}}}, {60, "light"}, true},
      {"changed here since the base", {{"theme", {40, "light"}}}, {{"theme", {60, "light"}}}, {100, "dark"}, false},
      {"changed elsewhere alone, by a clock behind", {{"theme", {40, "dark"}}}, {{"theme", {30, "light"}}},
       {30, "light"}, true},
      {"changed here alone, the other clock ahead", {{"theme", {40, "light"}}}, {{"theme", {150, "light"}}},
       {100, "dark"}, false},
      {"changed on both, here later", {{"theme", {40, "light"}}}, {{"theme", {80, "auto"}}}, {90, "dark"}, false, 90},
      {"changed on both, here sooner", {{"theme", {40, "light"}}}, {{"theme", {80, "auto"}}}, {80, "auto"}, true, 50},
      {"changed here alone, sooner than the base", {{"theme", {60, "light"}}}, {{"theme", {70, "light"}}},
       {50, "dark"}, false, 50},
      {"a time ahead of now counts as now", {{"theme", {40, "light"}}}, {{"theme", {80, "auto"}}}, {100, "dark"},
       false, 500},
      {"a tie goes to this machine", {{"theme", {40, "light"}}}, {{"theme", {100, "auto"}}}, {100, "dark"}, false},
      {"case alone: the shared form stays", {{"theme", {40, "Dark"}}}, {{"theme", {40, "Dark"}}}, {40, "Dark"}, false},
      {"no base: the shared copy wins", {}, {{"theme", {1, "light"}}}, {1, "light"}, true},
      {"no base, shared equal", {}, {{"theme", {9, "dark"}}}, {9, "dark"}, false},
      {"no base, shared lacks it", {}, {}, {1, "dark"}, false},
      {"a base without the key", {{"home", {40, ""}}}, {{"theme", {60, "light"}}}, {100, "dark"}, false},
  };
  for (const auto& c : cases) {
    const SetSync::MergeResult result =
        SetSync::Merge([](const std::string& key) { return key == "theme" ? "dark" : ""; },
                       [&](const std::string& key) { return key == "theme" ? c.changed : 0; }, c.base, c.shared, 100);
    EXPECT_EQ(result.merged.at("theme"), c.merged) << c.name;
    // The other keys are empty here and absent from the shared copy, so only "theme" can be
    // received and looking at the first element is enough.
    EXPECT_EQ(!result.received.empty() && result.received[0].first == "theme", c.received) << c.name;
    // The merged record has an entry for each exchanged key, even one that neither base nor shared
    // holds.
    EXPECT_EQ(result.merged.size(), SetSync::Keys().size()) << c.name;
  }
}

// Values travel as Base64, where case is data: "xâ" and "xÈ" are not one record.
TEST(SetRecordTest, RecordsDifferingOnlyInBase64CaseDiffer) {
  // The two values encode as eMOi and eMOI, so a comparison that ignores case would take them for
  // equal and miss the change.
  EXPECT_NE(SetSync::Serialize({{"home", {5, "xâ"}}}), SetSync::Serialize({{"home", {5, "xÈ"}}}));
  EXPECT_EQ(SetSync::Serialize({{"home", {5, "xâ"}}}), "#RezuVid reglages v1\nhome\t5\teMOi\n");
}

TEST(SetRecordTest, ConflictCopiesAddTheirNewerEntries) {
  Record cloud{{"home", {5, "a"}}, {"zoom", {9, "1"}}};
  // Entries are added in place, key by key: "home" goes from stamp 5 to 7, "zoom" keeps 9 against
  // 8, and "theme" is taken because the record lacked it.
  SetSync::AddNewerEntries(cloud, {{"home", {7, "b"}}, {"zoom", {8, "2"}}, {"theme", {1, "dark"}}});
  EXPECT_EQ(cloud, (Record{{"home", {7, "b"}}, {"zoom", {9, "1"}}, {"theme", {1, "dark"}}}));
}

}  // namespace
