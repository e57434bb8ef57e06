#pragma once
// The web view of the preferences: only the preferences page loads; its page
// commands go to the window's queue and every other address is refused.

#include <string>

#include "pages/page_view.h"

class PrefsWindow;

class PrefsView : public PageView {
 public:
  // related: a view whose web process it starts in, else null.
  explicit PrefsView(const platform::WebView* related = nullptr);
  PrefsWindow* Owner = nullptr;

 private:
  void HandCommand(const std::string& url) override;
};
