// The main window's tab list: its operations for other windows, and the
// window as the host of the tab list's rules (its tabs, their views and
// first loads), tab groups, the tab search page's data and the split view.
#include <algorithm>
#include <utility>

#include "autofill/login_watch.h"
#include "commands/tab_commands.h"
#include "core/host_key.h"
#include "core/settings_browsing.h"
#include "core/settings_privacy.h"
#include "devtools/read_aloud.h"
#include "pages/ready_page.h"
#include "platform/loop.h"
#include "siteperms_ui/permission_questions.h"
#include "tab/browser_tab.h"
#include "tab/habits.h"
#include "tab/page_index.h"
#include "tabs/split_view.h"
#include "tabs/tab_list.h"
#include "tabs/tab_list_js.h"
#include "window/app_hooks.h"
#include "window/main_window.h"
#include "window/window_parts.h"

void MainWindow::ActivateTab(int index) { TabList::ActivateTab(*this, index); }

void MainWindow::CloseTabAt(int index) { TabList::CloseTabAt(*this, index); }

void MainWindow::CloseTab(int index) { TabList::CloseTab(*this, index, true); }

void MainWindow::CloseTabQuiet(int index) { TabList::CloseTab(*this, index, false); }

std::string MainWindow::TabListJS(int window_number) { return TabListJS::Piece(*this, window_number); }

// ---- the window as the tab list's host ----

namespace {

void PrepareTab(BrowserTab& tab, const std::string& url) {
  tab.Navigation().Opened(url);
  tab.BeginAtZoom(Settings::Browsing().DefaultZoom);
}

}  // namespace

std::unique_ptr<BrowserTab> MainWindow::LoadAhead(Profile& profile, const std::string& url) {
  auto tab = std::make_unique<BrowserTab>(nullptr, profile.Notes(), platform::WebViewOptions{}, false);
  PrepareTab(*tab, url);
  tab->Event_Opening();
  tab->LoadURL(url);
  return tab;
}

TabState* MainWindow::MakeTab(const std::string& url, bool asleep) {
  if (!asleep && first_ahead_) {
    // The first page, loading since before the window was built: its events
    // come on later turns, once the window has it.
    std::unique_ptr<BrowserTab> first = std::move(first_ahead_);
    Adopt(*first);
    PlaceView(*first);
    first_taken_ = first.get();
    return &tabs_.Append(std::move(first)).State();
  }
  if (!asleep) {
    // A page made ahead: the start page for a new tab, else one an own page's command handed over.
    if (std::unique_ptr<BrowserTab> ready = url.empty() ? parts_->ReadyStart().Take() : pages_.TakeHanded()) {
      Adopt(*ready);
      return &tabs_.Append(std::move(ready)).State();
    }
  }
  // A private window's views are made on its own data store, which keeps nothing.
  platform::WebViewOptions options;
  if (IsPrivate) options.context = PrivateStore;
  // A tab restored asleep makes its view when it first needs one: a session of
  // thousands of tabs would otherwise start as many web views. A private
  // window's view is made at once, as it must be checked.
  auto tab = std::make_unique<BrowserTab>(nullptr, profile_.Notes(), options, asleep && !IsPrivate);
  Adopt(*tab);
  PrepareTab(*tab, url);
  if (tab->HasView()) {
    SetUpView(*tab);
    if (IsPrivate && !tab->Web().IsEphemeral()) {
      PrivateUnavailable();
      return nullptr;
    }
  }
  return &tabs_.Append(std::move(tab)).State();
}

void MainWindow::SetUpView(BrowserTab& tab) {
  PlaceView(tab);
  tab.Event_Opening();  // user agent, inspection, the page scripts at document start
}

void MainWindow::PlaceView(BrowserTab& tab) {
  platform::WebView& web = tab.Web();
  web.SetAnchors({true, true, ResponsiveW == 0, ResponsiveW == 0});
  // Before the window is shown, asking its size measures every view placed so
  // far: the tabs it opens with share the first placed view's frame until LayoutTabs.
  BrowserTab* placed = nullptr;
  if (!IsVisible())
    for (const auto& t : tabs_)
      if (t.get() != &tab && t->HasView()) {
        placed = t.get();
        break;
      }
  if (placed) {
    web.PlaceIn(*this, placed->Web().Frame());
  } else {
    const platform::Size size = ContentSize();
    const int top = ContentTop();
    web.PlaceIn(*this, {0, top, size.width, std::max(0, size.height - top)});
  }
}

