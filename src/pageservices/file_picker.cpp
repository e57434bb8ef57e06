#include "pageservices/file_picker.h"

namespace FilePicker {

// File picking comes with the page services work.
std::string Script() { return ""; }
void Request(BrowserTab&, const std::string&) {}

}  // namespace FilePicker
