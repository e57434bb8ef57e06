// The favorites on this window: forwarders to the commands of favorites/,
// and the bookmarks page in a tab.
#include <optional>
#include <string>
#include <vector>

#include "core/loc.h"
#include "core/own_page.h"
#include "core/text.h"
#include "favorites/bookmark_file.h"
#include "favorites_ui/bookmark_page.h"
#include "favorites_ui/favorite_commands.h"
#include "pages/ready_page.h"
#include "platform/timeline.h"
#include "tab/browser_tab.h"
#include "window/main_window.h"
#include "window/window_parts.h"

namespace {

// Both tests are needed: a web page whose address merely contains the file name is not the
// program's own page. The name is matched without regard to case.
bool IsBookmarksTab(const BrowserTab& tab) {
  return OwnPage::IsOwn(tab.State().PageURL()) && Text::ContainsNoCase(tab.State().PageURL(), "rezuvid_signets");
}

}  // namespace

// Tabs that have no view yet are passed over, and so are web pages. The bookmarks test comes
// first, so an address holding both names would count as the bookmarks page.
void MainWindow::RefreshFavoritePages() {
  if (WindowClosed) return;
  RefreshReadyPages();
  for (const auto& t : tabs_) {
    BrowserTab* tab = t.get();
    if (!tab->HasView() || !OwnPage::IsOwn(tab->State().PageURL())) continue;
    if (Text::ContainsNoCase(tab->State().PageURL(), "rezuvid_signets"))
      ShowBookmarksPage(tab);
    else if (Text::ContainsNoCase(tab->State().PageURL(), "rezuvid_newtab.html"))
      ShowNewTabPage(tab);
  }
}

std::string MainWindow::WriteBookmarksPage() { return WriteBookmarksPageFor(""); }

// The file name is derived from the address already shown, and a pending rename is asked for under
// that same name. An empty address stands for a page not yet in a tab.
std::string MainWindow::WriteBookmarksPageFor(const std::string& shown) {
  const std::string name = BookmarkFile::FileNameFor(shown);
  return BookmarkPage::Write(profile_.Favorites(), name, pages_.TakeRename(name));
}

// Deletes the files that pages_ gives up for this tab, the ones ShowBookmarksPage and
// OpenBookmarksManager recorded with KeepFile.
void MainWindow::DropBookmarksFiles(const BrowserTab* tab) {
  for (const std::string& name : pages_.DropFiles(tab)) BookmarkFile::Remove(name);
}

// Writes the page anew, then loads it. If the write gives no address, the tab keeps its page,
// title and file record.
void MainWindow::ShowBookmarksPage(BrowserTab* tab) {
  if (!tab) return;
  const std::string url = WriteBookmarksPageFor(tab->State().PageURL());
  if (url.empty()) return;
  pages_.KeepFile(tab, BookmarkFile::NameOf(url));
  // The page keeps its open folders and scroll offset in its address.
  const std::string view = tab->HasView() ? BookmarkPage::ViewOf(tab->Web().URL()) : "";
  tab->State().Retitle(Loc::T("Signets"));
  tab->LoadURL(url + view);
}

// Tries the cheapest way first: a tab already on the page is selected and refreshed, then a page
// made ready ahead is used, and only then is one written for a new tab.
void MainWindow::OpenBookmarksManager() {
  if (WindowClosed) return;
  platform::timeline::Note("page: command");
  for (int i = 0; i < tabs_.Count(); ++i) {
    BrowserTab* tab = tabs_.At(i);
    if (!IsBookmarksTab(*tab)) continue;
    SelectTab(i);
    ShowBookmarksPage(tab);
    return;
  }
  std::string url;
  if (OpenReadyPage(WindowPages::Ahead::Bookmarks, Loc::T("Signets"))) {
    // The address is read here, before PrepareLater is called on the same ready page below,
    // because KeepFile needs the file this tab really shows.
    url = ReadyOwn(WindowPages::Ahead::Bookmarks).URL();
  } else {
    url = WriteBookmarksPage();
    if (url.empty()) return;
    platform::timeline::Note("page: written");
    NewTab(url);
    if (BrowserTab* tab = CurrentTab()) tab->State().Retitle(Loc::T("Signets"));
  }
  if (BrowserTab* tab = CurrentTab()) pages_.KeepFile(tab, BookmarkFile::NameOf(url));
  ReadyOwn(WindowPages::Ahead::Bookmarks).PrepareLater();
}
