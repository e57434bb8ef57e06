// The window as the address capsule's host: its current tab, its road to a
// load and its chrome. The capsule itself lives in addressbar/address_bar.
#include "addressbar/address_bar.h"
#include "platform/certificate.h"
#include "tab/browser_tab.h"
#include "window/main_window.h"

class WindowAddressHost : public AddressBarHost {
 public:
  explicit WindowAddressHost(MainWindow& w) : w_(w) {}

  MainWindowFields& Fields() override { return w_; }
  AddressView::PageFacts CurrentPage() override {
    AddressView::PageFacts page;
    BrowserTab* tab = w_.CurrentTab();
    if (!tab) return page;
    page.has_tab = true;
    page.page_url = tab->PageURL;
    page.error_for_url = tab->ErrorForURL;
    if (tab->HasView()) page.certificate_trusted = platform::CertificateTrusted(tab->Web());
    return page;
  }
  void NavigateTo(const std::string& text) override { w_.NavigateTo(text); }
  std::string NormalizeURL(const std::string& text) override { return MainWindow::NormalizeURL(text); }
  void RefreshUI() override { w_.RefreshUI(); }
  void RepaintCapsule() override { w_.ToolbarLayer.Invalidate(); }
  int WindowHeight() override { return w_.ContentSize().height; }
  void ShowSiteInfo() override { w_.ShowSiteInfo(); }
  void StartHoverAnim() override { w_.StartHoverAnim(); }

 private:
  MainWindow& w_;
};

AddressBar& MainWindow::Address() {
  if (!address_bar_) {
    address_host_ = std::make_shared<WindowAddressHost>(*this);
    const AddressBarControls controls{AddressField, AddressDisplay, SecurityIcon, SuggestBack, SuggestPanel};
    address_bar_ = std::make_shared<AddressBar>(*address_host_, controls);
  }
  return *address_bar_;
}

void MainWindow::HideSuggest() { Address().HideSuggest(); }

void MainWindow::UpdateAddressDisplay() { Address().UpdateAddressDisplay(); }

int MainWindow::SecurityState() { return Address().SecurityState(); }
