#pragma once
// Hand-off of PDFs to other applications: the sibling PDF application Dorv
// Zelto ("dorv-zelto") and the desktop's PDF viewer ("Preview").

#include <filesystem>
#include <optional>
#include <string>

#include "platform/color.h"
#include "platform/picture.h"

namespace ZeltoLink {

inline constexpr const char* kZelto = "Dorv Zelto";
inline constexpr const char* kPreview = "Preview";

// Deletes every file directly inside the temporary folder's "RezuVid-PDF"
// folder; subfolders and the folder itself stay. Errors are dropped.
void CleanTemp();
// Whether the sibling PDF application Dorv Zelto is installed ("dorv-zelto");
// an answer holds for 20 seconds, then the next call asks again.
bool IsInstalled();
// The name ends in ".pdf", letter case ignored.
bool IsPDFFile(const std::filesystem::path& file);
// Opens an existing file in Dorv Zelto; nothing for a missing one.
void OpenFile(const std::filesystem::path& file);

// Dorv Zelto's 64 by 64 icon, decoded once; nothing when it cannot be read.
const platform::Picture* Icon();
// The icon greyed, made once: each pixel's grey is the rounded mean of its
// three colours, its opacity 0.4 of the icon's. Nothing without an icon.
const platform::Picture* DisabledIcon();
// One pixel of the greyed icon.
platform::Color Greyed(platform::Color pixel);

// Hands the PDF at address to application (kZelto or kPreview): a local file
// at once; a web address is fetched first (in the background, cookies given
// to a second try when the first gives no PDF) into the download folder when
// keep is set, else into "RezuVid-PDF", and opened when it is a PDF (the user
// told kNoViewer when nothing opens it). The fetch names itself as user_agent
// (the tab's) when given. The empty text when the hand-off has begun, else the
// translated error text.
std::string OpenPDF(const std::string& address, const std::string& cookies, const std::string& application,
                    bool keep, const std::string& user_agent = "");
// Told when no application opened a fetched PDF.
inline constexpr const char* kNoViewer = "Aucune application n'a pu ouvrir ce PDF.";

// The file name a PDF fetched from an address is saved under: the download
// manager's name for the address, cleaned ("document.pdf" when nothing is
// left), ending in ".pdf".
std::string PdfNameFor(const std::string& address);

}  // namespace ZeltoLink
