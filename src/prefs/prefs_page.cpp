/*
 * Builds the preferences page as text: the settings, sync states and known browsers become one
 * script object literal, which replaces a marker in the styled template. StateJS gathers the
 * values, PageText puts them into the page, and WritePage stores the result under the name that
 * DeletePage later removes. The window pointers and the starting tab are globals shared with the
 * code that opens preferences, and building the state uses up the starting tab.
 */
#include "prefs/prefs_page.h"

#include <cmath>
#include <cstdint>
#include <set>
#include <string_view>

#include "core/numbers.h"
#include "core/page_file.h"
#include "core/percent.h"
#include "core/product.h"
#include "core/script_literal.h"
#include "core/settings.h"
#include "core/settings_browsing.h"
#include "core/settings_look.h"
#include "core/settings_privacy.h"
#include "core/settings_sync.h"
#include "core/settings_table.h"
#include "core/settings_tabs.h"
#include "core/text.h"
#include "platform/resources.h"
#include "prefs/default_browser.h"
#include "siteperms/site_perm_store.h"
#include "sync/fav_sync.h"
#include "sync/hist_sync.h"
#include "sync/notes_sync.h"
#include "sync/set_sync.h"
#include "theme/theme_style.h"
#include "vault/vault.h"

namespace PrefsPage {

// While set, PrefsAhead makes no window ahead, and its Show brings this one forward instead of
// opening another.
PrefsWindow* Current = nullptr;
// Shared by all PrefsAhead objects, so Drop asks OwnedBy before discarding it.
PrefsWindow* Ahead = nullptr;
// Good for one page: StateJS empties it, and empty means "general".
std::string StartTab;

namespace {

// The result brings its own quotes, so callers add none.
std::string JS(std::string_view text) { return Js::BreaksEscapedInPage(text); }

// Blank pieces do not count, repeated ones do: "a.com, ,b.com," gives 2.
int CountEntries(const std::string& list) {
  int count = 0;
  for (const std::string& piece : Text::Split(list, ','))
    if (!Text::Trim(piece).empty()) ++count;
  return count;
}

// The pairs of the object, in the page's order.
class Object {
 public:
  // The value goes in as raw script, so plain text must come through Text. The first call also
  // writes the opening brace, so Done needs at least one Add before it.
  Object& Add(const char* key, const std::string& value) {
    text_ += text_.empty() ? "{" : ",";
    text_ += key;
    text_ += ':';
    text_ += value;
    return *this;
  }
  Object& Text(const char* key, std::string_view value) { return Add(key, JS(value)); }
  Object& Bool(const char* key, bool value) { return Add(key, B(value)); }
  Object& Int(const char* key, std::int64_t value) { return Add(key, Numbers::Str(value)); }
  // A switch of the settings table, by its name on the page.
  Object& Switch(const char* page) {
    const Settings::Setting* row = Settings::FindSwitch(page);
    // The set keeps views, not copies: the name must outlive this object.
    switches_.insert(page);
    // A name the table does not know is written as false.
    return Bool(page, row && Settings::Flag(*row));
  }
  // The table's switches not given yet, so that a new one reaches the page.
  Object& OtherSwitches() {
    // Comes after the Switch calls of the chain; a Switch following it would write its key a
    // second time.
    for (const Settings::Setting& row : Settings::Table())
      if (row.page && !switches_.count(row.page)) Switch(row.page);
    return *this;
  }
  std::string Done() const { return text_ + "}"; }

