#pragma once
// A start with history recording off: the history is in its files, never read.

#include <string>
#include <vector>

#include "core/history_store.h"
#include "core/list_files.h"
#include "core/settings_privacy.h"

namespace testsupport {

// Saves the lists as they stand (none: what the files already hold), then
// empties them unread, with recording off.
inline bool StartWithHistoryUnread(bool save = true) {
  const bool saved = !save || Settings::History().SaveFile();
  Settings::FlushDataFileWrites();
  Settings::History().EditTitles().clear();
  Settings::History().EditURLs().clear();
  Settings::History().EditTimes().clear();
  Settings::History().SetLoaded(false);
  Settings::Privacy().KeepHistory = false;
  return saved;
}

}  // namespace testsupport
