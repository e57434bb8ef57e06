#include "commands/command_tag.h"

#include <cmath>
#include <limits>

#include "core/text.h"

namespace CommandTag {
namespace {

const char* const kTabsAndWindows[] = {
    "newtab",   "newwindow", "newprivate", "closetab", "closewindow", "reopen",      "duptab",
    "nexttab",  "prevtab",   "taboverview", "tabsearch", "split",     "winmin",      "winzoom",
    "back",     "forward",   "reload",     "reloadorigin", "stop",    "home",        "apphome",
    "focusaddress", "none"};
const char* const kPageTools[] = {"find",     "findnext",  "findprev", "zoomin",     "zoomout",   "zoomreset",
                                  "reader",   "pip",       "readaloud", "share",     "qr",        "copylink",
                                  "external", "print",     "pdf",      "capture",    "savepage",  "openzelto",
                                  "openpreview", "savepdfdl", "siteinfo", "siteperms", "hly",    "hlg",
                                  "hlp",      "hlb",       "hlnote",   "hlclear"};
const char* const kApplication[] = {"togglefav",   "editcurrentfav", "newfavfolder", "managefavs", "togglefavbar",
                                    "showhistory", "clearhist",      "shownotes",    "downloads",  "alldownloads",
                                    "openfile",    "resumefile",     "prefs",        "passwords",  "autofill",
                                    "customizetoolbar", "importdata", "exportdata",  "tour",       "feedbackbug",
                                    "feedbackidea", "checkupdate",   "about"};
const char* const kDeveloper[] = {"devuaother",  "devresponsive", "devinspector", "devconsole",    "devselect",
                                  "devtimeline", "devsource",     "devresources", "devsw",         "devdllog",
                                  "devclearcache", "devsettings", "devappinstall", "devappmanage", "uainfo"};

struct Prefix {
  const char* text;
  Route route;
  Group group;
};
// In the order they are tried, after "applang:" and the close key's rule.
const Prefix kPrefixes[] = {{"go:", Route::Go, Group::TabsAndWindows},
                            {"newtabgo:", Route::NewTabGo, Group::TabsAndWindows},
                            {"tab:", Route::SelectTab, Group::TabsAndWindows},
                            {"devopen:", Route::DevOpen, Group::Developer},
                            {"devua:", Route::DevUA, Group::Developer},
                            {"devrwd:", Route::DevRwd, Group::Developer}};

Resolved Prefixed(std::string_view tag, std::string_view prefix, Route route, Group group) {
  Resolved r;
  r.route = route;
  r.group = group;
  r.name = prefix;
  r.arg = std::string(tag.substr(prefix.size()));
  return r;
}

}  // namespace

Group GroupOf(std::string_view name) {
  for (const char* tag : kTabsAndWindows)
    if (name == tag) return Group::TabsAndWindows;
  for (const char* tag : kPageTools)
    if (name == tag) return Group::PageTools;
  for (const char* tag : kApplication)
    if (name == tag) return Group::Application;
  for (const char* tag : kDeveloper)
    if (name == tag) return Group::Developer;
  return Group::None;
}

int TabNumber(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  double value = 0;
  bool digits = false;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    value = value * 10 + (text[i] - '0');
    digits = true;
  }
  if (!digits) return 0;
  value = std::trunc(negative ? -value : value);
  if (value > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
  if (value < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
  return static_cast<int>(value);
}

Resolved Resolve(std::string_view tag, const std::function<bool()>& front_is_secondary) {
  if (tag.empty()) return {};
  if (Text::StartsWithNoCase(tag, "applang:"))
    return Prefixed(tag, "applang:", Route::Language, Group::Developer);
  std::string lower = Text::Lower(tag);
  if (lower == "closetab" && front_is_secondary && front_is_secondary()) {
    Resolved r;
    r.route = Route::CloseFrontWindow;
    r.group = Group::TabsAndWindows;
    r.name = lower;
    return r;
  }
  for (const Prefix& prefix : kPrefixes) {
    if (!Text::StartsWithNoCase(tag, prefix.text)) continue;
    Resolved r = Prefixed(tag, prefix.text, prefix.route, prefix.group);
    if (r.route == Route::SelectTab) r.index = TabNumber(r.arg);
    if (r.route == Route::DevUA && Text::EqualsNoCase(r.arg, "default")) r.arg.clear();
    return r;
  }
  Group group = GroupOf(lower);
  if (group == Group::None) return {};
  Resolved r;
  r.route = Route::Command;
  r.group = group;
  r.name = lower;
  return r;
}

}  // namespace CommandTag
