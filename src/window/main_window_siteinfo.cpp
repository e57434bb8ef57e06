// The site card and the site permission card of the window.
#include <ctime>

#include "core/text.h"
#include "platform/certificate.h"
#include "siteperms/site_info.h"
#include "siteperms/site_perms.h"
#include "siteperms_ui/site_info_window.h"
#include "siteperms_ui/site_perm_window.h"
#include "tab/browser_tab.h"
#include "window/main_window.h"

namespace {

// Below the card's opener: the gap between it and the card.
constexpr int kCardGap = 6;
// The permission card's distance below the window's top edge.
constexpr int kPermsTop = 110;

}  // namespace

void MainWindow::ShowSiteInfo() {
  BrowserTab* tab = CurrentTab();
  if (!tab || SecurityState() == 0) return;
  // The error page stands for the address that failed.
  const bool error_page =
      !tab->ErrorForURL.empty() && Text::ContainsNoCase(tab->PageURL, "rezuvid_erreur.html");
  const std::string url = error_page ? tab->ErrorForURL : tab->PageURL;
  std::optional<platform::CertificateInfo> certificate;
  if (!error_page && Text::StartsWithNoCase(url, "https://"))
    certificate = platform::CertificateOf(tab->Web());
  const SiteInfo::Report report =
      SiteInfo::Build(url, certificate, static_cast<std::int64_t>(std::time(nullptr)));

  SiteInfoWindow* card = SiteInfoWindow::Make();
  card->Setup(report);
  const platform::Rect frame = Frame();
  const platform::Rect padlock = AddressDisplay.Frame();
  card->Move(frame.x + padlock.x - kCardGap, frame.y + padlock.y + padlock.height + kCardGap);
  card->Present();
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
  for (const auto& tab : Tabs)
    if (tab->HasView()) SitePerms::Apply(*tab, tab->PageURL);
}
