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

std::vector<Row> Rows(const PwImport& store) {
  std::vector<Row> rows;
  auto s = [](const PwImport::Text& t) { return std::string(t.data(), t.size()); };
  for (std::size_t i = 0; i < store.pTitle.size(); ++i)
    rows.push_back({s(store.pTitle[i]), s(store.pURL[i]), s(store.pUser[i]), s(store.pPass[i]),
                    s(store.pNotes[i]), s(store.pOTP[i])});
  return rows;
}

struct Case {
  const char* what;
  std::string text;
  std::vector<Row> rows;
};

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
    PwImport store;
    EXPECT_EQ(store.Parse(c.text), static_cast<int>(c.rows.size())) << c.what;
    EXPECT_EQ(Rows(store), c.rows) << c.what;
  }
}

TEST(PwImport, CountsExamplesAndAStoreOfItsOwn) {
  PwImport first, second;
  ASSERT_EQ(first.Parse("title,password,totp,notes\nA,1,s,\nB,2,,n\nC,3,s,n\n"), 3);
  EXPECT_EQ(first.WithOTP(), 2);
  EXPECT_EQ(first.WithNotes(), 2);
  EXPECT_EQ(first.SiteAt(0), "A");
  EXPECT_EQ(first.SiteAt(2), "C");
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
