// A cloud file that is not what this program writes, and one whose gaps would
// delete most of what both machines agreed on: for each of the four syncs,
// nothing here changes and nothing is written until the user says so.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "app/service_hooks.h"
#include "core/error_log.h"
#include "notes/page_notes.h"
#include "support/profile_stores.h"
#include "support/temp_home.h"
#include "support/virtual_clock.h"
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
};

const Kind kKinds[] = {
    {"favorites", "favoris.txt",
     [] {
       for (int i = 0; i < kRows; ++i) testsupport::Favs().Add("F" + std::to_string(i), "https://f" + std::to_string(i) + ".test/", "");
       Settings::Current().SyncFavs = true;
     },
     FavSync::Cycle, [] { return testsupport::Favs().URLs().size(); }, "t\tx:1\t\n"},
    {"history", "historique.txt",
     [] {
       for (int i = 0; i < kRows; ++i) {
         Settings::History().EditURLs().push_back("https://h" + std::to_string(i) + ".test/");
         Settings::History().EditTitles().push_back("H");
         Settings::History().EditTimes().push_back(kNow - 100 - i);
       }
       Settings::History().SaveFile();
       Settings::Current().SyncHist = true;
     },
     HistSync::Cycle, [] { return Settings::History().URLs().size(); }, "1799990000\t\tx:1\n"},
    {"highlights", "surlignages.txt",
     [] {
       for (int i = 0; i < kRows; ++i) testsupport::Notes().Add("https://page.test/", "text " + std::to_string(i), "y", "");
       Settings::Current().SyncNotes = true;
     },
     NotesSync::Cycle, [] { return testsupport::Notes().Ids().size(); }, "i\ty\tx:1\t\t\n"},
    {"settings", "reglages.txt",
     [] {
       Settings::Current().HomeURL = "https://home.test/";
       Settings::Save();
       Settings::Current().SyncPrefs = true;
     },
     SetSync::Cycle, [] { return std::size_t{0}; }, "home\t5\teA==\n"},
};

class DamagedCloudFileTest : public testsupport::SyncMachinesTest {
 protected:
  void SetUp() override {
    SyncMachinesTest::SetUp();
    ConnectServiceHooks();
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
  static std::string HeldBack(int rows) {
    return "Synchronisation retenue : elle supprimerait " + std::to_string(rows) +
           " éléments. « Synchroniser maintenant » la confirme.";
  }

  testsupport::VirtualClock clock_{kNow};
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
    bool held_back;  // valid, but would delete most agreed rows (lists only)
  };
  const Damage damages[] = {
      {"random bytes",
       [](const Kind&, const std::string&) {
         std::mt19937 random(7);
         std::string bytes(64 * 1024, '\0');
         for (char& c : bytes) c = static_cast<char>(random());
         return bytes;
       },
       false},
      {"cut within a line",
       [](const Kind&, const std::string& good) { return good.substr(0, good.rfind('\n', good.size() / 2) + 5); },
       false},
      {"not UTF-8", [](const Kind&, const std::string& good) { return good.substr(0, 8) + "\xff\xfe" + good.substr(8); },
       false},
      {"oversized", [](const Kind& k, const std::string&) { return Repeat(k.one_row, 17 * 1024 * 1024 / k.one_row.size()); },
       false},
      {"a million rows", [](const Kind& k, const std::string&) { return Repeat(k.one_row, 1000000); }, false},
      {"empty", [](const Kind&, const std::string&) { return std::string(); }, true},
      {"cut at a line end",
       [](const Kind&, const std::string& good) {
         std::size_t end = 0;
         for (int line = 0; line < 2; ++line) end = good.find('\n', end) + 1;
         return good.substr(0, end);
       },
       true},
  };
  for (const Kind& kind : kKinds) {
    for (const Damage& damage : damages) {
      const bool settings = std::string(kind.cloud_file) == "reglages.txt";
      if (settings && std::string(damage.name) == "cut at a line end") continue;  // a valid record of fewer keys
      SCOPED_TRACE(std::string(kind.name) + ", " + damage.name);
      // This machine and the cloud agree on kRows rows.
      testsupport::RestartNotes();
      testsupport::Favs().Clear();
      Settings::History().EditURLs().clear();
      Settings::History().EditTitles().clear();
      Settings::History().EditTimes().clear();
      Settings::FlushDataFileWrites();
      fs::remove_all(Cloud());
      fs::remove_all(a_.data_home);
      kind.fill();
      kind.cycle().Run(false);
      ASSERT_NE(kind.cycle().Run(false).find("à jour"), std::string::npos);
      const std::string good = ReadText(Cloud() / kind.cloud_file);
      const std::string bad = damage.text(kind, good);
      WriteText(Cloud() / kind.cloud_file, bad);
      const std::vector<std::string> before = LocalFiles();
      const std::size_t rows = kind.count();

      const bool held = damage.held_back && !settings;
      EXPECT_EQ(kind.cycle().Run(false), held ? HeldBack(kRows - (bad.empty() ? 0 : 2)) : Damaged(kind.cloud_file));
      EXPECT_EQ(LocalFiles(), before);
      EXPECT_EQ(kind.count(), rows);
      EXPECT_TRUE(ReadText(Cloud() / kind.cloud_file) == bad) << "the cloud file was written";
      if (!held) {
        EXPECT_NE(ReadText(Settings::DataFolder() / ErrorLog::kFileName).find(kind.cloud_file), std::string::npos);
      } else {
        // The user's own word lets it go ahead.
        kind.cycle().Run(true);
        EXPECT_EQ(kind.count(), bad.empty() ? 0u : 2u);
      }
    }
  }
}

}  // namespace
