#pragma once
// The saved session written as browser windows close. A window on its own
// writes the addresses of its own tabs; while the application quits, the
// windows close one after another and each one's addresses join those of the
// windows closed before it in the same quit, so that the file ends up with the
// tabs of every browser window rather than those of the last one to close.

#include <string>
#include <vector>

namespace ClosingSession {

struct TabAddress {
  std::string url;
  bool pinned = false;
};

// The addresses a closing window keeps: its unpinned tabs that show a real
// page (not empty, not the new-tab page or another page of the program), in order.
std::vector<std::string> Contribution(const std::vector<TabAddress>& tabs);
// A browser window (neither private nor a web app's) closes with these
// addresses. Nothing is written when it has none: the file stays as it was.
void BrowserWindowClosed(const std::vector<std::string>& addresses, bool app_quitting);

}  // namespace ClosingSession
