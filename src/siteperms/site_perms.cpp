#include "siteperms/site_perms.h"

#include <algorithm>
#include <cctype>
#include <exception>

#include "core/host_key.h"
#include "core/loc.h"
#include "core/own_page.h"
#include "core/script_literal.h"
#include "core/settings_privacy.h"
#include "core/text.h"
#include "platform/crypto.h"
#include "siteperms/site_perm_store.h"

namespace SitePerms {
namespace {

std::vector<std::string>& Exceptions() {
  static std::vector<std::string> hosts;
  return hosts;
}

bool EndsWith(const std::string& text, const std::string& end) {
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// Names of the machine itself and of home and office networks; tried in this order.
constexpr const char* kLocalSuffixes[] = {".localhost", ".local",  ".lan",         ".internal", ".intranet",
                                          ".corp",      ".home",   ".localdomain", ".test"};

// Runs at the start of every main-frame document, before the page's scripts:
// a blocked camera, microphone or location request fails the way a refused
// permission does. The rules arrive later in window.__dorvPerms and are read
// at each request.
constexpr const char* kShim = R"JS((function () {
  try {
    if (window.__dorvPermShim) return;
    Object.defineProperty(window, '__dorvPermShim', {value: true, writable: false, enumerable: false});
  } catch (e) { return; }
  function blocked(kind) {
    try { var p = window.__dorvPerms; return !!p && p[kind] === 'n'; } catch (e) { return false; }
  }
  try {
    var md = navigator.mediaDevices;
    if (md && typeof md.getUserMedia === 'function') {
      var gum = md.getUserMedia.bind(md);
      md.getUserMedia = function (c) {
        try {
          if (c && ((c.video && blocked('c')) || (c.audio && blocked('m')))) {
            var err;
            try { err = new DOMException('Permission denied', 'NotAllowedError'); }
            catch (e) { err = new Error('Permission denied'); err.name = 'NotAllowedError'; }
            return Promise.reject(err);
          }
        } catch (e) {}
        return gum(c);
      };
    }
  } catch (e) {}
  try {
    var geo = navigator.geolocation;
    if (geo) {
      var getPos = geo.getCurrentPosition.bind(geo), watchPos = geo.watchPosition.bind(geo);
      var deny = function (err) {
        if (typeof err !== 'function') return;
        setTimeout(function () {
          err({code: 1, message: 'User denied Geolocation', PERMISSION_DENIED: 1, POSITION_UNAVAILABLE: 2,
               TIMEOUT: 3});
        }, 0);
      };
      geo.getCurrentPosition = function (ok, err, options) {
        if (blocked('l')) { deny(err); return; }
        return getPos(ok, err, options);
      };
      geo.watchPosition = function (ok, err, options) {
        if (blocked('l')) { deny(err); return 0; }
        return watchPos(ok, err, options);
      };
    }
  } catch (e) {}
})();)JS";

// Leaves picture in picture when a video is in it, else puts the largest
// video with media data into it: "exit", "ok", "none" or "error".
constexpr const char* kPip = R"JS((function () {
  try {
    var videos = document.querySelectorAll('video'), best = null, bestArea = 0;
    for (var i = 0; i < videos.length; i++) {
      var r = videos[i].getBoundingClientRect(), area = r.width * r.height;
      if (videos[i].readyState > 0 && area > bestArea) { best = videos[i]; bestArea = area; }
    }
    if (document.pictureInPictureElement) { document.exitPictureInPicture(); return 'exit'; }
    for (var j = 0; j < videos.length; j++) {
      if (videos[j].webkitPresentationMode === 'picture-in-picture') {
        videos[j].webkitSetPresentationMode('inline');
        return 'exit';
      }
    }
    if (!best) return 'none';
    if (typeof best.webkitSetPresentationMode === 'function') {
      best.webkitSetPresentationMode('picture-in-picture');
      return 'ok';
    }
    if (typeof best.requestPictureInPicture === 'function') {
      best.requestPictureInPicture();
      return 'ok';
    }
    return 'none';
  } catch (e) {
    return 'error';
  }
})())JS";

