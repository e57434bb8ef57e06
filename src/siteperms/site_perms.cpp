#include "siteperms/site_perms.h"

#include <exception>
#include <set>

#include "core/host_key.h"
#include "core/loc.h"
#include "core/own_page.h"
#include "core/pw_tools.h"
#include "core/settings.h"
#include "core/text.h"
#include "platform/crypto.h"
#include "siteperms/site_perm_store.h"

namespace SitePerms {
namespace {

std::set<std::string>& PlainHttpHosts() {
  static std::set<std::string> hosts;
  return hosts;
}

bool EndsWith(const std::string& text, const std::string& end) {
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// Hosts on this machine or on the local network, which never have a certificate.
bool IsLocalHost(std::string host) {
  if (!host.empty() && host[0] == '[') return host.rfind("[::1]", 0) == 0;
  if (auto colon = host.find(':'); colon != std::string::npos) host.resize(colon);
  return host == "localhost" || EndsWith(host, ".localhost") || EndsWith(host, ".local") ||
         host.rfind("127.", 0) == 0;
}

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

}  // namespace

void AllowHttp(const std::string& host) {
  if (!host.empty()) PlainHttpHosts().insert(Text::Lower(host));
}

std::string RulesScript(const std::string& url) {
  const std::string host = Vault::HostOfURL(url);
  return "window.__dorvPerms={c:" + PwTools::JS(Perm(host, "c")) + ",m:" + PwTools::JS(Perm(host, "m")) +
         ",l:" + PwTools::JS(Perm(host, "l")) + "};";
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
  return Decide(kind, rule, tab.InPrivateWindow(), tab.ShownToUser(), Settings::NotifyAsk);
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

platform::NotificationOrigins DecidedOrigins() {
  platform::NotificationOrigins origins;
  for (const std::string& host : Hosts()) {
    const std::string rule = Perm(host, "x");
    if (rule != "g" && rule != "n") continue;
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

// The least page that the error page needs; its full form comes with the site permissions work.
std::string HttpErrorPage(const std::string& host, const std::string& url) {
  static const std::string kHost = "@@HOST@@", kPlain = "@@PLAIN@@";
  std::string page = Loc::Page(
      "<!doctype html>\n<html lang=\"fr\"><head><meta charset=\"utf-8\">"
      "<title>Connexion sécurisée impossible</title><style>"
      "body{margin:0;font-family:system-ui,sans-serif;background:#f7f8fa;color:#1b1b1f}"
      ".box{max-width:620px;margin:14vh auto 0;padding:0 24px}h1{font-size:26px;font-weight:600}"
      "a{display:inline-block;padding:9px 18px;border-radius:6px;font-size:14px;text-decoration:none;"
      "margin-right:8px;background:#e6e9ef;color:#1b1b1f}a.primary{background:#0a64d8;color:#fff}"
      "</style></head><body><div class=\"box\"><h1>Connexion sécurisée impossible</h1>"
      "<p><b>@@HOST@@</b></p><p><a class=\"primary\" href=\"http://vovazur.ido/httpback\">Retour</a>"
      "<a href=\"http://vovazur.ido/httpok?u=@@PLAIN@@\">Continuer en HTTP</a></p></div></body></html>\n");
  // Each mark once, in order: the host cannot bring a mark of its own.
  std::size_t at = page.find(kHost), from = 0;
  if (at != std::string::npos) {
    std::string shown = OwnPage::HtmlEsc(host);
    page.replace(at, kHost.size(), shown);
    from = at + shown.size();
  }
  at = page.find(kPlain, from);
  if (at != std::string::npos) page.replace(at, kPlain.size(), OwnPage::HtmlEsc(platform::crypto::UrlEncode(url)));
  return page;
}

std::string UpgradeFor(const std::string& url) {
  if (!Settings::HttpsOnly || !Text::StartsWithNoCase(url, "http://")) return "";
  std::string host = Vault::HostOfURL(url);
  if (host.empty() || IsLocalHost(host) || PlainHttpHosts().count(host)) return "";
  return "https://" + url.substr(7);
}

}  // namespace SitePerms
