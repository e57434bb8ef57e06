/*
 * Decides from a fixed list of names whether an address belongs to an ad host, and whether a page
 * may open a pop-up. An address is reduced to its lower-case host, which is then looked up label
 * by label in a table built on first use. The pop-up decision adds the user's setting, the age of
 * the last press, the active window and a record of the press already used, so asking has a side
 * effect. The same list is also given out as a span and as JSON, beside the shield script's text.
 */
#include "privacy/ad_shield.h"

#include <algorithm>
#include <array>
#include <unordered_set>

#include "core/settings_privacy.h"
#include "platform/loop.h"
#include "platform/window.h"
#include "privacy/shield_script.h"

namespace AdShield {
namespace {

// Ad servers and exchanges, pop-up networks, native-ad and recommendation
// networks, in-app ad networks, ad verification and audience measurement.
// Registrable domains, except the four hosts at the end.
constexpr std::array<std::string_view, 95> kDomains = {
    "doubleclick.net",      "googlesyndication.com", "googleadservices.com", "adnxs.com",
    "criteo.com",           "criteo.net",            "taboola.com",          "outbrain.com",
    "rubiconproject.com",   "pubmatic.com",          "openx.net",            "casalemedia.com",
    "adform.net",           "smartadserver.com",     "appnexus.com",         "advertising.com",
    "adsrvr.org",           "bidswitch.net",         "yieldmo.com",          "sharethrough.com",
    "triplelift.com",       "indexexchange.com",     "contextweb.com",       "spotxchange.com",
    "spotx.tv",             "teads.tv",              "mgid.com",             "revcontent.com",
    "propellerads.com",     "popads.net",            "popcash.net",          "adcash.com",
    "exoclick.com",         "juicyads.com",          "trafficjunky.net",     "hilltopads.net",
    "adsterra.com",         "clickadu.com",          "popmyads.com",         "onclickads.net",
    "zedo.com",             "media.net",             "amazon-adsystem.com",  "moatads.com",
    "doubleverify.com",     "adsafeprotected.com",   "scorecardresearch.com", "quantserve.com",
    "comscore.com",         "imrworldwide.com",      "chartbeat.com",        "crwdcntrl.net",
    "bluekai.com",          "demdex.net",            "krxd.net",             "exelator.com",
    "rlcdn.com",            "agkn.com",              "adroll.com",           "mathtag.com",
    "turn.com",             "serving-sys.com",       "flashtalking.com",     "sizmek.com",
    "yieldlab.net",         "adition.com",           "smaato.net",           "inmobi.com",
    "mopub.com",            "applovin.com",          "vungle.com",           "chartboost.com",
    "startapp.com",         "adcolony.com",          "ironsrc.com",          "tapjoy.com",
    "adjust.com",           "appsflyer.com",         "kochava.com",          "liftoff.io",
    "zemanta.com",          "nativo.com",            "plista.com",           "ligatus.com",
    "adblade.com",          "yieldlove.com",         "lijit.com",            "sovrn.com",
    "33across.com",         "gumgum.com",            "infolinks.com",
    // Hosts: three under domains listed above, and one ad server of a site
    // that is itself not listed.
    "pagead2.googlesyndication.com", "ad.doubleclick.net", "cdn.taboola.com", "ads.yahoo.com",
};

struct Table {
  // The views point at string literals, so they stay valid for the whole run.
  std::unordered_set<std::string_view> names{kDomains.begin(), kDomains.end()};
  // A candidate longer than every name is not looked up (nor hashed).
  std::size_t longest = std::max_element(kDomains.begin(), kDomains.end(), [](auto a, auto b) {
                          return a.size() < b.size();
                        })->size();
};

const Table& Loaded() {
  // Built at the first call and kept, so later lookups pay only for the hashing.
  static const Table table;
  return table;
}

// Empty means the platform is asked; a value replaces its answer in AppActive.
std::optional<bool> mAppActiveStandIn;

}  // namespace

std::span<const std::string_view> Domains() { return kDomains; }

// Cuts in order: scheme, then path, query or fragment, then user part, then port. The path goes
// first so that an '@' or ':' inside it is not taken for a part of the host. Without "://" the
// result is empty.
std::string HostOf(std::string_view url) {
  const std::size_t scheme = url.find("://");
  if (scheme == std::string_view::npos) return "";
  std::string_view host = url.substr(scheme + 3);
  host = host.substr(0, host.find_first_of("/?#"));
  if (std::size_t at = host.find('@'); at != std::string_view::npos) host = host.substr(at + 1);
  host = host.substr(0, host.find(':'));
  std::string lower(host);
  // The table's names are lower case and compared exactly, so the host must be too; only ASCII
  // letters change.
  for (char& c : lower)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return lower;
}

bool HostBlocked(std::string_view url) {
  const std::string host = HostOf(url);
  if (host.empty()) return false;
  const Table& table = Loaded();
  // From the whole host down to its last two labels; the last label alone never.
  std::string_view candidate = host;
  // For a.b.example.com the lookups are a.b.example.com, b.example.com and example.com; then no
  // dot is left and the loop ends. Whole labels are dropped, so notexample.com would not match a
  // listed example.com. A listed subdomain blocks itself and what lies below it, not its parent.
  for (std::size_t dot = candidate.find('.'); dot != std::string_view::npos; dot = candidate.find('.')) {
    if (candidate.size() <= table.longest && table.names.contains(candidate)) return true;
    candidate.remove_prefix(dot + 1);
  }
  return false;
}

std::string DomainsJSON() {
  std::string json = "[";
  for (std::string_view name : kDomains) {
    // Names go in unescaped, so one holding a quote or a backslash is left out rather than break
    // the JSON.
    if (name.find_first_of("\"\\") != std::string_view::npos) continue;
    // Tests the text and not the position, so a skipped first name leaves no stray comma.
    if (json.size() > 1) json += ',';
    json += '"';
    json += name;
    json += '"';
  }
  return json + "]";
}

// With ad blocking off every pop-up passes and no press is used up. Otherwise a listed host is
// refused even right after a press. The press is marked as spent only once all the other tests
// have passed, so a refused address does not cost the user the pop-up they asked for.
bool AllowPopup(const std::string& url) {
  if (!Settings::Privacy().BlockAds) return true;
  if (HostBlocked(url)) return false;
  if (!RecentInput(5) || !AppActive()) return false;
  // One press opens one window: a page that asks for more on it is refused.
  static std::uint64_t spent = 0;
  // The count identifies the press: if it is 7 and 7 was already spent, the answer is no until it
  // moves on. The record is shared by all callers, whichever page asks.
  const std::uint64_t press = platform::UserPressCount();
  if (press == spent) return false;
  spent = press;
  return true;
}

bool AppActive() { return mAppActiveStandIn.value_or(platform::AnyWindowActive()); }

bool RecentInput(double seconds) {
  // Zero stands for no press yet; without this test it would be measured as a real time.
  std::int64_t last = platform::LastUserPressMicros();
  if (last == 0) return false;
  // Times are in microseconds, so 5 seconds is 5,000,000; a press exactly that old no longer
  // counts.
  return static_cast<double>(platform::MonotonicMicros() - last) < seconds * 1e6;
}

std::string ShieldScript() { return std::string(kShieldScript); }

namespace testing {
// Holds until called again; an empty value gives the decision back to the platform.
void SetAppActive(std::optional<bool> active) { mAppActiveStandIn = active; }
}  // namespace testing

}  // namespace AdShield
