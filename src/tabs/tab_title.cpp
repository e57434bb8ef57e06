/*
 * Picks the text a tab goes by from its page title and address; the tooltip starts from that same
 * text, so both fall back alike when the title is blank.
 */
#include "tabs/tab_title.h"

#include "core/loc.h"
#include "core/own_page.h"
#include "core/text.h"

namespace TabTitles {

std::string Of(const std::string& page_title, const std::string& page_url) {
  if (!Text::Trim(page_title).empty()) return page_title;
  if (page_url.empty() || OwnPage::IsNewTab(page_url)) return Loc::T("Nouvel onglet");
  return page_url;
}

std::string Tooltip(const std::string& page_title, const std::string& page_url) {
  const std::string title = Of(page_title, page_url);
  if (page_url.empty() || OwnPage::IsOwn(page_url) || title == page_url) return title;
  return title + "\n" + page_url;
}

}  // namespace TabTitles
