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
constexpr const char* kDatesFile = "historique-dates.txt";
// The two files are each replaced whole, but not together: the dates file ends
// with this mark and the digest of the list text it was written with.
constexpr const char* kListMark = "#liste ";

std::string ListDigest(std::string_view list) {
  return platform::crypto::HashHex(platform::crypto::Digest::Sha256, list);
}

void AlignTimes() {
  if (HistTimes.size() < HistURLs.size()) HistTimes.resize(HistURLs.size(), 0.0);
  if (HistTimes.size() > HistURLs.size()) HistTimes.resize(HistURLs.size());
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
  const std::string list = ListText(HistTitles, HistURLs);
  bool written = WriteDataFile(kListFile, list);
  AlignTimes();
  std::string dates;
  for (double t : HistTimes) {
    dates += Numbers::Str(Numbers::WholePart64(t));
    dates += '\n';
  }
  // Written second, naming the list it belongs to: a crash between the two
  // writes leaves a dates file that names another list, and it is not used.
  dates += std::string(kListMark) + ListDigest(list) + '\n';
  written = WriteDataFile(kDatesFile, dates) && written;
  TellHistoryWritten();
  return written;
}

void LoadHistory() {
  HistLoaded = true;
  HistTimes.clear();
  const std::optional<std::string> list = ReadDataFile(kListFile);
  if (list) ParseList(*list, HistTitles, HistURLs);
  if (const std::optional<std::string> text = ReadDataFile(kDatesFile)) {
    std::vector<std::string> lines = Text::Lines(*text);
    while (!lines.empty() && lines.back().empty()) lines.pop_back();
    // A file of older versions names no list; one that names another is of another version.
    const bool named = !lines.empty() && lines.back().rfind(kListMark, 0) == 0;
    if (named && lines.back().substr(std::string_view(kListMark).size()) != ListDigest(list.value_or("")))
      lines.clear();
    if (named && !lines.empty()) lines.pop_back();
    for (const std::string& line : lines) HistTimes.push_back(Numbers::Val(line));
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
}

}  // namespace Settings
