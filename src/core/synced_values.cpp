#include "core/synced_values.h"

#include "core/settings_table.h"

namespace Settings {

std::string SyncedValue(const std::string& key) {
  const Setting* row = Find(key);
  return row && row->synced ? Written(*row) : "";
}

void ApplySyncedValue(const std::string& key, const std::string& value) {
  const Setting* row = Find(key);
  if (!row || !row->synced) return;
  Read(*row, value, row->received);
  if (row->applied) row->applied();
}

}  // namespace Settings
