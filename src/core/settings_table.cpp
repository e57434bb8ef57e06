/*
 * Converts settings between text and typed fields by way of one table of rows. A caller finds a
 * row by key or by page switch, then Read puts text into the settings in use, Written gives text
 * back and Flag hands out the bool itself. Put does the conversion both for Read and for the
 * Values constructor, which fills a new set with the defaults. The site zoom row has no field: its
 * text goes to and comes from Sites(), and reading it also saves the zoom file.
 */
#include "core/settings_table.h"

#include <algorithm>
#include <type_traits>

#include "core/history_store.h"
#include "core/numbers.h"
#include "core/setting_values.h"
#include "core/settings_notify.h"
#include "core/site_lists.h"
#include "core/text.h"

namespace Settings {

namespace {

// Recording switched on, from the page or another machine: the lists it adds to are read first.
void HistorySwitched() {
  // The new value must already be in the field when this runs; switching off does nothing here.
  if (Current().KeepHistory) History().EnsureLoaded();
}

// Joins the two zoom lists by index and stops at the shorter one, so a host without a factor is
// left out. No ";" follows the last pair.
std::string SiteZoomText() {
  const SiteLists& lists = Sites();
  std::string out;
  for (size_t i = 0; i < lists.ZoomHosts.size() && i < lists.ZoomValues.size(); ++i) {
    if (i) out += ";";
    out += lists.ZoomHosts[i] + "=" + Numbers::Str(lists.ZoomValues[i]);
  }
  return out;
}

// Replaces the whole list rather than merging: a host that the text does not name loses its zoom,
// and an empty text empties the list. Of "a.example=1.5;=2;b.example=9" only the first piece
// stays, as the second has no host and 9 is above 3.
void ReadSiteZoom(const std::string& value) {
  SiteLists& lists = Sites();
  lists.ZoomHosts.clear();
  lists.ZoomValues.clear();
  for (const auto& piece : Text::Split(value, ';')) {
    size_t eq = piece.find('=');
    if (eq == std::string::npos || eq == 0) continue;
    double z = Numbers::Val(std::string_view(piece).substr(eq + 1));
    // Written as a negated range so that a NaN, which fails every comparison, is refused too.
    if (!(z >= 0.3 && z <= 3)) continue;
    lists.ZoomHosts.push_back(piece.substr(0, eq));
    lists.ZoomValues.push_back(z);
  }
  SaveSiteZoomFile();
}

bool IsChoice(const std::string& value, const char* a, const char* b) {
  return Text::EqualsNoCase(value, a) || Text::EqualsNoCase(value, b);
}

}  // namespace

const std::vector<Setting>& Table() {
  using R = Rule;
  // Built on the first call and kept for the whole run, so pointers to rows stay valid. A row that
  // names no .received takes its own .rule for values from other machines. The record numbers 1 to
  // 21 are each used once and do not follow the row order; a repeated number would give two
  // settings the same place in the sync's record.
  static const std::vector<Setting> rows = {
      {.key = "home", .field = &Values::HomeURL, .received = R::HomeAddress, .synced = true, .record = 1},
      {.key = "engine", .field = &Values::EngineName, .initial = "Bing", .received = R::NotEmpty, .synced = true, .record = 2},
      {.key = "zoom", .field = &Values::DefaultZoom, .initial = "1", .rule = R::Zoom, .received = R::ZoomOrKept, .synced = true, .record = 3},
      {.key = "startup", .field = &Values::Startup, .initial = "home", .received = R::Startup, .synced = true, .record = 4},
      {.key = "dlfolder", .field = &Values::DownloadFolderPath},
      {.key = "askdl", .field = &Values::AskWhereToSave, .initial = "0", .rule = R::TrueOnly1, .synced = true, .record = 16, .page = "asksave"},
      {.key = "showdl", .field = &Values::ShowDownloadsOnStart, .initial = "1", .rule = R::TrueOnly1, .synced = true, .record = 17,
       .page = "showdl"},
      {.key = "notifydl", .field = &Values::NotifyDownloads, .initial = "1", .rule = R::TrueOnly1, .page = "notifydl"},
      {.key = "keephist", .field = &Values::KeepHistory, .initial = "1", .rule = R::TrueOnly1, .synced = true, .record = 12, .page = "hist",
       .applied = HistorySwitched},
      {.key = "favbar", .field = &Values::ShowFavBar, .initial = "1", .rule = R::TrueOnly1, .synced = true, .record = 7, .page = "favbar",
       .notify = NotifyFavoritesChanged},
      {.key = "ua", .field = &Values::UserAgentChoice, .initial = "safari", .received = R::UserAgent, .synced = true, .record = 5},
      {.key = "glass", .field = &Values::GlassEffect, .initial = "0", .rule = R::TrueOnly1, .page = "glass", .notify = NotifyAppearanceChanged},
      {.key = "theme", .field = &Values::ThemeMode, .initial = "auto", .rule = R::Theme, .synced = true, .record = 6},
      {.key = "titlebar", .field = &Values::IntegratedTitleBar, .initial = "1", .rule = R::TrueOnly1, .page = "titlebar",
       .notify = NotifyAppearanceChanged},
      {.key = "devmenu", .field = &Values::ShowDevMenu, .initial = "1", .rule = R::TrueOnly1, .page = "devmenu", .notify = NotifyDevChanged},
      {.key = "inspect", .field = &Values::AllowInspection, .initial = "0", .rule = R::TrueOnly1},
      {.key = "weather", .field = &Values::ShowWeather, .initial = "0", .rule = R::TrueOnly1, .synced = true, .record = 8, .page = "weather"},
      {.key = "ntcfg", .field = &Values::NewTabConfig, .synced = true, .record = 9},
      {.key = "autoupd", .field = &Values::AutoUpdate, .initial = "1", .rule = R::FalseOnly0, .page = "autoupd"},
      {.key = "blockads", .field = &Values::BlockAds, .initial = "1", .rule = R::FalseOnly0, .synced = true, .record = 10, .page = "ads"},
      // Three with a synced value that the sync does not exchange.
      {.key = "httpsonly", .field = &Values::HttpsOnly, .initial = "0", .rule = R::TrueOnly1, .synced = true, .page = "httpsonly"},
      {.key = "tabsleep", .field = &Values::TabSleep, .initial = "0", .rule = R::TrueOnly1, .synced = true, .page = "tabsleep"},
      {.key = "notifask", .field = &Values::NotifyAsk, .initial = "1", .rule = R::TrueOnly1, .synced = true, .record = 21, .page = "notifask"},
      {.key = "tabsleepmin", .field = &Values::TabSleepMinutes, .initial = "15", .rule = R::SleepMinutes, .synced = true},
      {.key = "toolbar", .field = &Values::ToolbarItems, .synced = true, .record = 15, .notify = NotifyToolbarChanged},
      {.key = "prhead", .field = &Values::PrintHeaders, .initial = "1", .rule = R::FalseOnly0, .synced = true, .record = 18},
      {.key = "prbg", .field = &Values::PrintBackgrounds, .initial = "0", .rule = R::TrueOnly1, .synced = true, .record = 19},
      {.key = "syncfavs", .field = &Values::SyncFavs, .initial = "0", .rule = R::TrueOnly1},
      {.key = "syncvault", .field = &Values::SyncVault, .initial = "0", .rule = R::TrueOnly1},
      {.key = "synchist", .field = &Values::SyncHist, .initial = "0", .rule = R::TrueOnly1},
      {.key = "syncnotes", .field = &Values::SyncNotes, .initial = "0", .rule = R::TrueOnly1},
      {.key = "syncprefs", .field = &Values::SyncPrefs, .initial = "0", .rule = R::TrueOnly1},
      {.key = "applang", .field = &Values::AppLanguage},
      {.key = "suggest", .field = &Values::SuggestEnabled, .initial = "1", .rule = R::FalseOnly0, .synced = true, .record = 11,
       .page = "suggest"},
      {.key = "vaultlock", .field = &Values::VaultLockMinutes, .initial = "5", .rule = R::LockMinutes, .synced = true, .record = 13},
      {.key = "nosave", .field = &Values::NeverSave, .synced = true, .record = 14},
      {.key = "lastupd", .field = &Values::LastUpdateCheck, .initial = "0", .rule = R::Number},
      {.key = "skipver", .field = &Values::SkippedVersion},
      // The site zoom list lives in a file of its own; the sync carries it whole.
      {.key = "sitezoom", .rule = R::SiteZoom, .synced = true, .record = 20},
  };
  return rows;
}

const Setting* Find(std::string_view key) {
  for (const Setting& row : Table())
    if (Text::EqualsNoCase(key, row.key)) return &row;
  return nullptr;
}

// The page's name may differ from the key: "ads" finds the row "blockads". Only bool rows are
// returned, which is what Flag needs.
const Setting* FindSwitch(std::string_view page) {
  for (const Setting& row : Table())
    if (row.page && std::holds_alternative<bool Values::*>(row.field) && Text::EqualsNoCase(page, row.page)) return &row;
  return nullptr;
}

// A row that names no .field holds std::monostate, the variant's first alternative; "sitezoom" is
// the one such row.
bool InFile(const Setting& row) { return !std::holds_alternative<std::monostate>(row.field); }

namespace {

// The row's field in that set of settings; null when the field is of another type.
template <typename T, typename V>
T* FieldOf(V& values, const Setting& row) {
  // T may be const, for reading from const settings, but the variant lists plain types, so the
  // const is removed for the lookup. The first * follows the pointer into the variant, the second
  // applies the member pointer to the set.
  auto member = std::get_if<std::remove_const_t<T> Values::*>(&row.field);
  return member ? &(values.**member) : nullptr;
}

// At most one of the four pointers is set, and the cases use theirs without a check, so a row's
// rules must suit its field's type: Rule::Zoom needs a double, Rule::LockMinutes an int.
// Rule::SiteZoom ignores the set passed in and changes the lists in use.
void Put(Values& into, const Setting& row, const std::string& value, Rule rule) {
  std::string* text = FieldOf<std::string>(into, row);
  bool* flag = FieldOf<bool>(into, row);
  double* number = FieldOf<double>(into, row);
  int* whole = FieldOf<int>(into, row);
  switch (rule) {
    case Rule::Text:
      *text = value;
      break;
    // This rule and the next differ only on text that is neither "0" nor "1": an empty value is
    // false here and true under FalseOnly0.
    case Rule::TrueOnly1:
      *flag = value == "1";
      break;
    case Rule::FalseOnly0:
      *flag = value != "0";
      break;
    // A factor out of range is not moved to the nearest bound: "0.2" gives 1.0, not 0.3. Both
    // bounds themselves are accepted.
    case Rule::Zoom: {
      double z = Numbers::Val(value);
      *number = (z < 0.3 || z > 3) ? 1.0 : z;
      break;
    }
    // With the field at 1.25, a received "5" leaves 1.25, where Rule::Zoom would reset it to 1.0.
    case Rule::ZoomOrKept: {
      double z = Numbers::Val(value);
      if (z >= 0.3 && z <= 3) *number = z;
      break;
    }
    case Rule::Theme:
      // Stored as written: "Dark" counts as dark.
      *text = IsChoice(value, "dark", "light") ? value : "auto";
      break;
    // The fraction is cut before the limits apply: "15.9" gives 15, "0.5" becomes 0 and then 1,
    // and "500" gives 240.
    case Rule::SleepMinutes:
      *whole = std::clamp(Numbers::WholePart(Numbers::Val(value)), 1, 240);
      break;
    // Raised to 1 before the fraction is cut, so "0.5" gives 1 and "7.9" gives 7. No upper limit
    // is set here.
    case Rule::LockMinutes:
      *whole = Numbers::WholePart(std::max(1.0, Numbers::Val(value)));
      break;
    case Rule::Number:
      *number = Numbers::Val(value);
      break;
    // Stores the lower-case word whatever the letter case received, unlike the theme and user
    // agent rules, which keep the text as it came.
    case Rule::Startup:
      *text = Text::EqualsNoCase(value, "restore") ? "restore" : "home";
      break;
    case Rule::UserAgent:
      *text = IsChoice(value, "chrome", "edge") ? value : "safari";
      break;
    case Rule::HomeAddress:
      // Another machine's record must not make the home page a script address.
      if (value.empty() || Text::StartsWithNoCase(value, "http://") || Text::StartsWithNoCase(value, "https://") ||
          Text::StartsWithNoCase(value, "file:") || Text::StartsWithNoCase(value, "about:"))
        *text = value;
      break;
    case Rule::NotEmpty:
      if (!value.empty()) *text = value;
      break;
    case Rule::SiteZoom:
      ReadSiteZoom(value);
      break;
  }
}

}  // namespace

// Tries each field type in turn; a row with no field falls through to the zoom list. A bool is
// written as "1" or "0", which both boolean rules read back to the same value.
std::string Written(const Setting& row) {
  const Values& values = Current();
  if (auto text = FieldOf<const std::string>(values, row)) return *text;
  if (auto flag = FieldOf<const bool>(values, row)) return *flag ? "1" : "0";
  if (auto number = FieldOf<const double>(values, row)) return Numbers::Str(*number);
  if (auto whole = FieldOf<const int>(values, row)) return Numbers::Str(*whole);
  return SiteZoomText();
}

// The caller passes the rule, so the same row can be read by its file rule or by the stricter
// received one. The row's applied and notify functions are not run here.
void Read(const Setting& row, const std::string& value, Rule rule) { Put(Current(), row, value, rule); }

// Returns a reference, so assigning to it changes the settings in use at once, without saving.
// std::get throws for a row whose field is not a bool.
bool& Flag(const Setting& row) { return Current().*std::get<bool Values::*>(row.field); }

// Rows without a field must be skipped: putting the zoom row's default would empty the site zoom
// list in use and save that, just because a new set was made.
Values::Values() {
  for (const Setting& row : Table())
    if (InFile(row)) Put(*this, row, row.initial, row.rule);
}

}  // namespace Settings
