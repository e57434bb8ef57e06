#include "devtools/qr_view.h"

#include "devtools/qr_page.h"
#include "devtools/qr_window.h"

QRView::QRView() : PageView(QRPage::kFileName) {}

void QRView::HandCommand(const std::string& url) {
  if (Owner) Owner->Command(url);
}
