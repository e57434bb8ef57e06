#pragma once
// The QR code page: the address of a page as a QR code to scan with a phone,
// under the page's title and address, with buttons to copy the link and to
// close. Written into the private temporary folder for each QR card and
// deleted when the card closes.

#include <string>

class QRWindow;

namespace QRPage {

inline constexpr const char* kFileName = "rezuvid_qr.html";

// The open QR card, or null: there is never more than one.
extern QRWindow* Current;

// The page with its four slots, translated and themed.
std::string Template();
// The page filled with the QR image of url, url and title as script texts, and
// the glass flag, for a private window into their own folder; its address, ""
// when the file could not be written.
std::string WritePage(const std::string& url, const std::string& title, bool glass, bool private_windows = false);
// Deletes the page file (a private window's from their folder); any failure is ignored.
void DeletePage(bool private_windows = false);

}  // namespace QRPage
