// Reading CSV exports of logins: the separator, quotes, line ends, the byte
// order mark, English and French headers, the title's fallbacks, and
// passwords kept exactly as the file writes them.
#include "passwords/pw_import.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <type_traits>
#include <vector>

namespace {

// title, address, user, password, notes, one-time secret
using Row = std::array<std::string, 6>;

// Flattens the store's parallel vectors into rows that one EXPECT_EQ can compare. The index runs
// over pTitle alone, so the other five vectors must be at least as long. The order of the six
// values has to match Row, since the expected tables are written by position.
std::vector<Row> Rows(const PwImport& store) {
  std::vector<Row> rows;
  // Copies by pointer and length rather than as a C string, so a zero byte inside a value would
  // show up in the comparison instead of cutting it short.
  auto s = [](const PwImport::Text& t) { return std::string(t.data(), t.size()); };
  for (std::size_t i = 0; i < store.pTitle.size(); ++i)
    rows.push_back({s(store.pTitle[i]), s(store.pURL[i]), s(store.pUser[i]), s(store.pPass[i]),
                    s(store.pNotes[i]), s(store.pOTP[i])});
  return rows;
}

// The length of rows doubles as the count Parse must return, so an empty list means that nothing
// is imported.
struct Case {
  const char* what;
  std::string text;
  std::vector<Row> rows;
};

// Each case checks the returned count and all six values of every row. Where a header has neither
// separator, as in the one reading just "password", the comma wins the tie: "x;y,z" gives the
// password "x;y", and "z" falls past the header. Quotes may also open mid-cell, so ab"c,d"e is the
// single value abc,de.
TEST(PwImport, Parse) {
  const Case cases[] = {
      {"commas and LF",
       "Title,URL,Username,Password,Notes,OTPAuth\nBank,https://bank.test/login,alice,s3cret,n,otpauth://x\n",
       {{"Bank", "https://bank.test/login", "alice", "s3cret", "n", "otpauth://x"}}},
      {"semicolons chosen by the header line, commas inside values",
       "name;url;login;password\nA, B;https://a.test;al;p,w\n",
       {{"A, B", "https://a.test", "al", "p,w", "", ""}}},
      {"as many commas as semicolons: comma", "password\nx;y,z\n", {{"", "", "", "x;y", "", ""}}},
      {"quotes: separator, line break and doubled quote inside, a quote mid-cell",
       "title,username,password\n\"Q, \"\"x\"\"\nz\",ab\"c,d\"e,pw\n",
       {{"Q, \"x\"\nz", "", "abc,de", "pw", "", ""}}},
      {"CR LF, no line end after the last row",
       "title,username,password\r\nA,u1,p1\r\nB,u2,p2",
       {{"A", "", "u1", "p1", "", ""}, {"B", "", "u2", "p2", "", ""}}},
      {"lone CR", "title,username,password\rA,u1,p1\rB,u2,p2\r",
       {{"A", "", "u1", "p1", "", ""}, {"B", "", "u2", "p2", "", ""}}},
      {"byte order mark and French headers",
       "\xEF\xBB\xBFnom;adresse;identifiant;mot de passe;note\nMa banque;https://b.test;jean;mdp;à voir\n",
       {{"Ma banque", "https://b.test", "jean", "mdp", "à voir", ""}}},
      {"other exporters' headers, in capitals and with spaces",
       " LOGIN_URI ,Login_Username, login_password ,login_totp,Extra\nhttps://c.test,u,p,t,e\n",
       {{"c.test", "https://c.test", "u", "p", "e", "t"}}},
      {"a password keeps its blanks, other values are trimmed",
       "title,username,password\n  Site  ,  bob ,  pass word \t\n",
       {{"Site", "", "bob", "  pass word \t", "", ""}}},
      {"an empty password is imported; the title is the address's host",
       "url,username,password\nhttps://www.site.test/x,carol,\n",
       {{"site.test", "https://www.site.test/x", "carol", "", "", ""}}},
      {"titles from an address without a host, then the user name; blank lines skipped",
       "url,username,password\n/intranet,dan,p1\n\n,erin,p2\n,,p3\n",
       {{"/intranet", "/intranet", "dan", "p1", "", ""},
        {"erin", "", "erin", "p2", "", ""},
        {"", "", "", "p3", "", ""}}},
      {"the leftmost of two title columns; short rows and extra cells",
       "name,title,password,username\nLeft,Right,p\nA,B,p2,u2,extra,more\n",
       {{"Left", "", "", "p", "", ""}, {"A", "", "u2", "p2", "", ""}}},
      {"a row of blanks only is no login", "username,password\n  ,  \nu,p\n", {{"u", "", "u", "p", "", ""}}},
      {"a line ending in a separator", "password,username,\np,u,", {{"u", "", "u", "p", "", ""}}},
      {"no password column", "title,username\nA,alice\n", {}},
      {"a header without data", "title,username,password\n", {}},
      {"no row with a user name or a password", "title,username,password\nA,,\n", {}},
      {"empty text", "", {}},
  };
  for (const Case& c : cases) {
    // A fresh store for each case keeps rows of an earlier case out of the comparison.
    PwImport store;
    EXPECT_EQ(store.Parse(c.text), static_cast<int>(c.rows.size())) << c.what;
    EXPECT_EQ(Rows(store), c.rows) << c.what;
  }
}

// UTF-16 bytes of a text, after its byte order mark.
std::string Utf16(std::u16string_view text, bool big_endian) {
  // The mark has to follow the same byte order as the units below: FE FF for big-endian, FF FE for
  // little-endian.
  std::string out = big_endian ? "\xFE\xFF" : "\xFF\xFE";
  for (char16_t unit : text) {
    // Splits the unit by value, so the result does not depend on the machine's own byte order. For
    // ä, U+00E4, high is 00 and low is E4: big-endian writes 00 E4, little-endian E4 00. A
    // character beyond U+FFFF already arrives as two surrogate units, each written the same way.
    const char high = static_cast<char>(unit >> 8), low = static_cast<char>(unit & 0xFF);
    out += big_endian ? high : low;
    out += big_endian ? low : high;
  }
  return out;
}

TEST(PwImport, EncodingsKeepEveryCharacterOrRefuseTheFile) {
  const std::string kUtf8Rows = "username,password\nbob,pässwörd🔑\n";
  // Spelled out in bytes, so that the expected value does not rest on how the compiler encodes the
  // literals above.
  const std::string kStored = "p\xC3\xA4ssw\xC3\xB6rd\xF0\x9F\x94\x91";  // the same password in UTF-8
  const std::u16string kUtf16Rows = u"username,password\nbob,pässwörd🔑\n";
  const struct {
    const char* what;
    std::string bytes;
    std::string password;  // the bytes stored; "" when the file is refused
    // Zero marks a file that is accepted; lines count from 1, the header being the first.
    int refused_line;
  } cases[] = {
      {"UTF-8", kUtf8Rows, kStored, 0},
      {"UTF-8 with a byte order mark", "\xEF\xBB\xBF" + kUtf8Rows, kStored, 0},
      {"UTF-16 little-endian", Utf16(kUtf16Rows, false), kStored, 0},
      {"UTF-16 big-endian", Utf16(kUtf16Rows, true), kStored, 0},
      {"UTF-16 little-endian without a byte order mark", Utf16(kUtf16Rows, false).substr(2), kStored, 0},
      {"UTF-16 big-endian without a byte order mark", Utf16(kUtf16Rows, true).substr(2), kStored, 0},
      {"Latin-1", "username,password\nbob,p\xE4ssw\xF6rd\n", "p\xC3\xA4ssw\xC3\xB6rd", 0},
      {"Windows-1252 beyond Latin-1", "username,password\r\nbob,\x80\x9F\x85\r\n", "\xE2\x82\xAC\xC5\xB8\xE2\x80\xA6", 0},
      {"a byte Windows-1252 leaves without a character", "username,password\nbob,p\xE4ss\r\nann,x\x81y\n", "", 3},
      {"UTF-8 with one damaged byte is not read as Windows-1252",
       "username,password\nbob,pässwörd\r\n\r\nann,\xFFx\n", "", 4},
      {"a byte order mark and then a byte UTF-8 does not read", "\xEF\xBB\xBFusername,password\nbob,p\xE9\n", "",
       2},
      {"an overlong form", "username,password\nbob,ä\xC0\xAF\n", "", 2},
      {"UTF-16 with a lone surrogate", Utf16(u"username,password\nbob,x\xD800y\n", false), "", 2},
      {"UTF-16 cut in the middle of a unit", Utf16(u"username,password\rbob,pw", true) + '\0', "", 2},
  };
  for (const auto& c : cases) {
    PwImport store;
    // This one flag sets the expected count, the refusal and which values are looked at below.
    const bool refused = c.refused_line > 0;
    EXPECT_EQ(store.Parse(c.bytes), refused ? 0 : 1) << c.what;
    EXPECT_EQ(store.Refused(), refused ? PwImport::Refusal::kUnreadable : PwImport::Refusal::kNone) << c.what;
    EXPECT_EQ(store.RefusedLine(), c.refused_line) << c.what;
    if (refused) {
      EXPECT_TRUE(store.pPass.empty()) << c.what;
    } else if (store.Total() == 1) {
      // Reached only when Total() is 1: the EXPECT checks above do not stop the test on failure,
      // and indexing an empty vector would be undefined.
      EXPECT_EQ(std::string(store.pPass[0].data(), store.pPass[0].size()), c.password) << c.what;
      EXPECT_EQ(std::string(store.pUser[0].data(), store.pUser[0].size()), "bob") << c.what;
    }
  }
}

TEST(PwImport, RowsNotKeptAsTheFileWritesThemAreCounted) {
  const struct {
    const char* what;
    std::string text;
    // The two are independent: a row with only a note is not kept, yet it is counted as altered.
    int kept, altered;
  } cases[] = {
      {"kept as written; a password keeps its blanks; unknown columns and blank lines",
       "title,username,password,guid\nA,bob,  pw ,x1\n\n  \nB,ann,p2,x2\n", 2, 0},
      {"a user name that loses its blanks", "username,password\n bob,pw\nann,p2\n", 2, 1},
      {"a comma the password did not quote: cells past the header", "username,password\nbob,p,w\nann,p2,  \n", 2, 1},
      {"a row with text but neither user name nor password", "title,username,password,notes\nA,,,secret note\n"
       "B,bob,pw,\n", 1, 1},
      {"a second row for one site and user name: the vault keeps only the later password",
       "url,username,password\nhttps://a.test/x,Bob,one\nhttps://www.A.test/y,bob,two\nhttps://b.test,bob,one\n"
       "https://b.test/z,bob,one\n", 4, 1},
  };
  for (const auto& c : cases) {
    PwImport store;
    EXPECT_EQ(store.Parse(c.text), c.kept) << c.what;
    EXPECT_EQ(store.Altered(), c.altered) << c.what;
  }
}

// Each limit is tried at its exact value and one past it. Going over refuses the whole file, so
// kept falls to 0 even though earlier rows were fine.
TEST(PwImport, RowsAndValuesStayWithinTheirBounds) {
  const std::string header = "title,username,password\n";
  std::string rows;
  for (std::size_t i = 0; i < PwImport::kMaxRows; ++i) rows += ",u,p\n";
  const std::string longest(PwImport::kMaxValueBytes, 'x');
  const struct {
    const char* what;
    std::string text;
    int kept;
    PwImport::Refusal refusal;
    int line;
  } cases[] = {
      {"as many logins as allowed, and blank lines besides", header + rows + "\n\n", int(PwImport::kMaxRows),
       PwImport::Refusal::kNone, 0},
      {"one more login", header + rows + "\n,v,q\n", 0, PwImport::Refusal::kTooLarge,
       int(PwImport::kMaxRows) + 3},
      {"the longest value, in a quoted cell across lines", header + "A,u,\"" + longest + "\"\n", 1,
       PwImport::Refusal::kNone, 0},
      {"a byte more, in a column kept", header + "A,u,p\nB,\"\n" + longest + "\"\n", 0,
       PwImport::Refusal::kTooLarge, 3},
      {"cells of other columns are not kept, so not bounded", "password\np," + longest + longest + "\n", 1,
       PwImport::Refusal::kNone, 0},
  };
  for (const auto& c : cases) {
    PwImport store;
    EXPECT_EQ(store.Parse(c.text), c.kept) << c.what;
    EXPECT_EQ(store.Refused(), c.refusal) << c.what;
    EXPECT_EQ(store.RefusedLine(), c.line) << c.what;
  }
}

TEST(PwImport, CountsExamplesAndAStoreOfItsOwn) {
  PwImport first, second;
  // ASSERT rather than EXPECT, because the checks below mean nothing unless all three rows are
  // held. No header names a user name, so a password alone is enough to keep a row.
  ASSERT_EQ(first.Parse("title,password,totp,notes\nA,1,s,\nB,2,,n\nC,3,s,n\n"), 3);
  // A and C have a secret, B and C a note, so both counts are 2 although the rows differ.
  EXPECT_EQ(first.WithOTP(), 2);
  EXPECT_EQ(first.WithNotes(), 2);
  EXPECT_EQ(first.SiteAt(0), "A");
  EXPECT_EQ(first.SiteAt(2), "C");
  // An index equal to the count or below zero gives an empty text, so callers need no range check
  // of their own.
  EXPECT_EQ(first.SiteAt(3), "");
  EXPECT_EQ(first.SiteAt(-1), "");

  // A second wizard's file leaves the first one's logins alone.
  ASSERT_EQ(second.Parse("title,password\nZ,9\n"), 1);
  EXPECT_EQ(first.Total(), 3);
  second.Clear();
  EXPECT_EQ(first.Total(), 3);
  EXPECT_EQ(second.Total(), 0);

  // A parse that keeps nothing forgets what was held.
  EXPECT_EQ(first.Parse("title\nA\n"), 0);
  EXPECT_EQ(first.Total(), 0);
  EXPECT_TRUE(first.pPass.empty() && first.pOTP.empty() && first.pNotes.empty());
}

}  // namespace

