// The sealed vault file: what it holds, its backup, what a read accepts, and
// that no moment of a save can leave a vault that does not open.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "core/loc.h"
#include "core/settings.h"
#include "platform/crypto.h"
#include "vault/vault_crypto.h"
#include "vault/vault_fixture.h"
#include "vault/vault_state.h"

namespace {

namespace fs = std::filesystem;
using platform::crypto::Secret;
using testsupport::ReadText;
using testsupport::WriteText;

constexpr double kDay = 86400;
const std::string kKey(32, 'k');

class VaultFileTest : public testsupport::VaultFixture {
 protected:
  void SetUp() override {
    VaultFixture::SetUp();
    clock_.SetWall(1'700'000'000);
    Vault::testing::SetIndexKey(Secret(std::string(32, 'i')));
    ASSERT_EQ(Vault::OpenWithKey(Secret(kKey)), Vault::Opened::kOpen);
  }
  static fs::path File(const std::string& name) { return Settings::DataFolder() / name; }
  static std::string Envelope(const std::string& content) { return VaultCrypto::Seal(kKey, content); }
  // The text inside the vault file, opened with the key.
  static std::string Content(const std::string& name = "coffre.dorvvault") {
    const std::string text = ReadText(File(name));
    const std::size_t lf = text.find('\n');
    bool ok = false;
    std::string plain = VaultCrypto::Unseal(kKey, text.substr(lf + 1), ok).str();
    EXPECT_TRUE(ok);
    return plain;
  }
  // Files a write left behind in the data folder (temporary names start with a dot).
  static int LeftOver() {
    int count = 0;
    for (const auto& item : fs::directory_iterator(Settings::DataFolder()))
      count += item.path().filename().string().rfind(".coffre", 0) == 0;
    return count;
  }
  // Reopens the vault from its file, as the next unlock would.
  static Vault::Opened Reopen() {
    Vault::Lock();
    return Vault::OpenWithKey(Secret(kKey));
  }
};

TEST_F(VaultFileTest, TheFileIsTheMagicAndOneEnvelopeOfEveryEntryAndTombstone) {
  // Names long enough that the sealed text cannot hold one by chance.
  ASSERT_EQ(Vault::Add("Shop", "https://shop.test", "ann.smith", "s3cret-pass", "a note", "JBSWY3DP"), 0);
  const std::string text = ReadText(File("coffre.dorvvault"));
  EXPECT_EQ(text.substr(0, 11), "DORVVAULT1\n");
  EXPECT_EQ(text.back(), '\n');
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 2);
  for (const char* secret : {"s3cret-pass", "a note", "JBSWY3DP", "ann.smith"})
    EXPECT_EQ(text.find(secret), std::string::npos) << secret;