void MainWindow::ViewMade(BrowserTab* tab) {
  if (!tab || WindowClosed) return;
  SetUpView(*tab);
  // Hidden until the selection that wants it shows it; the layout gives it its place.
  tab->Web().SetVisible(false);
  LayoutTabs();
}

void MainWindow::RemoveTab(int index) {
  std::shared_ptr<BrowserTab> tab(tabs_.Take(index));
  if (!tab) return;
  // The view leaves the window now; the tab itself goes on a later turn, as
  // the close may come from inside one of its own events.
  if (tab->HasView()) {
    tab->Web().Stop();
    tab->Web().LeaveWindow();
  }
  platform::CallLater(0, [tab] {});
}

void MainWindow::TabLeft(BrowserTab& tab) {
  tab.JoinWindow(nullptr);
  tab.Signals().Forget(this);
  // Nothing of the window goes on naming the closed tab.
  tab.Navigation().Unwatch();
  if (PendingFavTab == &tab) PendingFavTab = nullptr;
  parts_->Split().Forget(&tab);
  parts_->Login().ForgetTab(&tab);
  page_commands_.Forget(&tab);
  DropBookmarksFiles(&tab);
  parts_->Questions().PageMoved();  // a question for its page closes with it
}

void MainWindow::ShowTabView(int index, bool visible) {
  BrowserTab* tab = tabs_.At(index);
  // A tab without a view is hidden already; showing one makes it.
  if (tab && (visible || tab->HasView())) tab->Web().SetVisible(visible);
}

void MainWindow::FirstLoad(TabState& state, const std::string& url) {
  BrowserTab* made = TabById(state.Id);
  if (!made) return;
  BrowserTab& tab = *made;
  // The address bar's habits and visited pages are read (on a first run made and written) while the
  // web process starts, not when the page has loaded: there they held its title and its first frame;
  // nor at the first key typed in the field. The visited pages' file, which may hold a million rows,
  // is read and sorted on a worker. A first run's habits come once the favorites' rows are in.
  if (!IsPrivate && Settings::Privacy().KeepHistory)
    platform::CallWhenIdle([] {
      Habits::LoadOnceFavoritesAreIn();
      PageIndex::LoadOffLoop();
    });
  if (!url.empty()) {
    // The first page may be loading since before the window was built.
    if (std::exchange(first_taken_, nullptr) != &tab && !pages_.TakenIs(&tab)) tab.LoadURL(url);
    // Its first new tab finds the start page ready, made once this page has drawn.
    parts_->ReadyStart().PrepareOnceCalm();
    return;
  }
  // A start page made ahead is shown as it is.
  if (!parts_->ReadyStart().TakenIs(&tab)) ShowNewTabPage(&tab);
  AddressField.GrabFocus();
  parts_->ReadyStart().PrepareLater();
}

SplitPanes& MainWindow::Split() { return parts_->Split(); }

void MainWindow::RepaintStrip() {
  TabBar.Invalidate();
  parts_->Split().Repaint();
}

void MainWindow::HandToBrowser(const std::string& url) {
  if (AppHooks* app = AppHooks::Current()) app->OpenExternalURL(url);
}

void MainWindow::StopReadingFor(TabState& tab) {
  if (BrowserTab* closing = TabById(tab.Id); closing && ReadAloud::IsSpeakingTab(closing)) ReadAloud::StopReading();
}

bool MainWindow::Event_KeyDown(const platform::KeyEvent& key) {
  const platform::Modifiers ctrl_only{.ctrl = true};
  if (key.modifiers == ctrl_only && !WindowClosed) return TabCommands::SelectNumbered(*this, key.key);
  // Escape leaves full screen, unless a field of ours takes it back from an edit or a search.
  if (key.key == "Escape" && key.modifiers == platform::Modifiers{} && IsFullscreen() && !AddressField.HasFocus() &&
      !FindField.HasFocus()) {
    SetFullscreen(false);
    return true;
  }
  return false;
}
