// A list file of the data folder damaged a little, or something else in its
// place: the start comes, every readable row is kept, the user hears of it once
// and the original is kept beside any earlier copy.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/service_hooks.h"
#include "core/history_store.h"
#include "core/list_files.h"
#include "core/loc.h"
#include "core/setting_values.h"
#include "core/settings.h"
#include "core/settings_language.h"
#include "core/site_lists.h"
#include "core/store_hooks.h"
#include "profile/profile.h"
#include "siteperms/site_perm_store.h"
#include "support/profile_stores.h"
#include "support/temp_home.h"
#include "support/virtual_clock.h"
#include "tab/habits.h"
#include "tab/page_index.h"

namespace {

namespace fs = std::filesystem;
using testsupport::ReadText;
using testsupport::WriteText;
using Rows = std::vector<std::string>;

// One list file: three good lines, how a start reads it, what the store then
// holds of them, and its save.
struct ListFile {
  const char* name;
  Rows lines;
  std::function<Rows()> load;  // the start's reading; what the store holds after it
  std::function<void()> save;
};

std::vector<ListFile> Files() {
  return {
      {"favoris.txt",
       {"Un\thttps://a.test/\t", "Deux\thttps://b.test/\tLe dossier", "Trois\thttps://c.test/\t"},
       [] {
         testsupport::Favs().Load();
         Rows urls;
         for (const std::string& url : testsupport::Favs().URLs())
           if (!url.empty()) urls.push_back(url);
         return urls;
       },
       [] { testsupport::Favs().Save(); }},
      {"historique.txt",
       {"Un\thttps://a.test/\t100", "Deux\thttps://b.test/\t200", "Trois\thttps://c.test/\t300"},
       [] {
         Settings::History().Load();
         return Settings::History().URLs();
       },
       [] { Settings::History().SaveFile(); }},
      {"reglages.txt",
       {"home\thttps://home.test/", "engine\tQwant", "startup\trestore"},
       [] {
         Settings::Load();
         const Settings::Values& v = Settings::Current();
         return Rows{v.HomeURL, v.EngineName, v.Startup};
       },
       [] { Settings::Save(); }},
      {"session.txt",
       {"onglet\thttps://a.test/", "onglet\thttps://b.test/", "onglet\thttps://c.test/"},
       [] { return Settings::SessionURLs(); },
       [] { Settings::SaveSession(Settings::SessionURLs()); }},
      {"pages.txt",
       {"Un\t100 3 https://a.test/", "Deux\t200 1 https://b.test/", "Trois\t300 2 https://c.test/"},
       [] {
         Rows urls;
         for (int i = 0; i < PageIndex::Count(); ++i) urls.push_back(PageIndex::UrlAt(i));
         return urls;
       },
       [] { PageIndex::Save(); }},
      {"habitudes.txt",
       {"a.test\t3,20000", "b.test\t1,20000", "c.test\t2,20000"},
       [] {
         Habits::EnsureLoaded();
         Rows hosts;
         for (const Habits::Entry& e : Habits::Entries()) hosts.push_back(e.host);
         return hosts;
       },
       [] { Habits::Save(); }},
      {"zoom-sites.txt",
       {"a.test\t1.5", "b.test\t2", "c.test\t0.5"},
       [] {
         Settings::LoadSiteZoom();
         return Settings::Sites().ZoomHosts;
       },
       [] { Settings::SaveSiteZoomFile(); }},
      {"permissions-sites.txt",
       {"a.test\tnadd", "b.test\tandd", "c.test\tgdna"},
       [] {
         SitePerms::testing::Unload();
         return Rows{SitePerms::Perm("a.test", "c"), SitePerms::Perm("b.test", "c"), SitePerms::Perm("c.test", "c")};
       },
       [] { SitePerms::Save(); }},
  };
}

// What a damage does to the file: a line put between the first and the second,
// or something else than a file in its place.
struct Damage {
  const char* name;
  std::string line;  // none for a pipe or a folder
  enum { kLine, kPipe, kFolder } kind = kLine;
};

const std::vector<Damage>& Damages() {
  static const std::vector<Damage> damages = {
      {"a NUL byte", std::string("Quatre\thttps://d.test/\0\t", 23)},
      {"a stretch of NULs", "Cinq\t" + std::string(4096, '\0')},
      {"bytes outside UTF-8", "Caf\xE9\thttps://e.test/\xFF\t"},
      {"a missing field", "un-seul-champ"},
      {"a pipe", "", Damage::kPipe},
      {"a folder", "", Damage::kFolder},
  };
  return damages;
}

class DamagedFilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    outer_ = &Profile::Current();
    before_ = Settings::CurrentStoreHooks();
    ConnectServiceHooks();
    // What the window would show, without one.
    Settings::StoreHooks hooks = Settings::CurrentStoreHooks();
    hooks.filesDamaged = [this](const std::string& message) { alerts_.push_back(message); };
    hooks.loaded = nullptr;  // the look and the favorites, which the settings load would start
    Settings::SetStoreHooks(std::move(hooks));
    Habits::testing::Reset();
    PageIndex::testing::Reset();
    SitePerms::testing::Unload();
  }
  void TearDown() override {
    if (outer_) Profile::Use(outer_);
    Settings::SetStoreHooks(before_);
    Habits::testing::Reset();
    PageIndex::testing::Reset();
    SitePerms::testing::Unload();
  }
  fs::path Path(const std::string& name) { return Settings::DataFolder() / name; }
  // The stores as a new start finds them.
  void NewRun() {
    auto next = std::make_unique<Profile>();
    Profile::Use(next.get());
    profile_ = std::move(next);
    Habits::testing::Reset();
    PageIndex::testing::Reset();
    SitePerms::testing::Unload();
  }

  testsupport::TempHome home_;
  testsupport::VirtualClock clock_;
  std::vector<std::string> alerts_;
  Profile* outer_ = nullptr;
  Settings::StoreHooks before_;
  std::unique_ptr<Profile> profile_;
};

