#pragma once
// The web view of the QR card: its page file only; page commands go to its window.

#include "pages/page_view.h"

class QRWindow;

class QRView : public PageView {
 public:
  QRView();

  // The window that owns it and runs its page's commands.
  QRWindow* Owner = nullptr;

 private:
  void HandCommand(const std::string& url) override;
};
