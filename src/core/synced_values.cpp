#include "core/synced_values.h"

#include "core/setting_values.h"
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

std::int64_t ChangedAt(const std::string& key) {
  const Setting* row = Find(key);
  if (!row || !row->synced) return 0;
  const auto found = Current().Changes.find(std::string_view(row->key));
  return found != Current().Changes.end() && found->second.value == Written(*row) ? found->second.at : 0;
}

void SetChangedAt(const std::string& key, std::int64_t at) {
  const Setting* row = Find(key);
  if (row && row->synced && InFile(*row)) Current().Changes[row->key] = {Written(*row), at};
}

}  // namespace Settings
