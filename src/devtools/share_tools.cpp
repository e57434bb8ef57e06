#include "devtools/share_tools.h"

#include "core/loc.h"
#include "core/text.h"
#include "platform/clipboard.h"
#include "platform/crypto.h"
#include "platform/launcher.h"
#include "platform/view.h"

namespace ShareTools {

std::vector<platform::popup::Item> PickerItems(const std::string& mail_program) {
  using platform::popup::Item;
  std::vector<Item> items{Item::Entry(Loc::T("Copier le lien"), "copy")};
  if (!mail_program.empty()) items.push_back(Item::Entry(mail_program, "mail"));
  return items;
}

std::string MailtoFor(const std::string& url) { return "mailto:?body=" + platform::crypto::UrlEncode(url); }

void Pick(const std::string& tag, const std::string& url) {
  if (tag == "copy")
    platform::clipboard::SetText(url);
  else if (tag == "mail")
    platform::OpenWithDefaultHandler(MailtoFor(url));
}

void ShowPicker(const std::string& url, platform::View& anchor) {
  const bool shareable = Text::StartsWithNoCase(url, "http://") || Text::StartsWithNoCase(url, "https://") ||
                         Text::StartsWithNoCase(url, "file://");
  if (!shareable || !anchor.IsPlaced()) return;
  platform::popup::Show(anchor, PickerItems(platform::SchemeHandlerName("mailto")),
                        [url](const std::string& tag) { Pick(tag, url); });
}

}  // namespace ShareTools