// A host key as the engine's filters match it; "" for one with what no host
// the engine writes holds (a key with a port is local anyway).
std::string HostPattern(const std::string& host) {
  std::string pattern;
  for (char c : host) {
    if (c == '.')
      pattern += R"(\\.)";
    else if (std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_')
      pattern += c;
    else
      return "";
  }
  return pattern;
}

}  // namespace

const std::vector<std::string>& HttpExceptions() { return Exceptions(); }

void AllowHttp(const std::string& host) {
  if (!host.empty() && !HttpAllowed(host)) Exceptions().push_back(host);
}

bool HttpAllowed(const std::string& host) {
  const auto& hosts = Exceptions();
  return std::find(hosts.begin(), hosts.end(), host) != hosts.end();
}

bool IsLocalHost(const std::string& host) {
  const std::string h = Text::Lower(Text::Trim(host));
  if (h.empty()) return true;
  // An IPv6 literal, or a host that kept its port: no public certificate is expected.
  if (h.find_first_of(":[") != std::string::npos) return true;
  if (h.find('.') == std::string::npos) return true;  // a machine name
  for (const char* suffix : kLocalSuffixes)
    if (EndsWith(h, suffix)) return true;
  return h.find_first_not_of("0123456789.") == std::string::npos;
}

std::string RulesScript(const std::string& url) {
  const std::string host = Vault::HostOfURL(url);
  return "window.__dorvPerms={c:" + Js::BreaksEscapedInPage(Perm(host, "c")) +
         ",m:" + Js::BreaksEscapedInPage(Perm(host, "m")) +
         ",l:" + Js::BreaksEscapedInPage(Perm(host, "l")) + "};";
}

void Apply(Tab& tab, const std::string& url) {
  // Every request of the view, frames included, is decided by the page's
  // host; one the user must answer goes to the tab's window.
  tab.Web().OnPermissionRequest = [&tab](std::shared_ptr<platform::PermissionRequest> request) {
    const std::string host = Vault::HostOfURL(tab.ShownURL());
    bool ask = false;
    for (const std::string& kind : KindsOf(request->Kind())) {
      const Decision d = DecideFor(tab, host, kind);
      if (d == Decision::Deny) return request->Deny();
      ask = ask || d == Decision::Ask;
    }
    if (ask)
      tab.AskUser(host, std::move(request));
    else
      request->Allow();
  };
  tab.Web().OnShowNotification = [&tab](const platform::PageNotification& shown) {
    tab.PostNotification(Vault::HostOfURL(tab.ShownURL()), shown);
  };
  if (!Text::StartsWithNoCase(url, "http://") && !Text::StartsWithNoCase(url, "https://")) return;
  if (!tab.InPrivateWindow()) {
    // A private window's context tells its processes of no rule at all.
    const std::string host = Vault::HostOfURL(url), rule = NotificationRule(host);
    Tab::NotificationsKnown& known = tab.KnownNotifications();
    if (known.host == host && known.rule != rule) tab.Web().RenewProcessBeforeNextLoad();
    known = {host, rule};
  }
  try {
    tab.Web().RunScript(RulesScript(url));
  } catch (const std::exception&) {
    // A page that cannot take the rules keeps the ones it had.
  }
}

Decision Decide(const std::string& kind, const std::string& rule, bool private_window, bool visible,
                bool asking) {
  if (rule == "n") return Decision::Deny;
  if (kind == "x") {
    if (private_window) return Decision::Deny;
    if (rule == "g") return Decision::Allow;
    return visible && asking ? Decision::Ask : Decision::Deny;
  }
  return visible ? Decision::Ask : Decision::Deny;
}

