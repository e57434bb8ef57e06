/*
 * Turns the window's tabs into script data and fills it, with the glass flag, into the themed
 * template before writing the file. An opening can go two ways: WritePage writes a page that
 * already holds its tabs, while AheadPage gives the text of an empty one for WriteAheadPage to
 * store under a second name.
 */
#include "tabs/tab_overview_page.h"

#include "core/own_page.h"
#include "core/page_file.h"
#include "core/script_literal.h"
#include "platform/resources.h"
#include "tab/favicons.h"
#include "tabs/tab_title.h"
#include "theme/theme_style.h"

namespace TabOverviewPage {

std::optional<std::int64_t> ClosedAt;

// An index is the tab's place in the strip at this moment, so the data goes stale once a tab
// closes or moves. With two tabs and the second current, the entries begin {i:0 and {i:1 and carry
// c:0 and c:1.
std::string DataJS(TabHost& window) {
  const int current = window.Tabs().CurrentIndex();
  std::string out = "[";
  for (int i = 0; i < window.Tabs().Count(); ++i) {
    const TabState& tab = *window.Tabs().StateAt(i);
    const bool web_page = !tab.PageURL().empty() && !OwnPage::IsNewTab(tab.PageURL());
    if (i > 0) out += ',';
    out += "{i:" + std::to_string(i);
    out += ",t:" + Js::BreaksAsSpacesInPage(TabTitles::Of(tab.PageTitle(), tab.PageURL()));
    out += ",u:" + Js::BreaksAsSpacesInPage(tab.PageURL());
    out += std::string(",p:") + (tab.Pinned() ? "1" : "0");
    out += std::string(",c:") + (i == current ? "1" : "0");
    out += ",ic:" + Js::BreaksAsSpacesInPage(web_page ? Favicons::DataURIFor(tab.PageURL()) : "");
    out += ",th:" + Js::BreaksAsSpacesInPage(tab.Thumb()) + "}";
  }
  return out + "]";
}

std::string Template() { return Theme::Style(platform::Resource("pages/taboverview.html"), "taboverview"); }

std::string WritePage(TabHost& window, bool glass) { return WritePage(DataJS(window), glass); }

namespace {

std::string Filled(const std::string& data, bool glass) {
  std::string page = Template();
  // The flag first: a title may itself hold "/*GLASS*/".
  PageFile::Fill(page, "/*GLASS*/", glass ? "true" : "false");
  PageFile::Fill(page, "/*DATA*/", data);
  return page;
}

}  // namespace

std::string WritePage(const std::string& data, bool glass, bool private_windows) {
  return PageFile::Write(kFileName, Filled(data, glass), private_windows);
}

// No window is read here: the list is empty and the glass flag false, so the text changes only
// with the template and its styling.
std::string AheadPage() { return Filled("[]", false); }

std::string WriteAheadPage(const std::string& text, bool private_windows) {
  return PageFile::Write(kAheadFileName, text, private_windows);
}

// Removes the kFileName page alone; the one made ahead stays on disk.
void DeletePage(bool private_windows) { PageFile::Delete(kFileName, private_windows); }

}  // namespace TabOverviewPage
