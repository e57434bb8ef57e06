#pragma once
// What tests set of a tab where no operation of the tab leads there.

#include "tab/browser_tab.h"

struct BrowserTabProbe {
  // The tab takes the document it shows for a PDF, whatever its address and type.
  static void ShowsPDF(BrowserTab& tab) { tab.is_pdf_ = true; }
};
