#include "tab/load_policy.h"

#include "core/host_key.h"
#include "core/text.h"
#include "downloads/download_manager.h"
#include "tab/external_link.h"
#include "tab/page_signals.h"

namespace LoadPolicy {
namespace {

Decision Make(Action action, bool cancel) {
  Decision d;
  d.action = action;
  d.cancel = cancel;
  return d;
}

// The rules after the upgrade: blocked hosts, then the download guard.
Decision DecideLoad(const std::string& url, const TabState& tab, Environment& env);

}  // namespace

Decision Decide(const std::string& url, const TabState& tab, Environment& env) {
  if (tab.sleeping && Text::StartsWithNoCase(url, "about:")) return Make(Action::LetSleepingUnload, false);

  if (PageSignals::IsCommand(url)) {
    static const std::pair<const char*, Command> kTabCommands[] = {
        {"blocked", Command::Blocked}, {"dltrace", Command::DlTrace}, {"dlready", Command::DlReady},
        {"httpback", Command::HttpBack}, {"httpok", Command::HttpOk}};
    for (const auto& [name, command] : kTabCommands)
      if (PageSignals::IsCommandNamed(url, name)) {
        Decision d = Make(Action::TabCommand, true);
        d.command = command;
        return d;
      }
    return Make(Action::WindowCommand, true);
  }

  if (ExternalLink::IsExternal(url)) {
    if (env.UserGesture(10)) return Make(Action::OpenExternal, true);
    Decision d = Make(Action::RefuseExternal, true);
    d.logs.push_back("lien externe refusé (aucun geste récent) : " + Text::LeftChars(url, 60));
    return d;
  }

  if (!tab.allow_url.empty() && Text::EqualsNoCase(tab.allow_url, url)) return Make(Action::OneShotPass, false);

  if (tab.checked_pages)
    for (const std::string& page : *tab.checked_pages)
      if (Text::EqualsNoCase(page, url)) return Make(Action::CheckedPage, false);

  // Whoever asks for a plain address (a key, a click, a script, a redirect),
  // its https form goes out instead. Where a frame may be asking, the
  // navigation goes ahead and is taken at its answer should it be the page's.
  std::string upgraded;
  if (env.HttpsOnly() && Text::StartsWithNoCase(url, "http://")) upgraded = env.UpgradeFor(url);
  if (!upgraded.empty() && (tab.main_frame || !tab.plain_frames)) {
    Decision d = Make(Action::UpgradeHttps, true);
    d.value = upgraded;
    d.logs.push_back(UpgradeLog(url));
    return d;
  }
  Decision d = DecideLoad(url, tab, env);
  if (!d.cancel) d.upgrade_if_main_frame = upgraded;
  return d;
}

bool PageMayOpen(const std::string& url) {
  return Text::StartsWithNoCase(url, "http://") || Text::StartsWithNoCase(url, "https://") ||
         Text::EqualsNoCase(url, "about:blank");
}

std::string UpgradeLog(const std::string& url) { return "lien http ouvert en https : " + DownloadManager::ShortURL(url); }

namespace {

Decision DecideLoad(const std::string& url, const TabState& tab, Environment& env) {
  if (env.BlockAds() && env.HostBlocked(url)) {
    bool asked_for = !tab.explicit_host.empty() && Text::EqualsNoCase(tab.explicit_host, Vault::HostOfURL(url));
    if (!asked_for) return Make(Action::BlockHost, true);
  }

  env.RefreshCookies();

  bool known = env.LooksLikeDownload(url);
  bool suspicious = !known && env.MightBeDownload(url);
  if (!known && !suspicious) return Make(Action::Load, false);

  std::vector<std::string> logs;
  logs.push_back(std::string("lien détecté (") + (known ? "extension connue" : "adresse suspecte") +
                 ") : " + DownloadManager::ShortURL(url) + " ; geste récent : " +
                 (env.RecentInput(10) ? "oui" : "non"));
  auto with_logs = [&](Decision d) {
    d.logs.insert(d.logs.begin(), logs.begin(), logs.end());
    return d;
  };

  bool sign_in = suspicious && env.IsAuthURL(Text::Lower(url));
  // An address handed over by the desktop (a link clicked in another program,
  // the command line, a launcher) is the user's own request, with no press in the page.
  const bool handed = !tab.handed_url.empty() && Text::EqualsNoCase(tab.handed_url, url);
  // The address the user asked for is the user's own request too; anything
  // else needs a press in the page, which a typed address is not.
  const bool asked = !tab.asked_url.empty() && Text::EqualsNoCase(tab.asked_url, url);
  if (!env.PageGesture(10) && !sign_in && !handed && !asked) return with_logs(Make(Action::RefuseDownload, true));

  if (known && !env.AllowDownloadBurst()) {
    logs.push_back("téléchargement retenu (trop de téléchargements en peu de temps) : " +
                   DownloadManager::ShortURL(url));
    return with_logs(Make(Action::HoldBurst, true));
  }

  // The page's request goes out as the page made it (a form's POST too); what
  // the answer is decides whether it is saved. Nothing is asked twice.
  return with_logs(Make(known ? Action::Download : Action::Probe, false));
}

}  // namespace

}  // namespace LoadPolicy
