#include "core/history_store.h"

#include <cmath>

#include "core/list_files.h"
#include "core/numbers.h"
#include "core/settings.h"
#include "core/store_hooks.h"
#include "core/text.h"
#include "platform/crypto.h"
#include "platform/files.h"
#include "platform/loop.h"

namespace Settings {

std::vector<std::string> HistTitles;
std::vector<std::string> HistURLs;
std::vector<double> HistTimes;
bool HistSavePending = false;
bool HistLoaded = false;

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

void AlignTimes() {
  if (HistTimes.size() < HistURLs.size()) HistTimes.resize(HistURLs.size(), 0.0);
  if (HistTimes.size() > HistURLs.size()) HistTimes.resize(HistURLs.size());
}

// Each entry's time rides on its own line, as a third field that list readers
// pass over: the list and its times are one file, replaced in one step, so no
// reader ever finds the times of another version beside it.
std::string HistoryText() {
  AlignTimes();
  std::string text;
  for (std::size_t i = 0; i < HistURLs.size(); ++i) {
    text += Clean(i < HistTitles.size() ? HistTitles[i] : std::string());
    text += '\t';
    text += Clean(HistURLs[i]);
    text += '\t';
    text += Numbers::Str(Numbers::WholePart64(HistTimes[i]));
    text += '\n';
  }
  return text;
}

// The times of the lines ParseList takes, appended; false when no line has one
// (a file of an older version).
bool ParseTimes(std::string_view text, std::size_t first) {
  bool any = false;
  for (const std::string& line : Text::Lines(text)) {
    const std::size_t tab = line.find('\t');
    if (tab == std::string::npos) continue;
    const std::size_t second = line.find('\t', tab + 1);
    any = any || second != std::string::npos;
    HistTimes.push_back(second == std::string::npos ? 0.0 : Numbers::Val(line.substr(second + 1)));
  }
  return any;
}

// An older version's dates file, used only when it was written with this very
// list (or names none).
void LoadOlderDates(std::string_view list) {
  const std::optional<std::string> text = ReadDataFileLines(kDatesFile, kMaxRows + 1);
  if (!text) return;
  std::vector<std::string> lines = Text::Lines(*text);
  while (!lines.empty() && lines.back().empty()) lines.pop_back();
  const bool named = !lines.empty() && lines.back().rfind(kListMark, 0) == 0;
  if (named && lines.back().substr(std::string_view(kListMark).size()) != ListDigest(list)) return;
  if (named) lines.pop_back();
  for (const std::string& line : lines) HistTimes.push_back(Numbers::Val(line));
}

}  // namespace

void SaveHistoryLater() {
  if (HistSavePending) return;
  HistSavePending = true;
  platform::CallLater(kSaveDelayMs, [] { FlushHistory(); });
}

void FlushHistory() {
  if (!HistSavePending) return;
  HistSavePending = false;
  SaveHistoryFile();
}

bool SaveHistoryFile() {
  if (InWebAppProcess()) return true;
  const bool written = WriteDataFile(kListFile, HistoryText());
  // Its times are in the list now; a run cut before this line leaves a file no reader takes.
  if (written) platform::files::Delete(DataFolder() / kDatesFile);
  TellHistoryWritten();
  return written;
}

void LoadHistory() {
  HistLoaded = true;
  HistTimes.clear();
  const std::size_t first = HistURLs.size();
  const std::optional<std::string> list = ReadDataFileLines(kListFile, kMaxRows);
  if (list) ParseList(*list, HistTitles, HistURLs);
  HistTimes.assign(first, 0.0);
  if (list && !ParseTimes(*list, first)) {
    HistTimes.resize(first);
    LoadOlderDates(*list);
  }
  AlignTimes();
}

void EnsureHistoryLoaded() {
  if (!HistLoaded) LoadHistory();
}

void RemoveHistoryEntry(const std::string& url, double timeMs) {
  for (size_t i = 0; i < HistURLs.size(); ++i) {
    double t = i < HistTimes.size() ? HistTimes[i] : 0.0;
    if (!Text::EqualsNoCase(HistURLs[i], url) || !(std::fabs(t * 1000.0 - timeMs) < 1500.0)) continue;
    HistURLs.erase(HistURLs.begin() + static_cast<std::ptrdiff_t>(i));
    if (i < HistTitles.size()) HistTitles.erase(HistTitles.begin() + static_cast<std::ptrdiff_t>(i));
    if (i < HistTimes.size()) HistTimes.erase(HistTimes.begin() + static_cast<std::ptrdiff_t>(i));
    SaveHistoryFile();
    return;
  }
}

void ClearHistory() {
  HistLoaded = true;  // emptied on purpose
  HistTitles.clear();
  HistURLs.clear();
  HistTimes.clear();
  SaveHistoryFile();
  WwwOnlyHosts.clear();
  WwwOnlyLoaded = true;
  platform::files::Delete(DataFolder() / "sites-www.txt");
  TellHistoryCleared();
  // Copies of these files that an interrupted save left still hold visited addresses.
  RemoveLeftoverCopies({kListFile, kDatesFile, "sites-www.txt"});
}

}  // namespace Settings
