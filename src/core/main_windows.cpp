#include "core/main_windows.h"

#include <algorithm>
#include <vector>

namespace MainWindows {
namespace {

std::vector<MainWindowHooks*> mWindows;

}  // namespace

void Join(MainWindowHooks* window) {
  if (window && std::find(mWindows.begin(), mWindows.end(), window) == mWindows.end()) mWindows.push_back(window);
}

void Leave(MainWindowHooks* window) { mWindows.erase(std::remove(mWindows.begin(), mWindows.end(), window), mWindows.end()); }

std::size_t Count() { return mWindows.size(); }

MainWindowHooks* At(std::size_t index) { return index < mWindows.size() ? mWindows[index] : nullptr; }

}  // namespace MainWindows
