// The window's side of page requests the user decides (the questions are
// their own part) and page notifications posted on the desktop.
#include <utility>

#include "platform/loop.h"
#include "siteperms/notifier.h"
#include "siteperms/site_perm_store.h"
#include "siteperms/site_perms.h"
#include "tab/browser_tab.h"
#include "siteperms_ui/permission_questions.h"
#include "tabs/split_view.h"
#include "window/main_window.h"
#include "window/window_parts.h"

namespace {

// Posts a page's notification on the desktop once the window, the site's permission and the tab's
// turn allow it, and leads a click back to that tab. The click can come much later, so its handler
// carries life tokens and tests them before it touches the window or the tab.
constexpr std::size_t kTitleChars = 120;
constexpr std::size_t kBodyChars = 300;

}  // namespace

bool MainWindow::NotifTabVisible(BrowserTab* tab) {
  if (!tab || !tab->HasView() || !tab->Web().IsVisible()) return false;
  if (tab == CurrentTab()) return true;
  // A split view's other pane is on screen too, though it is not the current tab.
  return parts_->Split().Active() && parts_->Split().IsPane(tab->State());
}

void MainWindow::NotifShow(BrowserTab* tab, const std::string& host, const platform::PageNotification& shown) {
  if (!tab || IsPrivate || WindowClosed || host.empty() || SitePerms::Perm(host, "x") != "g") return;
  if (!tab->TakeNotificationTurn(platform::MonotonicMicros() / 1000)) return;
  const std::string subtitle = SiteName(host);
  // Host "example.org" with tag "chat" gives "rezuvid.site.example.org.chat"; without a tag, the
  // site's notifications share one thread.
  const std::string thread = "rezuvid.site." + host + (shown.tag.empty() ? "" : "." + shown.tag);
  auto click = [this, life = parts_->Questions().Life(), tab_life = tab->LifeToken(), tab,
                page = shown.click] {
    if (life.expired() || WindowClosed) return;
    Present();
    // The window comes forward even when the tab has gone.
    if (tab_life.expired() || !HasTab(tab)) return;
    SelectTab(tabs_.IndexOf(tab));
    if (page) page();
  };
  Notifier::PostSite(SitePerms::Cut(shown.title, kTitleChars), SitePerms::Cut(shown.body, kBodyChars), subtitle,
                     thread, std::move(click));
}
