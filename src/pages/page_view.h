#pragma once
// The web view of one of the program's pages: it loads only its own page
// file (by its exact path in the temporary folder, a query or fragment
// allowed), hands the page's commands over and cancels every other
// navigation, so a link or script of the page can lead it nowhere else.
// Links never open windows.

#include <string>

#include "platform/webview.h"

class PageView : public platform::WebView {
 public:
  // file: the name of the page file it admits ("rezuvid_onglets.html").
  explicit PageView(std::string file, const platform::WebViewOptions& options = {});
  ~PageView() override = default;

  // True cancels the navigation.
  bool Event_CancelLoad(const std::string& url);
  // The page has loaded (also after a failed load).
  virtual void Event_DocumentComplete() {}
  const std::string& File() const { return file_; }

 protected:
  // A page command, handed over from inside the navigation decision: it must
  // only be queued. A view that serves nobody (any more) drops it.
  virtual void HandCommand(const std::string& url) = 0;

 private:
  std::string file_;
};
