#include "sync/fav_merge.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using FavSync::Rows;

// Rows written compactly: "title|address|folder", a folder row as "name||".
Rows R(const std::vector<std::string>& rows) {
  Rows out;
  for (const std::string& row : rows) {
    const std::size_t a = row.find('|'), b = row.find('|', a + 1);
    out.Add(row.substr(0, a), row.substr(a + 1, b - a - 1), row.substr(b + 1));
  }
  return out;
}

struct MergeCase {
  const char* name;
  std::vector<std::string> local, remote, base;
  bool has_base;
  std::vector<std::string> merged;
};

class FavMergeTable : public ::testing::TestWithParam<MergeCase> {};

TEST_P(FavMergeTable, MergesThreeWays) {
  const MergeCase& c = GetParam();
  const Rows base = R(c.base);
  EXPECT_EQ(FavSync::Merge(R(c.local), R(c.remote), c.has_base ? &base : nullptr), R(c.merged)) << c.name;
}

const char* const A = "A|https://a.test/|";
const char* const B1 = "B1|https://b.test/|";
const char* const B2 = "B2|https://b.test/|";
const char* const C = "C|https://c.test/|";
const char* const D = "D|https://d.test/|";
const char* const E = "E|https://e.test/|";

INSTANTIATE_TEST_SUITE_P(
    Cases, FavMergeTable,
    ::testing::Values(
        // Deleted there (A), retitled there (B2), added there (D), added here (E);
        // the remote keys changed, so the remote order leads.
        MergeCase{"worked example", {A, B1, C, E}, {B2, C, D}, {A, B1, C}, true, {B2, C, D, E}},
        // The other machine's next run: its base is what it wrote.
        MergeCase{"worked example, other side", {B2, C, D}, {B2, C, D, E}, {B2, C, D}, true, {B2, C, D, E}},
        // Remote keys as in the base: this machine's order leads.
        MergeCase{"local reorder", {B1, C, A}, {A, B1, C}, {A, B1, C}, true, {B1, C, A}},
        // No base: the union, remote rows first with their titles.
        MergeCase{"no base", {B1, E}, {B2, C}, {}, false, {B2, C, E}},
        // An empty cloud file is a remote copy without rows: what the base
        // knew was deleted there, the rest was added here.
        MergeCase{"empty remote", {A, B1, E}, {}, {A, B1}, true, {E}},
        MergeCase{"empty everything", {}, {}, {}, true, {}},
        // The same address twice in one folder: the first row stands for both.
        MergeCase{"duplicate keys", {A, "A again|https://a.test/|", C}, {A, C}, {A, C}, true, {A, C}},
        // Retitled here only (the remote kept the base's title): here wins.
        MergeCase{"retitle here", {B2, C}, {B1, C}, {B1, C}, true, {B2, C}},
        // A change of case alone is a retitle too.
        MergeCase{"retitle in case", {"b1|https://b.test/|", C}, {B1, C}, {B1, C}, true, {"b1|https://b.test/|", C}},
        // Addresses that differ in their path's case are two favorites.
        MergeCase{"path case", {"x|https://s.test/Doc|", "y|https://s.test/doc|"}, {}, {}, false,
                  {"x|https://s.test/Doc|", "y|https://s.test/doc|"}},
        // The scheme and host ignore case, and so do folder names.
        MergeCase{"host and folder case", {"Work||", "T|HTTPS://A.TEST/p|work"}, {"Work||", "T|https://a.test/p|Work"},
                  {"Work||", "T|https://a.test/p|Work"}, true, {"Work||", "T|HTTPS://A.TEST/p|work"}},
        // Moved into a folder there: a deletion of the old key, an addition of the new.
        MergeCase{"moved there", {"F||", A, C}, {"F||", "A|https://a.test/|F", C}, {"F||", A, C}, true,
                  {"F||", "A|https://a.test/|F", C}}),
    [](const auto& info) {
      std::string name = info.param.name;
      for (char& ch : name)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
      return name;
    });

