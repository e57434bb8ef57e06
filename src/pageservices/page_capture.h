#pragma once
// Capture of a page to a picture or a PDF.

#include <string>

class BrowserTab;

namespace PageCapture {

// The page is laid out for a capture: payload is the width, ",", the height.
void Ready(BrowserTab& tab, const std::string& payload);

}  // namespace PageCapture