  const auto content = nlohmann::ordered_json::parse(Content());
  ASSERT_EQ(content.size(), 2u);
  EXPECT_EQ(content.begin().key(), "e");
  const auto& entry = content["e"][0];
  std::vector<std::string> keys;
  for (auto it = entry.begin(); it != entry.end(); ++it) keys.push_back(it.key());
  EXPECT_EQ(keys, (std::vector<std::string>{"id", "t", "u", "n", "p", "m", "o", "y", "d", "k"}));
  EXPECT_EQ(entry["p"], "s3cret-pass");
  EXPECT_EQ(entry["k"], -1);
  EXPECT_EQ(entry["y"], 1'700'000'000.0);
  EXPECT_TRUE(content["x"].is_object());

  // Everything comes back equal.
  ASSERT_EQ(Reopen(), Vault::Opened::kOpen);
  ASSERT_EQ(Vault::Count(), 1);
  EXPECT_EQ(Vault::PassAt(0), "s3cret-pass");
  EXPECT_EQ(Vault::NotesAt(0), "a note");
  EXPECT_EQ(Vault::OTPAt(0), "JBSWY3DP");
  EXPECT_EQ(Vault::ModifiedAt(0), 1'700'000'000.0);
}

// Every text and number an entry holds comes back from the file as it went in.
TEST_F(VaultFileTest, EveryTextAndStampComesBackFromTheFileAsItWasSaved) {
  struct Case {
    std::string text;
    double stamp;
    long long leak;
  };
  const std::vector<Case> cases = {
      {"", 0, -1},
      {"plain ascii ~ text", 1'700'000'000.0, 0},
      {"q\"uote and back\\slash", 1'700'000'000.123456, 3'861'493},
      {std::string("tab\tline\nfeed\rbell\x07nul") + '\0' + "del\x7f", -5.5, 3'000'000'000},
      {"\u00e9\u20ac \u2028 \xF0\x9F\x98\x80 </script>", 1e15, -1},
      {std::string(70'000, 'n') + "\u00e9", 0.000001, 1},  // more than a sealed piece
  };
  for (std::size_t i = 0; i < cases.size(); ++i) {
    const Case& c = cases[i];
    const std::string& t = c.text;
    ASSERT_EQ(Vault::Add(t, t + "u", t + "n", t + "p", t + "m", t + "o"), int(i)) << i;
    Vault::detail::S().entries[i].modified = c.stamp;
    Vault::detail::S().entries[i].deleted = c.stamp >= 1e9 ? c.stamp : 0;  // older trash goes at the read
    Vault::SetLeak(int(i), c.leak);
  }
  ASSERT_TRUE(Vault::Save());
  ASSERT_EQ(Reopen(), Vault::Opened::kOpen);
  ASSERT_EQ(Vault::Count(), int(cases.size()));
  for (std::size_t i = 0; i < cases.size(); ++i) {
    const Case& c = cases[i];
    const std::string& t = c.text;
    const int at = int(i);
    EXPECT_EQ(Vault::TitleAt(at), t) << i;
    EXPECT_EQ(Vault::URLAt(at), t + "u") << i;
    EXPECT_EQ(Vault::UserAt(at), t + "n") << i;
    EXPECT_EQ(Vault::PassAt(at), t + "p") << i;
    EXPECT_EQ(Vault::NotesAt(at), t + "m") << i;
    EXPECT_EQ(Vault::OTPAt(at), t + "o") << i;
    EXPECT_EQ(Vault::ModifiedAt(at), c.stamp) << i;
    EXPECT_EQ(Vault::DeletedAt(at), c.stamp >= 1e9 ? c.stamp : 0) << i;
    EXPECT_EQ(Vault::LeakAt(at), c.leak) << i;
  }
}

TEST_F(VaultFileTest, EachSaveKeepsThePreviousFileAsTheBackupAndAllAreOwnerOnly) {
  ASSERT_EQ(Vault::Add("One", "", "", "", "", ""), 0);
  EXPECT_FALSE(fs::exists(File("coffre.precedent")));  // nothing to keep yet
  const std::string first = ReadText(File("coffre.dorvvault"));
  ASSERT_EQ(Vault::Add("Two", "", "", "", "", ""), 1);
  EXPECT_EQ(ReadText(File("coffre.precedent")), first);
  EXPECT_EQ(LeftOver(), 0);
  for (const char* name : {"coffre.dorvvault", "coffre.precedent", "coffre.index"}) {
    struct stat st {};
    ASSERT_EQ(stat(File(name).c_str(), &st), 0) << name;
    EXPECT_EQ(st.st_mode & 0777, 0600u) << name;
  }
}

// A save reads the file again only when another process replaced it since
// this one last read or wrote it: a large vault's file takes long to open.
TEST_F(VaultFileTest, ASaveMergesTheFileOnlyWhenAnotherProcessReplacedIt) {
  ASSERT_EQ(Vault::Add("One", "", "", "", "", ""), 0);
  const int merged = Vault::testing::FilesMerged();
  const std::string first = ReadText(File("coffre.dorvvault"));
  ASSERT_EQ(Vault::Add("Two", "", "", "", "", ""), 1);
  EXPECT_EQ(Vault::testing::FilesMerged(), merged);
  EXPECT_EQ(ReadText(File("coffre.precedent")), first);
  ASSERT_EQ(Reopen(), Vault::Opened::kOpen);
  ASSERT_TRUE(Vault::Trash(0));
  EXPECT_EQ(Vault::testing::FilesMerged(), merged);

  // Another process saved meanwhile: its login comes in with the next save here.
  WriteText(File("coffre.dorvvault"),
            "DORVVAULT1\n" + Envelope(R"({"e":[{"id":"OTHER","t":"Three","y":1700000000}],"x":{}})") + "\n");
  ASSERT_EQ(Vault::Add("Four", "", "", "", "", ""), 2);
  EXPECT_EQ(Vault::testing::FilesMerged(), merged + 1);
  ASSERT_EQ(Reopen(), Vault::Opened::kOpen);
  ASSERT_EQ(Vault::Count(), 4);
  EXPECT_EQ(Vault::TitleAt(3), "Three");
  EXPECT_GT(Vault::DeletedAt(0), 0);
}

TEST_F(VaultFileTest, TombstonesLastNinetyDaysAndTrashThirty) {
  const double start = Vault::Stamp();
  for (const char* title : {"old trash", "fresh trash", "live"}) Vault::Add(title, "", "", "", "", "");
  Vault::Purges()["OLD"] = start - 90 * kDay;
  Vault::Purges()["FRESH"] = start - 90 * kDay + 1;
  clock_.SetWall(start - 30 * kDay - 1);
  ASSERT_TRUE(Vault::Trash(0));
  clock_.SetWall(start - 30 * kDay);
  ASSERT_TRUE(Vault::Trash(1));
  clock_.SetWall(start);
  ASSERT_TRUE(Vault::SaveLeaks());
  const auto content = nlohmann::json::parse(Content());
  EXPECT_EQ(content["x"], nlohmann::json({{"FRESH", start - 90 * kDay + 1}}));
  EXPECT_EQ(Vault::Purges().count("OLD"), 1u);  // left out of the file, not out of memory

  ASSERT_EQ(Reopen(), Vault::Opened::kOpen);
  ASSERT_EQ(Vault::Count(), 2);
  EXPECT_EQ(Vault::TitleAt(0), "fresh trash");
  EXPECT_EQ(Vault::TitleAt(1), "live");
  EXPECT_EQ(Vault::Purges(), (Vault::Tombstones{{"FRESH", start - 90 * kDay + 1}}));
}

TEST_F(VaultFileTest, ReadingAcceptsTheseTextsAndRefusesTheOthers) {
  const std::string entry = R"({"id":"AB12","t":"T","p":"pw"})";
  struct Case {
    const char* what;
    std::string text;
    int count;  // -1: unreadable
  };
  const std::string object = Envelope(R"({"e":[)" + entry + R"(,7],"x":{"ID":5}})");
  const std::vector<Case> cases = {
      {"plain", "DORVVAULT1\n" + object + "\n", 1},
      {"CR LF and letter case", "dorvVault1\r\n" + object + "\r\n", 1},
      {"lines after the envelope", "DORVVAULT1\n" + object + "\nmore\n", 1},
      {"an array of entries", "DORVVAULT1\n" + Envelope("[" + entry + "," + entry + "]") + "\n", 2},
      {"no entries", "DORVVAULT1\n" + Envelope(R"({"e":[],"x":{}})") + "\n", 0},
      {"magic only", "DORVVAULT1\n", -1},
      {"empty", "", -1},
      {"other magic", "DORVINDEX1\n" + object + "\n", -1},
      {"not JSON", "DORVVAULT1\n" + Envelope("{\"e\":[") + "\n", -1},
      {"neither array nor object", "DORVVAULT1\n" + Envelope("42") + "\n", -1},
      {"too deep", "DORVVAULT1\n" + Envelope(R"({"e":[{"t":[[[[["x"]]]]]}]})") + "\n", -1},
      {"a value one level too deep", "DORVVAULT1\n" + Envelope(R"({"e":[{"t":[["x"]]}]})") + "\n", -1},
      {"as deep as allowed", "DORVVAULT1\n" + Envelope(R"({"e":[{"t":["x"],"n":[[]]}]})") + "\n", 1},
      {"brackets and quotes inside a text", "DORVVAULT1\n" + Envelope(R"({"e":[{"t":"a\"[[[{{{\\"}]})") + "\n", 1},
      {"another key", "DORVVAULT1\n" + VaultCrypto::Seal(std::string(32, 'z'), R"({"e":[]})") + "\n", -1},
  };
  for (const Case& c : cases) {
    WriteText(File("case"), c.text);
    std::vector<Vault::Entry> entries;
    Vault::Tombstones stones;
    const bool read = Vault::DecodeContent(c.text, kKey, entries, stones);
    EXPECT_EQ(read, c.count >= 0) << c.what;
    if (read) {
      EXPECT_EQ(int(entries.size()), c.count) << c.what;
    }
    EXPECT_EQ(Vault::ReadVaultFile("case"), c.count >= 0) << c.what;
  }
  // Members that are missing take their defaults.
  const std::string bare = "DORVVAULT1\n" + Envelope(R"({"e":[{"t":"only a title"}]})") + "\n";
  std::vector<Vault::Entry> entries;
  Vault::Tombstones stones;
  ASSERT_TRUE(Vault::DecodeContent(bare, kKey, entries, stones));
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0].id.size(), 16u);
  EXPECT_EQ(entries[0].leak, -1);
  EXPECT_EQ(entries[0].modified, 0);
  EXPECT_TRUE(entries[0].pass.empty());
}

// Each member read as the text says: the last of a repeated key decides,
// a value of another type counts as missing, numbers as the parser gives them.
TEST_F(VaultFileTest, TheMembersOfTheTextInsideAreReadOneByOne) {
  struct Case {
    const char* what;
    std::string content;
    std::vector<std::string> entries;  // id|t|u|n|p|m|o|y|d|k
    std::vector<std::string> stones;   // id=stamp
  };
  const std::vector<Case> cases = {
      {"every member",
       R"({"e":[{"id":"A","t":"T","u":"https://a.test","n":"ann","p":"pw","m":"note","o":"JBSW","y":1700000000.5,"d":0,"k":3}],"x":{"B":12.25}})",
       {"A|T|https://a.test|ann|pw|note|JBSW|1700000000.5|0|3"},
       {"B=12.25"}},
      {"the last of a repeated member decides, also when it is of another type",
       R"({"e":[{"id":"A","t":"one","t":"two","p":"pw","p":5,"y":1,"y":"x","k":2,"k":7}]})",
       {"A|two||||||0|0|7"},
       {}},
      {"values of another type count as missing; nested ones are passed over",
       R"({"e":[{"id":"A","t":["x"],"u":{"a":"b"},"n":null,"p":true,"y":"12","d":[1],"k":"3","m":[{}]}]})",
       {"A|||||||0|0|-1"},
       {}},
      {"counts: negative, unsigned, fractional, out of range",
       R"({"e":[{"id":"A","k":-1},{"id":"B","k":18446744073709551615},{"id":"C","k":2.9},{"id":"D","k":-5e30},{"id":"E","k":9000000000000000000}]})",
       {"A|||||||0|0|-1", "B|||||||0|0|-1", "C|||||||0|0|2", "D|||||||0|0|-1", "E|||||||0|0|9000000000000000000"},
       {}},
      {"stamps: integers and negative ones",
       R"({"e":[{"id":"A","y":17,"d":-2}]})",
       {"A|||||||17|-2|-1"},
       {}},
      {"items that are no object are skipped",
       R"({"e":[1,"s",null,[{"id":"N"}],{"id":"A"},[],{}]})",
       {"A|||||||0|0|-1", "|||||||0|0|-1"},
       {}},
      {"the last list of entries decides, and a last one of another type leaves none",
       R"({"e":[{"id":"A"}],"x":{"S":1},"e":[{"id":"B"}],"x":{"T":2}})",
       {"B|||||||0|0|-1"},
       {"T=2"}},
      {"a list of entries replaced by a text",
       R"({"e":[{"id":"A"}],"e":"none","x":{"S":1},"x":[]})",
       {},
       {}},
      {"tombstones: only numbers, the last of a repeated id",
       R"({"x":{"A":1,"B":"2","C":[3],"D":4,"D":"gone","E":5,"E":6,"F":-7}})",
       {},
       {"A=1", "E=6", "F=-7"}},
      {"an array of entries; other members of the object are passed over",
       R"([{"id":"A","z":{"q":[1]},"t":"T"},{"id":"B","e":[{"id":"C"}]}])",
       {"A|T||||||0|0|-1", "B|||||||0|0|-1"},
       {}},
      {"keys and texts with escapes",
       R"({"e":[{"i\u0064":"\u00e9\"\\","t":"a\nb"}],"x":{"\u00e9":1}})",
       {"\u00e9\"\\|a\nb||||||0|0|-1"},
       {"é=1"}},
  };
  const auto number = [](double v) {
    std::ostringstream out;
    out.precision(17);
    out << v;
    return out.str();
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<Vault::Entry> entries;
    Vault::Tombstones stones;
    ASSERT_TRUE(Vault::DecodeContent("DORVVAULT1\n" + Envelope(c.content) + "\n", kKey, entries, stones, true));
    std::vector<std::string> read, read_stones;
    for (const Vault::Entry& e : entries)
      read.push_back(e.id + "|" + e.title + "|" + e.url + "|" + e.user + "|" + e.pass.str() + "|" + e.notes.str() + "|" +
                     e.otp.str() + "|" + number(e.modified) + "|" + number(e.deleted) + "|" + std::to_string(e.leak));
    for (const auto& [id, stamp] : stones) read_stones.push_back(id + "=" + number(stamp));
    EXPECT_EQ(read, c.entries);
    EXPECT_EQ(read_stones, c.stones);
  }
}