// Two machines retitle one favorite, Y here and X there; the machine with Y
// runs first. Each keeps its own title while it differs from its base, and
// both end with X.
TEST(FavMerge, RivalRetitlesConvergeOnTheLastWriter) {
  const Rows start = R({"T|https://t.test/|"});
  Rows cloud = start, base_y = start, base_x = start;
  Rows here_y = R({"Y|https://t.test/|"}), here_x = R({"X|https://t.test/|"});
  auto run = [&cloud](Rows& local, Rows& base) {
    local = cloud = base = FavSync::Merge(local, cloud, &base);
  };
  run(here_y, base_y);
  EXPECT_EQ(cloud, R({"Y|https://t.test/|"}));
  run(here_x, base_x);
  EXPECT_EQ(cloud, R({"X|https://t.test/|"}));
  run(here_y, base_y);
  EXPECT_EQ(here_y, R({"X|https://t.test/|"}));
  run(here_x, base_x);
  EXPECT_EQ(here_x, here_y);
  EXPECT_EQ(cloud, here_x);
}

TEST(FavMerge, ConflictCopyAddsOnlyWhatTheCloudLacks) {
  Rows remote = R({B2, C});
  FavSync::AddMissingRows(remote, R({B1, D, "D again|https://d.test/|"}));
  EXPECT_EQ(remote, R({B2, C, D}));
}

TEST(FavMerge, KeysFoldOnlySchemeHostAndFolder) {
  struct {
    std::string title, url, folder, key;
  } cases[] = {
      {"Travail", "", "", "D\ttravail"},
      {"t", "HTTPS://Www.Site.Test/Path?Q=A#F", "", "F\t\thttps://www.site.test/Path?Q=A#F"},
      {"t", "https://User:PaSS@HOST.test:8080/X", "Dossier", "F\tdossier\thttps://User:PaSS@host.test:8080/X"},
      {"t", "FILE:///Home/Doc.PDF", "", "F\t\tfile:///Home/Doc.PDF"},
      {"t", "About:Blank", "", "F\t\tabout:Blank"},
      {"t", "no scheme.Test/A", "", "F\t\tno scheme.Test/A"},
  };
  for (const auto& c : cases) EXPECT_EQ(FavSync::KeyOf(c.title, c.url, c.folder), c.key) << c.url;
}

TEST(FavMerge, ReadsRowsAndSkipsLinesThatAreNone) {
  const Rows rows = FavSync::ParseText(
      "#RezuVid v1\n"           // a header: one field
      "Dossier\t\t\r\n"          // a folder row, CR dropped
      "T\thttps://t.test/\tDossier\textra\n"
      "\n"
      "no tab here\n"
      "\t\t\n"                   // neither title nor address
      " sp \thttps://u.test/");  // two fields, no final LF, values as they stand
  EXPECT_EQ(rows, R({"Dossier||", "T|https://t.test/|Dossier", " sp |https://u.test/|"}));
}

TEST(FavMerge, WritesCleanedLinesThatReadBack) {
  Rows rows = R({"Dossier||", "T|https://t.test/|Dossier"});
  rows.Add(" a\tb\n ", "https://c.test/", "");
  const std::string text = FavSync::FormatText(rows);
  EXPECT_EQ(text, "Dossier\t\t\nT\thttps://t.test/\tDossier\na b\thttps://c.test/\t\n");
  EXPECT_EQ(FavSync::ParseText(text), FavSync::Cleaned(rows));
  EXPECT_EQ(FavSync::FormatText(Rows()), "");
}

}  // namespace

namespace {

// A conflict copy's row of a newer stamp retitles the cloud's; an older one
// gives way; one of the same stamp under another title settles nothing, so
// the copy stays where it is.
TEST(FavMerge, ConflictCopiesTakeTheNewerTitles) {
  const auto cloud = [] {
    Rows rows;
    rows.Add("Cloud", "https://a.test/", "", 200);
    return rows;
  };
  const struct {
    std::int64_t copy_stamp;
    const char* title;
    bool settled;
  } cases[] = {{300, "Copy", true}, {100, "Cloud", true}, {200, "Cloud", false}};
  for (const auto& c : cases) {
    Rows remote = cloud();
    Rows copy;
    copy.Add("Copy", "https://a.test/", "", c.copy_stamp);
    copy.Add("New", "https://n.test/", "", 0);
    EXPECT_EQ(FavSync::AddMissingRows(remote, copy), c.settled) << c.copy_stamp;
    EXPECT_EQ(remote.titles, (std::vector<std::string>{c.title, "New"})) << c.copy_stamp;
  }
  // Rows of the older shape, without stamps, read as of no known time.
  EXPECT_EQ(FavSync::ParseText("T\thttps://t.test/\t\nU\thttps://u.test/\t\t1800000000\n").stamps,
            (std::vector<std::int64_t>{0, 1800000000}));
}

}  // namespace
