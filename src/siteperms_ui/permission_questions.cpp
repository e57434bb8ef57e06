#include "siteperms_ui/permission_questions.h"

#include <utility>

#include "core/host_key.h"
#include "core/loc.h"
#include "platform/loop.h"
#include "siteperms/notifier.h"
#include "siteperms/site_perm_store.h"
#include "siteperms/site_perms.h"
#include "tab/browser_tab.h"

void PermissionQuestions::Ask(BrowserTab* tab, const std::string& host,
                              std::shared_ptr<platform::PermissionRequest> request) {
  if (window_.IsClosing() || !tab) return;  // dropped: refused
  waiting_.push_back({tab, tab->LifeToken(), host, tab->BeginCount(), std::move(request)});
  // Never a dialog inside the web view's own signal.
  if (busy_) return;  // the question open now takes it up after its own
  platform::CallLater(0, [this, life = Life()] {
    if (!life.expired()) Turn();
  });
}

void PermissionQuestions::Turn() {
  if (busy_) return;
  busy_ = true;
  const std::weak_ptr<char> life = life_;
  while (!window_.IsClosing() && !waiting_.empty()) {
    Pending ask = std::move(waiting_.front());
    waiting_.pop_front();
    if (ask.tab_life.expired() || !host_.HoldsTab(ask.tab)) continue;
    // The tab has moved on: its request goes with the page it came from.
    if (!StillOnPage(ask)) continue;
    const bool allowed = Decide(ask);
    if (life.expired()) return;  // the window went while its question was open
    if (ask.tab_life.expired() || window_.IsClosing()) continue;  // dropped: refused
    if (allowed)
      ask.request->Allow();
    else
      ask.request->Deny();
  }
  waiting_.clear();
  busy_ = false;
}

void PermissionQuestions::PageMoved() {
  if (!asking_ || !close_question_) return;
  if (StillOnPage(*asking_) && host_.HoldsTab(asking_->tab)) return;
  withdrawn_ = true;
  // Closing answers it: the modal wait returns after this call.
  std::exchange(close_question_, nullptr)();
}

bool PermissionQuestions::StillOnPage(const Pending& ask) {
  return !ask.tab_life.expired() && ask.tab->BeginCount() == ask.page && Vault::HostOfURL(ask.tab->State().PageURL()) == ask.host;
}

bool PermissionQuestions::Decide(const Pending& ask) {
  const std::weak_ptr<char> life = life_;
  BrowserTab& tab = *ask.tab;
  const std::string& host = ask.host;
  for (const std::string& kind : SitePerms::KindsOf(ask.request->Kind())) {
    if (!StillOnPage(ask)) return false;
    const SitePerms::Decision d = SitePerms::DecideFor(tab.Permissions(), host, kind);
    if (d == SitePerms::Decision::Deny) return false;
    if (d == SitePerms::Decision::Allow) continue;
    platform::dialogs::Question question{SitePerms::QuestionFor(kind, host_.SiteName(host)), "",
                                         {Loc::T("Autoriser"), Loc::T("Refuser")}};
    if (kind == "x")
      question.explanation =
          Loc::T("Vous pourrez modifier ce choix dans les Préférences, onglet Sites web, Notifications.");
    // A press meant for the page (the second click of a double-click, the
    // Enter after a typed name) must not answer it.
    question.unasked = true;
    question.on_shown = [this, life](std::function<void()> close) {
      if (!life.expired()) close_question_ = std::move(close);
    };
    asking_ = &ask;
    const bool yes = host_.AskUser(question) == 0;
    if (life.expired()) return false;
    asking_ = nullptr;
    close_question_ = nullptr;
    // Closed because its page went: nobody answered, nothing is kept.
    if (std::exchange(withdrawn_, false)) return false;
    // The site's notification rule is the site's, kept whatever the tab does
    // meanwhile; an answer for the page holds only while that page shows.
    if (kind == "x") {
      SitePerms::SetPerm(host, "x", yes ? "g" : "n");
      // The engine tells the page the answer itself; only other pages need a new process.
      if (StillOnPage(ask)) SitePerms::NoteNotificationsKnown(tab.Permissions(), host);
      if (yes) Notifier::RequestPermission();
      host_.SitePermsChanged();
    } else if (StillOnPage(ask)) {
      tab.Permissions().PageAnswers()[kind] = yes;
    }
    if (!yes || !StillOnPage(ask)) return false;
  }
  return true;
}