std::vector<std::string> KindsOf(platform::PermissionKind kind) {
  switch (kind) {
    case platform::PermissionKind::Camera: return {"c"};
    case platform::PermissionKind::Microphone: return {"m"};
    case platform::PermissionKind::CameraAndMicrophone: return {"c", "m"};
    case platform::PermissionKind::Location: return {"l"};
    case platform::PermissionKind::Notifications: return {"x"};
    default: return {};
  }
}

Decision DecideFor(Tab& tab, const std::string& host, const std::string& kind) {
  // A page without a host is no site that could be asked about.
  const std::string rule = host.empty() ? "n" : Perm(host, kind);
  if (rule == "n") return Decision::Deny;
  if (kind != "x") {
    const auto& answers = tab.PageAnswers();
    if (auto it = answers.find(kind); it != answers.end()) return it->second ? Decision::Allow : Decision::Deny;
  }
  return Decide(kind, rule, tab.InPrivateWindow(), tab.ShownToUser(), Settings::Privacy().NotifyAsk);
}

std::string QuestionFor(const std::string& kind, const std::string& site) {
  if (kind == "c") return Loc::F("« {1} » souhaite utiliser votre caméra.", site);
  if (kind == "m") return Loc::F("« {1} » souhaite utiliser votre microphone.", site);
  if (kind == "l") return Loc::F("« {1} » souhaite connaître votre position.", site);
  return Loc::F("« {1} » souhaite vous envoyer des notifications.", site);
}

std::string Cut(const std::string& text, std::size_t limit) {
  const std::string head = Text::LeftChars(text, limit);
  return head.size() == text.size() ? text : head + "…";
}

bool ShowBudget::Take(std::int64_t now_ms) {
  while (!taken_.empty() && now_ms - taken_.front() >= kWindowMs) taken_.pop_front();
  if (taken_.size() >= kBurst) return false;
  taken_.push_back(now_ms);
  return true;
}

namespace {

// A host's rule for an origin of its own: granted or blocked, else nothing.
std::string OriginRule(const std::string& host) {
  const std::string rule = Perm(host, "x");
  return rule == "g" || rule == "n" ? rule : "";
}

}  // namespace

std::string NotificationRule(const std::string& host) {
  // Only hosts with a row of their own have origins: a blocking default stays out.
  for (const std::string& row : Hosts())
    if (Text::EqualsNoCase(row, host)) return OriginRule(row);
  return "";
}

void NoteNotificationsKnown(Tab& tab, const std::string& host) {
  if (!tab.InPrivateWindow()) tab.KnownNotifications() = {host, NotificationRule(host)};
}

platform::NotificationOrigins DecidedOrigins() {
  platform::NotificationOrigins origins;
  for (const std::string& host : Hosts()) {
    const std::string rule = OriginRule(host);
    if (rule.empty()) continue;
    auto& list = rule == "g" ? origins.allowed : origins.denied;
    for (const std::string scheme : {"https://", "http://"}) {
      list.push_back(scheme + host);
      list.push_back(scheme + "www." + host);
    }
  }
  return origins;
}

std::string ShimScript() { return kShim; }

std::string PipScript() { return kPip; }