TEST_F(VaultFileTest, ADamagedFileIsSetAsideAndTheBackupIsNeverOverwrittenFromIt) {
  Vault::Add("One", "", "", "", "", "");
  Vault::Add("Two", "", "", "", "", "");  // the backup holds "One" alone
  const std::string backup = ReadText(File("coffre.precedent"));
  std::string damaged = ReadText(File("coffre.dorvvault"));
  damaged[20] = damaged[20] == 'A' ? 'B' : 'A';
  WriteText(File("coffre.dorvvault"), damaged);

  ASSERT_EQ(Reopen(), Vault::Opened::kOpen);
  ASSERT_EQ(Vault::Count(), 1);
  EXPECT_EQ(Vault::TitleAt(0), "One");
  EXPECT_EQ(ReadText(File("coffre.dorvvault")), backup);  // the next run opens it too
  std::vector<fs::path> aside;
  for (const auto& item : fs::directory_iterator(Settings::DataFolder()))
    if (item.path().filename().string().rfind("coffre.endommage-", 0) == 0) aside.push_back(item.path());
  ASSERT_EQ(aside.size(), 1u);
  EXPECT_EQ(ReadText(aside[0]), damaged);
  // The notice names the file and its folder, and says what the backup lacks.
  const std::string notice = Vault::TakeFileNotice();
  EXPECT_NE(notice.find(Loc::F("Le fichier endommagé est « {1} », dans le dossier {2}. La sauvegarde précédente a "
                               "été ouverte : les identifiants ajoutés ou modifiés depuis cette sauvegarde n'y "
                               "figurent pas.",
                               aside[0].filename().string(), Settings::DataFolder().string())),
            std::string::npos)
      << notice;
  EXPECT_EQ(Vault::TakeFileNotice(), "");

  // Saves of this open period leave the good backup as it is.
  Vault::Add("Three", "", "", "", "", "");
  Vault::Add("Four", "", "", "", "", "");
  EXPECT_EQ(ReadText(File("coffre.precedent")), backup);
  ASSERT_EQ(Reopen(), Vault::Opened::kOpen);
  EXPECT_EQ(Vault::Count(), 3);

  // Both unreadable: the vault stays locked and nothing moves.
  WriteText(File("coffre.dorvvault"), "DORVVAULT1\nbroken\n");
  WriteText(File("coffre.precedent"), "DORVVAULT1\nbroken\n");
  EXPECT_EQ(Reopen(), Vault::Opened::kUnreadable);
  EXPECT_FALSE(Vault::IsActive());
  EXPECT_TRUE(fs::exists(File("coffre.dorvvault")));
}

