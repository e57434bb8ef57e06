#include "devtools/share_tools.h"

#include "core/loc.h"
#include "core/text.h"
#include "devtools/qr_code.h"
#include "platform/clipboard.h"
#include "platform/crypto.h"
#include "platform/graphics.h"
#include "platform/launcher.h"
#include "platform/picture.h"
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

std::string QRDataURI(const std::string& text) {
  constexpr std::size_t kMaxPng = 2000000;
  const std::optional<QRCode::Matrix> code = QRCode::Encode(text);
  if (!code || code->size < 1) return "";
  platform::Picture picture(code->size, code->size);
  picture.Paint([&](platform::Graphics& g) {
    g.SetColor(platform::Color::Hex(0xffffff));
    g.FillRect(0, 0, code->size, code->size);
    g.SetColor(platform::Color::Hex(0x000000));
    for (int y = 0; y < code->size; ++y)
      for (int x = 0; x < code->size; ++x)
        if (code->Dark(x, y)) g.FillRect(x, y, 1, 1);
  });
  const std::string png = picture.EncodePNG();
  if (png.empty() || png.size() > kMaxPng) return "";
  return "data:image/png;base64," + platform::crypto::Base64Encode(png);
}

}  // namespace ShareTools