 private:
  std::string text_;
  std::set<std::string_view> switches_;
};

}  // namespace

std::string B(bool value) { return value ? "true" : "false"; }

std::string StateJS(const std::string& current_url, bool glass, const std::optional<DefaultBrowser::Desktop>& desktop) {
  const std::filesystem::path folder = Settings::DownloadFolder();
  // Anything but chrome or edge falls back to safari; "Edge" passes here and is lowered to "edge"
  // below.
  const std::string ua = Text::EqualsNoCase(Settings::Browsing().UserAgentChoice, "chrome") ||
                                 Text::EqualsNoCase(Settings::Browsing().UserAgentChoice, "edge")
                             ? Settings::Browsing().UserAgentChoice
                             : "safari";
  std::string tab = StartTab.empty() ? "general" : StartTab;
  // A second call without a new StartTab opens on "general".
  StartTab.clear();
  Object s;
  // Browsers is null until the desktop has been read, which the page can tell from an empty list.
  // Zoom is rounded, not cut: 1.15 * 100 lies just under 115 in floating point and would become
  // 114. The two permission entries are script expressions, each picking one member out of the
  // literal before it.
  s.Text("tab", tab)
      .Bool("gv", glass)
      .Text("startup", Text::EqualsNoCase(Settings::Browsing().Startup, "restore") ? "restore" : "home")
      .Text("home", Settings::Browsing().HomeURL)
      .Text("cur", current_url)
      .Text("engine", Settings::Browsing().EngineName)
      .Int("zoom", std::llround(Settings::Browsing().DefaultZoom * 100))
      .Text("ua", Text::Lower(ua))
      .Add("browsers", desktop ? DefaultBrowser::BrowsersJS(desktop->browsers) : "null")
      .Text("defid", desktop ? desktop->shown : "")
      .Text("myid", DefaultBrowser::BundleID())
      .Switch("favbar")
      .Switch("titlebar")
      .Switch("glass")
      .Text("theme", Settings::Look().ThemeMode)
      .Switch("weather")
      .Text("folder", folder.empty() ? std::string() : folder.string())
      .Switch("asksave")
      .Switch("showdl")
      .Switch("notifydl")
      .Switch("hist")
      .Switch("ads")
      .Switch("httpsonly")
      .Switch("notifask")
      .Switch("tabsleep")
      .Int("tabsleepmin", Settings::Tabs().TabSleepMinutes)
      .Int("sleeping", Settings::SleepingTotal())
      .Int("perms", SitePerms::Count())
      .Add("permsites", SitePerms::StateJS() + ".sites")
      .Add("permdef", SitePerms::StateJS() + ".def")
      .Switch("suggest")
      .Int("lock", Settings::Privacy().VaultLockMinutes)
      .Int("nosave", CountEntries(Settings::Privacy().NeverSave))
      .Int("zoomsites", static_cast<std::int64_t>(Settings::Sites().ZoomHosts.size()))
      .Switch("autoupd")
      .Switch("devmenu")
      .Bool("syncfavs", Settings::SyncChoices().SyncFavs)
      .Bool("syncvault", Settings::SyncChoices().SyncVault)
      .Bool("synchist", Settings::SyncChoices().SyncHist)
      .Bool("syncnotes", Settings::SyncChoices().SyncNotes)
      .Text("notesinfo", NotesSync::Info())
      .Bool("syncprefs", Settings::SyncChoices().SyncPrefs)
      .Text("prefinfo", SetSync::Info())
      .Text("histinfo", HistSync::Info())
      .Text("syncinfo", FavSync::Info())
      .Text("vaultinfo", Vault::SyncInfo())
      .OtherSwitches()
      .Text("version", Product::kVersion)
      .Text("pct", Percent::Sign());
  return s.Done();
}

std::string Template() {
  // Styled before the state goes in, so Theme::Style handles only the resource and no addresses or
  // names from the settings.
  return Theme::Style(platform::Resource("pages/prefs.html"), "prefs");
}

std::string PageText(const std::string& current_url, bool glass,
                     const std::optional<DefaultBrowser::Desktop>& desktop) {
  std::string page = Template();
  PageFile::Fill(page, "/*STATE*/", StateJS(current_url, glass, desktop));
  return page;
}

std::string WritePage(const std::string& current_url, bool glass,
                      const std::optional<DefaultBrowser::Desktop>& desktop) {
  // Each call reads the settings anew and uses up StartTab; WriteText stores text already built
  // without doing either.
  return WriteText(PageText(current_url, glass, desktop));
}

std::string WriteText(const std::string& text) { return PageFile::Write(kFileName, text); }

void DeletePage() { PageFile::Delete(kFileName); }

}  // namespace PrefsPage