TEST_F(VaultFileTest, SavingWhileLockedTouchesNoFile) {
  Vault::Lock();
  EXPECT_FALSE(Vault::Save());
  EXPECT_FALSE(fs::exists(File("coffre.dorvvault")));
  EXPECT_EQ(LeftOver(), 0);
}

TEST_F(VaultFileTest, AKillAtAnyMomentOfASaveLeavesAVaultThatOpens) {
  ASSERT_EQ(Vault::Add("Shop", "https://shop.test", "ann", "first", "", ""), 0);
  for (int round = 0; round < 40; ++round) {
    int progress[2];
    ASSERT_EQ(pipe(progress), 0);
    // Killed and reaped however this round ends.
    struct Writer {
      pid_t pid = -1;
      ~Writer() {
        if (pid > 0) {
          kill(pid, SIGKILL);
          waitpid(pid, nullptr, 0);
        }
      }
    } writer;
    writer.pid = fork();
    ASSERT_GE(writer.pid, 0);
    if (writer.pid == 0) {
      close(progress[0]);
      for (long n = 0;; ++n) {
        Vault::Update(0, "Shop " + std::to_string(n), "https://shop.test", "ann", "pw" + std::to_string(n),
                      std::string(std::size_t(n % 5000), 'n'), "");
        const char tick = 's';
        if (write(progress[1], &tick, 1) != 1) _exit(1);
      }
    }
    close(progress[1]);
    // Let a few saves finish, varying from round to round, then kill mid-way.
    char ticks[8];
    std::size_t seen = 0;
    const std::size_t want = 1 + std::size_t(round % 8);
    while (seen < want) {
      const ssize_t n = read(progress[0], ticks, want - seen);
      ASSERT_GT(n, 0);
      seen += std::size_t(n);
    }
    kill(writer.pid, SIGKILL);
    ASSERT_EQ(waitpid(writer.pid, nullptr, 0), writer.pid);
    writer.pid = -1;
    close(progress[0]);

    std::vector<Vault::Entry> entries;
    Vault::Tombstones stones;
    ASSERT_TRUE(Vault::DecodeContent(ReadText(File("coffre.dorvvault")), kKey, entries, stones))
        << "round " << round;
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].user, "ann");
  }
  ASSERT_EQ(Reopen(), Vault::Opened::kOpen);
  EXPECT_EQ(Vault::Count(), 1);
  // The next save clears what the killed writes left behind.
  ASSERT_TRUE(Vault::SaveLeaks());
  for (const auto& item : fs::directory_iterator(Settings::DataFolder())) {
    const std::string name = item.path().filename().string();
    EXPECT_NE(name.rfind(".coffre.dorvvault.", 0), 0u) << name;
    EXPECT_NE(name.rfind(".coffre.precedent.", 0), 0u) << name;
  }
}

