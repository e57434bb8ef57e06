// A cloud file that is not what this program writes (cut anywhere, emptied,
// no regular file) and one whose gaps would delete most of what both machines
// agreed on: for each of the four syncs, nothing here changes and nothing is
// written, or the gaps alone wait for the user's word; the user's own
// deletions travel.

#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "app/service_hooks.h"
#include "core/error_log.h"
#include "core/settings_browsing.h"
#include "core/settings_language.h"
#include "core/settings_sync.h"
#include "notes/page_notes.h"
#include "platform/dialogs.h"
#include "platform/loop.h"
#include "support/profile_stores.h"
#include "support/temp_home.h"
#include "support/virtual_clock.h"
#include "support/waits.h"
#include "sync/fav_sync.h"
#include "sync/hist_sync.h"
#include "sync/notes_sync.h"
#include "sync/set_sync.h"
#include "sync/sync_machines.h"

namespace {

namespace fs = std::filesystem;
using testsupport::ReadText;
using testsupport::WriteText;

constexpr int kRows = 12;
constexpr double kNow = 1.8e9;

struct Kind {
  const char* name;
  const char* cloud_file;
  void (*fill)();  // kRows rows of this machine's own
  Sync::Cycle& (*cycle)();
  std::size_t (*count)();  // rows held here
  std::string one_row;     // a short valid line of the file
  void (*delete_all)();    // the user's own "delete all" (none for the settings)
  void (*add_one)();       // a row of the user's own
  const char* held;        // the held question, French and English
  const char* held_en;
  Sync::Staged (*begin)(Sync::CloudDeletions) = nullptr;  // one run in its stages
};

const Kind kKinds[] = {
    {"favorites", "favoris.txt",
     [] {
       for (int i = 0; i < kRows; ++i) testsupport::Favs().Add("F" + std::to_string(i), "https://f" + std::to_string(i) + ".test/", "");
       Settings::SyncChoices().SyncFavs = true;
     },
     FavSync::Cycle, [] { return testsupport::Favs().URLs().size(); }, "t\tx:1\t\n",
     [] {
       testsupport::Favs().Clear();
       testsupport::Favs().Save();
     },
     [] { testsupport::Favs().Add("New", "https://new.test/", ""); },
     "Le dossier cloud ne contient plus 10 de vos favoris.", "The cloud folder no longer holds 10 of your bookmarks.",
     FavSync::Begin},
    {"history", "historique.txt",
     [] {
       for (int i = 0; i < kRows; ++i) {
         Settings::History().EditURLs().push_back("https://h" + std::to_string(i) + ".test/");
         Settings::History().EditTitles().push_back("H");
         Settings::History().EditTimes().push_back(kNow - 100 - i);
       }
       Settings::History().SaveFile();
       Settings::SyncChoices().SyncHist = true;
     },
     HistSync::Cycle, [] { return Settings::History().URLs().size(); }, "1799990000\t\tx:1\n",
     [] { Settings::History().Clear(); },
     [] {
       Settings::History().EditURLs().insert(Settings::History().URLs().begin(), "https://new.test/");
       Settings::History().EditTitles().insert(Settings::History().Titles().begin(), "New");
       Settings::History().EditTimes().insert(Settings::History().Times().begin(), kNow - 10);
       Settings::History().SaveFile();
     },
     "Le dossier cloud ne contient plus 10 entrées de votre historique.",
     "The cloud folder no longer holds 10 entries of your history.", HistSync::Begin},
    {"highlights", "surlignages.txt",
     [] {
       for (int i = 0; i < kRows; ++i) testsupport::Notes().Add("https://page.test/", "text " + std::to_string(i), "y", "");
       Settings::SyncChoices().SyncNotes = true;
     },
     NotesSync::Cycle, [] { return testsupport::Notes().Ids().size(); }, "i\ty\tx:1\t\t\n",
     [] { testsupport::Notes().ClearAll(); }, [] { testsupport::Notes().Add("https://new.test/", "new", "g", ""); },
     "Le dossier cloud ne contient plus 10 de vos surlignages.", "The cloud folder no longer holds 10 of your highlights.",
     NotesSync::Begin},
    {"settings", "reglages.txt",
     [] {
       Settings::Browsing().HomeURL = "https://home.test/";
       Settings::Save();
       Settings::SyncChoices().SyncPrefs = true;
     },
     SetSync::Cycle, [] { return std::size_t{0}; }, "home\t5\teA==\n", nullptr, nullptr, "", ""},
};

class DamagedCloudFileTest : public testsupport::SyncMachinesTest {
 protected:
  void SetUp() override {
    SyncMachinesTest::SetUp();
    ConnectServiceHooks();
    platform::dialogs::testing::SetAskHook([this](const platform::dialogs::Question& q) {
      asked_.push_back(q.message + "|" + q.explanation + "|" + q.buttons.at(0) + "|" + q.buttons.at(1));
      return answer_;
    });
  }
  // m is the running machine, its highlights read from its own data folder.
  void Machine(testsupport::SyncMachine& m) {
    testsupport::RestartNotes();
    Use(m);
  }
  // A fresh start of both machines and the cloud folder; this machine (a)
  // and the cloud then agree on kind's kRows rows.
  void Agree(const Kind& kind) {
    Machine(a_);
    testsupport::RestartNotes();
    testsupport::Favs().Clear();
    Settings::History().EditURLs().clear();
    Settings::History().EditTitles().clear();
    Settings::History().EditTimes().clear();
    Settings::FlushDataFileWrites();
    fs::remove_all(Cloud());
    fs::remove_all(a_.data_home);
    fs::remove_all(b_.data_home);
    b_ = {.data_home = b_.data_home};
    kind.fill();
    kind.cycle().Run(false);
    ASSERT_NE(kind.cycle().Run(false).find("à jour"), std::string::npos);
  }
  // Waits for the run the user's answer started.
  static void WaitForRun(const Kind& kind) {
    ASSERT_TRUE(platform::RunLoopUntil([&] { return !kind.cycle().Busy(); }, testsupport::kWaitMs));
  }
  // Every file of this machine's data folder but the error log, with its content.
  static std::vector<std::string> LocalFiles() {
    Settings::FlushDataFileWrites();
    std::vector<std::string> all;
    for (const auto& entry : fs::recursive_directory_iterator(Settings::DataFolder()))
      if (entry.is_regular_file() && entry.path().filename() != ErrorLog::kFileName)
        all.push_back(entry.path().filename().string() + "=" + ReadText(entry.path()));
    std::sort(all.begin(), all.end());
    return all;
  }
  static std::string Damaged(const char* file) {
    return "Le fichier « " + std::string(file) + " » du dossier cloud est endommagé : rien n'a été modifié.";
  }

