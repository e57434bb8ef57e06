#pragma once
// The web view of the entry form: only its own page file loads; the page's
// commands go to the window and every other address is refused. Each
// finished load tells the window that the page is ready.

#include <string>

#include "pages/page_view.h"

class PasswordEditWindow;

class PasswordFormView : public PageView {
 public:
  explicit PasswordFormView(const std::string& file);
  PasswordEditWindow* Owner = nullptr;

  void Event_DocumentComplete() override;

 private:
  void HandCommand(const std::string& url) override;
};
