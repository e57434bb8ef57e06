#include "pageservices/page_capture.h"

namespace PageCapture {

// Capture comes with the page services work.
void Ready(BrowserTab&, const std::string&) {}

}  // namespace PageCapture
