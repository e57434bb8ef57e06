#include "privacy/private_mode.h"

#include "core/loc.h"
#include "core/own_page.h"
#include "core/page_file.h"
#include "platform/resources.h"

namespace PrivateMode {

std::string NewTabPageHTML(const std::string& search_url) {
  std::string action;
  for (char c : search_url)
    if (c != '\'') action += c;  // the address stands in a single-quoted attribute
  std::string page = Loc::Page(platform::Resource("pages/private.html"));
  PageFile::Fill(page, "@@ACTION@@", OwnPage::HtmlEsc(action));
  return page;
}

}  // namespace PrivateMode