TEST_F(DamagedFilesTest, EachListFileKeepsItsGoodRowsTellsTheUserOnceAndLosesNoEarlierCopy) {
  for (const ListFile& file : Files()) {
    // The good rows as the store takes them from an intact file.
    WriteText(Path(file.name), file.lines[0] + "\n" + file.lines[1] + "\n" + file.lines[2] + "\n");
    const Rows good = file.load();
    ASSERT_EQ(good.size(), 3u) << file.name;
    for (const Damage& damage : Damages()) {
      SCOPED_TRACE(std::string(file.name) + " with " + damage.name);
      fs::remove_all(Settings::DataFolder());
      Settings::testing::ForgetDamagedFiles();
      NewRun();
      alerts_.clear();
      const fs::path path = Path(file.name);
      const std::string earlier = "an earlier copy\n";
      WriteText(fs::path(path) += ".illisible", earlier);
      std::string original;
      if (damage.kind == Damage::kLine) {
        original = file.lines[0] + "\n" + damage.line + "\n" + file.lines[1] + "\n" + file.lines[2] + "\n";
        WriteText(path, original);
      } else if (damage.kind == Damage::kPipe) {
        ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
      } else {
        fs::create_directories(path / "inside");
      }

      const Rows read = file.load();  // a pipe held the start here
      clock_.Advance(1);
      ASSERT_EQ(alerts_.size(), 1u);
      EXPECT_NE(alerts_[0].find(file.name), std::string::npos) << alerts_[0];
      EXPECT_EQ(ReadText(fs::path(path) += ".illisible"), earlier);
      const fs::path aside = fs::path(path) += ".illisible.2";
      if (damage.kind == Damage::kLine) {
        EXPECT_EQ(read, good);
        EXPECT_NE(alerts_[0].find(": 1."), std::string::npos) << alerts_[0];
        EXPECT_EQ(ReadText(aside), original);
      } else {
        EXPECT_EQ(damage.kind == Damage::kPipe, fs::is_fifo(aside));
        EXPECT_EQ(damage.kind == Damage::kFolder, fs::is_directory(aside / "inside"));
      }

      file.save();
      ASSERT_TRUE(Settings::FlushDataFileWrites());
      ASSERT_TRUE(fs::is_regular_file(path));
      if (damage.kind == Damage::kLine) {
        // The next start finds those rows, and nothing more to tell.
        const std::string saved = ReadText(path);
        NewRun();
        EXPECT_EQ(file.load(), good) << saved;
        clock_.Advance(1);
        EXPECT_EQ(alerts_.size(), 1u);
      }
    }
  }
}

