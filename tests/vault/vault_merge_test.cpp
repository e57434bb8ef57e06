// The cloud copy merged into the open vault, case by case: tombstones, the
// trash's 30 days, the newer stamp, and when a local entry takes the copy's id.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/numbers.h"
#include "core/settings_sync.h"
#include "vault/vault_fixture.h"

namespace {

namespace fs = std::filesystem;
using VaultMergeTest = testsupport::VaultFakesFixture;

const std::string kKey(32, 'k');
constexpr double kNow = 1.7e9;  // the virtual clock's wall
constexpr double kBase = kNow - 10000;
constexpr double kDay = 86400;

std::string Obj(const std::string& id, const std::string& url, const std::string& user,
                const std::string& pass, double y, double d = 0) {
  return R"({"id":")" + id + R"(","u":")" + url + R"(","n":")" + user + R"(","p":")" + pass + R"(","y":)" +
         Numbers::Str(y) + R"(,"d":)" + Numbers::Str(d) + "}";
}

std::string Content(const std::vector<std::string>& entries, const std::string& tombstones = "{}") {
  std::string list;
  for (const std::string& e : entries) list += (list.empty() ? "" : ",") + e;
  return R"({"e":[)" + list + R"(],"x":)" + tombstones + "}";
}

std::string Rel(double stamp) { return stamp == 0 ? "0" : Numbers::Str(stamp - kBase); }

// Each entry as "id user pass y" with its stamp after kBase, " trashed" and " k" with the breach count.
std::vector<std::string> Entries() {
  std::vector<std::string> out;
  for (int i = 0; i < Vault::Count(); ++i)
    out.push_back(Vault::IDAt(i) + " " + Vault::UserAt(i) + " " + Vault::PassAt(i).str() + " y" +
                  Rel(Vault::ModifiedAt(i)) + (Vault::DeletedAt(i) > 0 ? " trashed" : "") + " k" +
                  std::to_string(Vault::LeakAt(i)));
  return out;
}

std::vector<std::string> Tombstones() {
  std::vector<std::string> out;
  for (const auto& [id, stamp] : Vault::Purges()) out.push_back(id + "@" + Rel(stamp));
  return out;
}

struct Case {
  const char* name;
  std::string local, copy;
  bool changed;
  std::vector<std::string> entries, tombstones;
};

TEST_F(VaultMergeTest, TheCopyIsMergedEntryByEntry) {
  const std::string shop = "https://shop.test/login";
  const std::vector<Case> cases = {
      {"a tombstone as new as the entry removes it",
       Content({Obj("L1", shop, "ann", "pw", kBase)}),
       Content({}, R"({"L1":)" + Numbers::Str(kBase) + "}"),
       true,
       {},
       {"L1@0"}},
      {"a tombstone one second older leaves it, and still joins",
       Content({Obj("L1", shop, "ann", "pw", kBase)}),
       Content({}, R"({"L1":)" + Numbers::Str(kBase - 1) + "}"),
       true,
       {"L1 ann pw y0 k-1"},
       {"L1@-1"}},
      {"both hold a tombstone: the local stamp stays, the copy's decides",
       Content({Obj("L1", shop, "ann", "pw", kBase)}, R"({"L1":)" + Numbers::Str(kBase - 5) + "}"),
       Content({}, R"({"L1":)" + Numbers::Str(kBase) + "}"),
       true,
       {},
       {"L1@-5"}},
      {"an object no newer than a local tombstone is skipped",
       Content({}, R"({"R1":)" + Numbers::Str(kBase) + "}"),
       Content({Obj("R1", shop, "bob", "b", kBase)}),
       false,
       {},
       {"R1@0"}},
      {"an object one second newer than a local tombstone comes in",
       Content({}, R"({"R1":)" + Numbers::Str(kBase) + "}"),
       Content({Obj("R1", shop, "bob", "b", kBase + 1)}),
       true,
       {"R1 bob b y1 k-1"},
       {"R1@0"}},
      {"thirty days in the trash is too old; less comes in trashed",
       Content({}),
       Content({Obj("R1", shop, "bob", "b", kBase, kNow - 31 * kDay),
                Obj("R2", shop, "cy", "c", kBase, kNow - 29 * kDay)}),
       true,
       {"R2 cy c y0 trashed k-1"},
       {}},
      {"the same stamp changes nothing, whatever the fields",
       Content({Obj("L1", shop, "ann", "pw", kBase)}),
       Content({Obj("L1", shop, "ann", "other", kBase)}),
       false,
       {"L1 ann pw y0 k-1"},
       {}},
      {"a newer object wins",
       Content({Obj("L1", shop, "ann", "pw", kBase)}),
       Content({Obj("L1", shop, "ann", "new", kBase + 1)}),
       true,
       {"L1 ann new y1 k-1"},
       {}},
      {"ids match whatever their letter case",
       Content({Obj("L1", shop, "ann", "pw", kBase), Obj("L2", shop, "bob", "pb", kBase)}),
       Content({Obj("l1", shop, "ann", "new", kBase + 1)}, R"({"l2":)" + Numbers::Str(kBase) + "}"),
       true,
       {"L1 ann new y1 k-1"},
       {"l2@0"}},
      {"an older object loses",
       Content({Obj("L1", shop, "ann", "pw", kBase)}),
       Content({Obj("L1", shop, "ann", "old", kBase - 1)}),
       false,
       {"L1 ann pw y0 k-1"},
       {}},
      {"the same login elsewhere takes the object's id and keeps its newer fields",
       Content({Obj("L1", shop, "ann", "pw", kBase + 5)}),
       Content({Obj("R1", "http://www.shop.test/other", "ANN", "pw", kBase)}),
       true,
       {"R1 ann pw y5 k-1"},
       {}},
      {"another password is another login",
       Content({Obj("L1", shop, "ann", "pw", kBase)}),
       Content({Obj("R1", shop, "ann", "other", kBase)}),
       true,
       {"L1 ann pw y0 k-1", "R1 ann other y0 k-1"},
       {}},
      {"passwords compare exactly",
       Content({Obj("L1", shop, "ann", "pw", kBase)}),
       Content({Obj("R1", shop, "ann", "PW", kBase)}),
       true,
       {"L1 ann pw y0 k-1", "R1 ann PW y0 k-1"},
       {}},
      {"an entry whose id the copy holds, even trashed, is never adopted",
       Content({Obj("L1", shop, "ann", "pw", kBase)}),
       Content({Obj("L1", shop, "ann", "pw", kBase - 20, kBase - 10), Obj("R1", shop, "ann", "pw", kBase)}),
       true,
       {"L1 ann pw y0 k-1", "R1 ann pw y0 k-1"},
       {}},
      {"an empty password is never adopted",
       Content({Obj("L1", shop, "ann", "", kBase)}),
       Content({Obj("R1", shop, "ann", "", kBase)}),
       true,
       {"L1 ann  y0 k-1", "R1 ann  y0 k-1"},
       {}},
      {"of two entries of the same login the first in the vault is adopted, a trashed one never",
       Content({Obj("L0", shop, "ann", "pw", kBase, kBase + 1), Obj("L1", "https://other.test/", "ann", "pw", kBase),
                Obj("L2", shop, "Ann", "pw", kBase), Obj("L3", shop, "ann", "pw", kBase)}),
       Content({Obj("R1", shop, "ann", "pw", kBase)}),
       true,
       {"L0 ann pw y0 trashed k-1", "L1 ann pw y0 k-1", "R1 Ann pw y0 k-1", "L3 ann pw y0 k-1"},
       {}},
      {"an entry adopted once is not adopted again; the next object of that login takes the next entry",
       Content({Obj("L1", shop, "ann", "pw", kBase), Obj("L2", shop, "ann", "pw", kBase)}),
       Content({Obj("R1", shop, "ann", "pw", kBase), Obj("R2", shop, "ann", "pw", kBase),
                Obj("R3", shop, "ann", "pw", kBase)}),
       true,
       {"R1 ann pw y0 k-1", "R2 ann pw y0 k-1", "R3 ann pw y0 k-1"},
       {}},
      {"user names compare ignoring case beyond ASCII; a login the copy replaced is adopted by its new fields",
       Content({Obj("L1", shop, "ÉMILE", "pw", kBase), Obj("L2", shop, "zoé", "old", kBase)}),
       Content({Obj("R1", shop, "émile", "pw", kBase), Obj("l2", "https://new.test/", "zoé", "z", kBase + 1),
                Obj("R3", "https://new.test/", "ZOÉ", "z", kBase)}),
       true,
       {"R1 ÉMILE pw y0 k-1", "L2 zoé z y1 k-1", "R3 ZOÉ z y0 k-1"},
       {}},
      {"members left out take their defaults; no id, or no object, is skipped",
       Content({}),
       R"({"e":[5,"x",{"id":"","n":"nobody","p":"p"},{"id":"R1","n":"z","p":"q"}],"x":{}})",
       true,
       {"R1 z q y0 k-1"},
       {}},
  };
  Settings::SyncChoices().SyncVault = true;
  fs::create_directories(CloudFolder());
  StoreKey(kKey);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testsupport::WriteText(LocalFile(), Sealed(kKey, c.local));
    vault_.Open();  // no copy yet: the unlock writes it
    ASSERT_TRUE(fs::exists(CloudCopy()));
    testsupport::WriteText(CloudCopy(), Sealed(kKey, c.copy));
    fs::last_write_time(CloudCopy(), fs::last_write_time(CloudCopy()) + std::chrono::seconds(10));
    EXPECT_EQ(Vault::MergeRemote(), c.changed);
    EXPECT_EQ(Entries(), c.entries);
    EXPECT_EQ(Tombstones(), c.tombstones);
    // Read once: the same copy is not read again.
    EXPECT_FALSE(Vault::MergeRemote());
    Vault::testing::Reset();
    fs::remove(LocalFile());
    fs::remove(CloudCopy());
  }
}

