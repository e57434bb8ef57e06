// Finding site icons: in the loaded page first (it renders SVG and inline
// icons and uses its own cache), then by requests of our own.
#include <algorithm>
#include <map>
#include <nlohmann/json.hpp>
#include <set>

#include "core/main_windows.h"
#include "core/numbers.h"
#include "core/text.h"
#include "core/user_agents.h"
#include "platform/crypto.h"
#include "platform/loop.h"
#include "tab/browser_tab.h"
#include "tab/favicon_fetcher.h"
#include "tab/favicon_state.h"
#include "tab/favicons.h"

namespace Favicons {
namespace {

constexpr std::size_t kMaxDeclared = 6;     // icons taken from a loaded page
constexpr std::size_t kMaxLinks = 4;        // icons taken from a home page's HTML
constexpr std::size_t kMaxHtmlChars = 200000;
constexpr double kPageRetrySeconds = 300;
constexpr int kFirstPollMs = 300;
constexpr int kPollMs = 400;
// With the two delays above this bounds the wait: 13 reads at most, the last about 300 + 12 * 400
// = 5100 ms after the page script answered.
constexpr int kMaxExtraPolls = 12;
constexpr int kTimeoutSeconds = 60;
constexpr std::size_t kMaxImageBytes = 1999999;
// A home page is read only for its icon links, which sit near its top.
constexpr std::size_t kMaxPageBytes = 4 * 1024 * 1024;
constexpr std::string_view kPngDataPrefix = "data:image/png;base64,";
// A 64 x 64 PNG as a data URL is far below this; a page may put anything there.
constexpr std::size_t kMaxDataURL = 2 * 1024 * 1024;

constexpr const char* kImageAccept = "image/avif,image/webp,image/png,image/svg+xml,image/*;q=0.8,*/*;q=0.5";
constexpr const char* kPageAccept = "text/html,application/xhtml+xml;q=0.9,*/*;q=0.5";

// Keeps the fetchers of running chains alive. A finished one stays until the next Adopt clears it
// out.
std::vector<std::shared_ptr<FaviconFetcher>> mActive;

struct Declared {
  std::int64_t size = 0;
  std::string url;
};

// The entries with the lowest scores, in order; of equal scores the earlier first.
std::vector<std::string> BestFirst(std::vector<Declared> items, std::size_t limit) {
  std::stable_sort(items.begin(), items.end(),
                   [](const Declared& a, const Declared& b) { return ScoreOf(a.size) < ScoreOf(b.size); });
  std::vector<std::string> out;
  for (std::size_t i = 0; i < items.size() && i < limit; ++i) out.push_back(items[i].url);
  return out;
}

bool IsWebAddress(std::string_view url) {
  return Text::StartsWithNoCase(url, "http://") || Text::StartsWithNoCase(url, "https://");
}

bool Contains(const std::vector<std::string>& list, const std::string& text) {
  return std::find(list.begin(), list.end(), text) != list.end();
}

// Whether the tab is still one of an open main window's tabs.
bool TabStillOpen(const BrowserTab* tab) {
  for (std::size_t i = 0; i < MainWindows::Count(); ++i)
    if (MainWindows::At(i)->HasTab(tab)) return true;
  return false;
}

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }
bool IsWordChar(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

void Adopt(std::shared_ptr<FaviconFetcher> fetcher) {
  std::erase_if(mActive, [](const auto& f) { return f->Done; });
  mActive.push_back(std::move(fetcher));
}

// ---- the in-page attempt ----

struct PollContext {
  BrowserTab* tab = nullptr;  // looked up among the open tabs before every use
  std::string host;
  int reads = 0;
  std::string list;  // the fetch list, joined with line feeds
};

void VectorCheck(PollContext context);

// Settles one read of the page's result. A PNG that decodes is stored; an empty answer means the
// page is still trying, so another read is scheduled while any are left; everything else ("x", a
// PNG that won't decode, no reads left) ends the in-page attempt and turns to the fetch list.
void PollResult(PollContext context, const std::string& result) {
  if (result.starts_with(kPngDataPrefix)) {
    if (auto bytes = platform::crypto::Base64Decode(std::string_view(result).substr(kPngDataPrefix.size())))
      if (auto picture = Decode(*bytes)) {
        Store(context.host, *picture);
        return;
      }
  } else if (result.empty() && context.reads < kMaxExtraPolls) {
    ++context.reads;
    platform::CallLater(kPollMs, [context] { VectorCheck(context); });
    return;
  }
  state::Pending().erase(context.host);
  std::vector<std::string> list;
  if (!context.list.empty()) list = Text::Split(context.list, '\n');
  if (list.empty())
    MarkFailed(context.host);
  else
    StartFetch(context.host, list);
}

// Falls back to fetching when the read's answer never comes (its web view went away).
struct PollRead {
  PollContext context;
  bool answered = false;
  ~PollRead() {
    // Posted to the loop instead of called here, so that the fallback doesn't run in the middle of
    // a destructor. "x" is neither empty nor a PNG, so PollResult goes straight to the fetch list.
    if (!answered) platform::CallLater(0, [context = std::move(context)] { PollResult(context, "x"); });
  }
};

void VectorCheck(PollContext context) {
  // Between reads the tab may have closed or moved to another site. TabStillOpen has to come
  // first: it asks the open windows about the pointer, while State() uses the tab itself, which
  // may be gone.
  if (!TabStillOpen(context.tab) || HostOf(context.tab->State().PageURL()) != context.host) {
    PollResult(std::move(context), "x");
    return;
  }
  auto read = std::make_shared<PollRead>();
  read->context = std::move(context);
  BrowserTab* tab = read->context.tab;
  // An unset variable reads as '', which counts as still trying. The type and length are tested
  // inside the page, so an oversized value becomes 'x' there and is never handed over.
  std::string script = "(function(){var v=window.__dorvIconPNG||'';return typeof v==='string'&&v.length<=" +
                       std::to_string(kMaxDataURL) + "?v:'x';})()";
  tab->Web().RunScript(script, [read](const platform::ScriptResult& r) {
    read->answered = true;
    PollResult(read->context, r.ok ? r.text : "x");
  });
}

std::string JoinLines(const std::vector<std::string>& list) {
  std::string out;
  for (const auto& item : list) out += (out.empty() ? "" : "\n") + item;
  return out;
}

// Starts the attempt inside the page. The script's "ok" says only that it has begun: images load
// later and the result appears in a page variable, which is why VectorCheck polls. If the script
// can't run, the fetch list is used at once.
void RenderInPage(BrowserTab* tab, const std::string& host, const std::vector<std::string>& candidates,
                  const std::vector<std::string>& fetch) {
  // Escaping to ASCII makes the array fit to paste into a script, and invalid UTF-8 is replaced
  // where dump would otherwise throw.
  std::string list = nlohmann::json(candidates).dump(-1, ' ', true, nlohmann::json::error_handler_t::replace);
  tab->Web().RunScript(PageScript(list), [tab, host, fetch](const platform::ScriptResult& r) {
    if (!r.ok || r.text != "ok") {
      StartFetch(host, fetch);
      return;
    }
    state::Pending().insert(host);
    PollContext context{tab, host, 0, JoinLines(fetch)};
    platform::CallLater(kFirstPollMs, [context] { VectorCheck(context); });
  });
}

// Turns IconScript's lines of size, tab and address into two lists: candidates for the page, and
// fetch, the part of them that can be requested from here. An empty answer leaves just the two
// usual addresses at the site's root.
void IconsDeclared(BrowserTab* tab, const std::string& host, const std::string& page_url,
                   const std::string& answer) {
  std::vector<Declared> declared;
  std::string text = answer;
  std::erase(text, '\r');
  for (const std::string& line : Text::Split(text, '\n')) {
    std::vector<std::string> fields = Text::Split(line, '\t');
    if (fields.size() >= 2) declared.push_back({Numbers::WholePart64(Numbers::Val(fields[0])), fields[1]});
  }
  std::vector<std::string> candidates = BestFirst(std::move(declared), kMaxDeclared);
  std::string origin = OriginOf(page_url);
  if (!origin.empty()) {
    // These come after the declared icons, outside their limit, so there are at most 6 + 2 = 8
    // candidates.
    if (!Contains(candidates, origin + "/favicon.ico")) candidates.push_back(origin + "/favicon.ico");
    candidates.push_back(origin + "/apple-touch-icon.png");
  }
  // Inline and SVG icons are only usable through the page; only web addresses are fetched.
  std::vector<std::string> fetch;
  for (const auto& url : candidates) {
    std::string low = Text::Lower(url);
    std::string path = low.substr(0, low.find('?'));
    if (low.starts_with("data:") || path.ends_with(".svg") || !IsWebAddress(url)) continue;
    fetch.push_back(url);
  }
  RenderInPage(tab, host, candidates, fetch);
}

}  // namespace

// ---- the module's operations ----

void RequestFor(BrowserTab& tab) {
  std::string host = HostOf(tab.State().PageURL());
  if (host.empty()) return;
  // An icon whose file is older than 7 days is still returned by ForURL but asked for again here.
  if (ForURL(tab.State().PageURL()) && IsFresh(host)) return;
  double now = static_cast<double>(platform::MonotonicMicros()) / 1e6;
  if (auto it = CurrentCache().page_tried.find(host); it != CurrentCache().page_tried.end() && now - it->second < kPageRetrySeconds) return;
  // Noted before the script runs, so that calls made while its answer is on the way don't start a
  // second attempt.
  CurrentCache().page_tried[host] = now;
  // Script answers come only while the tab's web view, and so the tab, lives.
  BrowserTab* t = &tab;
  std::string page_url = tab.State().PageURL();
  tab.Web().RunScript(IconScript(), [t, host, page_url](const platform::ScriptResult& r) {
    IconsDeclared(t, host, page_url, r.ok ? r.text : "");
  });
}

// Looks for an icon without a tab, so it goes straight to requests: the two usual addresses, then
// the home page for its icon links. Unlike RequestFor it leaves alone a host that has failed or is
// pending.
void RequestForURL(const std::string& url) {
  std::string host = HostOf(url);
  if (host.empty()) return;
  if (ForURL(url)) return;
  if (Skipped(host)) return;
  std::string origin = OriginOf(url);
  if (origin.empty()) return;
  StartFetch(host, {origin + "/favicon.ico", origin + "/apple-touch-icon.png", "page:" + origin + "/"});
}

void StartFetch(const std::string& host, const std::vector<std::string>& list) {
  if (list.empty()) return;
  state::Pending().insert(host);
  auto fetcher = std::make_shared<FaviconFetcher>();
  fetcher->Host = host;
  *fetcher->Candidates = list;
  fetcher->Index = 0;
  Adopt(fetcher);
  fetcher->Begin();
}

void MarkFailed(const std::string& host) { CurrentCache().failed.insert(host); }

bool Skipped(const std::string& host) { return CurrentCache().failed.contains(host) || state::Pending().contains(host); }

bool HasFailed(const std::string& host) { return CurrentCache().failed.contains(host); }

// How far a size is from 64, where lower is better: 16 gives 48, 180 gives 116. A size of zero or
// less is unknown and counts as 32, which also gives 32.
std::int64_t ScoreOf(std::int64_t size) {
  if (size <= 0) size = 32;
  return size > 64 ? size - 64 : 64 - size;
}

std::string OriginOf(const std::string& url) {
  std::size_t mark = url.find("://");
  if (mark == std::string::npos) return "";
  std::string rest = url.substr(mark + 3);
  rest = rest.substr(0, rest.find_first_of("/?#"));
  return url.substr(0, mark + 3) + rest;
}

// Lists the page's icon links once each, as size, tab, address. l.href is already absolute, so
// nothing needs resolving here. SVG icons are given size 64, the best score, because they scale;
// otherwise the first number in sizes counts, 32 for "32x32", and 0 stands for none.
std::string IconScript() {
  return R"JS((function(){
var out=[],seen=new Set(),links=document.querySelectorAll('link[rel*=icon]');
for(var i=0;i<links.length;i++){
  var l=links[i],h=l.href;
  if(!h||seen.has(h)||/mask/i.test(l.getAttribute('rel')||''))continue;
  seen.add(h);
  var type=(l.getAttribute('type')||'').toLowerCase(),size=0;
  if(/\.svg([?#]|$)/i.test(h)||type==='image/svg+xml'||/^data:image\/svg/i.test(h))size=64;
  else{var m=/\d+/.exec(l.getAttribute('sizes')||'');if(m)size=parseInt(m[0],10);}
  out.push(size+'\t'+h);
}
return out.join('\n');})())JS";
}

// list must be a JSON array, since it is pasted in as the script's argument. The images are tried
// one after another and window.__dorvIconPNG tells the state: '' while trying, 'x' when all have
// failed, otherwise the 64 x 64 PNG. An image from another origin can make getImageData throw, and
// one with no visible pixel is blank; both move on to the next.
std::string PageScript(const std::string& list) {
  return R"JS((function(list){
window.__dorvIconPNG='';
var i=0;
function next(){
  if(i>=list.length){window.__dorvIconPNG='x';return;}
  var src=String(list[i++]),img=new Image();
  img.onerror=function(){next();};
  img.onload=function(){
    try{
      if(!img.naturalWidth&&!/svg/i.test(src)){next();return;}
      var c=document.createElement('canvas');c.width=64;c.height=64;
      var g=c.getContext('2d');g.drawImage(img,0,0,64,64);
      var d=g.getImageData(0,0,64,64).data,ink=false;
      for(var k=3;k<d.length;k+=4)if(d[k]>0){ink=true;break;}
      if(!ink){next();return;}
      window.__dorvIconPNG=c.toDataURL('image/png');
    }catch(e){next();}
  };
  img.src=src;
}
next();
return 'ok';})()JS" + list + ")";
}

