// The site card and the site permission card of the window.
#include <optional>
#include <utility>

#include "core/main_windows.h"

#include "addressbar/address_bar.h"
#include "core/loc.h"
#include "core/text.h"
#include "platform/certificate.h"
#include "siteperms/site_info.h"
#include "siteperms/site_perms.h"
#include "siteperms_ui/site_info_window.h"
#include "siteperms_ui/site_perm_window.h"
#include "tab/browser_tab.h"
#include "window/main_window.h"
#include "window/window_parts.h"

namespace {

// Below the card's opener: the gap between it and the card.
constexpr int kCardGap = 6;
// The permission card's distance below the window's top edge.
constexpr int kPermsTop = 110;

}  // namespace

void MainWindow::ShowSiteInfo() {
  BrowserTab* tab = CurrentTab();
  if (!tab || parts_->Address().SecurityState() == 0) return;
  // The error page stands for the address that failed.
  const bool error_page = tab->ShowsErrorPage();
  const std::string url = error_page ? tab->Navigation().ErrorFor() : tab->State().PageURL();
  // The certificate the page was loaded with, read when the card asks; the
  // tab or its window may have gone by then.
  auto certificate = [window_id = MainWindows::IdOf(this), tab_id = tab->State().Id,
                      error_page]() -> std::optional<platform::CertificateInfo> {
    MainWindow* w = MainWindow::OpenById(window_id);
    BrowserTab* t = w ? w->TabById(tab_id) : nullptr;
    if (!t) return std::nullopt;
    if (!error_page) return platform::CertificateOf(t->Web());
    // The certificate refused for the failed address, when TLS was the fault.
    if (const platform::CertificateInfo* refused = t->RefusedCertificateFor(t->Navigation().ErrorFor())) return *refused;
    return std::nullopt;
  };
  // A failed load had no connection to vouch for: the card says why.
  std::string failure;
  if (error_page) {
    if (tab->RefusedCertificateFor(url))
      failure = Loc::T("Échec : certificat refusé");
    else if (!tab->Navigation().UpgradedFrom().empty() && Text::StartsWithNoCase(url, "https://"))
      failure = Loc::T("Échec : le site ne répond pas en HTTPS");
    else
      failure = Loc::T("Échec : le site n'a pas répondu");
  }

  SiteInfoWindow* card = SiteInfoWindow::Make();
  if (parts_->Address().SecurityState() == AddressView::kOpenedBlank) card->SetOpener(tab->OpenerHost());
  const platform::Rect frame = Frame();
  const platform::Rect padlock = AddressDisplay.Frame();
  card->Place(frame.x + padlock.x - kCardGap, frame.y + padlock.y + padlock.height + kCardGap);
  card->Present();
  card->Setup(url, std::move(certificate), failure);
}

void MainWindow::ShowSitePerms(const std::string& host) {
  if (host.empty()) return;
  SitePermWindow* card = SitePermWindow::Make();
  card->Setup(host, CurrentTab());
  const platform::Rect frame = Frame();
  card->Move(frame.x + (frame.width - SitePermWindow::kWidth) / 2, frame.y + kPermsTop);
  card->Present();
}

void MainWindow::RefreshSitePerms() {
  if (WindowClosed) return;
  for (const auto& tab : tabs_)
    if (tab->HasView()) SitePerms::Apply(tab->Permissions(), tab->State().PageURL());
}
