#pragma once
// The program as the desktop's default browser. Applications are named by
// their launcher ids as the desktop spells them ("dorv-web.desktop",
// "org.gnome.Epiphany.desktop"): case is kept, comparisons ignore it. Nothing
// is kept between calls: every call asks the desktop anew.

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace DefaultBrowser {

// The launcher id of this program.
std::string BundleID();
// The default handler of "https"; "" when there is none.
std::string CurrentID();
// The name the desktop shows for the launcher; "" when it knows none.
std::string AppNameFor(const std::string& id);

// Makes the running program known to the desktop as a browser: its launcher
// (through the install's stable path), its icon and the file type of partial
// downloads, each written only when it differs, off the main loop; the
// desktop's tools that read them run after.
void RegisterSelf();
// The desktop launcher of the program at exe.
std::string DesktopEntryText(const std::string& exe);

// One candidate: launcher id and name.
using Entry = std::pair<std::string, std::string>;
// The candidates: the https handlers (in the desktop's order) that also view
// HTML, or are this program or the current default; then this program and
// the current default when missing (named "Dorv Web" and by its id when the
// desktop has no name); sorted by name ignoring case, equal names in the
// order they came.
std::vector<Entry> Candidates(const std::vector<std::string>& https, const std::vector<std::string>& html,
                              const std::string& own, const std::string& current,
                              const std::function<std::string(const std::string&)>& name_for);
// The desktop's candidates as a script array literal: [{id:'…',n:'…'},…].
std::string BrowsersJS();
std::string BrowsersJS(const std::vector<Entry>& browsers);
// The listed candidate's id for id, letter case ignored; "" when id is none of them.
std::string ListedID(const std::string& id);

// The current default as the list spells it (the desktop's own spelling when unlisted).
std::string ShownID();

// What the preferences show of the desktop: the candidates, and the current
// default as the list spells it (ShownID).
struct Desktop {
  std::vector<Entry> browsers;
  std::string shown;
};
// Registers the program and reads the desktop off the main loop (every
// launcher is read: tens of milliseconds); done gets the reading on the loop.
void ReadLater(std::function<void(Desktop)> done);

// Makes the application the default for https, http and HTML pages, in that
// order; 0 when both schemes were taken, else the https change's code when it
// failed, else the http change's; -1 for an empty or unknown id.
int SetTo(const std::string& id);

namespace testing {
// While set, stands in for ReadLater's reading of the desktop (it runs where the reading would).
void SetReader(std::function<Desktop()> reader);
// While set, called where the program's launcher and icon are written.
void SetWriteWatch(std::function<void()> watch);
}  // namespace testing

}  // namespace DefaultBrowser
