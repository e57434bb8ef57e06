// A batch of logins brought into the open vault: added, updated or unchanged,
// and written once.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <future>
#include <optional>
#include <thread>

#include "core/settings.h"
#include "core/settings_language.h"
#include "platform/files.h"
#include "platform/let_go.h"
#include "platform/loop.h"
#include "platform/off_loop.h"
#include "support/waits.h"
#include "vault/vault_fixture.h"

namespace {

using VaultImportTest = testsupport::VaultFakesFixture;
using Counts = std::vector<long long>;

struct Row {
  std::string title, url, user, pass, notes, secret;
};

Counts Import(const std::vector<Row>& rows) {
  std::vector<std::string> t, u, n, p, m, o;
  for (const Row& r : rows) {
    t.push_back(r.title);
    u.push_back(r.url);
    n.push_back(r.user);
    p.push_back(r.pass);
    m.push_back(r.notes);
    o.push_back(r.secret);
  }
  return Vault::ImportRecords(t, u, n, p, m, o);
}

TEST_F(VaultImportTest, RowsAreAddedUpdatedOrLeftAndTheVaultIsWrittenOnce) {
  vault_.Open();
  ASSERT_EQ(Vault::Add("Shop", "https://shop.test/login", "ann", "pw", "", ""), 0);
  Vault::SetLeak(0, 3);
  ASSERT_TRUE(Vault::SaveLeaks());
  const std::string before = testsupport::ReadText(LocalFile());
  clock_.Advance(5000);

  const Counts counts = Import({
      {"Mail", "https://mail.test", "bob", "m", "", ""},              // new
      {"X", "http://www.SHOP.test:443/other", "ANN", "pw", "n", ""},  // another port: new
      {"X", "https://www.SHOP.test/other", "ANN", "pw", "", ""},      // same login: unchanged
      {"X", "https://www.SHOP.test/other", "ANN", "pw", "n", ""},     // same login, new notes: updated
      {"", "https://shop.test", "ann", "pw", "", "JBSWY3DP"},         // a new secret: updated, leak kept
      {"", "https://shop.test", "ann", "PW", "note", ""},             // a new password: updated
      {"", "https://shop.test", "ann", "pw2", "other", ""},           // other notes follow those there
      {"", "https://shop.test", "ann", "pw2", "note", ""},            // notes already there: unchanged
      {"", "no host", "cy", "c", "", ""},                             // no host: always new
      {"", "no host", "cy", "c", "", ""},
      {"Mail", "https://mail.test", "bob", "m", "", ""},  // matches the row added above
  });
  EXPECT_EQ(counts, (Counts{3, 4, 4, 1}));
  ASSERT_EQ(Vault::Count(), 4);
  EXPECT_EQ(Vault::TitleAt(0), "Shop");
  EXPECT_EQ(Vault::URLAt(0), "https://shop.test/login");
  EXPECT_EQ(Vault::UserAt(0), "ann");
  EXPECT_EQ(Vault::PassAt(0), "pw2");
  EXPECT_EQ(Vault::OTPAt(0), "JBSWY3DP");  // an empty secret never clears it
  EXPECT_EQ(Vault::NotesAt(0).str(), "n\n\nnote\n\nother");  // no row's notes lost
  EXPECT_EQ(Vault::LeakAt(0), -1);
  EXPECT_EQ(Vault::ModifiedAt(0), clock_.Wall());
  EXPECT_EQ(Vault::LeakAt(1), -1);
  // One save: the backup is the file as it was before the import.
  EXPECT_EQ(testsupport::ReadText(Settings::DataFolder() / "coffre.precedent"), before);
}

TEST_F(VaultImportTest, ASecretAloneUpdatesAndKeepsTheBreachCount) {
  vault_.Open();
  ASSERT_EQ(Vault::Add("Shop", "https://shop.test", "ann", "pw", "", "OLD"), 0);
  Vault::SetLeak(0, 2);
  EXPECT_EQ(Import({{"", "https://shop.test", "ann", "pw", "", "OLD"}}), (Counts{0, 0, 1, 1}));
  EXPECT_EQ(Import({{"", "https://shop.test", "ann", "pw", "", "NEW"}}), (Counts{0, 1, 0, 1}));
  EXPECT_EQ(Vault::OTPAt(0), "NEW");
  EXPECT_EQ(Vault::LeakAt(0), 2);
}

TEST_F(VaultImportTest, AnEntryInTheTrashIsNotMatched) {
  vault_.Open();
  ASSERT_EQ(Vault::Add("Shop", "https://shop.test", "ann", "pw", "", ""), 0);
  ASSERT_TRUE(Vault::Trash(0));
  EXPECT_EQ(Import({{"", "https://shop.test", "ann", "pw", "", ""}}), (Counts{1, 0, 0, 1}));
  EXPECT_NE(Vault::DeletedAt(0), 0);
  EXPECT_EQ(Vault::DeletedAt(1), 0);
}

TEST_F(VaultImportTest, NoRowsStillWritesAndALockedVaultImportsNothing) {
  EXPECT_EQ(Import({}), Counts{});
  vault_.Open();
  EXPECT_EQ(Import({}), (Counts{0, 0, 0, 1}));
  EXPECT_TRUE(std::filesystem::exists(LocalFile()));
  // A failed write is told by the last count; the rows stay in memory.
  std::filesystem::remove(LocalFile());
  std::filesystem::create_directory(LocalFile());
  EXPECT_EQ(Import({{"", "https://a.test", "u", "p", "", ""}}), (Counts{1, 0, 0, 0}));
  EXPECT_EQ(Vault::Count(), 1);
}

}  // namespace