// Finds a home page's icon links without an HTML parser. base is the origin without a final slash,
// since relative addresses are joined to it; inline and SVG icons are left out because Decode
// reads only PNG, BMP and ICO.
std::vector<std::string> LinksFromHTML(std::string_view html, const std::string& base) {
  std::string text = Text::LeftChars(html, kMaxHtmlChars);
  std::vector<Declared> found;
  std::size_t at = 0;
  // Every "<link" tag up to its first ">" (a case-blind "<link\b[^>]*>"). Markup
  // is matched in ASCII only, on the page's own bytes.
  while ((at = Text::FindAsciiNoCase(text, "<link", at)) != std::string::npos) {
    std::size_t after = at + 5;
    if (after < text.size() && IsWordChar(text[after])) {
      at = after;
      continue;
    }
    std::size_t end = text.find('>', after);
    if (end == std::string::npos) break;
    std::string_view tag = std::string_view(text).substr(at, end + 1 - at);
    at = end + 1;
    std::string rel = Text::LowerAscii(AttrOf(tag, "rel"));
    if (rel.find("icon") == std::string::npos || rel.find("mask") != std::string::npos) continue;
    std::string href = AttrOf(tag, "href");
    // Stepping past each new "&" keeps it from being decoded twice: "&amp;amp;" becomes "&amp;",
    // not "&".
    for (std::size_t p = 0; (p = href.find("&amp;", p)) != std::string::npos; ++p) href.replace(p, 5, "&");
    href = Text::Trim(href);
    std::string low = Text::LowerAscii(href);
    std::string path = low.substr(0, low.find('?'));
    if (href.empty() || low.starts_with("data:") || path.ends_with(".svg") ||
        Text::LowerAscii(AttrOf(tag, "type")) == "image/svg+xml")
      continue;
    std::string url;
    // An address that lacks only its scheme gets https; "/i.png" is put after the origin, and so
    // is "i.png" with a slash, as the page read is the one at the root.
    if (href.starts_with("//"))
      url = "https:" + href;
    else if (href.starts_with("/"))
      url = base + href;
    else if (IsWebAddress(href))
      url = href;
    else
      url = base + "/" + href;
    if (std::none_of(found.begin(), found.end(), [&](const Declared& d) { return d.url == url; }))
      found.push_back({Numbers::WholePart64(Numbers::Val(AttrOf(tag, "sizes"))), url});
  }
  return BestFirst(std::move(found), kMaxLinks);
}