std::string HttpErrorPage(const std::string& host, const std::string& url) {
  return std::string(
             "<!DOCTYPE html><html><head><meta charset='utf-8'><title>Connexion sécurisée impossible</title><style>"
             ":root{color-scheme:light dark}"
             "body{margin:0;font-family:-apple-system,'Segoe UI',Helvetica,Arial,sans-serif;background:#f7f8fa;"
             "color:#1b1b1f}"
             ".box{max-width:620px;margin:14vh auto 0;padding:0 24px}"
             ".ico{font-size:46px;margin-bottom:10px}"
             "h1{font-size:26px;font-weight:600;margin:0 0 12px}"
             "p{font-size:15px;line-height:1.55;color:#44474f}"
             "b{color:#1b1b1f}"
             "a.btn{display:inline-block;margin:18px 10px 0 0;padding:9px 18px;border-radius:8px;"
             "text-decoration:none;font-size:14px}"
             "a.p{background:#0a64d8;color:#fff}a.s{background:#e6e9ef;color:#1b1b1f}"
             "@media (prefers-color-scheme: dark){body{background:#1e1f22;color:#ececf0}p{color:#b4b7c0}"
             "b{color:#ececf0}a.s{background:#37393f;color:#ececf0}}"
             "</style></head><body><div class='box'><div class='ico'>&#128274;</div>"
             "<h1>Connexion sécurisée impossible</h1>"
             "<p>Le site <b>") +
         OwnPage::HtmlEsc(host) +
         "</b> ne répond pas en HTTPS. Il est peut-être seulement disponible en HTTP, une connexion non chiffrée : "
         "les informations échangées (mots de passe, formulaires) pourraient être lues par d'autres.</p>"
         "<a class='btn s' href='http://vovazur.ido/httpback'>Retour</a>"
         "<a class='btn s' href='http://vovazur.ido/httpok?u=" +
         platform::crypto::UrlEncode(url) + "'>Continuer en HTTP</a></div></body></html>";
}

std::string TranslatedHttpErrorPage(const std::string& host, const std::string& url) {
  // Translated with marks in place of the host and address, so that a host
  // spelt like one of the page's texts is never translated itself.
  static const std::string kHost = "@@HOST@@", kPlain = "@@PLAIN@@";
  std::string page = Loc::Page(HttpErrorPage(kHost, kPlain));
  const std::string plain_mark = platform::crypto::UrlEncode(kPlain);
  std::size_t at = page.find(kHost), from = 0;
  if (at != std::string::npos) {
    const std::string shown = OwnPage::HtmlEsc(host);
    page.replace(at, kHost.size(), shown);
    from = at + shown.size();
  }
  at = page.find(plain_mark, from);
  if (at != std::string::npos) page.replace(at, plain_mark.size(), platform::crypto::UrlEncode(url));
  return page;
}

std::string UpgradeFor(const std::string& url) {
  if (!Settings::Privacy().HttpsOnly || !Text::StartsWithNoCase(url, "http://")) return "";
  const std::string host = Vault::HostOfURL(url);
  if (IsLocalHost(host) || HttpAllowed(host)) return "";
  return "https://" + url.substr(7);
}

std::string UpgradeRules() {
  if (!Settings::Privacy().HttpsOnly) return "";
  // Only the top frame's own documents; the engine leaves an address with a
  // port of its own as it is, as IsLocalHost does.
  const std::string scope = R"(,"resource-type":["document"],"load-context":["top-frame"]})";
  auto rule = [&](const std::string& filter, const char* type) {
    return R"({"trigger":{"url-filter":")" + filter + '"' + scope + R"(,"action":{"type":")" + type + "\"}}";
  };
  // The start of an address up to its host, as HostOfURL reads it: user information and one "www." left out.
  // The host must be followed by no more than a port and the path, so that a
  // user name ("http://nas:pw@bank.example/") is never read as a kept host.
  const std::string start = R"(^http://([^/@]*@)?(www\\.)?)", end = "(:[0-9]*)?/";
  std::string rules = "[" + rule("^http://", "make-https");
  auto keep = [&](const std::string& host) { rules += "," + rule(start + host + end, "ignore-previous-rules"); };
  keep(R"([^/@:.]+)");    // a machine name
  keep(R"([0-9.]+)");     // an IPv4 address
  keep(R"(\\[[0-9a-f:.]*\\])");  // an IPv6 one
  for (const char* suffix : kLocalSuffixes) keep(R"([^/@:]*\\)" + std::string(suffix));
  for (const std::string& host : Exceptions())
    if (std::string pattern = HostPattern(host); !pattern.empty()) keep(pattern);
  return rules + "]";
}

namespace testing {
void ClearHttpExceptions() { Exceptions().clear(); }
}  // namespace testing

}  // namespace SitePerms
