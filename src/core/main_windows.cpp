/*
 * Keeps the list of open main windows, their numbers and their activation order, and holds
 * callbacks until a window is open. Join makes a window known, Activated ignores one that has not
 * joined, and Leave takes it out of each list. The pointers are not owned, so a window must leave
 * before it is destroyed.
 */
#include "core/main_windows.h"

#include <algorithm>
#include <cstddef>
#include <functional>
#include <utility>
#include <vector>

#include "platform/loop.h"

namespace MainWindows {
namespace {

std::vector<MainWindowHooks*> mWindows;
std::vector<int> mIds;  // parallel to mWindows
int mLastId = 0;
std::vector<MainWindowHooks*> mActive;  // most recently active first
std::vector<std::function<void()>> mWaiting;  // for a window to open

}  // namespace

void RunWaiting() {
  // The queue is emptied before the calls, so a callback may call WhenOneIsOpen without changing
  // the list being walked; its request waits for a later turn.
  for (std::function<void()>& then : std::exchange(mWaiting, {})) then();
}

void Join(MainWindowHooks* window) {
  if (!window || std::find(mWindows.begin(), mWindows.end(), window) != mWindows.end()) return;
  mWindows.push_back(window);
  mIds.push_back(++mLastId);
  if (!mWaiting.empty()) platform::CallLater(0, RunWaiting);
}

void WhenOneIsOpen(std::function<void()> then) {
  mWaiting.push_back(std::move(then));
  // Several calls may be posted for one queue; those that find it empty do nothing.
  if (!mWindows.empty()) platform::CallLater(0, RunWaiting);
}

void Leave(MainWindowHooks* window) {
  // Walking backwards keeps the places still to visit unchanged by an erase. Both lists lose the
  // same place and stay parallel.
  for (std::size_t i = mWindows.size(); i-- > 0;) {
    if (mWindows[i] != window) continue;
    mWindows.erase(mWindows.begin() + static_cast<std::ptrdiff_t>(i));
    mIds.erase(mIds.begin() + static_cast<std::ptrdiff_t>(i));
  }
  mActive.erase(std::remove(mActive.begin(), mActive.end(), window), mActive.end());
}

std::size_t Count() { return mWindows.size(); }

MainWindowHooks* At(std::size_t index) { return index < mWindows.size() ? mWindows[index] : nullptr; }

int IdOf(const MainWindowHooks* window) {
  for (std::size_t i = 0; i < mWindows.size(); ++i)
    if (mWindows[i] == window) return mIds[i];
  return 0;
}

MainWindowHooks* ById(int id) {
  for (std::size_t i = 0; i < mWindows.size(); ++i)
    if (mIds[i] == id) return mWindows[i];
  return nullptr;
}

void Activated(MainWindowHooks* window) {
  if (std::find(mWindows.begin(), mWindows.end(), window) == mWindows.end()) return;
  mActive.erase(std::remove(mActive.begin(), mActive.end(), window), mActive.end());
  mActive.insert(mActive.begin(), window);
}

std::vector<MainWindowHooks*> FrontToBack() {
  // With A, B and C joined in that order and only A, then B activated, the result is B, A, C.
  std::vector<MainWindowHooks*> out = mActive;
  for (MainWindowHooks* w : mWindows)
    if (std::find(out.begin(), out.end(), w) == out.end()) out.push_back(w);
  return out;
}

MainWindowHooks* FrontBrowser() {
  for (MainWindowHooks* w : FrontToBack())
    if (w && !w->IsClosing() && w->WebAppID().empty()) return w;
  return nullptr;
}

BrowserTab* TabById(std::uint64_t id) {
  for (std::size_t i = 0; i < Count(); ++i)
    if (BrowserTab* tab = At(i)->TabById(id)) return tab;
  return nullptr;
}

}  // namespace MainWindows
