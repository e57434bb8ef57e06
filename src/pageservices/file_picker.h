#pragma once
// File uploads from page file inputs through the program's own file dialog.

#include <string>

class BrowserTab;

namespace FilePicker {

// The page script that turns file inputs into requests to the program.
std::string Script();
// A page asked for files: payload is the request id, "|", "1" for several files.
void Request(BrowserTab& tab, const std::string& payload);

}  // namespace FilePicker
