/*
 * Runs LoadPolicy::Decide and LoadPolicy::PageMayOpen over tables of addresses, with no window,
 * page or network behind them. A row of the main table fills a FakeEnvironment and a TabState,
 * goes through Decide once, and has six fields of the returned Decision compared with the row's
 * expectations. The fake answers the policy's questions from plain fields and counts the two
 * questions whose asking has an effect, so a second test can check when they are asked as well as
 * what is decided. The last test covers the addresses a page may open in a tab of its own.
 */
#include "tab/load_policy.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "core/text.h"

namespace {

using LoadPolicy::Action;
using LoadPolicy::Command;

// The rest of the program as the policy sees it, set per case; it remembers
// which questions with side effects were asked.
struct FakeEnvironment : LoadPolicy::Environment {
  bool https_only = false;
  bool block_ads = false;
  // The default lies far outside the windows these tests exercise, so a row has a recent input
  // only when it sets a small value itself.
  double seconds_since_input = 1e9;  // the clock: time since the last key or click
  bool app_active = true;
  bool current_tab = true;
  bool in_page = true;  // the last press went to the page, not to the window's controls
  // AllowDownloadBurst uses this up by one per ask. A row that sets 0 makes the very first ask
  // fail.
  int downloads_allowed = 100;  // the window's burst allowance left

  int cookie_refreshes = 0;
  int burst_asks = 0;

