// The known-host index: rows from the vault, ranked by site, readable while
// the vault is locked, sealed under a key of its own.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "core/settings.h"
#include "platform/keychain.h"
#include "vault/vault_fixture.h"

namespace {

namespace fs = std::filesystem;
using platform::crypto::Secret;
using testsupport::ReadText;
using testsupport::WriteText;

// Works on a vault opened with a fixed key, so that a test can lock it and open it again with the
// same 32 bytes.
class KnownHostsTest : public testsupport::VaultFixture {
 protected:
  void SetUp() override {
    VaultFixture::SetUp();
    ASSERT_EQ(Vault::OpenWithKey(Secret(std::string(32, 'k'))), Vault::Opened::kOpen);
  }
  // Sets the wall clock first because the entry takes its stamp from it. The result is the entry's
  // index, which Trash accepts.
  int AddAt(double stamp, const std::string& url, const std::string& user) {
    clock_.SetWall(stamp);
    return Vault::Add("", url, user, "pw", "", "");
  }
  static fs::path IndexFile() { return Settings::DataFolder() / "coffre.index"; }
  // A new run with the vault locked: only the keyring and the files remain.
  static void NewRun() { Vault::testing::Reset(); }
};

TEST_F(KnownHostsTest, TheExactHostOutranksItsSiteWhateverTheStamps) {
  AddAt(200, "https://login.example.com", "site-user");
  AddAt(100, "https://www.example.com/a", "exact-user");
  AddAt(150, "https://example.com", "exact-newer");
  AddAt(300, "https://other.test", "elsewhere");
  const int trashed = AddAt(400, "https://example.com", "trashed");
  ASSERT_TRUE(Vault::Trash(trashed));
  AddAt(500, "", "no-host");

  std::string user;
  EXPECT_EQ(Vault::KnownFor("example.com", user), 3);
  EXPECT_EQ(user, "exact-newer");
  EXPECT_EQ(Vault::KnownExactCount("example.com"), 2);
  EXPECT_EQ(Vault::KnownExactCount("login.example.com"), 1);
  EXPECT_EQ(Vault::KnownFor("nothing.test", user), 0);
  // A lookup without a match clears the name left by the previous one.
  EXPECT_EQ(user, "");

  std::vector<std::string> hosts, users;
  Vault::KnownMatches("example.com", hosts, users);
  EXPECT_EQ(users, (std::vector<std::string>{"exact-newer", "exact-user", "site-user"}));
  // The open vault ranks the same way but answers with entry indexes: 2 is exact-newer, the third
  // one added.
  EXPECT_EQ(Vault::FindForHost("example.com"), (std::vector<int>{2, 1, 0}));
}

// C leads as the exact host, while A and B tie. Exchanging C with A at the front turns A, B, C
// into C, B, A; a stable sort would give C, A, B and fail here.
TEST_F(KnownHostsTest, EqualScoresComeOutInTheOrderOfTheExchanges) {
  AddAt(100, "https://a.example.com", "A");
  AddAt(100, "https://b.example.com", "B");
  AddAt(100, "https://example.com", "C");
  std::vector<std::string> hosts, users;
  Vault::KnownMatches("example.com", hosts, users);
  EXPECT_EQ(users, (std::vector<std::string>{"C", "B", "A"}));
  EXPECT_EQ(hosts, (std::vector<std::string>{"example.com", "b.example.com", "a.example.com"}));
}

TEST_F(KnownHostsTest, TheIndexIsReadWithoutTheVaultAfterANewRun) {
  AddAt(1'700'000'000.25, "https://shop.test", "ann\twith tab");
  AddAt(1'700'000'000.75, "https://shop.test", "bob");
  std::string user;
  ASSERT_EQ(Vault::KnownFor("shop.test", user), 2);
  EXPECT_EQ(user, "bob");
  const std::string text = ReadText(IndexFile());
  // The header stays readable in front of the sealed rows, while the host name must not appear in
  // the file.
  EXPECT_EQ(text.rfind("DORVINDEX1\n", 0), 0u);
  EXPECT_EQ(text.find("shop.test"), std::string::npos);
  struct stat st {};
  ASSERT_EQ(stat(IndexFile().c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);

  NewRun();
  EXPECT_FALSE(Vault::IsActive());
  // Entries need the open vault, so this list is empty while the index below still answers.
  EXPECT_EQ(Vault::FindForHost("shop.test"), std::vector<int>{});
  ASSERT_TRUE(Vault::KnownLoaded());
  EXPECT_EQ(Vault::KnownFor("shop.test", user), 2);
  EXPECT_EQ(user, "ann with tab");  // stamps kept as whole seconds are equal: the first row wins
  EXPECT_EQ(Vault::FindEntry("https://SHOP.test/login", "ANN\twith tab"), -1);  // locked: no entries
}

// The index of a vault as large as its bound lets it be is read again whole.
TEST_F(KnownHostsTest, TheIndexOfALargeVaultIsReadAgainAfterANewRun) {
  // The lists are parallel columns: each turn of the loop adds one value to all six, empty ones
  // included, to keep the rows aligned.
  Vault::ImportRows rows;
  const std::string long_name(7000, 'u');  // some 21 MB of rows
  for (int i = 0; i < 3000; ++i) {
    rows.titles.Add("");
    rows.urls.Add("https://site" + std::to_string(i) + ".test");
    rows.users.Add(long_name + std::to_string(i));
    rows.passwords.Add("pw");
    rows.notes.Add("");
    rows.secrets.Add("");
  }
  ASSERT_EQ(Vault::ImportRecords(rows).at(3), 1);
  // 3000 names of 7000 characters make 21,000,000 bytes, well over the 16,777,216 required here.
  ASSERT_GT(fs::file_size(IndexFile()), 16u << 20);
  NewRun();
  ASSERT_TRUE(Vault::KnownLoaded());
  std::string user;
  // Looks up the last row imported and its full name, which an index cut short on reading would
  // lose.
  EXPECT_EQ(Vault::KnownFor("site2999.test", user), 1);
  EXPECT_EQ(user, long_name + "2999");
}

TEST_F(KnownHostsTest, AnIndexInTheClearIsResealedOnceButRefusedAfterASealedOne) {
  Vault::Lock();
  NewRun();
  // The second line lacks the three tab-separated fields; it must not stop the first from loading.
  WriteText(IndexFile(), "shop.test\tann\t1700000000.9\nshort line\n");
  ASSERT_TRUE(Vault::KnownLoaded());
  std::string user;
  EXPECT_EQ(Vault::KnownFor("shop.test", user), 1);
  EXPECT_EQ(user, "ann");
  // Loading alone has replaced the plain file with a sealed one and put its key in the keyring,
  // with the vault still locked.
  EXPECT_EQ(ReadText(IndexFile()).rfind("DORVINDEX1\n", 0), 0u);
  EXPECT_TRUE(platform::keychain::Lookup(vault_.service, "index-key"));

  NewRun();
  ASSERT_TRUE(Vault::KnownLoaded());  // the resealed file
  EXPECT_EQ(Vault::KnownFor("shop.test", user), 1);

  // Once sealed, a file in the clear is someone else's.
  NewRun();
  WriteText(IndexFile(), "bank.test\tmallory\t1\n");
  EXPECT_FALSE(Vault::KnownLoaded());
  // The header with nothing sealed behind it is refused too.
  WriteText(IndexFile(), "DORVINDEX1\n");
  EXPECT_FALSE(Vault::KnownLoaded());
  EXPECT_EQ(Vault::KnownFor("bank.test", user), 0);
}

// An unlock reads the rows the last save wrote: the index file is written
// again only when its rows change or the file is no longer the one written.
TEST_F(KnownHostsTest, TheIndexIsWrittenAgainOnlyWhenItsRowsOrItsFileChanged) {
  // The file keeps neither the fraction nor the tab: 100.75 is stored as 100 and the tab as a
  // space. An unlock has to compare rows in that stored form, or it would find a difference each
  // time and write again.
  AddAt(100.75, "https://a.test", "tab\tuser");
  AddAt(200, "https://b.test", "bob");
  // The inode tells a newly created file from the one seen before, even when the text is equal. A
  // missing file gives -1, so creating it also counts as a write.
  const auto inode = [] {
    struct stat info {};
    return ::stat(IndexFile().c_str(), &info) == 0 ? static_cast<long long>(info.st_ino) : -1;
  };
  const auto reopen = [] {
    Vault::Lock();
    ASSERT_EQ(Vault::OpenWithKey(Secret(std::string(32, 'k'))), Vault::Opened::kOpen);
  };
  struct Step {
    const char* what;
    // The first function prepares the step before the inode is read, so its own changes to the
    // file are not counted; the second is the action measured.
    std::function<void()> before, act;
    bool written;
  };
  const auto nothing = [] {};
  // The steps share one vault and one file and run in this order, each from the state the previous
  // one left. The clock was last set to 200, so the Update step moves row 0 from its stamp of 100.
  const std::vector<Step> steps = {
      {"an unlock", nothing, reopen, false},
      {"a save that changes no row", nothing, [] { Vault::SetLeak(0, 3); ASSERT_TRUE(Vault::SaveLeaks()); }, false},
      {"a row's stamp changed", nothing,
       [] { ASSERT_TRUE(Vault::Update(0, "t", "https://a.test", "tab\tuser", "new", "", "")); }, true},
      {"an unlock after it", nothing, reopen, false},
      {"a new run's unlock, the index read beforehand", [] { NewRun(); ASSERT_TRUE(Vault::KnownLoaded()); }, reopen,
       false},
      {"a row gone", nothing, [] { ASSERT_TRUE(Vault::Trash(1)); }, true},
      {"the file put back by another writer",
       [] {
         // Puts the same bytes back in a new file, so that nothing but the file's identity
         // differs.
         const std::string text = ReadText(IndexFile());
         fs::remove(IndexFile());
         WriteText(IndexFile(), text);
       },
       reopen, true},
      {"the file gone", [] { fs::remove(IndexFile()); }, reopen, true},
  };
  for (const Step& step : steps) {
    step.before();
    const long long before = inode();
    step.act();
    EXPECT_EQ(inode() != before, step.written) << step.what;
  }
  NewRun();
  ASSERT_TRUE(Vault::KnownLoaded());
  std::string user;
  EXPECT_EQ(Vault::KnownFor("a.test", user), 1);
  EXPECT_EQ(user, "tab user");
  // Entry 1, trashed in the steps above, has left the index as well.
  EXPECT_EQ(Vault::KnownFor("b.test", user), 0);
}

TEST_F(KnownHostsTest, FindEntryMatchesTheHostAndTheUserIgnoringCase) {
  AddAt(100, "https://www.shop.test/login", "Ann");
  const int trashed = AddAt(100, "https://shop.test", "bob");
  ASSERT_TRUE(Vault::Trash(trashed));
  EXPECT_EQ(Vault::FindEntry("https://shop.test/other", "ann"), 0);
  EXPECT_EQ(Vault::FindEntry("https://shop.test", "bob"), -1);
  EXPECT_EQ(Vault::FindEntry("", "ann"), -1);
}

}  // namespace
