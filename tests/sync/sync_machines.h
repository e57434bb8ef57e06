#pragma once
// Two machines as two data folders sharing one cloud folder, in one process:
// switching machines swaps the data folder and the favorites and history held
// in memory, as a second program run would.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "core/history_store.h"
#include "core/list_files.h"
#include "core/settings.h"
#include "favorites/favorites_store.h"
#include "support/french_test.h"
#include "support/profile_stores.h"
#include "support/temp_home.h"

namespace testsupport {

struct SyncMachine {
  std::filesystem::path data_home;
  std::vector<std::string> fav_titles, fav_urls, fav_folders;
  std::vector<std::int64_t> fav_stamps;
  std::vector<std::string> hist_titles, hist_urls;
  std::vector<double> hist_times;
};

class SyncMachinesTest : public FrenchTest {
 protected:
  void SetUp() override {
    FrenchTest::SetUp();
    Settings::Load();  // once per run: not later, over the lists a test sets
    cloud_root_ = home_.Root() / "Cloud";
    std::filesystem::create_directories(cloud_root_);
    setenv("DORV_CLOUD_DIR", cloud_root_.c_str(), 1);
    a_.data_home = home_.Root() / "a";
    b_.data_home = home_.Root() / "b";
    current_ = nullptr;
    Use(a_);
  }

  // Makes m the running machine, putting the other's lists aside.
  void Use(SyncMachine& m) {
    if (current_ == &m) return;
    Settings::FlushDataFileWrites();
    if (current_) {
      current_->fav_titles = testsupport::Favs().Titles();
      current_->fav_urls = testsupport::Favs().URLs();
      current_->fav_folders = testsupport::Favs().Folders();
      current_->fav_stamps = testsupport::Favs().Stamps();
      current_->hist_titles = Settings::History().Titles();
      current_->hist_urls = Settings::History().URLs();
      current_->hist_times = Settings::History().Times();
    }
    setenv("XDG_DATA_HOME", m.data_home.c_str(), 1);
    testsupport::Favs().SetRows(m.fav_titles, m.fav_urls, m.fav_folders, m.fav_stamps);
    Settings::History().EditTitles() = m.hist_titles;
    Settings::History().EditURLs() = m.hist_urls;
    Settings::History().EditTimes() = m.hist_times;
    current_ = &m;
  }

  std::filesystem::path Cloud() const { return cloud_root_ / "Dorv Web"; }

  // Every file of the cloud folder and of both data folders, with its content.
  std::vector<std::string> Snapshot() const {
    Settings::FlushDataFileWrites();
    std::vector<std::string> all;
    for (const std::filesystem::path& root : {cloud_root_, a_.data_home, b_.data_home}) {
      if (!std::filesystem::exists(root)) continue;
      for (const auto& entry : std::filesystem::recursive_directory_iterator(root))
        all.push_back(entry.path().string() + (entry.is_regular_file() ? "=" + ReadText(entry.path()) : "/"));
    }
    std::sort(all.begin(), all.end());
    return all;
  }

  std::filesystem::path cloud_root_;
  SyncMachine a_, b_;
  SyncMachine* current_ = nullptr;
};

}  // namespace testsupport