  testsupport::VirtualClock clock_{kNow};
  std::vector<std::string> asked_;
  int answer_ = 1;  // keep
};

// A FIFO in place of a file, with a writer at its other end that comes and
// goes each time a reader opens it: a reader that waits for a writer is let
// go, having read nothing.
class Fifo {
 public:
  explicit Fifo(const fs::path& path) : path_(path) {
    fs::remove(path);
    EXPECT_EQ(mkfifo(path.c_str(), 0600), 0);
    writer_ = std::thread([this] {
      while (!stop_)
        if (const int fd = open(path_.c_str(), O_WRONLY); fd >= 0) close(fd);
    });
  }
  ~Fifo() {
    stop_ = true;
    // A reader of our own lets a writer waiting for one go.
    const int fd = open(path_.c_str(), O_RDONLY | O_NONBLOCK);
    writer_.join();
    if (fd >= 0) close(fd);
  }

 private:
  fs::path path_;
  std::atomic<bool> stop_{false};
  std::thread writer_;
};

std::string Repeat(const std::string& line, std::size_t times) {
  std::string text;
  text.reserve(line.size() * times);
  for (std::size_t i = 0; i < times; ++i) text += line;
  return text;
}

TEST_F(DamagedCloudFileTest, RefusedWholeOrHeldBackWithNothingChangedHere) {
  struct Damage {
    const char* name;
    std::function<std::string(const Kind&, const std::string& good)> text;
    bool fifo = false;  // a FIFO in the file's place instead
  };
  const Damage damages[] = {
      {"random bytes",
       [](const Kind&, const std::string&) {
         std::mt19937 random(7);
         std::string bytes(64 * 1024, '\0');
         for (char& c : bytes) c = static_cast<char>(random());
         return bytes;
       }},
      {"cut within a line",
       [](const Kind&, const std::string& good) { return good.substr(0, good.rfind('\n', good.size() / 2) + 5); }},
      {"not UTF-8", [](const Kind&, const std::string& good) { return good.substr(0, 8) + "\xff\xfe" + good.substr(8); }},
      {"oversized", [](const Kind& k, const std::string&) { return Repeat(k.one_row, 17 * 1024 * 1024 / k.one_row.size()); }},
      {"a million rows", [](const Kind& k, const std::string&) { return Repeat(k.one_row, 1000000); }},
      {"empty", [](const Kind&, const std::string&) { return std::string(); }},
      {"cut at a line end",
       [](const Kind&, const std::string& good) {
         std::size_t end = 0;
         for (int line = 0; line < 2; ++line) end = good.find('\n', end) + 1;
         return good.substr(0, end);
       }},
      {"cut before its last line",
       [](const Kind&, const std::string& good) { return good.substr(0, good.rfind('\n', good.size() - 2) + 1); }},
      {"rows added after its end",
       [](const Kind& k, const std::string& good) { return good + k.one_row; }},
      {"a FIFO", [](const Kind&, const std::string&) { return std::string(); }, true},
  };
  for (const Kind& kind : kKinds) {
    for (const Damage& damage : damages) {
      SCOPED_TRACE(std::string(kind.name) + ", " + damage.name);
      Agree(kind);
      const fs::path file = Cloud() / kind.cloud_file;
      const std::string good = ReadText(file);
      const std::string bad = damage.text(kind, good);
      std::optional<Fifo> fifo;
      if (damage.fifo)
        fifo.emplace(file);
      else
        WriteText(file, bad);
      const std::vector<std::string> before = LocalFiles();
      const std::size_t rows = kind.count();

      // The periodic run, as on every machine, and the user's own.
      kind.cycle().RunInBackground(false);
      WaitForRun(kind);
      EXPECT_EQ(kind.cycle().LastStatus(), Damaged(kind.cloud_file));
      EXPECT_EQ(kind.cycle().Run(true), Damaged(kind.cloud_file));
      EXPECT_EQ(LocalFiles(), before);
      EXPECT_EQ(kind.count(), rows);
      if (damage.fifo)
        EXPECT_EQ(fs::status(file).type(), fs::file_type::fifo) << "the cloud file was written";
      else
        EXPECT_TRUE(ReadText(file) == bad) << "the cloud file was written";
      EXPECT_NE(ReadText(Settings::DataFolder() / ErrorLog::kFileName).find(kind.cloud_file), std::string::npos);
      fifo.reset();
      fs::remove(file);
    }
  }
  EXPECT_TRUE(asked_.empty());
}

// A damaged cloud file is told once in the window; at the user's word it is
// written again from this machine, the damaged one kept in the data folder;
// later, nothing changes until it is sound again.
TEST_F(DamagedCloudFileTest, ADamagedFileIsToldOnceAndWrittenAgainFromHereAtTheUsersWord) {
  const struct {
    const char* language;
    int answer;  // 0: replaced, 1: later
    const char* question;
  } cases[] = {
      {"fr", 1,
       "|Le remplacer par les données de cet ordinateur ? Vos autres ordinateurs les recevront.|Remplacer|Plus tard"},
      {"en", 0, "|Replace it with this computer’s data? Your other computers will receive it.|Replace|Later"},
  };
  for (const auto& c : cases) {
    for (const Kind& kind : kKinds) {
      if (!kind.delete_all) continue;  // the settings' record has no rows of its own to push
      SCOPED_TRACE(std::string(kind.name) + ", " + c.language);
      Loc::testing::Reset();
      Settings::Language().AppLanguage = "fr";
      Agree(kind);
      const fs::path file = Cloud() / kind.cloud_file;
      const std::string good = ReadText(file);
      const std::string bad = good.substr(0, good.rfind('\n', good.size() / 2) + 5);
      WriteText(file, bad);
      Loc::testing::Reset();
      Settings::Language().AppLanguage = c.language;
      asked_.clear();
      answer_ = c.answer;

      for (int run = 0; run < 2; ++run) {
        kind.cycle().RunInBackground(false);
        WaitForRun(kind);
      }
      clock_.Advance(1);
      const std::string damaged =
          std::string_view(c.language) == "fr"
              ? Damaged(kind.cloud_file)
              : "The file “" + std::string(kind.cloud_file) + "” in the cloud folder is damaged: nothing was changed.";
      EXPECT_EQ(asked_, std::vector<std::string>{damaged + c.question});
      WaitForRun(kind);
      const fs::path kept = Settings::DataFolder() / (fs::path(kind.cloud_file).stem().string() + ".damaged-" +
                                                      std::to_string(static_cast<std::int64_t>(clock_.Wall())) +
                                                      fs::path(kind.cloud_file).extension().string());
      if (c.answer == 1) {
        EXPECT_TRUE(ReadText(file) == bad);
        EXPECT_FALSE(fs::exists(kept));
      } else {
        EXPECT_EQ(ReadText(file), good);
        EXPECT_TRUE(ReadText(kept) == bad);
        EXPECT_NE(kind.cycle().Run(false).find("up to date"), std::string::npos);
      }
      EXPECT_EQ(kind.count(), std::size_t{kRows});
      clock_.Advance(1);
      kind.cycle().RunInBackground(false);
      WaitForRun(kind);
      clock_.Advance(1);
      EXPECT_EQ(asked_.size(), 1u);
    }
  }
}

// Files of the shape before end lines are read once as they stand and written
// again with one: the next cut of them is refused.
TEST_F(DamagedCloudFileTest, FilesOfTheOlderShapeAreReadOnceAndRewritten) {
  for (const Kind& kind : kKinds) {
    SCOPED_TRACE(kind.name);
    Agree(kind);
    const fs::path file = Cloud() / kind.cloud_file;
    const std::string sealed = ReadText(file);
    const std::string older = sealed.substr(0, sealed.rfind('\n', sealed.size() - 2) + 1);
    // Both files as an earlier version wrote them.
    WriteText(file, older);
    const fs::path base = Settings::DataFolder() / (fs::path(kind.cloud_file).stem().string() + "-sync.txt");
    WriteText(base, older);
    kind.cycle().Run(false);
    EXPECT_EQ(ReadText(file), sealed);
    EXPECT_EQ(ReadText(base), sealed);
    WriteText(file, older);
    EXPECT_EQ(kind.cycle().Run(false), Damaged(kind.cloud_file));
  }
}

// The user's own "delete all" on one machine reaches the cloud file and the
// other machine, with no hold on either; also when the other machine wrote
// the cloud file at once, adding a row, and the sync tool set the deleting
// machine's file aside.
TEST_F(DamagedCloudFileTest, TheUsersOwnDeletionsTravelWithNoHold) {
  for (const bool at_once : {false, true}) {
    for (const Kind& kind : kKinds) {
      if (!kind.delete_all) continue;
      SCOPED_TRACE(std::string(kind.name) + (at_once ? ", both wrote at once" : ""));
      Agree(kind);
      Machine(b_);
      kind.cycle().Run(false);
      ASSERT_EQ(kind.count(), std::size_t{kRows});
      const fs::path file = Cloud() / kind.cloud_file;
      const std::string start = ReadText(file);

      kind.delete_all();
      kind.cycle().RunInBackground(false);
      WaitForRun(kind);
      EXPECT_EQ(kind.cycle().LastStatus().find("retenue"), std::string::npos) << kind.cycle().LastStatus();
      EXPECT_EQ(ReadText(file).rfind("#end\t0\t", 0), 0u) << "the cloud file keeps rows";
      Machine(a_);
      if (at_once) {
        // A wrote over the start; the sync tool kept A's file.
        const std::string b_wrote = ReadText(file);
        WriteText(file, start);
        kind.add_one();
        kind.cycle().Run(false);
        WriteText(Cloud() / (fs::path(kind.cloud_file).stem().string() + ".sync-conflict-20261218-101010-ABC" +
                             fs::path(kind.cloud_file).extension().string()),
                  b_wrote);
      }
      for (testsupport::SyncMachine* m : {&a_, &b_}) {
        Machine(*m);
        kind.cycle().RunInBackground(false);
        WaitForRun(kind);
        EXPECT_EQ(kind.cycle().LastStatus().find("retenue"), std::string::npos) << kind.cycle().LastStatus();
        EXPECT_EQ(kind.count(), at_once ? 1u : 0u);
        EXPECT_NE(kind.cycle().Run(false).find("à jour"), std::string::npos);
      }
    }
  }
  clock_.Advance(1);
  EXPECT_TRUE(asked_.empty());
}

// Most rows gone from a whole cloud file that no user's deletion accounts for
// (a sync tool's older version of it, another program's write): those
// deletions alone wait, told once in the window, while additions go both
// ways; the user applies them or keeps the rows, which go back to the cloud.
TEST_F(DamagedCloudFileTest, ACloudSidesMassDeletionIsHeldAndToldWhileAdditionsFlow) {
  for (const char* language : {"fr", "en"}) {
    for (const int answer : {0, 1, 2}) {  // applied, kept, or "Synchroniser maintenant" before the question
      for (const Kind& kind : kKinds) {
        if (!kind.delete_all) continue;
        SCOPED_TRACE(std::string(kind.name) + ", " + language + (answer == 1 ? ", kept" : ", applied"));
        Loc::testing::Reset();
        Settings::Language().AppLanguage = "fr";
        Agree(kind);
        const fs::path file = Cloud() / kind.cloud_file;
        const std::string good = ReadText(file);
        std::size_t two = 0;
        for (int line = 0; line < 2; ++line) two = good.find('\n', two) + 1;
        // Two agreed rows and one new one, the file whole.
        WriteText(file, good.substr(0, two) + kind.one_row + "#end\t3\t0\n");
        kind.add_one();
        Loc::testing::Reset();
        Settings::Language().AppLanguage = language;
        asked_.clear();
        answer_ = answer;

        kind.cycle().RunInBackground(false);
        WaitForRun(kind);
        EXPECT_EQ(kind.count(), std::size_t{kRows + 2});
        const std::string shared = ReadText(file);
        EXPECT_NE(shared.find("new"), std::string::npos) << "this machine's addition stays here:\n" << shared;
        EXPECT_NE(shared.find("#end\t4\t"), std::string::npos) << shared;
        // Told once: the next runs hold the same deletions and say nothing more.
        kind.cycle().RunInBackground(false);
        WaitForRun(kind);
        EXPECT_EQ(kind.count(), std::size_t{kRows + 2});
        const std::string question = std::string(std::string_view(language) == "fr" ? kind.held : kind.held_en) + "|" +
                                     (std::string_view(language) == "fr"
                                          ? "Les supprimer aussi sur cet ordinateur, ou les garder et les remettre dans "
                                            "le dossier cloud ?|Supprimer|Garder"
                                          : "Delete them on this computer too, or keep them and put them back into the "
                                            "cloud folder?|Delete|Keep");
        if (answer == 2) {
          // The user's word before the question: it ends the hold, and the question is not asked.
          kind.cycle().Run(true);
          clock_.Advance(1);
          EXPECT_TRUE(asked_.empty());
          asked_.push_back(question);
        }
        clock_.Advance(1);
        EXPECT_EQ(asked_, std::vector<std::string>{question});
        WaitForRun(kind);
        if (answer != 1) {
          EXPECT_EQ(kind.count(), 4u);
          EXPECT_NE(ReadText(file).find("#end\t4\t"), std::string::npos);
        } else {
          EXPECT_EQ(kind.count(), std::size_t{kRows + 2});
          EXPECT_NE(ReadText(file).find("#end\t" + std::to_string(kRows + 2) + "\t"), std::string::npos);
        }
        clock_.Advance(1);
        EXPECT_EQ(asked_.size(), 1u);
        EXPECT_NE(kind.cycle().Run(false).find(language == std::string("fr") ? "à jour" : "up to date"),
                  std::string::npos);
      }
    }
  }
}

// A question of this machine stays on the screen while the other machine's
// user answers the same question there, which changes the cloud file so that
// it no longer stands: this machine's next run closes it, unanswered, and
// follows the other machine's answer.
TEST_F(DamagedCloudFileTest, AQuestionTheOtherMachineAnsweredGoesAtTheNextRun) {
  const struct {
    const char* name;
    bool cut;                    // the cloud file cut within a line, else most rows gone from it
    Sync::CloudDeletions there;  // the other machine's answer
    std::size_t left;            // rows here after it
  } cases[] = {
      {"held, kept there", false, Sync::CloudDeletions::Keep, kRows},
      {"held, deleted there", false, Sync::CloudDeletions::Apply, 2},
      {"damaged, replaced there", true, Sync::CloudDeletions::Rewrite, kRows},
  };
  for (const Kind& kind : kKinds) {
    if (!kind.begin) continue;
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(kind.name) + ", " + c.name);
      Agree(kind);
      Machine(b_);
      kind.cycle().Run(false);
      ASSERT_EQ(kind.count(), std::size_t{kRows});
      Machine(a_);
      const fs::path file = Cloud() / kind.cloud_file;
      const std::string good = ReadText(file);
      std::size_t two = 0;
      for (int line = 0; line < 2; ++line) two = good.find('\n', two) + 1;
      WriteText(file, c.cut ? good.substr(0, two + 3) : good.substr(0, two) + "#end\t2\t0\n");

      int questions = 0, closed = 0, runs = 0;
      platform::dialogs::testing::SetAskLaterHook(
          [&](const platform::dialogs::Question& q, std::function<void(int)> answered) {
            ++questions;
            ASSERT_TRUE(q.on_shown);
            q.on_shown([&closed, answered] {
              ++closed;
              answered(1);
            });
          });
      Sync::SetRunEnded([&runs] { ++runs; });
      kind.cycle().RunInBackground(false);
      WaitForRun(kind);
      clock_.Advance(1);
      ASSERT_EQ(questions, 1);

      Machine(b_);
      Sync::RunHere(kind.begin(c.there));
      Machine(a_);
      runs = 0;
      kind.cycle().RunInBackground(false);
      WaitForRun(kind);
      clock_.Advance(1);
      WaitForRun(kind);
      EXPECT_EQ(closed, 1);
      EXPECT_EQ(runs, 1) << "a run followed the closing as if it were an answer";
      EXPECT_EQ(kind.count(), c.left);
      kind.cycle().RunInBackground(false);
      WaitForRun(kind);
      clock_.Advance(1);
      EXPECT_EQ(questions, 1);
      EXPECT_NE(kind.cycle().LastStatus().find("à jour"), std::string::npos) << kind.cycle().LastStatus();
      platform::dialogs::testing::SetAskLaterHook(nullptr);
      Sync::SetRunEnded(nullptr);
    }
  }
  EXPECT_TRUE(asked_.empty());
}

// A write of the cloud file killed before its rename leaves its copy beside
// it; the next run removes those of earlier runs, and only those.
TEST_F(DamagedCloudFileTest, ACloudWriteCutShortLeavesNoCopyBehind) {
  for (const Kind& kind : kKinds) {
    SCOPED_TRACE(kind.name);
    Agree(kind);
    const std::string name = kind.cloud_file;
    const fs::path stale = Cloud() / ("." + name + ".Ab12Cd"), fresh = Cloud() / ("." + name + ".Zz99Yy");
    const fs::path other = Cloud() / ".notes-perso.txt.Ab12Cd";
    for (const fs::path& copy : {stale, fresh, other}) WriteText(copy, ReadText(Cloud() / name));
    for (const fs::path& copy : {stale, other}) fs::last_write_time(copy, fs::file_time_type::clock::now() - std::chrono::hours(1));
    kind.cycle().RunInBackground(false);
    WaitForRun(kind);
    EXPECT_FALSE(fs::exists(stale));
    EXPECT_TRUE(fs::exists(fresh));  // perhaps another program's write on its way
    EXPECT_TRUE(fs::exists(other));
  }
}

}  // namespace
