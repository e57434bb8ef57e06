#pragma once
// What a main window keeps of the program's own pages it shows: the new-tab
// page it wrote last, the bookmarks page files written for each tab (they go
// with the tab), the folder the next bookmarks page of one tab opens for
// renaming, the number of its last text page, and the history, bookmarks and
// notes pages it keeps made ahead. Other tabs are only compared.

#include <array>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/memory_watch.h"

class BrowserTab;
class ReadyPage;
class ReadyPageHost;

class WindowPages {
 public:
  WindowPages();
  ~WindowPages();
  WindowPages(const WindowPages&) = delete;
  WindowPages& operator=(const WindowPages&) = delete;

  // ---- the new-tab page ----
  // "" until the window writes one (a private window never does).
  const std::string& NewTabURL() const { return new_tab_url_; }
  void WroteNewTab(const std::string& url) { new_tab_url_ = url; }

  // ---- the bookmarks page ----
  // The folder row the next bookmarks page written in the page file `page`
  // opens for renaming; an empty page asks for none.
  void AskRename(const std::string& page, int row);
  // The row asked for the page file `page`, taken; -1 for any other page.
  int TakeRename(const std::string& page);
  // Notes a page file written for the tab, once.
  void KeepFile(const void* tab, const std::string& page);
  // The page files written for the tab, forgotten: the caller removes them.
  std::vector<std::string> DropFiles(const void* tab);

  // ---- text pages (source, resources) ----
  // The number of the next one: 1, 2, 3...
  int NextTextPage() { return ++text_pages_; }
  int TextPages() const { return text_pages_; }

  // ---- the pages made ahead ----
  enum class Ahead { History, Bookmarks, Notes };
  static constexpr std::array kAhead{Ahead::History, Ahead::Bookmarks, Ahead::Notes};
  // Null until kept with its host.
  ReadyPage* Ready(Ahead page) const { return ready_[static_cast<int>(page)].page.get(); }
  ReadyPage& KeepReady(Ahead page, std::unique_ptr<ReadyPageHost> host);
  // Whether the tab is the one a ready page handed over last, until asked once.
  bool TakenIs(const BrowserTab* tab);
  // Each ready page's tab goes.
  void DropReady();
  // Each ready page gives its tab back, made again by ResumeReady.
  void ReleaseReady();
  // The window is in use again: the pages given back are made again.
  void ResumeReady();
  // A taken ready tab on its way into the tab list, which takes it from here.
  void Hand(std::unique_ptr<BrowserTab> tab);
  std::unique_ptr<BrowserTab> TakeHanded();

 private:
  struct Kept {
    std::unique_ptr<ReadyPageHost> host;
    std::unique_ptr<ReadyPage> page;
  };
  std::array<Kept, kAhead.size()> ready_;
  // They are only there to be quick: memory running low takes them back. Watched from the
  // first one kept, as the system's monitor has no place on the way to the first page.
  std::unique_ptr<platform::LowMemoryWatch> low_memory_;
  std::unique_ptr<BrowserTab> handed_;
  std::string new_tab_url_;
  int rename_row_ = -1;
  std::string rename_page_;
  std::vector<std::pair<const void*, std::string>> files_;
  int text_pages_ = 0;
};