namespace {

Vault::ImportRows Generated(int count, const std::string& site = "site") {
  Vault::ImportRows rows;
  for (int i = 0; i < count; ++i) {
    rows.titles.Add("Site " + std::to_string(i));
    rows.urls.Add("https://" + site + std::to_string(i) + ".test");
    rows.users.Add("user" + std::to_string(i));
    rows.passwords.Add("pw" + std::to_string(i));
    rows.notes.Add("");
    rows.secrets.Add("");
  }
  return rows;
}

// Starts an import off the loop; meanwhile runs on the loop before its answer comes back.
Counts ImportOffLoop(int count, const std::function<void()>& meanwhile) {
  std::optional<Counts> counts;
  Vault::ImportRecordsOffLoop([count] { return Generated(count); }, [&](Counts c) { counts = std::move(c); });
  meanwhile();
  EXPECT_TRUE(platform::RunLoopUntil([&] { return counts.has_value(); }, testsupport::kWaitMs));
  return counts.value_or(Counts{});
}

TEST_F(VaultImportTest, AnImportOffTheLoopKeepsEditsMadeMeanwhileAndWritesEveryLoginOnce) {
  vault_.Open();
  ASSERT_EQ(Vault::Add("Shop", "https://shop.test", "ann", "pw", "", ""), 0);
  const std::string before = testsupport::ReadText(LocalFile());
  // Nothing changes meanwhile: one write, whose backup is the file as it was.
  EXPECT_EQ(ImportOffLoop(500, [] {}), (Counts{500, 0, 0, 1}));
  EXPECT_EQ(Vault::Count(), 501);
  EXPECT_EQ(testsupport::ReadText(Settings::DataFolder() / "coffre.precedent"), before);

  // An edit and an addition while the import runs are both kept, beside every imported login.
  const Counts counts = ImportOffLoop(300, [] {
    ASSERT_TRUE(Vault::Update(0, "Shop", "https://shop.test", "ann", "edited", "", ""));
    ASSERT_GE(Vault::Add("Mail", "https://mail.test", "bob", "m", "", ""), 0);
  });
  EXPECT_EQ(counts, (Counts{0, 0, 300, 1}));
  ASSERT_EQ(Vault::Count(), 502);
  EXPECT_EQ(Vault::PassAt(0), "edited");
  EXPECT_EQ(Vault::FindEntry("https://mail.test", "bob"), 501);

  // The file holds exactly what memory holds.
  Vault::Lock();
  vault_.Open();
  ASSERT_EQ(Vault::Count(), 502);
  EXPECT_EQ(Vault::PassAt(0), "edited");
  EXPECT_EQ(Vault::PassAt(250), "pw249");
}

TEST_F(VaultImportTest, AnImportOffTheLoopThatFindsTheVaultLockedReportsNothing) {
  vault_.Open();
  EXPECT_EQ(ImportOffLoop(10, [] { Vault::Lock(); }), Counts{});
  vault_.Open();
  EXPECT_EQ(Vault::Count(), 0);
}

TEST_F(VaultImportTest, AFileReplacedByAnotherProcessDuringAnImportIsTakenInWhateverItsSizeAndTime) {
  vault_.Open();
  ASSERT_EQ(Vault::Add("Shop", "https://shop.test", "ann", "pass", "", ""), 0);
  const auto file_time = std::filesystem::last_write_time(LocalFile());
  const auto file_size = std::filesystem::file_size(LocalFile());
  const Counts counts = ImportOffLoop(300, [&] {
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      // A process of its own saves a new password of the same length, and the
      // file gets back the time it had, as a copy that keeps times leaves it.
      clock_.Advance(1000);
      const bool saved = Vault::Update(0, "Shop", "https://shop.test", "ann", "PASS", "", "");
      std::error_code error;
      std::filesystem::last_write_time(LocalFile(), file_time, error);
      _exit(saved && !error ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    // Only what the file holds tells the two apart.
    ASSERT_EQ(std::filesystem::file_size(LocalFile()), file_size);
    ASSERT_EQ(std::filesystem::last_write_time(LocalFile()), file_time);
  });
  EXPECT_EQ(counts, (Counts{300, 0, 0, 1}));
  EXPECT_EQ(Vault::PassAt(0), "PASS");
  Vault::Lock();
  vault_.Open();
  ASSERT_EQ(Vault::Count(), 301);
  EXPECT_EQ(Vault::PassAt(0), "PASS");
  EXPECT_EQ(Vault::PassAt(300), "pw299");
}

}  // namespace

namespace {

// The data folder's files whose name begins so.
std::vector<std::string> FilesNamed(const std::string& start) {
  std::vector<std::string> names;
  for (const auto& item : std::filesystem::directory_iterator(Settings::DataFolder()))
    if (item.path().filename().string().rfind(start, 0) == 0) names.push_back(item.path().filename().string());
  return names;
}

TEST_F(VaultImportTest, AnImportThatWouldPassTheVaultsBoundChangesNothingAndSaysSo) {
  struct Way {
    const char* what;
    std::function<Counts(int)> import;
  };
  const Way ways[] = {
      {"off the loop", [](int n) { return ImportOffLoop(n, [] {}); }},
      {"on the loop", [](int n) { return Vault::ImportRecords(Generated(n)); }},
  };
  vault_.Open();
  ASSERT_EQ(Vault::Add("Shop", "https://shop.test", "ann", "pw", "", ""), 0);
  ASSERT_EQ(Vault::ImportRecords(Generated(5000, "old")), (Counts{5000, 0, 0, 1}));
  const std::string file = testsupport::ReadText(LocalFile());
  const std::string backup = testsupport::ReadText(Settings::DataFolder() / "coffre.precedent");
  // A bound of 1 MB leaves room for a few logins more, not for thousands.
  ASSERT_LT(file.size() + 2000, 1u << 20);
  ASSERT_GT(file.size() + 4000 * 50, 1u << 20);
  Vault::testing::SetMaxFileSize(1u << 20);
  for (const Way& way : ways) {
    SCOPED_TRACE(way.what);
    Settings::Language().AppLanguage = "fr";
    Loc::testing::Reset();
    EXPECT_EQ(way.import(4000), (Counts{4000, 0, 0, 0}));
    EXPECT_EQ(Vault::Count(), 5001);
    EXPECT_EQ(Vault::FindEntry("https://site1.test", "user1"), -1);
    EXPECT_EQ(testsupport::ReadText(LocalFile()), file);
    EXPECT_EQ(testsupport::ReadText(Settings::DataFolder() / "coffre.precedent"), backup);
    EXPECT_EQ(Vault::SaveRefusal(),
              "Le coffre dépasserait sa taille maximale (1 Mo) : rien n'a été enregistré ni modifié.");
    Settings::Language().AppLanguage = "en";
    Loc::testing::Reset();
    EXPECT_EQ(Vault::SaveRefusal(), "The vault would pass its largest size (1 MB): nothing was saved or changed.");
  }
  // What fits is written, and the refusal is over.
  EXPECT_EQ(ImportOffLoop(3, [] {}), (Counts{3, 0, 0, 1}));
  EXPECT_EQ(Vault::SaveRefusal(), "");
  Vault::Lock();
  vault_.Open();
  EXPECT_EQ(Vault::Count(), 5004);

  // An edit past the bound is refused too, and taken back.
  const std::string long_note(1u << 20, 'n');
  EXPECT_FALSE(Vault::Update(0, "Shop", "https://shop.test", "ann", "pw", long_note, ""));
  EXPECT_EQ(Vault::NotesAt(0), "");
  EXPECT_NE(Vault::SaveRefusal(), "");
  EXPECT_EQ(Vault::Add("Bank", "https://bank.test", "eve", "pw", long_note, ""), -1);
  EXPECT_EQ(Vault::Count(), 5004);
}

// With the bound as the program has it: a vault that earlier versions wrote
// past it opens whole, and a save may make it smaller but never larger.
TEST_F(VaultImportTest, AVaultPastTheBoundThatExistsIsReadNeverSetAside) {
  vault_.Open();
  Vault::ImportRows rows;
  const std::string note(60000, 'n');
  constexpr int kLogins = 1700;  // some 136 MB sealed
  for (int i = 0; i < kLogins; ++i) {
    rows.titles.Add("Site");
    rows.urls.Add("https://site" + std::to_string(i) + ".test");
    rows.users.Add("u");
    rows.passwords.Add("pw" + std::to_string(i));
    rows.notes.Add(note);
    rows.secrets.Add("");
  }
  // Written as an earlier version wrote it, with no bound.
  Vault::testing::SetMaxFileSize(1ull << 30);
  ASSERT_EQ(Vault::ImportRecords(rows), (Counts{kLogins, 0, 0, 1}));
  rows = Vault::ImportRows();
  Vault::testing::SetMaxFileSize(0);
  const auto size = std::filesystem::file_size(LocalFile());
  ASSERT_GT(size, 128u << 20);

  Vault::Lock();
  vault_.Open();
  EXPECT_EQ(Vault::Count(), kLogins);
  EXPECT_EQ(Vault::TakeFileNotice(), "");
  EXPECT_EQ(FilesNamed("coffre.endommage-"), std::vector<std::string>{});
  EXPECT_EQ(Vault::PassAt(kLogins - 1), "pw" + std::to_string(kLogins - 1));
  // A larger file is refused, a smaller one written.
  EXPECT_EQ(Vault::Add("Bank", "https://bank.test", "eve", "pw", note, ""), -1);
  EXPECT_EQ(std::filesystem::file_size(LocalFile()), size);
  EXPECT_TRUE(Vault::Purge(0));
  EXPECT_LT(std::filesystem::file_size(LocalFile()), size);
}

}  // namespace

namespace {

// No turn of the loop copies the whole vault for an import: it is taken a
// slice at a time, the loop running between, and an edit between two slices
// is kept.
TEST_F(VaultImportTest, AnImportTakesALargeVaultASliceAtATimeAndKeepsAnEditMadeBetween) {
  vault_.Open();
  ASSERT_EQ(Vault::ImportRecords(Generated(9000, "old")), (Counts{9000, 0, 0, 1}));
  std::optional<Counts> counts;
  int turns = 0;
  Vault::ImportRecordsOffLoop([] { return Generated(500); }, [&](Counts c) { counts = std::move(c); });
  // The first slice is taken; the loop runs before the next.
  platform::OnNextTurn([&] {
    ++turns;
    ASSERT_TRUE(Vault::Update(1, "Edited", Vault::URLAt(1), Vault::UserAt(1), "new", "", ""));
  });
  ASSERT_TRUE(platform::RunLoopUntil([&] { return counts.has_value(); }, testsupport::kWaitMs));
  EXPECT_EQ(turns, 1);
  EXPECT_EQ(counts, (Counts{500, 0, 0, 1}));
  EXPECT_GT(Vault::testing::LargestLoopTurn(), 0u);
  EXPECT_LE(Vault::testing::LargestLoopTurn(), 2000u);
  Vault::Lock();
  vault_.Open();
  ASSERT_EQ(Vault::Count(), 9500);
  EXPECT_EQ(Vault::TitleAt(1), "Edited");
  EXPECT_EQ(Vault::PassAt(1), "new");
  EXPECT_EQ(Vault::PassAt(9499), "pw499");
}

}  // namespace

namespace {

// Opens the vault while the loop is watched: meanwhile runs on the loop once
// the vault file is being read, the read held until it has run.
Vault::Opened OpenWatched(const std::function<void()>& meanwhile, testsupport::VaultStandIn& vault) {
  std::atomic<bool> reading{false};
  std::promise<void> looked;
  std::shared_future<void> done = looked.get_future().share();
  Vault::testing::SetReadHook([&] {
    reading = true;
    done.wait_for(std::chrono::milliseconds(testsupport::kWaitMs));
  });
  bool ran = false;
  std::function<void()> look = [&] {
    if (!reading && !ran && Vault::UnlockedAt() == 0) return platform::OnNextTurn(look);
    if (ran) return;
    ran = true;
    meanwhile();
    looked.set_value();
  };
  platform::OnNextTurn(look);
  vault.answers = {testsupport::VaultStandIn::kPassword};
  const Vault::Opened opened = Vault::Unlock("tester");
  Vault::testing::SetReadHook(nullptr);
  // What comes after the opening still runs, so that nothing is left to name this frame.
  platform::RunLoopUntil([&] { return ran; }, testsupport::kWaitMs);
  return opened;
}

// A large vault is read, opened and parsed off the loop: the loop answers
// meanwhile and sees the vault locked, never half filled; then every login is there.
TEST_F(VaultImportTest, AVaultIsReadOffTheLoopWhichAnswersMeanwhileAndKeepsEveryLogin) {
  vault_.Open();
  ASSERT_EQ(Vault::ImportRecords(Generated(3000)), (Counts{3000, 0, 0, 1}));
  Vault::Lock();
  std::string meanwhile;
  const Vault::Opened opened = OpenWatched(
      [&] { meanwhile = (Vault::IsActive() ? "open " : "locked ") + std::to_string(Vault::Count()); }, vault_);
  EXPECT_EQ(opened, Vault::Opened::kOpen);
  EXPECT_EQ(meanwhile, "locked 0");
  ASSERT_EQ(Vault::Count(), 3000);
  EXPECT_EQ(Vault::PassAt(2999), "pw2999");
  std::string user;
  EXPECT_EQ(Vault::KnownFor("site2999.test", user), 1);
  EXPECT_EQ(user, "user2999");
}

// A lock, or another opening, while the file is read wins: the read is dropped.
TEST_F(VaultImportTest, ALockOrAnotherOpeningWhileTheVaultIsReadWins) {
  vault_.Open();
  ASSERT_EQ(Vault::ImportRecords(Generated(50)), (Counts{50, 0, 0, 1}));
  Vault::Lock();
  Vault::Opened again = Vault::Opened::kOpen;
  EXPECT_EQ(OpenWatched(
                [&] {
                  again = Vault::Unlock("tester");
                  Vault::Lock();
                },
                vault_),
            Vault::Opened::kCancelled);
  EXPECT_EQ(again, Vault::Opened::kCancelled);
  EXPECT_FALSE(Vault::IsActive());
  EXPECT_EQ(Vault::Count(), 0);
  vault_.Open();
  EXPECT_EQ(Vault::Count(), 50);
}

}  // namespace

namespace {

// An import's files are in place once the import answers; their folder's
// flush, which a busy disk holds for seconds, waits on a worker: the loop turns
// meanwhile. Every login of the vault and of the import is kept.
TEST_F(VaultImportTest, AnImportIntoAVaultWithLoginsKeepsThemAllAndTheLoopTurnsWhileItsFolderIsFlushed) {
  vault_.Open();
  ASSERT_EQ(Vault::ImportRecords(Generated(3000, "old")), (Counts{3000, 0, 0, 1}));
  std::atomic<int> flushing{0}, flushed{0}, waited{0};
  std::promise<void> turned;
  const std::shared_future<void> loop_turned = turned.get_future().share();
  platform::files::testing::SetFolderFlushHook([&flushing, &flushed, &waited, loop_turned] {
    ++flushing;
    if (loop_turned.wait_for(std::chrono::milliseconds(testsupport::kWaitMs)) == std::future_status::ready) ++waited;
    ++flushed;
  });
  // On the loop: as soon as a flush waits, the loop has turned.
  bool seen = false;
  std::function<void()> look = [&] {
    if (flushing == 0) return platform::OnNextTurn(look);
    seen = true;
    turned.set_value();
  };
  platform::OnNextTurn(look);
  // The vault's old copy goes back to the allocator on a worker, a slice at a time.
  // Kept past the test: a worker may still be handing back when it ends.
  static const std::thread::id loop = std::this_thread::get_id();
  static std::atomic<int> handed_back{0}, on_loop{0};
  platform::testing::OnHandBack([] { ++(std::this_thread::get_id() == loop ? on_loop : handed_back); });
  std::optional<Counts> counts;
  Vault::ImportRecordsOffLoop([] { return Generated(500); }, [&](Counts c) { counts = std::move(c); });
  ASSERT_TRUE(platform::RunLoopUntil([&] { return counts.has_value() && seen; }, testsupport::kWaitMs));
  ASSERT_TRUE(platform::RunLoopUntil([&] { return flushed == flushing; }, testsupport::kWaitMs));
  platform::files::testing::SetFolderFlushHook(nullptr);
  // Its entries, their hosts and users: each a slice and the end.
  EXPECT_TRUE(platform::RunLoopUntil([&] { return handed_back >= 6; }, testsupport::kWaitMs)) << handed_back;
  platform::testing::OnHandBack(nullptr);
  EXPECT_EQ(on_loop, 0);
  EXPECT_EQ(counts, (Counts{500, 0, 0, 1}));
  EXPECT_GE(flushed, 1);
  EXPECT_EQ(waited, flushed);

  Vault::Lock();
  vault_.Open();
  ASSERT_EQ(Vault::Count(), 3500);
  EXPECT_EQ(Vault::URLAt(0), "https://old0.test");
  EXPECT_EQ(Vault::PassAt(2999), "pw2999");
  EXPECT_EQ(Vault::URLAt(3499), "https://site499.test");
  EXPECT_EQ(Vault::PassAt(3499), "pw499");
}

}  // namespace
