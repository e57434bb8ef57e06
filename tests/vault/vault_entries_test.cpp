// The vault's entries and their edits, each saved at once.
#include <gtest/gtest.h>

#include <filesystem>

#include "core/settings.h"
#include "core/text.h"
#include "vault/vault_fixture.h"

namespace {

namespace fs = std::filesystem;
using platform::crypto::Secret;

class VaultEntriesTest : public testsupport::VaultFixture {
 protected:
  void SetUp() override {
    VaultFixture::SetUp();
    clock_.SetWall(1'700'000'000);
    ASSERT_EQ(Vault::OpenWithKey(Secret(std::string(32, 'k'))), Vault::Opened::kOpen);
  }
  int AddWithPass(const std::string& user, const std::string& pass) {
    clock_.Advance(10);
    return Vault::Add("", "https://shop.example.com/login", user, pass, "", "");
  }
  // A folder in the place of the vault's lock file: every save fails.
  void BlockSaves() {
    fs::remove(Settings::DataFolder() / "coffre.verrou");
    fs::create_directories(Settings::DataFolder() / "coffre.verrou" / "in-the-way");
  }
};

TEST_F(VaultEntriesTest, AddKeepsTheGivenTextsAndIsUndoneWhenTheSaveFails) {
  const int i = Vault::Add("Shop", "https://shop.example.com", "", "pw", "", "");
  ASSERT_EQ(i, 0);
  EXPECT_EQ(Vault::UserAt(i), "");
  EXPECT_EQ(Vault::LeakAt(i), -1);
  EXPECT_EQ(Vault::DeletedAt(i), 0);
  EXPECT_EQ(Vault::ModifiedAt(i), Vault::Stamp());

  BlockSaves();
  EXPECT_EQ(Vault::Add("Other", "https://other.test", "bob", "pw2", "", ""), -1);
  EXPECT_EQ(Vault::Count(), 1);
  // Other edits keep their change in memory and say the save failed.
  EXPECT_FALSE(Vault::Update(0, "Renamed", "https://shop.example.com", "", "pw", "", ""));
  EXPECT_EQ(Vault::TitleAt(0), "Renamed");

  Vault::Lock();
  EXPECT_EQ(Vault::Add("t", "https://a.test", "u", "p", "", ""), -1);
  EXPECT_EQ(Vault::Count(), 0);
}

TEST_F(VaultEntriesTest, OnlyANewPasswordClearsTheBreachCountAndCaseCounts) {
  struct Case {
    const char* title;
    const char* pass;
    long long leak_after;
  };
  const int i = AddWithPass("ann", "Secret-1");
  for (const Case& c : {Case{"title only", "Secret-1", 7}, Case{"new password", "Other-2", -1},
                        Case{"letter case only", "other-2", -1}}) {
    Vault::SetLeak(i, 7);
    ASSERT_TRUE(Vault::Update(i, c.title, "https://shop.example.com", "ann", c.pass, "", "")) << c.title;
    EXPECT_EQ(Vault::LeakAt(i), c.leak_after) << c.title;
    EXPECT_EQ(Vault::PassAt(i), c.pass);
  }
  EXPECT_FALSE(Vault::Update(-1, "", "", "", "", "", ""));
  EXPECT_FALSE(Vault::Update(Vault::Count(), "", "", "", "", "", ""));
}

TEST_F(VaultEntriesTest, TrashRestoreAndPurgeKeepStampsAndTombstones) {
  const int a = AddWithPass("a", "pa");
  const int b = AddWithPass("b", "pb");
  const std::string id_a = Vault::IDAt(a), id_b = Vault::IDAt(b);

  clock_.Advance(100);
  ASSERT_TRUE(Vault::Trash(a));
  const double trashed = Vault::Stamp();
  EXPECT_EQ(Vault::DeletedAt(a), trashed);
  EXPECT_EQ(Vault::FindExact("shop.example.com", "A"), -1);
  EXPECT_EQ(Vault::FindExact("shop.example.com", "B"), b);

  clock_.Advance(100);
  // The list form leaves an entry already in the trash alone; the single form moves its stamp.
  EXPECT_EQ(Vault::TrashIDs({id_a, "NO-SUCH-ID"}), 0);
  EXPECT_EQ(Vault::DeletedAt(a), trashed);
  ASSERT_TRUE(Vault::Trash(a));
  EXPECT_EQ(Vault::DeletedAt(a), Vault::Stamp());

  clock_.Advance(100);
  EXPECT_EQ(Vault::RestoreIDs({id_a, id_b}), 1);
  EXPECT_EQ(Vault::DeletedAt(a), 0);
  EXPECT_EQ(Vault::ModifiedAt(a), Vault::Stamp());

  EXPECT_EQ(Vault::PurgeIDs({id_b}), 1);
  ASSERT_TRUE(Vault::Purge(Vault::IndexOfID(id_a)));
  EXPECT_EQ(Vault::Count(), 0);
  EXPECT_EQ(Vault::Purges(), (Vault::Tombstones{{id_a, Vault::Stamp()}, {id_b, Vault::Stamp()}}));
  EXPECT_FALSE(Vault::Restore(0));
}

// A save merges the file's entries by id, and the list commands take many
// ids: each is found without a pass over the vault, which a large vault
// made minutes long. Ids match in any letter case, the first entry of an id
// first, as for a single entry.
TEST_F(VaultEntriesTest, ManyIdsAreFoundWithoutAPassOverTheVaultForEach) {
  constexpr int kEntries = 40;
  std::vector<std::string> ids;
  for (int i = 0; i < kEntries; ++i) ids.push_back(Vault::IDAt(AddWithPass("u" + std::to_string(i), "p")));
  const std::string lower_first = Text::Lower(ids[0]);
  ASSERT_NE(lower_first, ids[0]);

  const int scans = Vault::testing::IdScans();
  clock_.Advance(10);
  ASSERT_TRUE(Vault::Trash(3));
  EXPECT_EQ(Vault::TrashIDs({lower_first, ids[1], ids[1], "NO-SUCH-ID"}), 2);
  EXPECT_EQ(Vault::RestoreIDs({ids[1], ids[3]}), 2);
  EXPECT_EQ(Vault::PurgeIDs({ids[5], lower_first, ids[5], "NO-SUCH-ID"}), 2);
  EXPECT_EQ(Vault::testing::IdScans(), scans);

  EXPECT_EQ(Vault::Count(), kEntries - 2);
  EXPECT_EQ(Vault::IndexOfID(ids[0]), -1);
  EXPECT_EQ(Vault::IndexOfID(ids[5]), -1);
  EXPECT_EQ(Vault::DeletedAt(Vault::IndexOfID(ids[1])), 0);
  EXPECT_EQ(Vault::DeletedAt(Vault::IndexOfID(ids[3])), 0);
  EXPECT_EQ(Vault::IDAt(0), ids[1]);
  EXPECT_EQ(Vault::IDAt(3), ids[4]);
  EXPECT_EQ(Vault::Purges(), (Vault::Tombstones{{ids[5], Vault::Stamp()}, {ids[0], Vault::Stamp()}}));
  // What the file holds is the same.
  Vault::Lock();
  ASSERT_EQ(Vault::OpenWithKey(Secret(std::string(32, 'k'))), Vault::Opened::kOpen);
  EXPECT_EQ(Vault::Count(), kEntries - 2);
  EXPECT_EQ(Vault::IndexOfID(ids[5]), -1);
  EXPECT_EQ(Vault::DeletedAt(Vault::IndexOfID(ids[3])), 0);
}

TEST_F(VaultEntriesTest, SortByRecentIsStableNewestFirst) {
  std::vector<int> list;
  for (double stamp : {5.0, 9.0, 9.0, 1.0}) {
    clock_.SetWall(stamp);
    list.push_back(Vault::Add("", "", "", "", "", ""));
  }
  Vault::SortByRecent(list);
  EXPECT_EQ(list, (std::vector<int>{1, 2, 0, 3}));
}

}  // namespace