// A copy of many logins new to this vault, a few of them logins the vault
// holds under other ids: each is matched with the entries of its own site, not
// by a pass over the whole vault.
TEST_F(VaultMergeTest, ALoginOfTheCopyIsAdoptedWithoutAPassOverTheVault) {
  constexpr int kLocal = 300, kNew = 60;
  const auto site = [](int i) { return "https://h" + std::to_string(i) + ".test/login"; };
  std::vector<std::string> local, copy, expected;
  for (int i = 0; i < kLocal; ++i) {
    local.push_back(Obj("L" + std::to_string(i), site(i), "u" + std::to_string(i), "p" + std::to_string(i), kBase));
    expected.push_back("L" + std::to_string(i) + " u" + std::to_string(i) + " p" + std::to_string(i) + " y0 k-1");
  }
  for (int k = 0; k < kNew; ++k) {
    const std::string id = "R" + std::to_string(k);
    if (k % 3 == 0) {  // the vault's login 5k, under the copy's id
      const int i = 5 * k;
      copy.push_back(Obj(id, "https://www.h" + std::to_string(i) + ".test/", "U" + std::to_string(i),
                         "p" + std::to_string(i), kBase));
      expected[std::size_t(i)] = id + " u" + std::to_string(i) + " p" + std::to_string(i) + " y0 k-1";
    } else {
      copy.push_back(Obj(id, "https://n" + std::to_string(k) + ".test/", "u", "q" + std::to_string(k), kBase));
    }
  }
  for (int k = 0; k < kNew; ++k)
    if (k % 3 != 0) expected.push_back("R" + std::to_string(k) + " u q" + std::to_string(k) + " y0 k-1");
  Settings::SyncChoices().SyncVault = true;
  fs::create_directories(CloudFolder());
  StoreKey(kKey);
  testsupport::WriteText(LocalFile(), Sealed(kKey, Content(local)));
  vault_.Open();
  testsupport::WriteText(CloudCopy(), Sealed(kKey, Content(copy)));
  fs::last_write_time(CloudCopy(), fs::last_write_time(CloudCopy()) + std::chrono::seconds(10));
  const int looks = Vault::testing::AdoptionLooks();
  EXPECT_TRUE(Vault::MergeRemote());
  EXPECT_EQ(Entries(), expected);
  // One entry looked at for each login the vault holds, none for the others.
  EXPECT_EQ(Vault::testing::AdoptionLooks() - looks, kNew / 3);
}

}  // namespace
