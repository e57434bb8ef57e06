#pragma once
// What a tab tells of its page and asks to be done for it: one small signal a
// report, which whoever follows the tab (its window, the strip, the address
// field) observes. Observers are told in the order they came, and each names
// itself with a key by which it lets go of every signal at once (the window
// a tab leaves).

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class BrowserTab;
namespace platform {
class PermissionRequest;
struct PageNotification;
}  // namespace platform

template <class... Args>
class TabSignal {
 public:
  using Observer = std::function<void(Args...)>;

  void Observe(const void* key, Observer observer) { observers_.push_back({key, std::move(observer)}); }
  void Forget(const void* key) {
    std::erase_if(observers_, [key](const auto& observer) { return observer.first == key; });
  }
  // An observer may let go while told (a report that closes the tab): those
  // told are the ones there when the report began.
  void Tell(Args... args) const {
    if (observers_.empty()) return;
    const auto observers = observers_;
    for (const auto& observer : observers) observer.second(args...);
  }

 private:
  std::vector<std::pair<const void*, Observer>> observers_;
};

// The own pages a tab shows that are written for it by its window, each from
// what the program holds now.
enum class WrittenPage { Start, Bookmarks };

struct TabSignals {
  // ---- the page ----
  TabSignal<BrowserTab&> loadState;  // a load began or ended
  TabSignal<BrowserTab&, std::int64_t> progress;
  TabSignal<BrowserTab&> title;
  TabSignal<BrowserTab&> address;  // changed within the page
  TabSignal<BrowserTab&> loaded;
  TabSignal<BrowserTab&> pdf;  // the page became a PDF, or stopped being one
  TabSignal<BrowserTab&> fullscreen;  // the page put an element in full screen or took it out
  // A tab made with its view for later has just made it.
  TabSignal<BrowserTab&> viewMade;

  // ---- what the tab asks ----
  // Text for the status bubble; its end hides the bubble should it still show that text.
  TabSignal<const std::string&> status;
  TabSignal<const std::string&> statusEnd;
  // The tab's start page, in place of its page.
  TabSignal<BrowserTab&> home;
  // The own page shown is due to be written anew and loaded (a reload).
  TabSignal<BrowserTab&, WrittenPage> rewrite;
  // A page command the tab does not handle itself.
  TabSignal<BrowserTab&, const std::string&> pageCommand;
  // url, unchanged, in a new current tab.
  TabSignal<const std::string&> newTab;
  // A link the user asked of the page, in a new tab beside it; behind the current one unless in front.
  TabSignal<BrowserTab&, const std::string&, bool> linkInNewTab;
  // A request of the page that the user decides.
  TabSignal<BrowserTab&, const std::string&, std::shared_ptr<platform::PermissionRequest>> permission;
  // A notification of the page, to post when its site may notify.
  TabSignal<BrowserTab&, const std::string&, const platform::PageNotification&> notification;

  void Forget(const void* key) {
    loadState.Forget(key);
    progress.Forget(key);
    title.Forget(key);
    address.Forget(key);
    loaded.Forget(key);
    pdf.Forget(key);
    fullscreen.Forget(key);
    viewMade.Forget(key);
    status.Forget(key);
    statusEnd.Forget(key);
    home.Forget(key);
    rewrite.Forget(key);
    pageCommand.Forget(key);
    newTab.Forget(key);
    linkInNewTab.Forget(key);
    permission.Forget(key);
    notification.Forget(key);
  }
};
