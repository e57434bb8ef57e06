#include "devtools/qr_page.h"

#include "core/page_file.h"
#include "core/script_literal.h"
#include "devtools/share_tools.h"
#include "platform/resources.h"
#include "theme/theme_style.h"

namespace QRPage {

QRWindow* Current = nullptr;

std::string Template() { return Theme::Style(platform::Resource("pages/qr.html"), "qr"); }

std::string WritePage(const std::string& url, const std::string& title, bool glass, bool private_windows) {
  std::string page = Template();
  // From the last slot back: a value may itself hold the text of a later slot.
  PageFile::Fill(page, "/*GLASS*/", glass ? "true" : "false");
  PageFile::Fill(page, "/*TITLE*/", Js::BreaksEscapedInPage(title));
  PageFile::Fill(page, "/*URL*/", Js::BreaksEscapedInPage(url));
  PageFile::Fill(page, "/*QR*/", Js::BreaksEscapedInPage(ShareTools::QRDataURI(url)));
  return PageFile::Write(kFileName, page, private_windows);
}

void DeletePage(bool private_windows) { PageFile::Delete(kFileName, private_windows); }

}  // namespace QRPage
