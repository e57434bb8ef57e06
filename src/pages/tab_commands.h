#pragma once
// The commands of the program's pages shown in tabs: which page may send
// which command, and what each one does. Each page kind takes only the
// commands that page sends, so that a slip in any other own page (the error
// page, a page-source view) gives a web page no command at all.

#include <string>
#include <string_view>

#include "core/window_basics.h"
#include "pages/page_command.h"

class BrowserTab;
class FavoritesStore;
namespace platform {
class Window;
}  // namespace platform
namespace PageNotes {
class Store;
}  // namespace PageNotes

namespace TabCommands {

enum class PageKind { Other, NewTab, Bookmarks, History, Notes, Private };

// The kind of the page at url: one of the program's own page files by its
// exact name, else Other.
PageKind KindOf(const std::string& url);
// Whether a page of that kind sends the command (name, letter case ignored).
bool Allowed(PageKind kind, std::string_view name);
// A command handed over by another window of the program, with no page: only
// its request for the bookmarks manager.
bool AllowedWithoutPage(std::string_view name);

// What the commands need of their window besides its basics.
class Host {
 public:
  virtual void CopyText(const std::string& text) = 0;
  // The user's data the commands change.
  virtual FavoritesStore& Favorites() = 0;
  virtual PageNotes::Store& Notes() = 0;
  // The favorites operations of the window, each saving its change.
  virtual void OpenFolderInTabs(int row) = 0;
  virtual void DeleteFavoriteEntry(int row) = 0;
  virtual void MoveFavorite(int from, int to, const std::string& mode) = 0;
  // The next writing of the bookmarks page in that tab opens that row's title for editing.
  virtual void SetBookmarkStartRename(BrowserTab* tab, int row) = 0;
  virtual void OpenBookmarksManager() = 0;
  // The bookmarks page in tab, written from that version of the favorites, is
  // handed the next piece of rows from `from`, when it is still the window's.
  virtual void SendBookmarkRows(BrowserTab* tab, int from, const std::string& version) = 0;
  // The history or notes page written again in the tab, when it is still the window's.
  virtual void ShowHistoryPage(BrowserTab* tab) = 0;
  virtual void ShowNotesPage(BrowserTab* tab) = 0;
  // Takes every highlight off the window's web pages.
  virtual void ClearNoteMarks() = 0;
  // The highlight the current tab scrolls to once its next page has loaded.
  virtual void SetScrollNote(const std::string& id) = 0;
  // Asks for a background picture of the new-tab page (config: its settings).
  virtual void ChooseNewTabImage(const std::string& config) = 0;
  virtual void StartTour() = 0;
  // After a nested loop (a modal question), during which the window and the tab
  // may have closed and gone: false when the window has gone or is closing, and
  // then no other operation may be called; else tab is the same tab found again
  // by its id, or null when it has gone.
  virtual bool FindAgain(BrowserTab*& tab) = 0;
  // The window its questions show over.
  virtual platform::Window* DialogParent() = 0;

 protected:
  ~Host() = default;
};

// Runs one command accepted from a page shown in tab (null: handed over by
// another window). A name that is no command does nothing. The window's
// basics serve only before a modal question: after one, only the host's
// FindAgain tells whether the window is still there.
void Run(const PageCommand::Command& command, BrowserTab* tab, Host& host, WindowBasics& window);

}  // namespace TabCommands
