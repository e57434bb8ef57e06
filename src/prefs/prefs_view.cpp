/*
 * Ties the view to the preferences page's file name and passes its commands to Owner, dropping
 * them while Owner is null.
 */
#include "prefs/prefs_view.h"

#include "prefs/prefs_page.h"
#include "prefs/prefs_window.h"

PrefsView::PrefsView(const platform::WebView* related)
    : PageView(PrefsPage::kFileName, platform::WebViewOptions{.related = related}) {}

void PrefsView::HandCommand(const std::string& url) {
  if (Owner) Owner->Command(url);
}
