// Page requests the user decides (notifications, camera, microphone,
// location) and page notifications posted on the desktop.
#include <utility>

#include "core/host_key.h"
#include "core/loc.h"
#include "platform/dialogs.h"
#include "platform/loop.h"
#include "siteperms/notifier.h"
#include "siteperms/site_perm_store.h"
#include "siteperms/site_perms.h"
#include "tab/browser_tab.h"
#include "window/main_window.h"

namespace {

constexpr std::size_t kTitleChars = 120;
constexpr std::size_t kBodyChars = 300;

}  // namespace

bool MainWindow::NotifTabVisible(BrowserTab* tab) {
  if (!tab || !tab->HasView() || !tab->Web().IsVisible()) return false;
  if (tab == CurrentTab()) return true;
  return SplitActive() && IsSplitPane(*tab);
}

void MainWindow::NotifAsk(BrowserTab* tab, const std::string& host,
                          std::shared_ptr<platform::PermissionRequest> request) {
  if (WindowClosed || !tab) return;  // dropped: refused
  mNotifAsks.push_back({tab, tab->LifeToken(), host, std::move(request)});
  // Never a dialog inside the web view's own signal.
  if (mNotifBusy) return;  // the question open now takes it up after its own
  platform::CallLater(0, [this, life = std::weak_ptr<char>(notif_life_)] {
    if (!life.expired()) NotifAskTurn();
  });
}

// One question of the window at a time; each request is decided again when
// its turn comes, since an earlier answer may have decided it.
void MainWindow::NotifAskTurn() {
  if (mNotifBusy) return;
  mNotifBusy = true;
  const std::weak_ptr<char> life = notif_life_;
  while (!WindowClosed && !mNotifAsks.empty()) {
    PendingAsk ask = std::move(mNotifAsks.front());
    mNotifAsks.pop_front();
    if (ask.tab_life.expired() || !HasTab(ask.tab)) continue;
    // The tab has moved on to another site: its request goes with the page it came from.
    if (Vault::HostOfURL(ask.tab->PageURL) != ask.host) continue;
    const bool allowed = NotifDecide(*ask.tab, ask.host, *ask.request, life);
    if (life.expired()) return;  // the window went while its question was open
    if (ask.tab_life.expired() || WindowClosed) continue;  // dropped: refused
    if (allowed)
      ask.request->Allow();
    else
      ask.request->Deny();
  }
  mNotifAsks.clear();
  mNotifBusy = false;
}

bool MainWindow::NotifDecide(BrowserTab& tab, const std::string& host, platform::PermissionRequest& request,
                             const std::weak_ptr<char>& life) {
  const std::weak_ptr<const void> tab_life = tab.LifeToken();
  for (const std::string& kind : SitePerms::KindsOf(request.Kind())) {
    if (tab_life.expired()) return false;
    const SitePerms::Decision d = SitePerms::DecideFor(tab, host, kind);
    if (d == SitePerms::Decision::Deny) return false;
    if (d == SitePerms::Decision::Allow) continue;
    const std::string site = AppModeID.empty() ? host : AppModeName;
    platform::dialogs::Question question{SitePerms::QuestionFor(kind, site), "",
                                         {Loc::T("Autoriser"), Loc::T("Refuser")}};
    if (kind == "x")
      question.explanation =
          Loc::T("Vous pourrez modifier ce choix dans les Préférences, onglet Sites web, Notifications.");
    const bool yes = platform::dialogs::Ask(question, this) == 0;
    if (life.expired()) return false;
    // The tab may have gone while the question was open: a site's rule is kept all the same.
    if (kind == "x") {
      SitePerms::SetPerm(host, "x", yes ? "g" : "n");
      if (yes) Notifier::RequestPermission();
      RefreshSitePerms();
    } else if (!tab_life.expired()) {
      tab.PageAnswers()[kind] = yes;
    }
    if (!yes) return false;
  }
  return true;
}

void MainWindow::NotifShow(BrowserTab* tab, const std::string& host, const platform::PageNotification& shown) {
  if (!tab || IsPrivate || WindowClosed || host.empty() || SitePerms::Perm(host, "x") != "g") return;
  if (!tab->NotifBudget.Take(platform::MonotonicMicros() / 1000)) return;
  const std::string subtitle = AppModeID.empty() ? host : AppModeName;
  const std::string thread = "rezuvid.site." + host + (shown.tag.empty() ? "" : "." + shown.tag);
  auto click = [this, life = std::weak_ptr<char>(notif_life_), tab_life = tab->LifeToken(), tab,
                page = shown.click] {
    if (life.expired() || WindowClosed) return;
    Present();
    if (tab_life.expired() || !HasTab(tab)) return;
    SelectTab(IndexOf(tab));
    if (page) page();
  };
  Notifier::PostSite(SitePerms::Cut(shown.title, kTitleChars), SitePerms::Cut(shown.body, kBodyChars), subtitle,
                     thread, std::move(click));
}