std::string AttrOf(std::string_view tag, std::string_view name) {
  // The first place that reads: white space, the name, "=" with optional white
  // space around it, then a value in double quotes, in single quotes, or bare
  // up to white space or ">".
  for (std::size_t i = 0; i + 1 + name.size() <= tag.size(); ++i) {
    // The white space demanded before the name keeps "data-href" from being read as "href".
    if (!IsSpace(tag[i]) || !Text::AtAsciiNoCase(tag, i + 1, name)) continue;
    std::size_t p = i + 1 + name.size();
    while (p < tag.size() && IsSpace(tag[p])) ++p;
    if (p >= tag.size() || tag[p] != '=') continue;
    ++p;
    while (p < tag.size() && IsSpace(tag[p])) ++p;
    if (p >= tag.size()) continue;
    for (char quote : {'"', '\''}) {
      if (tag[p] != quote) continue;
      std::size_t close = tag.find(quote, p + 1);
      if (close != std::string_view::npos) return std::string(tag.substr(p + 1, close - p - 1));
    }
    std::size_t end = p;
    while (end < tag.size() && !IsSpace(tag[end]) && tag[end] != '>') ++end;
    if (end > p) return std::string(tag.substr(p, end - p));
  }
  return "";
}

}  // namespace Favicons

// ---- one request of a chain ----

