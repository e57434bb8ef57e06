#pragma once
// A window's tabs in strip order, which one is current, and the addresses of
// the tabs closed for reopening. It owns the tabs; whoever must follow the
// list (the window forgetting a closed tab) hears of each change through a
// small callback. Tab is BrowserTab in a main window, whose record is its
// State(); a plain TabState serves where no web view is wanted.

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class TabState;

// A closed tab kept for reopening: its address and the place it stood in the strip.
struct ClosedTab {
  std::string url;
  int index = -1;
};

// The list as the rules of a window's tab list see it, whatever its tabs' kind.
class TabSequence {
 public:
  virtual int Count() const = 0;
  // Null outside 0 .. Count() - 1.
  virtual TabState* StateAt(int index) const = 0;
  // -1 for none.
  virtual int CurrentIndex() const = 0;
  virtual void SetCurrent(int index) = 0;
  // Takes the tab out and inserts it at `to` of the shortened list.
  virtual void Move(int from, int to) = 0;
  // The closed tabs, for reopening: last closed last.
  virtual void KeepClosed(std::string url, int index) = 0;
  virtual std::optional<ClosedTab> TakeClosed() = 0;

  TabState* CurrentState() const { return StateAt(CurrentIndex()); }

 protected:
  ~TabSequence() = default;
};

template <class Tab>
class WindowTabs final : public TabSequence {
 public:
  // One change, told after it is made. Removed names the tab while it still
  // lives (its taker holds it); Moved goes from index to `to`; Selected tells
  // the new current index in index.
  struct Change {
    enum Kind { Added, Removed, Moved, Selected };
    Kind kind;
    int index = -1;
    int to = -1;
    Tab* tab = nullptr;
  };
  using Observer = std::function<void(const Change&)>;

  WindowTabs() = default;
  WindowTabs(const WindowTabs&) = delete;
  WindowTabs& operator=(const WindowTabs&) = delete;

  // Observers are told in the order they came.
  void Observe(Observer observer) { observers_.push_back(std::move(observer)); }

  // ---- the tabs ----
  int Count() const override { return static_cast<int>(tabs_.size()); }
  bool Empty() const { return tabs_.empty(); }
  // Null outside 0 .. Count() - 1.
  Tab* At(int index) const {
    if (index < 0 || index >= Count()) return nullptr;
    return tabs_[static_cast<std::size_t>(index)].get();
  }
  TabState* StateAt(int index) const override {
    Tab* tab = At(index);
    if constexpr (requires { tab->State(); })
      return tab ? &tab->State() : nullptr;
    else
      return tab;
  }
  Tab* Last() const { return At(Count() - 1); }
  // The tab's index, -1 for none.
  int IndexOf(const Tab* tab) const {
    if (!tab) return -1;
    for (int i = 0; i < Count(); ++i)
      if (tabs_[static_cast<std::size_t>(i)].get() == tab) return i;
    return -1;
  }
  bool Has(const Tab* tab) const { return IndexOf(tab) >= 0; }
  auto begin() const { return tabs_.cbegin(); }
  auto end() const { return tabs_.cend(); }

  // A new last tab; the current index stays.
  Tab& Append(std::unique_ptr<Tab> tab) {
    tabs_.push_back(std::move(tab));
    Tab& added = *tabs_.back();
    Tell({Change::Added, Count() - 1, -1, &added});
    return added;
  }
  // Takes the tab out of the list (null outside it); the current index stays,
  // as the rules that close a tab choose the next one themselves.
  std::unique_ptr<Tab> Take(int index) {
    if (index < 0 || index >= Count()) return nullptr;
    std::unique_ptr<Tab> tab = std::move(tabs_[static_cast<std::size_t>(index)]);
    tabs_.erase(tabs_.begin() + index);
    Tell({Change::Removed, index, -1, tab.get()});
    return tab;
  }
  // Takes the tab out and inserts it at `to` of the shortened list (clamped).
  void Move(int from, int to) override {
    if (from < 0 || from >= Count()) return;
    std::unique_ptr<Tab> tab = std::move(tabs_[static_cast<std::size_t>(from)]);
    tabs_.erase(tabs_.begin() + from);
    to = std::clamp(to, 0, Count());
    Tab* moved = tab.get();
    tabs_.insert(tabs_.begin() + to, std::move(tab));
    Tell({Change::Moved, from, to, moved});
  }
  // Destroys every tab at once and tells no one: only for the owner that goes.
  void DestroyAll() { tabs_.clear(); }

  // ---- the current tab ----
  // -1 for none. Any index is kept as given; one outside the list has no tab.
  int CurrentIndex() const override { return current_; }
  Tab* Current() const { return At(current_); }
  void SetCurrent(int index) override {
    if (index == current_) return;
    current_ = index;
    Tell({Change::Selected, index, -1, Current()});
  }

  // ---- closed tabs, last closed last ----
  void KeepClosed(std::string url, int index) override {
    closed_.push_back(std::move(url));
    closed_at_.push_back(index);
  }
  std::optional<ClosedTab> TakeClosed() override {
    if (closed_.empty()) return std::nullopt;
    ClosedTab tab{std::move(closed_.back()), closed_at_.back()};
    closed_.pop_back();
    closed_at_.pop_back();
    return tab;
  }
  // Their addresses.
  const std::vector<std::string>& Closed() const { return closed_; }

 private:
  void Tell(const Change& change) {
    for (const Observer& observer : observers_) observer(change);
  }

  std::vector<std::unique_ptr<Tab>> tabs_;
  int current_ = -1;
  std::vector<std::string> closed_;
  std::vector<int> closed_at_;  // each one's place, beside its address
  std::vector<Observer> observers_;
};
