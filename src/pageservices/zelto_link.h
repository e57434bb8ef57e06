#pragma once
// Hand-off of PDFs to other applications.

namespace ZeltoLink {

// Deletes every file directly inside the temporary folder's "RezuVid-PDF"
// folder; subfolders and the folder itself stay. Errors are dropped.
void CleanTemp();
// Whether the sibling PDF application Dorv Zelto is installed ("dorv-zelto");
// an answer holds for 20 seconds, then the next call asks again.
bool IsInstalled();

}  // namespace ZeltoLink
