#pragma once
// The history store: three parallel lists, newest first, kept in
// "historique.txt" (title TAB address TAB whole seconds per line: one file,
// replaced in one step, so that no reader pairs a list with the times of
// another version), with a deferred save.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/burst_save.h"

class HistoryStore {
 public:
  HistoryStore() = default;
  HistoryStore(const HistoryStore&) = delete;
  HistoryStore& operator=(const HistoryStore&) = delete;

  const std::vector<std::string>& Titles() const { return titles_; }
  const std::vector<std::string>& URLs() const { return urls_; }
  const std::vector<double>& Times() const { return times_; }  // seconds since 1970; 0 for none
  // The lists to change in place; a damaged file may have left them uneven.
  std::vector<std::string>& EditTitles() { return titles_; }
  std::vector<std::string>& EditURLs() { return urls_; }
  std::vector<double>& EditTimes() { return times_; }
  // The lists become the given ones as they are.
  void SetRows(std::vector<std::string> titles, std::vector<std::string> urls, std::vector<double> times);

  bool SavePending() const { return save_.Pending(); }
  // The lists hold the files' entries. They are read once recording is on: lists
  // never read are no history the user emptied, and nothing may save or merge them.
  bool Loaded() const { return loaded_; }
  // Whether the lists stand for the files, as a start with recording on or off leaves them.
  void SetLoaded(bool loaded) { loaded_ = loaded; }

  // A save 2,500 ms later unless one is already scheduled, its file written
  // off the interface thread (FlushDataFileWrites waits for it).
  void SaveLater();
  // Writes now when a save is scheduled.
  void Flush();
  // Writes the file now (not in a web-app process) and tells the history hook
  // (the history sync). False when it could not be written.
  bool SaveFile();
  // Reads the file's first 2,000 entries (no more are ever kept), appending to
  // the titles and addresses, the times aligned to them. A file of an older
  // version, with no times on its lines, takes them from "historique-dates.txt"
  // only when that was written with this very list (or names none).
  void Load();
  // Reads the files unless the lists already hold them; whatever turns recording
  // on, records a visit or merges the lists calls it first.
  void EnsureLoaded();
  // Removes the newest entry of that address (letter case ignored) whose time
  // lies within 1,500 ms of timeMs, and saves at once.
  void RemoveEntry(const std::string& url, double timeMs);
  // Forgets every trace of visits: the core's own (with the www-only hosts and
  // the zoom of each site), then through the hook the services' (habits, page
  // index, probe cookies, download log, tracker log, the engine's caches),
  // with the copies of their files that interrupted saves left.
  void Clear();

 private:
  void AlignTimes();
  void SaveOffLoop();
  std::string FileText();
  bool ParseTimes(std::string_view text);
  void LoadOlderDates(std::string_view list);

  std::vector<std::string> titles_;
  std::vector<std::string> urls_;
  std::vector<double> times_;
  bool loaded_ = false;
  BurstSave save_;  // a save still scheduled is dropped with the store
};

namespace Settings {

// The history of the profile in use.
HistoryStore& History();
// Where History finds it: the application points it at the profile's;
// without that, a store of the core's own.
void UseHistory(std::function<HistoryStore&()> history);

}  // namespace Settings
