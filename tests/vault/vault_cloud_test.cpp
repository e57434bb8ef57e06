// The vault's copy in the cloud folder: written whole after each save, never
// over a copy that this key cannot open, and merged by other data folders
// that share the folder and the keyring.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>

#include "core/numbers.h"
#include "core/settings_sync.h"
#include "platform/loop.h"
#include "support/waits.h"
#include "vault/vault_fixture.h"

namespace {

namespace fs = std::filesystem;

using Counts = std::vector<long long>;

class VaultCloudTest : public testsupport::VaultFakesFixture {
 protected:
  void SetUp() override {
    VaultFakesFixture::SetUp();
    Settings::SyncChoices().SyncVault = true;
    fs::create_directories(CloudFolder());
  }
  static ino_t Inode(const fs::path& path) {
    struct stat st {};
    return stat(path.c_str(), &st) == 0 ? st.st_ino : 0;
  }
  // Another machine's write: new content, a new time.
  void ReplaceCopy(const std::string& text) {
    testsupport::WriteText(CloudCopy(), text);
    fs::last_write_time(CloudCopy(), fs::last_write_time(CloudCopy()) + std::chrono::seconds(10));
  }
  std::vector<std::string> Users() {
    std::vector<std::string> users;
    for (int i = 0; i < Vault::Count(); ++i)
      if (Vault::DeletedAt(i) == 0) users.push_back(Vault::UserAt(i));
    return users;
  }
};

TEST_F(VaultCloudTest, TheCopyIsReplacedWholeAndPrivately) {
  vault_.Open();
  ASSERT_TRUE(fs::exists(CloudCopy()));
  const ino_t first = Inode(CloudCopy());
  ASSERT_GE(Vault::Add("Shop", "https://shop.test", "ann", "pw", "", ""), 0);
  EXPECT_EQ(testsupport::ReadText(CloudCopy()), testsupport::ReadText(LocalFile()));
  // A new file renamed over the old one, never the old one written in place.
  EXPECT_NE(Inode(CloudCopy()), first);
  EXPECT_EQ(fs::status(CloudCopy()).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write);
  std::vector<std::string> names;
  for (const auto& item : fs::directory_iterator(CloudCopy().parent_path()))
    names.push_back(item.path().filename());
  EXPECT_EQ(names, std::vector<std::string>{"coffre.dorvvault"});
  EXPECT_EQ(Vault::SyncInfo(), "Active.");
}

Vault::ImportRows Fifty() {
  Vault::ImportRows rows;
  for (int i = 0; i < 50; ++i) {
    rows.titles.Add("Site " + std::to_string(i));
    rows.urls.Add("https://site" + std::to_string(i) + ".test");
    rows.users.Add("user");
    rows.passwords.Add("pw" + std::to_string(i));
    rows.notes.Add("");
    rows.secrets.Add("");
  }
  return rows;
}

// Imports fifty logins off the loop; meanwhile runs on the loop before the answer comes back.
std::vector<long long> ImportFifty(const std::function<void()>& meanwhile) {
  std::optional<std::vector<long long>> counts;
  Vault::ImportRecordsOffLoop(Fifty, [&](std::vector<long long> c) { counts = std::move(c); });
  meanwhile();
  EXPECT_TRUE(platform::RunLoopUntil([&] { return counts.has_value(); }, testsupport::kWaitMs));
  return counts.value_or(std::vector<long long>{});
}

TEST_F(VaultCloudTest, AnImportOffTheLoopWritesTheCopyAsItWritesTheVault) {
  vault_.Open();
  EXPECT_EQ(ImportFifty([] {}), (std::vector<long long>{50, 0, 0, 1}));
  EXPECT_EQ(testsupport::ReadText(CloudCopy()), testsupport::ReadText(LocalFile()));
  std::vector<std::string> names;
  for (const auto& item : fs::directory_iterator(CloudCopy().parent_path()))
    names.push_back(item.path().filename());
  EXPECT_EQ(names, std::vector<std::string>{"coffre.dorvvault"});
  // The index, written beside them, reads back with every imported site.
  Vault::LoadIndex();
  ASSERT_TRUE(Vault::KnownLoaded());
  EXPECT_EQ(Vault::KnownExactCount("site49.test"), 1);
}

TEST_F(VaultCloudTest, ALoginAnotherHomeAddsToTheCopyDuringAnImportIsKeptEverywhere) {
  vault_.Open();
  const std::string key = *platform::crypto::Base64Decode(*KeyItem());
  const Counts counts = ImportFifty([&] {
    ReplaceCopy(Sealed(key, R"({"e":[{"id":"A1B2C3D4E5F60718","t":"Other","u":"https://other.test","n":"zed",)"
                            R"("p":"zz","y":)" + Numbers::Str(clock_.Wall()) + R"(}],"x":{}})"));
  });
  EXPECT_EQ(counts, (Counts{50, 0, 0, 1}));
  for (const fs::path& file : {LocalFile(), CloudCopy()}) {
    std::vector<Vault::Entry> entries;
    Vault::Tombstones stones;
    ASSERT_TRUE(Vault::DecodeContent(testsupport::ReadText(file), key, entries, stones)) << file;
    EXPECT_EQ(entries.size(), 51u) << file;
    bool other = false;
    for (const Vault::Entry& e : entries) other = other || e.user == "zed";
    EXPECT_TRUE(other) << file;
  }
}

TEST_F(VaultCloudTest, ACopyThatDoesNotOpenIsNeverOverwritten) {
  vault_.Open();
  const std::string foreign = Sealed(std::string(32, 'z'), R"({"e":[{"id":"Z1","n":"zoe","p":"z"}],"x":{}})");
  ReplaceCopy(foreign);
  ASSERT_GE(Vault::Add("Shop", "https://shop.test", "ann", "pw", "", ""), 0);
  ASSERT_GE(Vault::Add("Mail", "https://mail.test", "bob", "pw", "", ""), 0);
  EXPECT_EQ(testsupport::ReadText(CloudCopy()), foreign);
  EXPECT_EQ(Users(), (std::vector<std::string>{"ann", "bob"}));
  EXPECT_EQ(Vault::SyncInfo(), "Le coffre du dossier cloud est illisible ou chiffré avec une autre clé.");
  // Nor is a copy that is no vault at all.
  ReplaceCopy("half a file");
  ASSERT_TRUE(Vault::Trash(0));
  EXPECT_EQ(testsupport::ReadText(CloudCopy()), "half a file");
}

TEST_F(VaultCloudTest, WithSyncOffTheCloudFolderIsNotTouched) {
  Settings::SyncChoices().SyncVault = false;
  vault_.Open();
  ASSERT_GE(Vault::Add("Shop", "https://shop.test", "ann", "pw", "", ""), 0);
  EXPECT_FALSE(fs::exists(CloudCopy().parent_path()));
  EXPECT_FALSE(Vault::SyncActive());
  EXPECT_FALSE(Vault::MergeRemote());
}

TEST_F(VaultCloudTest, TwoDataFoldersSharingTheFolderAndTheKeyringTakeUpEachOthersChanges) {
  const fs::path first = home_.Root() / "first", second = home_.Root() / "second";
  auto use = [&](const fs::path& data) {
    Vault::testing::Reset();  // another program, its own memory
    setenv("XDG_DATA_HOME", data.c_str(), 1);
    vault_.Open();
  };
  use(first);
  ASSERT_GE(Vault::Add("Shop", "https://shop.test", "ann", "pw", "", ""), 0);

  use(second);
  EXPECT_EQ(Users(), std::vector<std::string>{"ann"});
  ASSERT_GE(Vault::Add("Mail", "https://mail.test", "bob", "pw", "", ""), 0);
  ASSERT_TRUE(Vault::Purge(Vault::FindEntry("https://shop.test", "ann")));

  use(first);
  EXPECT_EQ(Users(), std::vector<std::string>{"bob"});
  EXPECT_EQ(testsupport::ReadText(LocalFile()), testsupport::ReadText(CloudCopy()));

  // While open, the watch takes up a change of the other side within a minute, and saves it.
  const std::string mine = testsupport::ReadText(LocalFile());
  use(second);
  ASSERT_GE(Vault::Add("Wiki", "https://wiki.test", "cy", "pw", "", ""), 0);
  const std::string theirs = testsupport::ReadText(CloudCopy());
  Vault::testing::Reset();
  setenv("XDG_DATA_HOME", first.c_str(), 1);
  testsupport::WriteText(CloudCopy(), mine);
  vault_.Open();
  EXPECT_EQ(Users(), std::vector<std::string>{"bob"});
  ReplaceCopy(theirs);
  clock_.Advance(61 * 1000);
  EXPECT_EQ(Users(), (std::vector<std::string>{"bob", "cy"}));
  EXPECT_EQ(testsupport::ReadText(LocalFile()), testsupport::ReadText(CloudCopy()));
}

}  // namespace
