#include "prefs/default_browser.h"

#include <algorithm>

#include "core/pw_tools.h"
#include "core/text.h"
#include "platform/launcher.h"

namespace DefaultBrowser {
namespace {

bool SameID(const std::string& a, const std::string& b) { return Text::EqualsNoCase(a, b); }

bool Holds(const std::vector<std::string>& ids, const std::string& id) {
  return std::any_of(ids.begin(), ids.end(), [&](const std::string& each) { return SameID(each, id); });
}

bool Listed(const std::vector<Entry>& list, const std::string& id) {
  return std::any_of(list.begin(), list.end(), [&](const Entry& e) { return SameID(e.first, id); });
}

std::vector<Entry> DesktopCandidates() {
  RegisterSelf();
  return Candidates(platform::HandlerIDs("x-scheme-handler/https"), platform::HandlerIDs("text/html"), BundleID(),
                    CurrentID(), AppNameFor);
}

}  // namespace

std::string BundleID() { return "dorv-web.desktop"; }

std::string CurrentID() { return platform::DefaultHandlerID("https"); }

std::string AppNameFor(const std::string& id) { return platform::HandlerName(id); }

// The launcher that makes the program known is written by the application's
// own start-up.
void RegisterSelf() {}

std::vector<Entry> Candidates(const std::vector<std::string>& https, const std::vector<std::string>& html,
                              const std::string& own, const std::string& current,
                              const std::function<std::string(const std::string&)>& name_for) {
  std::vector<Entry> list;
  for (const std::string& id : https) {
    if (id.empty() || Listed(list, id)) continue;
    if (!Holds(html, id) && !SameID(id, own) && !SameID(id, current)) continue;
    const std::string name = name_for(id);
    if (!name.empty()) list.emplace_back(id, name);
  }
  if (!own.empty() && !Listed(list, own)) {
    const std::string name = name_for(own);
    list.emplace_back(own, name.empty() ? "Dorv Web" : name);
  }
  if (!current.empty() && !Listed(list, current)) {
    const std::string name = name_for(current);
    list.emplace_back(current, name.empty() ? current : name);
  }
  std::stable_sort(list.begin(), list.end(),
                   [](const Entry& a, const Entry& b) { return Text::Lower(a.second) < Text::Lower(b.second); });
  return list;
}

std::string BrowsersJS() {
  std::string js = "[";
  for (const Entry& e : DesktopCandidates()) {
    if (js.size() > 1) js += ',';
    js += "{id:" + PwTools::JS(e.first) + ",n:" + PwTools::JS(e.second) + "}";
  }
  return js + "]";
}

std::string ListedID(const std::string& id) {
  if (id.empty()) return "";
  for (const Entry& e : DesktopCandidates())
    if (SameID(e.first, id)) return e.first;
  return "";
}

std::string ShownID() {
  const std::string current = CurrentID();
  const std::string listed = ListedID(current);
  return listed.empty() ? current : listed;
}

int SetTo(const std::string& id) {
  if (id.empty()) return -1;
  const int https = platform::SetDefaultHandler(id, "x-scheme-handler/https");
  const int http = platform::SetDefaultHandler(id, "x-scheme-handler/http");
  platform::SetDefaultHandler(id, "text/html");
  return https != 0 ? https : http;
}

}  // namespace DefaultBrowser
