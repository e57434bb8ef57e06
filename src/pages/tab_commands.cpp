#include "pages/tab_commands.h"

#include <array>

#include "core/history_store.h"
#include "core/loc.h"
#include "core/own_page.h"
#include "core/settings.h"
#include "core/settings_tabs.h"
#include "core/text.h"
#include "favorites/bookmark_file.h"
#include "favorites/fav_address.h"
#include "favorites/favorites_store.h"
#include "notes/page_notes.h"
#include "platform/dialogs.h"
#include "sync/hist_sync.h"

namespace TabCommands {
namespace {

// The values of the new-tab page's settings are kept to this many characters.
constexpr std::size_t kConfigChars = 3000;

struct PageCommands {
  PageKind kind;
  const char* file;
  std::array<const char*, 9> names;  // null past the last
};

const PageCommands kPages[] = {
    {PageKind::NewTab,
     "rezuvid_newtab.html",
     {"go", "ntcfg", "ntweather", "ntbgimage", "managefavs", "alldownloads", "tour", "importdata"}},
    {PageKind::Bookmarks,
     "rezuvid_signets.html",
     {"open", "openall", "copy", "rename", "seturl", "del", "move", "newfolder", "rows"}},
    {PageKind::History, "rezuvid_historique.html", {"histdel", "histclear"}},
    {PageKind::Notes, "rezuvid_notes.html", {"noteopen", "notedel", "noteclear"}},
    {PageKind::Private, "rezuvid_prive.html", {}},  // a page without script
};

bool IsWebAddress(const std::string& url) {
  return Text::StartsWithNoCase(url, "https://") || Text::StartsWithNoCase(url, "http://");
}

// The modal question of the clearing commands, over the window of the page
// that asked; true for the action button. A page's command comes without a
// press in the window: a key meant for something else never clears.
bool Confirm(const std::string& message, Host& host,
             const std::string& explanation = Loc::T("Cette action est définitive.")) {
  platform::dialogs::Question question{Loc::T(message), explanation, {Loc::T("Effacer"), Loc::T("Annuler")}};
  question.unasked = true;
  return platform::dialogs::Ask(question, host.DialogParent()) == 0;
}

void Rename(FavoritesStore& favorites, int i, const std::string& v) {
  if (!favorites.IsRow(i) || v.empty()) return;
  if (favorites.IsFolder(i)) {
    favorites.RenameFolder(i, v);
  } else {
    favorites.SetTitle(i, v);
  }
  favorites.Save();
}

void SetURL(FavoritesStore& favorites, int i, std::string v) {
  if (!favorites.IsRow(i) || v.empty() || favorites.IsFolder(i)) return;
  favorites.SetURL(i, FavAddress::Completed(v));
  favorites.Save();
}

}  // namespace

PageKind KindOf(const std::string& url) {
  if (BookmarkFile::IsPageURL(url)) return PageKind::Bookmarks;  // one file per tab
  for (const PageCommands& page : kPages)
    if (OwnPage::IsFile(url, page.file)) return page.kind;
  return PageKind::Other;
}

bool Allowed(PageKind kind, std::string_view name) {
  for (const PageCommands& page : kPages) {
    if (page.kind != kind) continue;
    for (const char* allowed : page.names)
      if (allowed && Text::EqualsNoCase(name, allowed)) return true;
  }
  return false;
}

bool AllowedWithoutPage(std::string_view name) { return Text::EqualsNoCase(name, "managefavs"); }

// The bookmarks page names a row by its index and its key as written: a page
// not yet loaded again after a change (two quick Deletes, a busy loop) must
// not reach the row that took the index meanwhile.
bool IsMeant(const FavoritesStore& favorites, const PageCommand::Command& c, int row, const char* key) {
  return favorites.RowKeyIs(row, c.Text(key));
}

bool NamesRow(const PageCommand::Command& c) {
  for (const char* name : {"open", "openall", "copy", "rename", "seturl", "del"})
    if (c.Is(name)) return true;
  return false;
}

void Run(const PageCommand::Command& c, BrowserTab* tab, Host& host, WindowBasics& window) {
  // Taken now: the stores outlive a window that closes during a question below.
  FavoritesStore& favorites = host.Favorites();
  PageNotes::Store& notes = host.Notes();
  const int i = c.Number("i", -1);
  const std::string v = Text::Trim(c.Text("v"));
  if (NamesRow(c) && !IsMeant(favorites, c, i, "key")) return;
  if (c.Is("go")) {
    const std::string u = Text::Trim(c.Text("u"));
    if (IsWebAddress(u)) window.NavigateTo(u);
  } else if (c.Is("open")) {
    // Stored addresses come from imports and sync too: only those the browser opens.
    if (favorites.IsRow(i) && !favorites.IsFolder(i) && FavAddress::CanOpen(favorites.URL(i)))
      window.NewTab(favorites.URL(i));
  } else if (c.Is("openall")) {
    host.OpenFolderInTabs(i);
  } else if (c.Is("copy")) {
    if (favorites.IsRow(i)) host.CopyText(favorites.URL(i));
  } else if (c.Is("rename")) {
    Rename(favorites, i, v);
  } else if (c.Is("seturl")) {
    SetURL(favorites, i, v);
  } else if (c.Is("del")) {
    host.DeleteFavoriteEntry(i);
  } else if (c.Is("histdel")) {
    Settings::History().RemoveEntry(c.Text("u"), c.Real("d", 0));
  } else if (c.Is("histclear")) {
    if (!Confirm("Effacer tout l'historique ?", host, HistSync::ClearAllExplanation()))
      return;
    Settings::History().Clear();  // what the user answered holds, whatever closed meanwhile
    if (host.FindAgain(tab) && tab) host.ShowHistoryPage(tab);
  } else if (c.Is("noteopen")) {
    if (!c.Has("k") || !c.Has("u")) return;
    const std::string u = Text::Trim(c.Text("u"));
    if (!IsWebAddress(u)) return;
    host.SetScrollNote(c.Text("k"));
    window.NavigateTo(u);
  } else if (c.Is("notedel")) {
    if (c.Has("k")) notes.RemoveById(c.Text("k"));
  } else if (c.Is("noteclear")) {
    if (!Confirm("Effacer tous les surlignages et notes ?", host)) return;
    notes.ClearAll();
    if (!host.FindAgain(tab)) return;
    if (tab) host.ShowNotesPage(tab);
    host.ClearNoteMarks();
  } else if (c.Is("move")) {
    const int from = c.Number("from", -1), to = c.Number("to", -1);
    const std::string mode = c.Text("mode");
    if (!IsMeant(favorites, c, from, "key") ||
        (!Text::EqualsNoCase(mode, "rootend") && !IsMeant(favorites, c, to, "tokey")))
      return;
    host.MoveFavorite(from, to, mode);
  } else if (c.Is("rows")) {
    host.SendBookmarkRows(tab, c.Number("from", -1), c.Text("v"));
  } else if (c.Is("newfolder")) {
    host.SetBookmarkStartRename(tab, favorites.AddFolder(Loc::T("Nouveau dossier")));
    favorites.Save();
  } else if (c.Is("ntcfg")) {
    if (!c.Has("v")) return;  // a missing value changes nothing
    Settings::Tabs().NewTabConfig = Text::LeftChars(c.Text("v"), kConfigChars);
    Settings::Save();
  } else if (c.Is("ntweather")) {
    Settings::Tabs().ShowWeather = v == "1" || Text::EqualsNoCase(v, "true");
    if (c.Has("c")) Settings::Tabs().NewTabConfig = Text::LeftChars(c.Text("c"), kConfigChars);
    Settings::Save();
  } else if (c.Is("ntbgimage")) {
    if (c.Has("v")) host.ChooseNewTabImage(Text::LeftChars(c.Text("v"), kConfigChars));
  } else if (c.Is("managefavs")) {
    host.OpenBookmarksManager();
  } else if (c.Is("alldownloads") || c.Is("importdata")) {
    window.HandleMenu(Text::Lower(c.name));
  } else if (c.Is("tour")) {
    host.StartTour();
  }
}

}  // namespace TabCommands
