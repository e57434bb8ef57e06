#include "tabs/tab_search_page.h"

#include "core/main_windows.h"

namespace TabSearchPage {

std::string DataJS(bool private_windows) {
  std::string pieces;
  for (std::size_t i = 0; i < MainWindows::Count(); ++i) {
    MainWindowHooks* window = MainWindows::At(i);
    if (!window || window->PrivateWindow() != private_windows) continue;
    std::string piece = window->TabListJS(static_cast<int>(i));
    if (piece.empty()) continue;
    if (!pieces.empty()) pieces += ',';
    pieces += piece;
  }
  return "[" + pieces + "]";
}

}  // namespace TabSearchPage