TEST_F(VaultFileTest, TwoProcessesSavingAtOnceLoseNoLoginAndEveryReadOpens) {
  ASSERT_EQ(Vault::Add("Seed", "https://seed.test", "ann", "seed", "", ""), 0);
  constexpr int kSaves = 200;
  const std::vector<std::string> names = {"alpha", "beta"};
  // Killed and reaped however the test ends.
  struct Writers {
    std::vector<pid_t> pids;
    ~Writers() {
      for (pid_t pid : pids) {
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
      }
    }
  } writers;
  for (const std::string& name : names) {
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      // A process of its own, as a web app is: it opens the vault from the file.
      Vault::Lock();
      if (Vault::OpenWithKey(Secret(kKey)) != Vault::Opened::kOpen) _exit(3);
      for (int n = 0; n < kSaves; ++n) {
        const std::string number = std::to_string(n);
        if (Vault::Add(name + " " + number, "https://" + name + ".test", "u" + number, "pw" + number, "", "") < 0)
          _exit(1);
      }
      // What this process deletes stays deleted, whatever the other one still holds.
      for (int i = 0; i < Vault::Count(); ++i)
        if (Vault::TitleAt(i) == name + " 0") _exit(Vault::Purge(i) ? 0 : 2);
      _exit(4);
    }
    writers.pids.push_back(pid);
  }
  // Read the file over and over while both write.
  int reads = 0, unread = 0;
  while (!writers.pids.empty()) {
    std::vector<Vault::Entry> entries;
    Vault::Tombstones stones;
    ++reads;
    if (!Vault::DecodeContent(ReadText(File("coffre.dorvvault")), kKey, entries, stones)) ++unread;
    for (std::size_t w = writers.pids.size(); w-- > 0;) {
      int status = 0;
      if (waitpid(writers.pids[w], &status, WNOHANG) != writers.pids[w]) continue;
      writers.pids.erase(writers.pids.begin() + long(w));
      EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "writer ended with " << status;
    }
  }
  EXPECT_EQ(unread, 0) << "of " << reads << " reads";
  EXPECT_EQ(LeftOver(), 0);

  ASSERT_EQ(Reopen(), Vault::Opened::kOpen);
  std::set<std::string> titles;
  for (int i = 0; i < Vault::Count(); ++i) titles.insert(Vault::TitleAt(i));
  EXPECT_EQ(Vault::Count(), 1 + 2 * (kSaves - 1));
  EXPECT_EQ(titles.size(), std::size_t(Vault::Count()));
  EXPECT_TRUE(titles.count("Seed"));
  int missing = 0;
  for (const std::string& name : names) {
    EXPECT_FALSE(titles.count(name + " 0")) << name;
    for (int n = 1; n < kSaves; ++n) missing += !titles.count(name + " " + std::to_string(n));
  }
  EXPECT_EQ(missing, 0);
}

}  // namespace
