#pragma once
// The table of the settings file: one row per setting, with its key in the
// file, its field of the settings (Values), its default, how its text is read
// back, whether the settings sync carries it, and its switch on the
// preferences page. Loading, saving, the synced values, the preferences page
// and the tests' reset all read it, so that a setting is spelled once.

#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace Settings {

// The whole set (setting_values.h): only the table's own code needs its fields.
struct Values;

// How a value's text becomes the field's value.
enum class Rule {
  Text,          // as written, empty too
  TrueOnly1,     // boolean, true only for "1"
  FalseOnly0,    // boolean, false only for "0"
  Zoom,          // number; outside 0.3..3 it becomes 1.0
  ZoomOrKept,    // number; outside 0.3..3 the field stays as it was
  Theme,         // "dark" and "light" stay, anything else is "auto"
  SleepMinutes,  // whole part, then 1..240
  LockMinutes,   // raised to at least 1, then whole part
  Number,        // a double
  Startup,       // "restore" in any case is "restore", anything else "home"
  UserAgent,     // "chrome" and "edge" stay, anything else is "safari"
  HomeAddress,   // empty or a web, file or about address; anything else leaves the field
  NotEmpty,      // as written, but empty leaves the field
  SiteZoom,      // the site zoom list as host=zoom pairs joined by ";" (no field of its own)
};

struct Setting {
  const char* key;
  std::variant<std::monostate, std::string Values::*, bool Values::*, double Values::*, int Values::*> field;
  // The default, as the file would hold it: a new set of settings reads it by the rule.
  const char* initial = "";
  Rule rule = Rule::Text;
  // The rule for a value from another machine, when stricter than the file's.
  Rule received = rule;
  // Whether the settings sync has a text for it, and its place in the sync's
  // record (from 1; 0 when the sync does not exchange it).
  bool synced = false;
  int record = 0;
  // The preferences page's name for its switch; none for a setting without one.
  const char* page = nullptr;
  // Runs when a new value has been put in, from the page or the sync.
  void (*applied)() = nullptr;
  // Runs after the settings file was written with a new value, to tell the windows.
  void (*notify)() = nullptr;
};

// Every row, in the order of the settings file ("sitezoom", which the file
// does not hold, last).
const std::vector<Setting>& Table();
// The row of a key, ignoring letter case; null for none.
const Setting* Find(std::string_view key);
// The row of a preferences page switch, ignoring letter case; null for none.
const Setting* FindSwitch(std::string_view page);
// Whether the row is kept in the settings file.
bool InFile(const Setting& row);
// The field's value in the settings in use, as written; the site zoom list as the sync carries it.
std::string Written(const Setting& row);
// Puts the value's text into the field of the settings in use by the rule.
void Read(const Setting& row, const std::string& value, Rule rule);
// The value of a preferences page switch in the settings in use.
bool& Flag(const Setting& row);

}  // namespace Settings
