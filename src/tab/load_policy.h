#pragma once
// The tab's load policy as a decision: what to do with a navigation the web
// view is about to make, by rules tried in a fixed order (sleeping unload,
// the tab's own page commands, the window's page commands, external links,
// the one-shot pass, pages found earlier, the HTTPS upgrade, blocked hosts,
// then the download guard). It acts on nothing itself: the tab carries the
// decision out, so the order can be tested without a web view.

#include <string>
#include <vector>

namespace LoadPolicy {

enum class Action {
  LetSleepingUnload,  // a sleeping tab unloads its page
  TabCommand,         // a page command the tab handles (see Command)
  WindowCommand,      // any other page command: the window's
  OpenExternal,       // hand the address to the desktop
  RefuseExternal,     // an external link without a recent gesture
  OneShotPass,        // the pass matched: empty it and load
  CheckedPage,        // a page found earlier: load
  UpgradeHttps,       // load Value (the https form) 1 ms later instead
  BlockHost,          // a host of the ad and tracker table: count it
  RefuseDownload,     // a download without a recent gesture: count it
  HoldBurst,          // too many downloads at once: count it
  Download,           // a link to a file: load; its answer is saved
  Probe,              // may be a download: load; the answer tells
  Load,               // nothing to say: load
};

enum class Command { None, Blocked, DlTrace, DlReady, HttpBack, HttpOk };

struct Decision {
  Action action = Action::Load;
  bool cancel = false;
  Command command = Command::None;
  std::string value;              // UpgradeHttps: the address to load
  // A plain navigation of a frame not known to be the main one goes ahead
  // as decided; should its answer turn out to be the tab's own page, this
  // https form is loaded instead. Empty when no upgrade applies.
  std::string upgrade_if_main_frame;
  std::vector<std::string> logs;  // download-log lines, written in this order
};

// What the decision needs of the tab.
struct TabState {
  bool sleeping = false;
  std::string allow_url;                  // the one-shot pass
  const std::vector<std::string>* checked_pages = nullptr;
  std::string explicit_host;              // host key the user asked for
  // Whether the tab's own page navigates; unknown for most navigations.
  // Only the tab's page is ever upgraded: a frame's load keeps its address.
  bool main_frame = false;
  // The page shown may hold frames that load plain http (a page over http,
  // a file): a plain navigation of unknown frame may then be a frame's, let
  // go ahead and taken at its answer. The frames of an https page never load
  // plain http (the engine refuses the request once asked), so there such a
  // navigation is cancelled at once; the tab finds out whose it was before
  // loading its https form. An own page or an empty tab holds none.
  bool plain_frames = true;
  std::string handed_url;                 // the address the desktop handed over for this tab
  std::string asked_url;                  // the address the tab was asked to load (typed, opened), until it begins
};

// What the decision asks of the rest of the program, only when a rule needs it.
class Environment {
 public:
  virtual ~Environment() = default;
  virtual bool HttpsOnly() = 0;
  virtual bool BlockAds() = 0;
  // A key or mouse press within seconds, the program active and the tab current.
  virtual bool UserGesture(double seconds) = 0;
  // UserGesture, with that press in the page itself: not in the window's own
  // controls, such as the Return that loaded a typed address.
  virtual bool PageGesture(double seconds) = 0;
  // A key or mouse press within seconds, nothing else.
  virtual bool RecentInput(double seconds) = 0;
  virtual std::string UpgradeFor(const std::string& url) = 0;
  virtual bool HostBlocked(const std::string& url) = 0;
  virtual void RefreshCookies() = 0;
  virtual bool LooksLikeDownload(const std::string& url) = 0;
  virtual bool MightBeDownload(const std::string& url) = 0;
  virtual bool IsAuthURL(const std::string& lower_url) = 0;
  // The window allows one more download that starts by itself, and counts it;
  // true when the tab has no window.
  virtual bool AllowDownloadBurst() = 0;
};

Decision Decide(const std::string& url, const TabState& tab, Environment& env);
// Whether a page may have url opened in a new tab: a web address or an empty
// page, never a script, data, a file or a page of the program's own.
bool PageMayOpen(const std::string& url);
// The activity-log line of an upgraded plain address.
std::string UpgradeLog(const std::string& url);

}  // namespace LoadPolicy
