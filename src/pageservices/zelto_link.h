#pragma once
// Hand-off of PDFs to other applications.

namespace ZeltoLink {

// Deletes every file directly inside the temporary folder's "RezuVid-PDF"
// folder; subfolders and the folder itself stay. Errors are dropped.
void CleanTemp();

}  // namespace ZeltoLink