  bool HttpsOnly() override { return https_only; }
  bool BlockAds() override { return block_ads; }
  // Stricter than RecentInput: the application must be active and the tab in front as well. With
  // input 2 s ago in a background tab, RecentInput(10) is true and UserGesture(10) false, which is
  // how a row can log "geste récent : oui" and still expect a refusal.
  bool UserGesture(double s) override { return RecentInput(s) && app_active && current_tab; }
  // Adds the place of the last press to UserGesture, so Return in the address field satisfies
  // UserGesture but not this. The rows with in_page = false depend on that difference.
  bool PageGesture(double s) override { return UserGesture(s) && in_page; }
  // The limit itself is outside the window: input exactly s seconds ago no longer counts.
  bool RecentInput(double s) override { return seconds_since_input < s; }
  std::string UpgradeFor(const std::string& url) override {
    return Text::ContainsNoCase(url, "localhost") ? "" : "https://" + url.substr(7);
  }
  bool HostBlocked(const std::string& url) override { return Text::ContainsNoCase(url, "tracker.test"); }
  void RefreshCookies() override { ++cookie_refreshes; }
  // Matches before a query too, so "app.dmg?x=1" still counts as a known extension.
  bool LooksLikeDownload(const std::string& url) override { return Text::ContainsNoCase(url, ".dmg"); }
  bool MightBeDownload(const std::string& url) override {
    // A sign-in address is excluded even when it contains "download", here one containing
    // "login.".
    return Text::ContainsNoCase(url, "download") && !IsAuthURL(url);
  }
  bool IsAuthURL(const std::string& url) override { return Text::ContainsNoCase(url, "login."); }
  bool AllowDownloadBurst() override {
    // Counted before the answer is known, so refused asks are included.
    ++burst_asks;
    // The old value is compared and then lowered: 1 allows this ask and leaves 0, and the next ask
    // is refused and leaves -1.
    return downloads_allowed-- > 0;
  }
};

// One row of the main table: what goes in, then what must come out. The defaults describe an awake
// tab with no recent input that simply loads its address, so a row spells out just what differs
// from that.
struct Case {
  const char* name;
  std::string url;
  // tab
  bool sleeping = false;
  // The one-shot pass. It is set on a command's address in one row and on an http address under
  // HTTPS-only in another, to show which rule wins.
  std::string allow_url;
  std::vector<std::string> checked;
  std::string explicit_host;
  // When true, the upgrade is expected to cancel the load and give the https address in value.
  // When false, the row expects the load to go ahead with the address in upgrade_if_main_frame,
  // unless plain_frames is false.
  bool main_frame = false;
  // False stands for an https page. An http address is then upgraded at once even though
  // main_frame is false, as in the row with no input for 7 s.
  bool plain_frames = true;
  std::string handed_url;
  // Separates a disk image typed as the address from one the page moves to afterwards: both rows
  // have in_page = false, and the download is expected only where this equals url.
  std::string asked_url;
  // settings and clock
  bool https_only = false;
  bool block_ads = false;
  double since_input = 1e9;
  bool current_tab = true;
  bool in_page = true;
  int downloads_allowed = 100;
  // expected
  Action action = Action::Load;
  // Stays false for Download and Probe, where the page's own request must go out, and is true for
  // refusals, commands and upgrades.
  bool cancel = false;
  Command command = Command::None;
  std::string value;
  // Compared as a whole, so order and number matter, and a row that leaves it empty asserts that
  // nothing was logged.
  std::vector<std::string> logs;
  std::string upgrade_if_main_frame;
};

TEST(LoadPolicyTest, RulesApplyInTheirFixedOrder) {
  // Designated initializers must follow the order in which Case declares its fields, so a new
  // field's position there decides where rows may name it.
  const Case cases[] = {
      {.name = "a sleeping tab unloads its page", .url = "about:blank", .sleeping = true,
       .action = Action::LetSleepingUnload},
      {.name = "about:blank in an awake tab goes through", .url = "about:blank"},
      {.name = "a sleeping tab's command is still a command", .url = "http://vovazur.ido/dlready", .sleeping = true,
       .action = Action::TabCommand, .cancel = true, .command = Command::DlReady},
      {.name = "blocked", .url = "http://vovazur.ido/blocked?u=http://x.test/", .action = Action::TabCommand,
       .cancel = true, .command = Command::Blocked},
      {.name = "dltrace", .url = "http://vovazur.ido/dltrace?i=Download", .action = Action::TabCommand,
       .cancel = true, .command = Command::DlTrace},
      {.name = "httpback in capitals", .url = "HTTP://VOVAZUR.IDO/HTTPBACK", .action = Action::TabCommand,
       .cancel = true, .command = Command::HttpBack},
      {.name = "httpok", .url = "http://vovazur.ido/httpok?u=http%3A%2F%2Fold.test%2F", .action = Action::TabCommand,
       .cancel = true, .command = Command::HttpOk},
      {.name = "another command is the window's", .url = "http://vovazur.ido/newtab?x=1",
       .action = Action::WindowCommand, .cancel = true},
      {.name = "a command beats the one-shot pass", .url = "http://vovazur.ido/open",
       .allow_url = "http://vovazur.ido/open", .action = Action::WindowCommand, .cancel = true},
      {.name = "external link 3 s after a click", .url = "mailto:a@b.test", .since_input = 3,
       .action = Action::OpenExternal, .cancel = true},
      {.name = "external link 11 s after the last input", .url = "mailto:a@b.test", .since_input = 11,
       .action = Action::RefuseExternal, .cancel = true,
       .logs = {"lien externe refusé (aucun geste récent) : mailto:a@b.test"}},
      {.name = "external link in a background tab", .url = "tel:+3312345678", .since_input = 1, .current_tab = false,
       .action = Action::RefuseExternal, .cancel = true,
       .logs = {"lien externe refusé (aucun geste récent) : tel:+3312345678"}},
      {.name = "refused external link logs its first 60 characters",
       .url = "sms:" + std::string(80, '7'), .action = Action::RefuseExternal, .cancel = true,
       .logs = {"lien externe refusé (aucun geste récent) : sms:" + std::string(56, '7')}},
      {.name = "one-shot pass, letter case ignored", .url = "https://Shop.test/Download",
       .allow_url = "https://shop.test/download", .action = Action::OneShotPass},
      {.name = "a page found earlier", .url = "https://shop.test/download?id=2",
       .checked = {"https://x.test/", "https://shop.test/download?id=2"}, .action = Action::CheckedPage},
      {.name = "the pass beats the upgrade", .url = "http://old.test/", .allow_url = "http://old.test/",
       .https_only = true, .since_input = 1, .action = Action::OneShotPass},
      {.name = "plain link of the page itself with HTTPS-only on", .url = "http://old.test/a?b", .main_frame = true,
       .https_only = true, .since_input = 4, .action = Action::UpgradeHttps, .cancel = true,
       .value = "https://old.test/a?b", .logs = {"lien http ouvert en https : http://old.test/a"}},
      // WebKit does not tell a frame's navigation from the page's: it goes
      // ahead, and only the page's own answer is replaced.
      {.name = "plain navigation of a frame or of the page", .url = "http://old.test/a?b", .https_only = true,
       .since_input = 4, .upgrade_if_main_frame = "https://old.test/a?b"},
      {.name = "a plain download of a frame or of the page", .url = "http://old.test/app.dmg", .https_only = true,
       .since_input = 4, .action = Action::Download,
       .logs = {"lien détecté (extension connue) : http://old.test/app.dmg ; geste récent : oui"},
       .upgrade_if_main_frame = "https://old.test/app.dmg"},
      // Whoever starts it: a script, a redirect, long after the last input.
      {.name = "plain address from an https page, no input for 7 s", .url = "http://old.test/?q=1",
       .plain_frames = false, .https_only = true, .since_input = 7, .action = Action::UpgradeHttps, .cancel = true,
       .value = "https://old.test/?q=1", .logs = {"lien http ouvert en https : http://old.test/"}},
      {.name = "plain address from a plain page, no input for 7 s", .url = "http://old.test/", .https_only = true,
       .since_input = 7, .upgrade_if_main_frame = "https://old.test/"},
      {.name = "a host the upgrade leaves alone", .url = "http://localhost:3000/", .https_only = true,
       .since_input = 1},
      {.name = "HTTPS-only off", .url = "http://old.test/", .since_input = 1},
      {.name = "a tracker reached by a page", .url = "https://ads.tracker.test/pixel", .block_ads = true,
       .action = Action::BlockHost, .cancel = true},
      {.name = "a tracker the user typed", .url = "https://www.tracker.test/", .explicit_host = "tracker.test",
       .block_ads = true},
      {.name = "a tracker while ad blocking is off", .url = "https://ads.tracker.test/pixel"},
      // The page's own request goes out: its answer is saved, never fetched again.
      {.name = "a disk image clicked", .url = "https://shop.test/app.dmg", .since_input = 2,
       .action = Action::Download, .cancel = false,
       .logs = {"lien détecté (extension connue) : https://shop.test/app.dmg ; geste récent : oui"}},
      {.name = "a disk image without a gesture", .url = "https://shop.test/app.dmg?x=1",
       .action = Action::RefuseDownload, .cancel = true,
       .logs = {"lien détecté (extension connue) : https://shop.test/app.dmg ; geste récent : non"}},
      {.name = "a disk image clicked in a background tab", .url = "https://shop.test/app.dmg", .since_input = 2,
       .current_tab = false, .action = Action::RefuseDownload, .cancel = true,
       .logs = {"lien détecté (extension connue) : https://shop.test/app.dmg ; geste récent : oui"}},
      // A press in the window's own controls (the Return of a typed address) is not one in the page.
      {.name = "a disk image the page moves to after the typed address", .url = "https://shop.test/app.dmg",
       .asked_url = "https://shop.test/", .since_input = 2, .in_page = false, .action = Action::RefuseDownload,
       .cancel = true, .logs = {"lien détecté (extension connue) : https://shop.test/app.dmg ; geste récent : oui"}},
      {.name = "a disk image typed as the address", .url = "https://shop.test/app.dmg",
       .asked_url = "https://shop.test/app.dmg", .since_input = 2, .in_page = false, .action = Action::Download,
       .logs = {"lien détecté (extension connue) : https://shop.test/app.dmg ; geste récent : oui"}},
      {.name = "the sixth download in a burst", .url = "https://shop.test/app.dmg", .since_input = 2,
       .downloads_allowed = 0, .action = Action::HoldBurst, .cancel = true,
       .logs = {"lien détecté (extension connue) : https://shop.test/app.dmg ; geste récent : oui",
                "téléchargement retenu (trop de téléchargements en peu de temps) : https://shop.test/app.dmg"}},
      {.name = "a suspicious address clicked", .url = "https://shop.test/download?id=3", .since_input = 2,
       .action = Action::Probe, .cancel = false,
       .logs = {"lien détecté (adresse suspecte) : https://shop.test/download ; geste récent : oui"}},
      {.name = "a suspicious address without a gesture", .url = "https://shop.test/download",
       .action = Action::RefuseDownload, .cancel = true,
       .logs = {"lien détecté (adresse suspecte) : https://shop.test/download ; geste récent : non"}},
      // The desktop handed the address over (another program, the command line): the user's own request.
      {.name = "a handed-over address that looks like a download", .url = "https://shop.test/Download?file=1",
       .handed_url = "https://shop.test/download?file=1", .action = Action::Probe, .cancel = false,
       .logs = {"lien détecté (adresse suspecte) : https://shop.test/Download ; geste récent : non"}},
      {.name = "a handed-over disk image", .url = "https://shop.test/app.dmg", .handed_url = "https://shop.test/app.dmg",
       .action = Action::Download, .cancel = false,
       .logs = {"lien détecté (extension connue) : https://shop.test/app.dmg ; geste récent : non"}},
      {.name = "another address than the one handed over", .url = "https://shop.test/app.dmg?next",
       .handed_url = "https://shop.test/", .action = Action::RefuseDownload, .cancel = true,
       .logs = {"lien détecté (extension connue) : https://shop.test/app.dmg ; geste récent : non"}},
      {.name = "an ordinary page", .url = "https://shop.test/"},
  };
  for (const Case& c : cases) {
    // Built anew for each row because Decide changes it: a burst allowance used up by one row
    // would otherwise leak into the next.
    FakeEnvironment env;
    env.https_only = c.https_only;
    env.block_ads = c.block_ads;
    env.seconds_since_input = c.since_input;
    env.current_tab = c.current_tab;
    env.in_page = c.in_page;
    env.downloads_allowed = c.downloads_allowed;
    LoadPolicy::TabState tab;
    tab.sleeping = c.sleeping;
    tab.allow_url = c.allow_url;
    // A pointer to the row's own list, not a copy; the row outlives the call to Decide.
    tab.checked_pages = &c.checked;
    tab.explicit_host = c.explicit_host;
    tab.main_frame = c.main_frame;
    tab.plain_frames = c.plain_frames;
    tab.handed_url = c.handed_url;
    tab.asked_url = c.asked_url;

    LoadPolicy::Decision d = LoadPolicy::Decide(c.url, tab, env);
    // EXPECT rather than ASSERT, so one run reports every differing field and goes on to the
    // remaining rows. The row's name is what identifies it in the output.
    EXPECT_EQ(d.action, c.action) << c.name;
    EXPECT_EQ(d.cancel, c.cancel) << c.name;
    EXPECT_EQ(d.command, c.command) << c.name;
    EXPECT_EQ(d.value, c.value) << c.name;
    EXPECT_EQ(d.logs, c.logs) << c.name;
    EXPECT_EQ(d.upgrade_if_main_frame, c.upgrade_if_main_frame) << c.name;
  }
}

// Checks the questions rather than the decision: cookies must be refreshed once for a load that
// gets past the commands, and the burst allowance asked for only when a download would otherwise
// start. An extra ask would use up allowance for a download that never began.
TEST(LoadPolicyTest, CookiesAreRefreshedAndTheBurstAskedOnlyOnTheWayToADownload) {
  struct Probe {
    std::string url;
    // 1 s counts as a gesture and 20 s does not. The two app.dmg rows differ in nothing else, and
    // their expected burst asks are 1 and 0.
    double since_input;
    int cookie_refreshes;
    int burst_asks;
  };
  const Probe probes[] = {
      {"http://vovazur.ido/blocked", 1, 0, 0},   // commands end before
      {"https://shop.test/", 1, 1, 0},           // every load that reaches the guard
      {"https://shop.test/download", 1, 1, 0},   // a probe does not count as a start
      {"https://shop.test/app.dmg", 20, 1, 0},   // refused before the window is asked
      {"https://shop.test/app.dmg", 1, 1, 1},    // asking records the start
  };
  for (const Probe& p : probes) {
    FakeEnvironment env;
    env.seconds_since_input = p.since_input;
    // The decision is dropped, since only the counters matter here. The tab is a default TabState,
    // so Decide has to cope with a tab about which nothing was set.
    LoadPolicy::Decide(p.url, {}, env);
    EXPECT_EQ(env.cookie_refreshes, p.cookie_refreshes) << p.url;
    EXPECT_EQ(env.burst_asks, p.burst_asks) << p.url;
  }
}

}  // namespace

namespace {

// A tab of its own for a script, data, a file or a page of ours would look like the browser's.
TEST(LoadPolicyTest, APageOpensOnlyWebAddressesAndEmptyPagesInATabOfTheirOwn) {
  // Schemes are tried in mixed letter case on both sides, so a case-sensitive comparison would
  // fail here. about:blank must match as a whole: about:srcdoc shares its scheme and is refused.
  const std::pair<const char*, bool> cases[] = {
      {"http://shop.test/a", true},
      {"HTTPS://shop.test/", true},
      {"about:blank", true},
      {"About:Blank", true},
      {"javascript:document.write('x')", false},
      {"JavaScript:1", false},
      {"data:text/html,<title>Nouvel onglet</title>", false},
      {"file:///etc/passwd", false},
      {"file:///run/user/0/rezuvid/rezuvid_newtab.html", false},
      {"blob:https://shop.test/0c5e", false},
      {"about:srcdoc", false},
      {"", false},
  };
  // The address is printed with a failure, and the loop still tries the others.
  for (const auto& [url, opens] : cases) EXPECT_EQ(LoadPolicy::PageMayOpen(url), opens) << url;
}

}  // namespace
