// The page services of the window: the QR card, the share menu, captures and
// the hand-off of a PDF to another application.
#include "core/loc.h"
#include "devtools/qr_page.h"
#include "devtools/qr_window.h"
#include "devtools/share_tools.h"
#include "pageservices/page_capture.h"
#include "pageservices/zelto_link.h"
#include "platform/dialogs.h"
#include "tab/browser_tab.h"
#include "window/main_window.h"

// Serves the window's page tools from its state at the call: cards are placed by its frame, while
// captures and PDF hand-offs take the current tab. Both hand-offs pass on the PDF's address with
// the tab's cookies and user agent, and read the returned string as the outcome: empty means
// success, anything else is the text of an alert.
void MainWindow::ShowQR(const std::string& url, const std::string& title) {
  if (QRPage::Current) QRPage::Current->Close();
  QRWindow* card = QRWindow::Make(url, title, IsPrivate);
  const platform::Rect frame = Frame();
  card->Move(frame.x + (frame.width - QRWindow::kWidth) / 2, frame.y + 110);
  card->Present();
}

void MainWindow::ShowShare(const std::string& url) {
  // The picker needs a view to hang from: the address display stands in when the share button is
  // unplaced or hidden.
  const bool tool = ShareButton.IsPlaced() && ShareButton.IsVisible();
  ShareTools::ShowPicker(url, tool ? static_cast<platform::View&>(ShareButton) : AddressDisplay);
}

void MainWindow::StartCapture(bool whole, const std::string& title) {
  BrowserTab* tab = CurrentTab();
  // Without a current tab the call still goes through, with a null capture state.
  PageCapture::Start(tab ? &tab->Capturing() : nullptr, whole, title);
}

void MainWindow::OpenInZelto() {
  BrowserTab* tab = CurrentTab();
  if (!tab || !tab->IsPDF() || tab->State().PageURL().empty() || !ZeltoLink::IsInstalled()) return;
  const std::string error = ZeltoLink::OpenPDF(tab->State().PageURL(), tab->PDFCookies(), ZeltoLink::kZelto, true,
                                                tab->Web().UserAgent());
  if (error.empty())
    ShowStatus(Loc::T("Ouverture dans Dorv Zelto…"));
  else
    platform::dialogs::Alert(error, this);
}

void MainWindow::OpenInPreview() {
  BrowserTab* tab = CurrentTab();
  if (!tab || !tab->IsPDF() || tab->State().PageURL().empty()) return;
  const std::string error = ZeltoLink::OpenPDF(tab->State().PageURL(), tab->PDFCookies(), ZeltoLink::kPreview, false,
                                                tab->Web().UserAgent());
  // Success is silent here, with no status message as in OpenInZelto.
  if (!error.empty()) platform::dialogs::Alert(error, this);
}

void MainWindow::SavePDF() {
  if (BrowserTab* tab = CurrentTab()) tab->DownloadCurrentPDF();
}
