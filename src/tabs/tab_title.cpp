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

}  // namespace TabTitles