namespace {

// Parsing the whole text serves as the reference for parsing the same bytes out of Blocks: rows,
// refusal, line and altered count must all agree.
TEST(PwImport, AFileReadInBlocksGivesWhatTheWholeFileGives) {
  // Rows long enough for several blocks, whose characters and units straddle the blocks' ends.
  auto many = [](const std::string& row) {
    std::string text = "title,username,password,notes\n";
    while (text.size() < 3 * PwImport::Blocks::kBlockBytes) text += row;
    return text;
  };
  std::u16string utf16_rows = u"title,username,password,notes\n";
  // size() counts units of two bytes, so this bound gives at least four times kBlockBytes once the
  // text is turned into bytes.
  while (utf16_rows.size() < 2 * PwImport::Blocks::kBlockBytes)
    utf16_rows += u"Bank,bob,pässwörd🔑,\"a\r\nb\"\r\n";
  const struct {
    const char* what;
    std::string bytes;
    bool refused;
  } cases[] = {
      {"UTF-8 of three bytes a character",
       many("Bank,bob,\xE2\x82\xAC\xE2\x82\xAC\xE2\x82\xAC,\"n\"\"o\"\n"), false},
      {"Windows-1252 with line ends of both kinds", many("Bank,bob,\x80\xE9\x85,n\r\n"), false},
      {"UTF-16 little-endian", Utf16(utf16_rows, false), false},
      {"UTF-16 big-endian without a byte order mark", Utf16(utf16_rows, true).substr(2), false},
      {"a byte no encoding reads in the third block", many("Bank,bob,pw,n\n") + "x,y,\x81z\n", true},
  };
  for (const auto& c : cases) {
    PwImport whole, blocks;
    const int kept = whole.Parse(c.bytes);
    // The number of rows depends on kBlockBytes, so the table only says whether any are kept.
    // Without this check, two parses failing alike would pass.
    EXPECT_EQ(kept == 0, c.refused) << c.what;
    PwImport::Blocks bytes;
    // 4093 is odd, so the first piece of a UTF-16 text ends in the middle of a unit. substr
    // shortens the last piece to what is left.
    for (std::size_t at = 0; at < c.bytes.size(); at += 4093)  // pieces as a read may hand them
      bytes.Append(std::string_view(c.bytes).substr(at, 4093));
    EXPECT_EQ(blocks.Parse(bytes), kept) << c.what;
    EXPECT_EQ(Rows(blocks), Rows(whole)) << c.what;
    EXPECT_EQ(blocks.Refused(), whole.Refused()) << c.what;
    EXPECT_EQ(blocks.RefusedLine(), whole.RefusedLine()) << c.what;
    EXPECT_EQ(blocks.Altered(), whole.Altered()) << c.what;
  }
}

}  // namespace
