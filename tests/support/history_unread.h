#pragma once
// A start with history recording off: the history is in its files, never read.

#include <string>
#include <vector>

#include "core/settings.h"

namespace testsupport {

// Saves the lists as they stand (none: what the files already hold), then
// empties them unread, with recording off.
inline bool StartWithHistoryUnread(bool save = true) {
  const bool saved = !save || Settings::SaveHistoryFile();
  Settings::FlushDataFileWrites();
  Settings::HistTitles.clear();
  Settings::HistURLs.clear();
  Settings::HistTimes.clear();
  Settings::HistLoaded = false;
  Settings::KeepHistory = false;
  return saved;
}

}  // namespace testsupport
