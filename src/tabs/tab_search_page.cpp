/*
 * Gathers the tab lists of the main windows of one privacy into a single array and writes it into
 * the themed search page. The data is built afresh at each call, so it can also refresh a page
 * already open.
 */
#include "tabs/tab_search_page.h"

#include "core/main_windows.h"
#include "core/page_file.h"
#include "platform/resources.h"
#include "theme/theme_style.h"

namespace TabSearchPage {

TabSearchWindow* Current = nullptr;

// Empty pieces are skipped before the comma is added: pieces A, none and B give [A,B], and no
// windows at all give [].
std::string DataJS(bool private_windows) {
  std::string pieces;
  for (std::size_t i = 0; i < MainWindows::Count(); ++i) {
    MainWindowHooks* window = MainWindows::At(i);
    if (!window || window->PrivateWindow() != private_windows) continue;
    std::string piece = window->TabListJS(MainWindows::IdOf(window));
    if (piece.empty()) continue;
    if (!pieces.empty()) pieces += ',';
    pieces += piece;
  }
  return "[" + pieces + "]";
}

std::string Template() { return Theme::Style(platform::Resource("pages/tabsearch.html"), "tabsearch"); }

// The same flag picks the windows listed and the folder written to, so DeletePage needs the same
// value.
std::string WritePage(bool private_windows, bool glass) {
  std::string page = Template();
  // The flag first: a title may itself hold "/*GLASS*/".
  PageFile::Fill(page, "/*GLASS*/", glass ? "true" : "false");
  PageFile::Fill(page, "/*DATA*/", DataJS(private_windows));
  return PageFile::Write(kFileName, page, private_windows);
}

void DeletePage(bool private_windows) { PageFile::Delete(kFileName, private_windows); }

}  // namespace TabSearchPage
