/*
 * Writes a window's tabs as script object literals in one pass over the strip, with text passed
 * through Js::BreaksAsSpacesInPage and numbers and flags written directly. The window number is
 * repeated in each entry, so a tab stays identifiable when the pieces of several windows are
 * combined.
 */
#include "tabs/tab_list_js.h"

#include "core/own_page.h"
#include "core/script_literal.h"
#include "tab/favicons.h"
#include "tabs/tab_title.h"

namespace TabListJS {

std::string Piece(TabHost& window, int window_number) {
  const int current = window.Tabs().CurrentIndex();
  const std::string w = std::to_string(window_number);
  std::string out;
  for (int i = 0; i < window.Tabs().Count(); ++i) {
    const TabState& tab = *window.Tabs().StateAt(i);
    const bool web_page = !tab.PageURL().empty() && !OwnPage::IsNewTab(tab.PageURL());
    if (i > 0) out += ',';
    out += "{w:" + w + ",i:" + std::to_string(i);
    out += ",t:" + Js::BreaksAsSpacesInPage(TabTitles::Of(tab.PageTitle(), tab.PageURL()));
    out += ",u:" + Js::BreaksAsSpacesInPage(tab.PageURL());
    out += std::string(",p:") + (tab.Pinned() ? "1" : "0");
    out += std::string(",c:") + (i == current ? "1" : "0");
    // A tab without a web page still gets the key, with empty text.
    out += ",ic:" + Js::BreaksAsSpacesInPage(web_page ? Favicons::DataURIFor(tab.PageURL()) : "") + "}";
  }
  return out;
}

}  // namespace TabListJS
