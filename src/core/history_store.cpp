#include "core/history_store.h"

#include <cmath>

#include "core/numbers.h"
#include "core/settings.h"
#include "core/store_hooks.h"
#include "core/text.h"
#include "platform/files.h"
#include "platform/loop.h"

namespace Settings {

std::vector<std::string> HistTitles;
std::vector<std::string> HistURLs;
std::vector<double> HistTimes;
bool HistSavePending = false;

namespace {

constexpr int kSaveDelayMs = 2500;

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
  bool written = SaveList("historique.txt", HistTitles, HistURLs);
  AlignTimes();
  std::string dates;
  for (double t : HistTimes) {
    dates += Numbers::Str(Numbers::WholePart64(t));
    dates += '\n';
  }
  written = WriteDataFile("historique-dates.txt", dates) && written;
  TellHistoryWritten();
  return written;
}

void LoadHistoryTimes() {
  HistTimes.clear();
  if (auto text = ReadDataFile("historique-dates.txt")) {
    for (const auto& line : Text::Lines(*text)) HistTimes.push_back(Numbers::Val(line));
  }
  AlignTimes();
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
