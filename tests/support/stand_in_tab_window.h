/*
 * Runs the tab rules against plain vectors instead of real views. One object is both the host and
 * the helpers it hands out: Tabs(), Address(), Overview(), Strip(), Split() and Loads() return
 * *this, so calls through different interfaces land in the same fields and the same effects log. A
 * test fills the list with Add, sets state and the flags directly, runs a rule, then checks
 * URLs(), state and Effects(). The vectors tabs and shown run in parallel, so a change to the
 * length or order of one must be made to the other.
 */
#pragma once
// A main window without a display for the rules of the tab list: it keeps
// plain tabs (no web views), answers the registry like a main window and
// records, in order, what the rules asked of it.

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/own_page.h"
#include "support/stand_in_window.h"
#include "tab/visit_history.h"
#include "addressbar/address_typing.h"
#include "tabs/session_tabs.h"
#include "tabs/split_panes.h"
#include "tab/load_follower.h"
#include "tabs/tab_host.h"
#include "tabs/tab_list_js.h"
#include "tabs/tab_overview.h"
#include "tabs/tab_strip.h"
#include "window/main_window.h"

namespace testsupport {

class StandInTabWindow : public StandInWindow, public TabHost, public AddressTyping, public OverviewControl,
                         public StripControl, public SplitPanes, public LoadFollower,
                         public TabSequence {
 public:
  // What a main window keeps of its own that the rules read and write.
  struct State {
    // These answer the hooks below; the closing, is_private and app_id fields inherited from
    // StandInWindow have no effect here.
    bool IsPrivate = false;
    bool WindowClosed = false;
    std::string AppModeID;
    int ResponsiveW = 0;
    // -1 while no tab is current. Add, MakeTab, RemoveTab and Move leave it alone; SetCurrent
    // changes it.
    int CurrentIndex = -1;
    std::vector<std::string> ClosedURLs;
    std::vector<int> ClosedAt;  // the place of each, beside ClosedURLs
  } state;
  // Held by pointer, so a TabState keeps its address when the vector grows or Move reorders it;
  // split_a and split_b rely on that.
  std::vector<std::unique_ptr<TabState>> tabs;
  std::vector<bool> shown;  // each tab view's visibility
  bool isolation_fails = false;  // a private window whose new views cannot keep their data apart
  TabState* split_a = nullptr;
  TabState* split_b = nullptr;
  bool address_editing = false;  // the user is typing in the address field
  bool overview_shown = false;
  bool overview_keep = false;  // the overview is closing a tab itself
  // Operations still implemented by StandInWindow, such as RefreshTheme, go into its calls string
  // instead.
  std::vector<std::string> effects;  // what the rules asked, in order

  // A tab put straight into the list.
  TabState& Add(const std::string& url, const std::string& title = "", bool pinned = false) {
    // The view starts hidden and nothing is logged, so a test's setup stays out of Effects().
    tabs.push_back(std::make_unique<TabState>());
    shown.push_back(false);
    TabState& tab = *tabs.back();
    tab.ShowAddress(url);
    tab.Retitle(title);
    if (pinned) tab.Pin(url);
    return tab;
  }
  // Unchecked: index must lie within 0 to Count() - 1. StateAt is the one that accepts others.
  TabState& Tab(int index) { return *tabs[static_cast<std::size_t>(index)]; }
  // The tabs' addresses in strip order.
  std::vector<std::string> URLs() const {
    std::vector<std::string> out;
    for (const auto& tab : tabs) out.push_back(tab->PageURL());
    return out;
  }
  std::string Effects() const {
    std::string out;
    for (const std::string& e : effects) out += (out.empty() ? "" : ", ") + e;
    return out;
  }
  bool Did(const std::string& effect) const {
    for (const std::string& e : effects)
      if (e == effect) return true;
    return false;
  }

  // ---- MainWindowHooks, from the window's own state ----
  bool IsClosing() const override { return state.WindowClosed; }
  bool PrivateWindow() const override { return state.IsPrivate; }
  std::string WebAppID() const override { return state.AppModeID; }
  // Runs the real SessionTabs over this window, where StandInWindow would add its fixed list and
  // count the call.
  void AddSessionTo(std::vector<std::string>& list) override { SessionTabs::AddSessionTo(*this, list); }
  void AddPinnedTo(std::vector<std::string>& list) override { SessionTabs::AddPinnedTo(*this, list); }
  // A name before :: is looked up among types and namespaces, so this finds the outer TabListJS
  // and not the method itself.
  std::string TabListJS(int window_number) override { return TabListJS::Piece(*this, window_number); }

  // ---- TabHost ----
  bool ResponsiveView() const override { return state.ResponsiveW > 0; }
  TabSequence& Tabs() override { return *this; }
  int CurrentIndex() const override { return state.CurrentIndex; }
  void SetCurrent(int index) override { state.CurrentIndex = index; }
  void KeepClosed(std::string url, int index) override {
    state.ClosedURLs.push_back(url);
    state.ClosedAt.push_back(index);
  }
  // Last closed comes back first: after KeepClosed("a", 2) and KeepClosed("b", 0), this gives b at
  // 0, then a at 2, then nothing. Both vectors are popped together to keep each place beside its
  // address.
  std::optional<ClosedTab> TakeClosed() override {
    if (state.ClosedURLs.empty()) return std::nullopt;
    ClosedTab tab{state.ClosedURLs.back(), state.ClosedAt.back()};
    state.ClosedURLs.pop_back();
    state.ClosedAt.pop_back();
    return tab;
  }
  int Count() const override { return static_cast<int>(tabs.size()); }
  // Null for an index outside the list, including the -1 of no current tab.
  TabState* StateAt(int index) const override {
    return index >= 0 && index < Count() ? tabs[static_cast<std::size_t>(index)].get() : nullptr;
  }
  // Logged before the isolation check, so a refused tab still leaves its "make" entry but adds
  // nothing to the list. A tab that is made goes last, with its view shown and no address yet;
  // FirstLoad gives it one.
  TabState* MakeTab(const std::string& url, bool /*asleep*/) override {
    effects.push_back("make " + url);
    if (state.IsPrivate && isolation_fails) return nullptr;
    tabs.push_back(std::make_unique<TabState>());
    shown.push_back(true);
    return tabs.back().get();
  }
  // The entry is built first because erasing destroys the tab, and pointers to it with it.
  void RemoveTab(int index) override {
    effects.push_back("remove " + Tab(index).PageURL());
    tabs.erase(tabs.begin() + index);
    shown.erase(shown.begin() + index);
  }
  // The place to is counted after the tab is taken out: moving 0 to 2 in a, b, c leaves b, c, then
  // inserts a at 2 for b, c, a. Visibility travels with the tab.
  void Move(int from, int to) override {
    effects.push_back("move " + std::to_string(from) + ">" + std::to_string(to));
    auto tab = std::move(tabs[static_cast<std::size_t>(from)]);
    bool view = shown[static_cast<std::size_t>(from)];
    tabs.erase(tabs.begin() + from);
    shown.erase(shown.begin() + from);
    tabs.insert(tabs.begin() + to, std::move(tab));
    shown.insert(shown.begin() + to, view);
  }
  void ShowTabView(int index, bool visible) override { shown[static_cast<std::size_t>(index)] = visible; }
  // An empty url means the new-tab page: the tab gets that page's file address, while the log
  // names it without a path.
  void FirstLoad(TabState& tab, const std::string& url) override {
    tab.ShowAddress(url.empty() ? OwnPage::FileURL("rezuvid_newtab.html") : url);
    effects.push_back(url.empty() ? "new-tab page" : "load " + url);
  }
  void LayoutTabs() override { effects.push_back("layout"); }
  void RefreshUI() override { effects.push_back("refresh"); }
  void RepaintStrip() override { effects.push_back("strip"); }
  // "tab" for a background tab's cell alone, "tab and chrome" for the current one.
  void RefreshTab(TabState& tab) override {
    effects.push_back(&tab == CurrentTabState() ? "tab and chrome" : "tab");
  }
  AddressTyping& Address() override { return *this; }
  bool Editing() const override { return address_editing; }
  void EndEditing() override { address_editing = false; }
  void NotifyPageActive(bool active) override { effects.push_back(active ? "active" : "inactive"); }
  void CloseSelfWindow() override { effects.push_back("close window"); }
  void BringForward() override { effects.push_back("forward"); }
  OverviewControl& Overview() override { return *this; }
  void Open() override { effects.push_back("open overview"); }
  void Hide() override { effects.push_back("hide overview"); }
  // Hide only logs, so overview_shown stays as the test set it. With overview_keep set, a
  // selection change caused by the overview's own closing leaves it open.
  void SelectionChanging() override {
    if (overview_shown && !overview_keep) Hide();
  }
  // Hands the tab its own LastActive() back, so no clock is read here.
  void WakeTab(TabState& tab) override {
    tab.Wake(tab.LastActive());
    effects.push_back("wake " + tab.PageURL());
  }
  void RequestThumb(TabState& tab) override { effects.push_back("thumb " + tab.PageURL()); }
  // With no current tab the entry ends after "current ".
  void LoadSettled() override {
    TabState* tab = CurrentTabState();
    effects.push_back("thumb of current " + (tab ? tab->PageURL() : ""));
  }
  StripControl& Strip() override { return *this; }
  void Reveal(int index) override { effects.push_back("reveal " + std::to_string(index)); }
  SplitPanes& Split() override { return *this; }
  bool Active() const override { return split_a && split_b; }
  // Compared by address, so an empty pane matches no tab; one filled pane is enough here, while
  // Active() needs both.
  bool IsPane(const TabState& tab) const override { return &tab == split_a || &tab == split_b; }
  // Logged even when no split was set.
  void Reset() override {
    split_a = split_b = nullptr;
    effects.push_back("split reset");
  }
  void UpdateSpinner() override { effects.push_back("spinner"); }
  void RepaintTab(int index) override { effects.push_back("cell " + std::to_string(index)); }
  void HandToBrowser(const std::string& url) override { effects.push_back("to browser " + url); }
  void StopReadingFor(TabState& tab) override { effects.push_back("reading " + tab.PageURL()); }
  // Goes beyond logging: the visit is passed to the real VisitHistory, with the private flag for
  // it to judge by. The log entry leaves out title and address.
  void AddHistory(const std::string& title, const std::string& url) override {
    effects.push_back("history");
    VisitHistory::Record(title, url, state.IsPrivate);
  }
  LoadFollower& Loads() override { return *this; }
  void PageLoaded(TabState& tab) override { effects.push_back("loaded " + tab.PageURL()); }
};

}  // namespace testsupport
