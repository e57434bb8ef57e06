#pragma once
// The web view of the password manager: only the manager's page file loads;
// page commands and every other address are refused.

#include <string>

#include "platform/webview.h"

class PasswordView : public platform::WebView {
 public:
  PasswordView();

  // True cancels the navigation.
  bool Event_CancelLoad(const std::string& url);
};
