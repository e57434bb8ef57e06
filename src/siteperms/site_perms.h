#pragma once
// Per-site permissions and the HTTPS-only upgrade.

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/webview.h"

namespace SitePerms {

// A tab as the site rules see it; the tab implements it.
class Tab {
 public:
  // The tab's web view, made now if it has none yet.
  virtual platform::WebView& Web() = 0;
  // The address of the page the tab shows, as it is when asked.
  virtual const std::string& ShownURL() const = 0;
  virtual bool InPrivateWindow() const = 0;
  // Whether the user sees the tab's page now.
  virtual bool ShownToUser() = 0;
  // The user's answers for the page shown, by kind: kept for the page's
  // life, as the system keeps its own, and forgotten when a new one begins.
  virtual std::map<std::string, bool>& PageAnswers() = 0;
  // The host of the tab's page and its notification rule (see
  // NotificationRule) as the tab's web process was told them; both empty
  // before the first web page.
  struct NotificationsKnown {
    std::string host, rule;
  };
  virtual NotificationsKnown& KnownNotifications() = 0;
  // A request only the user can decide: the tab's window asks, in its turn,
  // and answers it.
  virtual void AskUser(const std::string& host, std::shared_ptr<platform::PermissionRequest> request) = 0;
  // A notification of the page, for the tab's window to post.
  virtual void PostNotification(const std::string& host, const platform::PageNotification& shown) = 0;

 protected:
  ~Tab() = default;
};

enum class Decision { Allow, Deny, Ask };

// What becomes of a page's request of a kind ("c", "m", "l" or "x") under
// the host's rule ("a", "n" or "g"): a block refuses; notifications are
// refused in a private window, allowed when granted, and asked for only from
// a page the user sees with asking on; camera, microphone and location are
// asked for from a page the user sees (the rule "g" means nothing for them).
Decision Decide(const std::string& kind, const std::string& rule, bool private_window, bool visible,
                bool asking);
// The kinds a request is of, in the order they are asked: camera before microphone.
std::vector<std::string> KindsOf(platform::PermissionKind kind);
// Decide for one kind of the tab's request, the page's earlier answers first.
Decision DecideFor(Tab& tab, const std::string& host, const std::string& kind);
// The question asked for a kind, naming the site (or web app) shown.
std::string QuestionFor(const std::string& kind, const std::string& site);

// The text cut to limit characters (code points), "…" after a cut.
std::string Cut(const std::string& text, std::size_t limit);

// At most kBurst notifications of one tab in any kWindowMs: a page cannot flood the desktop.
class ShowBudget {
 public:
  static constexpr std::size_t kBurst = 5;
  static constexpr std::int64_t kWindowMs = 2000;
  // True, counting one, while fewer than kBurst were taken in the kWindowMs before now_ms.
  bool Take(std::int64_t now_ms);

 private:
  std::deque<std::int64_t> taken_;
};

// The origins whose notifications the rules decide: every host granted or
// blocked, over http and https, bare and with "www.".
platform::NotificationOrigins DecidedOrigins();
// The host's notification rule as DecidedOrigins tells it to a new web
// process: "g" granted, "n" blocked, "" neither.
std::string NotificationRule(const std::string& host);
// The tab's page now knows the host's notification rule as it stands: the
// page itself was answered.
void NoteNotificationsKnown(Tab& tab, const std::string& host);

// The hosts the user let use plain HTTP in this run, in the order allowed;
// never saved, never shrinking.
const std::vector<std::string>& HttpExceptions();
// Adds the host key to HttpExceptions once; the empty host adds nothing.
void AllowHttp(const std::string& host);
// Whether the host key is in HttpExceptions.
bool HttpAllowed(const std::string& host);
// A host that stays on HTTP as the machine's own or the local network's:
// empty, with a port or "[", a single label, a local suffix, or only digits and dots.
bool IsLocalHost(const std::string& host);
// Puts the site's permission rules into the tab's page when url is an http
// or https address, and has the rules decide every request of the tab's web
// view (frames too) and its notifications go to the tab's window; never fails.
// When the host's notification rule is no longer the one the tab's web
// process knows, the page's next load starts a new process.
void Apply(Tab& tab, const std::string& url);
// The script that sets window.__dorvPerms to the camera, microphone and
// location rules of url's host.
std::string RulesScript(const std::string& url);
// The page shown when the HTTPS form of a plain address failed, one line in
// French: "Retour" sends the page command "httpback", "Continuer en HTTP" the
// command "httpok" with the plain url percent-encoded.
std::string HttpErrorPage(const std::string& host, const std::string& url);
// HttpErrorPage in the user's language; the host and url are never translated.
std::string TranslatedHttpErrorPage(const std::string& host, const std::string& url);
// The page script that wraps camera, microphone and location requests.
std::string ShimScript();
// The page script that toggles picture in picture on the page's largest
// video with media data; its value is "ok", "exit", "none" or "error".
std::string PipScript();
// With HTTPS-only on, the https form of a plain "http://" address whose host
// is neither local nor allowed plain HTTP in this run; "" otherwise.
std::string UpgradeFor(const std::string& url);
// With HTTPS-only on, the engine's rule list (see
// platform::WebView::TakeContentRulesFrom) that loads in https every plain
// top-level document UpgradeFor would upgrade, whoever asked for it, before
// any request leaves; "" with it off.
std::string UpgradeRules();

namespace testing {
// Empties HttpExceptions, as a new run of the program finds it.
void ClearHttpExceptions();
}  // namespace testing

}  // namespace SitePerms
