#pragma once
// What the tab list keeps of one tab apart from its web view: the page it
// shows and its load, its pin and group, its idle time. A window's tab is a
// BrowserTab; the rules of the tab list read and write only this part of it,
// so that they also hold for tabs that have no web view.

#include <cstdint>
#include <string>

// A number for a new tab, never given to another in the run.
inline std::uint64_t NewTabId() {
  static std::uint64_t last = 0;
  return ++last;
}

struct TabState {
  // Names the tab for as long as it lives: what waits out a nested loop (a modal
  // question, a file chooser) finds its tab again by this, never by its address.
  const std::uint64_t Id = NewTabId();
  std::uint64_t OpenerId = 0;  // the tab whose link opened this one; 0 for none
  std::string PageTitle;
  std::string PageURL;
  std::int64_t Progress = 0;  // percent
  bool IsLoading = false;
  std::string WwwTried;        // the bare address whose www. form was loaded instead
  std::string LastShownTitle;  // the last title the window handled
  bool Pinned = false;
  std::string PinnedURL;  // the address it was pinned with; empty when not pinned
  std::string GroupName;  // empty when in no group
  std::int64_t GroupColor = 0;  // 1 to 8; 0 when in no group
  double LastActive = 0;        // seconds of the monotonic clock when last selected or left
  bool Sleeping = false;
  std::string Thumb;  // thumbnail data address, in memory only
};
