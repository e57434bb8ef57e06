#pragma once
// Passing a page's address on: the share menu under the share control, and
// the QR code image of the QR card.

#include <string>
#include <vector>

#include "platform/popup_menu.h"

namespace platform {
class View;
}

namespace ShareTools {

// Shows what the desktop can do with the address as a menu below the control:
// copy the link, and send it by e-mail when a mail program handles "mailto:"
// (the entry shows that program's name).
// Nothing for an empty address or one that is not http, https or file.
void ShowPicker(const std::string& url, platform::View& anchor);

// The menu's entries: copying, and the mail program of that name when there is one.
std::vector<platform::popup::Item> PickerItems(const std::string& mail_program);
// Carries out a picked entry ("copy", "mail") for the address.
void Pick(const std::string& tag, const std::string& url);
// The "mailto:" address of a message whose body is the address.
std::string MailtoFor(const std::string& url);

// The QR code of the text's UTF-8 bytes as a PNG data address, one pixel a
// module (dark modules black, light ones white); "" when no code can be made.
std::string QRDataURI(const std::string& text);

}  // namespace ShareTools
