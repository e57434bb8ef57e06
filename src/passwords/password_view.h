#pragma once
// The web view of the password manager: only the manager's page file loads;
// its page commands go to the window's queue and every other address is
// refused. The page itself admits no load from anywhere (its own policy).

#include <string>

#include "pages/page_view.h"

class PasswordWindow;

class PasswordView : public PageView {
 public:
  // related: a view of ours whose web process the manager may start in.
  explicit PasswordView(const platform::WebView* related = nullptr);
  PasswordWindow* Owner = nullptr;

 private:
  void HandCommand(const std::string& url) override;
  void Event_DocumentComplete() override;
};