void FaviconFetcher::Begin() {
  auto self = shared_from_this();
  try {
    std::string address = Candidates->at(Index);
    const char* accept = Favicons::kImageAccept;
    bool page = address.starts_with("page:");
    if (page) {
      address.erase(0, 5);
      accept = Favicons::kPageAccept;
    }
    // Candidates come from pages: nothing but web addresses is ever requested.
    if (!Favicons::IsWebAddress(address)) {
      TryNext();
      return;
    }
    platform::HttpRequest request;
    request.url = address;
    request.headers = {{"User-Agent", Settings::UserAgentFor("safari")}, {"Accept", accept}};
    request.timeout_seconds = Favicons::kTimeoutSeconds;
    request.max_memory_bytes = page ? Favicons::kMaxPageBytes : Favicons::kMaxImageBytes;
    platform::HttpHandlers handlers;
    handlers.on_complete = [self](const platform::HttpResult& r) {
      self->Event_ContentReceived(r.head.final_url, r.status, r.body);
    };
    handlers.on_error = [self](const platform::HttpError& e) { self->Event_Error(e.message); };
    connection_ = platform::HttpConnection::Start(std::move(request), std::move(handlers));
  } catch (const std::exception&) {
    TryNext();
  }
}

// Ends this fetcher and starts one for the next index. Done is set first so that late events are
// ignored and Adopt can clear this fetcher out. The new one shares the candidate list, which is
// how links added by a page reach it.
void FaviconFetcher::TryNext() {
  auto self = shared_from_this();  // the purge below may drop this fetcher from the active list
  Done = true;
  if (Index + 1 >= Candidates->size()) {
    Favicons::MarkFailed(Host);
    return;
  }
  auto next = std::make_shared<FaviconFetcher>();
  next->Host = Host;
  next->Candidates = Candidates;
  next->Index = Index + 1;
  Favicons::Adopt(next);
  next->Begin();
}

