#include "core/history_store.h"

#include <cmath>

#include "core/data_folder.h"
#include "core/list_files.h"
#include "core/numbers.h"
#include "core/site_lists.h"
#include "core/store_hooks.h"
#include "core/store_source.h"
#include "core/text.h"
#include "platform/crypto.h"
#include "platform/files.h"

using namespace Settings;

namespace {

constexpr int kSaveDelayMs = 2500;

constexpr const char* kListFile = "historique.txt";
// Where older versions kept the times, line by line beside the list: read
// only when the list carries none, then left behind by the next save.
constexpr const char* kDatesFile = "historique-dates.txt";
// What those versions wrote last in it: this mark and the digest of the list
// text it belonged to.
constexpr const char* kListMark = "#liste ";
// The visit record keeps no more: a longer file is read no further.
constexpr std::size_t kMaxRows = 2000;

std::string ListDigest(std::string_view list) {
  return platform::crypto::HashHex(platform::crypto::Digest::Sha256, list);
}

}  // namespace

void HistoryStore::SetRows(std::vector<std::string> titles, std::vector<std::string> urls,
                           std::vector<double> times) {
  titles_ = std::move(titles);
  urls_ = std::move(urls);
  times_ = std::move(times);
}

void HistoryStore::AlignTimes() {
  if (times_.size() < urls_.size()) times_.resize(urls_.size(), 0.0);
  if (times_.size() > urls_.size()) times_.resize(urls_.size());
}

// Each entry's time rides on its own line, as a third field that list readers
// pass over: the list and its times are one file, replaced in one step, so no
// reader ever finds the times of another version beside it.
std::string HistoryStore::FileText() {
  AlignTimes();
  std::string text;
  for (std::size_t i = 0; i < urls_.size(); ++i) {
    text += Clean(i < titles_.size() ? titles_[i] : std::string());
    text += '\t';
    text += Clean(urls_[i]);
    text += '\t';
    text += Numbers::Str(Numbers::WholePart64(times_[i]));
    text += '\n';
  }
  return text;
}

// The times of the lines ParseList takes, appended; false when no line has one
// (a file of an older version).
bool HistoryStore::ParseTimes(std::string_view text) {
  bool any = false;
  for (const std::string& line : Text::Lines(text)) {
    const std::size_t tab = line.find('\t');
    if (tab == std::string::npos) continue;
    const std::size_t second = line.find('\t', tab + 1);
    any = any || second != std::string::npos;
    times_.push_back(second == std::string::npos ? 0.0 : Numbers::Val(line.substr(second + 1)));
  }
  return any;
}

// An older version's dates file, used only when it was written with this very
// list (or names none).
void HistoryStore::LoadOlderDates(std::string_view list) {
  const std::optional<std::string> text = ReadDataFileLines(kDatesFile, kMaxRows + 1);
  if (!text) return;
  std::vector<std::string> lines = Text::Lines(*text);
  while (!lines.empty() && lines.back().empty()) lines.pop_back();
  const bool named = !lines.empty() && lines.back().rfind(kListMark, 0) == 0;
  if (named && lines.back().substr(std::string_view(kListMark).size()) != ListDigest(list)) return;
  if (named) lines.pop_back();
  for (const std::string& line : lines) times_.push_back(Numbers::Val(line));
}


void HistoryStore::SaveLater() { save_.Schedule(kSaveDelayMs, [this] { SaveOffLoop(); }); }

// The visits of pages as they load, a window's first page among them: a disk busy elsewhere
// holds the worker, never the loop.
void HistoryStore::SaveOffLoop() {
  if (InWebAppProcess()) return;
  // An older version's times still beside the list go only once a list holding them is on the
  // disk: that one save is made at once.
  if (platform::files::Exists(DataFolder() / kDatesFile)) {
    SaveFile();
    return;
  }
  if (WriteDataFileOffLoop(kListFile, FileText())) TellHistoryWritten();
}

void HistoryStore::Flush() { save_.Flush(); }

bool HistoryStore::SaveFile() {
  if (InWebAppProcess()) return true;
  const bool written = WriteDataFile(kListFile, FileText());
  // Its times are in the list now; a run cut before this line leaves a file no reader takes.
  if (written) platform::files::Delete(DataFolder() / kDatesFile);
  TellHistoryWritten();
  return written;
}

void HistoryStore::Load() {
  loaded_ = true;
  times_.clear();
  const std::size_t first = urls_.size();
  const std::optional<std::string> list = ReadDataFileLines(kListFile, kMaxRows);
  if (list) NoteBadRows(kListFile, ParseList(*list, titles_, urls_));
  times_.assign(first, 0.0);
  if (list && !ParseTimes(*list)) {
    times_.resize(first);
    LoadOlderDates(*list);
  }
  AlignTimes();
}

void HistoryStore::EnsureLoaded() {
  if (!loaded_) Load();
}

void HistoryStore::RemoveEntry(const std::string& url, double timeMs) {
  for (size_t i = 0; i < urls_.size(); ++i) {
    double t = i < times_.size() ? times_[i] : 0.0;
    if (!Text::EqualsNoCase(urls_[i], url) || !(std::fabs(t * 1000.0 - timeMs) < 1500.0)) continue;
    urls_.erase(urls_.begin() + static_cast<std::ptrdiff_t>(i));
    if (i < titles_.size()) titles_.erase(titles_.begin() + static_cast<std::ptrdiff_t>(i));
    if (i < times_.size()) times_.erase(times_.begin() + static_cast<std::ptrdiff_t>(i));
    SaveFile();
    return;
  }
}

void HistoryStore::Clear() {
  loaded_ = true;  // emptied on purpose
  titles_.clear();
  urls_.clear();
  times_.clear();
  SaveFile();
  Sites().WwwOnlyHosts.clear();
  Sites().WwwOnlyLoaded = true;
  platform::files::Delete(DataFolder() / "sites-www.txt");
  // The zoom kept per site names the sites too.
  ClearSiteZoom();
  TellHistoryCleared();
  // Copies of these files that an interrupted save left still hold visited addresses.
  RemoveLeftoverCopies({kListFile, kDatesFile, "sites-www.txt", "zoom-sites.txt"});
}

HistoryStore& Settings::History() { return StoreSource<HistoryStore>::Shared().Get(); }

void Settings::UseHistory(std::function<HistoryStore&()> history) {
  StoreSource<HistoryStore>::Shared().Use(std::move(history));
}
