#include "prefs/prefs_view.h"

#include "prefs/prefs_page.h"
#include "prefs/prefs_window.h"

PrefsView::PrefsView() : PageView(PrefsPage::kFileName) {}

void PrefsView::HandCommand(const std::string& url) {
  if (Owner) Owner->Command(url);
}
