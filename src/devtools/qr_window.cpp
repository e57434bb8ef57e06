#include "devtools/qr_window.h"

#include "core/text.h"
#include "devtools/qr_page.h"
#include "devtools/qr_view.h"
#include "platform/clipboard.h"

namespace {
constexpr int kReadyMs = 500;
}

QRWindow::QRWindow(const std::string& url, const std::string& title, bool private_windows)
    : PageWindow({"Code QR", kWidth, kHeight, kReadyMs}), PageURL(url), PageTitle(title),
      PrivateWindows(private_windows) {}

QRWindow* QRWindow::Make(const std::string& url, const std::string& title, bool private_windows) {
  auto* window = new QRWindow(url, title, private_windows);
  auto view = std::make_unique<QRView>();
  view->Owner = window;
  window->Open(std::move(view));
  return window;
}

QRView* QRWindow::View() { return static_cast<QRView*>(PageWindow::View()); }

void QRWindow::Opened() { QRPage::Current = this; }

void QRWindow::Closing() {
  if (QRPage::Current == this) QRPage::Current = nullptr;
}

std::string QRWindow::WritePage(bool glass) { return QRPage::WritePage(PageURL, PageTitle, glass, PrivateWindows); }

void QRWindow::DeletePage() { QRPage::DeletePage(PrivateWindows); }

void QRWindow::RunCommand(const PageCommand::Command& command) {
  if (command.Is("copy"))
    platform::clipboard::SetText(PageURL);  // the page itself shows "Lien copié."
  else if (command.Is("close"))
    Close();
}
