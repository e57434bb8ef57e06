#pragma once
// The QR code card over a main window: a page window showing the QR page of
// one address. Its page commands are "copy" (the address to the clipboard)
// and "close"; leaving the card closes it too. At most one is open (QRPage::Current).

#include <string>

#include "pages/page_window.h"

class QRView;

class QRWindow : public PageWindow {
 public:
  static constexpr int kWidth = 380;
  static constexpr int kHeight = 470;

  // Makes the card for an address and its title, over a private window or
  // not, and runs its opening; the caller places and shows it.
  static QRWindow* Make(const std::string& url, const std::string& title, bool private_windows);

  const std::string PageURL;    // encoded, shown under the title, copied
  const std::string PageTitle;  // shown above the address; the address when blank
  const bool PrivateWindows;    // its page goes where private windows keep theirs

  QRView* View();

 private:
  QRWindow(const std::string& url, const std::string& title, bool private_windows);
  std::string WritePage(bool glass) override;
  void DeletePage() override;
  void RunCommand(const PageCommand::Command& command) override;
  void Opened() override;
  void Closing() override;
};