// Reads one answer. For a home page it only extends the list, then moves on; for an image the
// chain ends if Decode accepts the bytes. An HTML error page sent with status 200 fails there and
// the next candidate gets its turn.
void FaviconFetcher::Event_ContentReceived(const std::string&, int status, const std::string& content) {
  if (Done) return;
  auto self = shared_from_this();
  // A copy, because the insert below may move the list's strings.
  const std::string entry = Candidates->at(Index);
  bool ok = status >= 200 && status <= 299;
  if (entry.starts_with("page:")) {
    if (ok && !content.empty()) {
      std::string base = entry.substr(5);
      if (base.ends_with('/')) base.pop_back();
      std::vector<std::string> links = Favicons::LinksFromHTML(content, base);
      // Each link goes in right after Index, so going backwards keeps their order: for a, b it
      // inserts b, then a before it. Addresses already in the list, tried or not, are left out.
      for (auto it = links.rbegin(); it != links.rend(); ++it)
        if (!Favicons::Contains(*Candidates, *it))
          Candidates->insert(Candidates->begin() + static_cast<std::ptrdiff_t>(Index) + 1, *it);
    }
    TryNext();
    return;
  }
  if (ok && !content.empty() && content.size() <= Favicons::kMaxImageBytes)
    if (auto picture = Favicons::Decode(content)) {
      Done = true;
      Favicons::Store(Host, *picture);
      return;
    }
  TryNext();
}

// An error after the answer has been dealt with must not start a second branch of the chain.
void FaviconFetcher::Event_Error(const std::string&) {
  if (!Done) TryNext();
}