// Files damaged at one start are read at moments of their own (the settings
// first, the favorites on a worker, the session with the window): each one
// found while the message is on the screen joins it, which then names every
// file, its rows left out and its copy. Once it is closed, a file damaged later
// makes a message of its own.
TEST_F(DamagedFilesTest, FilesDamagedAtOneStartAreNamedInTheOneMessageOnTheScreen) {
  WriteText(Path("reglages.txt"), "home\thttps://home.test/\nun-seul-champ\nengine\tQwant\n");
  WriteText(Path("favoris.txt"),
            "Un\thttps://a.test/\t\n" + std::string("Deux\thttps://b.test/\0\t\n", 23) + "Trois\thttps://c.test/\t\n");
  ASSERT_EQ(mkfifo(Path("session.txt").c_str(), 0600), 0);
  Settings::Load();
  // Read in English whatever the desktop's language: the file read names none.
  Settings::Language().AppLanguage = "en";
  Loc::testing::Reset();
  clock_.Advance(1);
  testsupport::Favs().Load();
  clock_.Advance(1);
  EXPECT_TRUE(Settings::SessionURLs().empty());
  clock_.Advance(1);
  ASSERT_FALSE(alerts_.empty());
  const std::string shown = alerts_.back();
  EXPECT_EQ(std::count(shown.begin(), shown.end(), '\n'), 3) << shown;
  for (const char* part : {"“reglages.txt”: unreadable lines left out: 1; the original is kept as "
                           "“reglages.txt.illisible”.",
                           "“favoris.txt”: unreadable lines left out: 1; the original is kept as "
                           "“favoris.txt.illisible”.",
                           "“session.txt”: cannot be read, its defaults are used; the original is kept as "
                           "“session.txt.illisible”."})
    EXPECT_NE(shown.find(part), std::string::npos) << shown;

  Settings::DamagedFilesMessageClosed();
  alerts_.clear();
  WriteText(Path("zoom-sites.txt"), "a.test\t1.5\nb.test\n");
  Settings::LoadSiteZoom();
  clock_.Advance(1);
  ASSERT_EQ(alerts_.size(), 1u);
  EXPECT_NE(alerts_[0].find("zoom-sites.txt"), std::string::npos) << alerts_[0];
  EXPECT_EQ(alerts_[0].find("favoris.txt"), std::string::npos) << alerts_[0];
}

// Copies of one file damaged at every start: each is kept under a number of
// its own, none replacing an earlier one, the newest five staying.
TEST_F(DamagedFilesTest, CopiesSetAsideAreNumberedAndTheNewestFiveStay) {
  const fs::path path = Path("session.txt");
  for (int start = 1; start <= 7; ++start) {
    Settings::testing::ForgetDamagedFiles();
    WriteText(path, "onglet\thttps://a.test/\n" + std::to_string(start) + "\n");
    ASSERT_EQ(Settings::SessionURLs(), Rows{"https://a.test/"});
  }
  std::vector<std::string> kept;
  for (const fs::directory_entry& entry : fs::directory_iterator(Settings::DataFolder()))
    if (entry.path().filename().string().starts_with("session.txt.illisible"))
      kept.push_back(entry.path().filename().string() + "=" + ReadText(entry.path()).substr(23));
  std::sort(kept.begin(), kept.end());
  EXPECT_EQ(kept, (Rows{"session.txt.illisible.3=3\n", "session.txt.illisible.4=4\n", "session.txt.illisible.5=5\n",
                        "session.txt.illisible.6=6\n", "session.txt.illisible.7=7\n"}));
}

}  // namespace
