// The tab's commands: what stop, reload, history moves, find, scripts and
// zoom mean for the page the tab shows. Whoever holds the tab calls one.
#include <algorithm>
#include <cmath>
#include <utility>

#include "core/own_page.h"
#include "core/site_lists.h"
#include "core/text.h"
#include "notes/page_notes.h"
#include "tab/browser_tab.h"

// The early return also keeps an idle tab restored asleep from having a view made by Web() just to
// be stopped.
bool BrowserTab::Stop() {
  if (!state_.IsLoading()) return false;
  Web().Stop();
  state_.EndLoad();
  // The watchdog must not act on the load the user stopped.
  nav_.Unwatch();
  return true;
}

std::optional<WrittenPage> BrowserTab::WrittenPageAt(const std::string& url) {
  // The own-page test comes before the name tests, so a web address that merely contains one of
  // these file names is not taken for a page the window writes.
  if (url.empty() || !OwnPage::IsOwn(url)) return std::nullopt;
  if (Text::ContainsNoCase(url, "rezuvid_newtab.html") || Text::ContainsNoCase(url, "rezuvid_prive"))
    return WrittenPage::Start;
  if (Text::ContainsNoCase(url, "rezuvid_signets")) return WrittenPage::Bookmarks;
  return std::nullopt;
}

bool BrowserTab::ShowsErrorPage() const {
  return !nav_.ErrorFor().empty() && Text::ContainsNoCase(state_.PageURL(), "rezuvid_erreur.html");
}

// The error page is tested first, since loading its own address again would only show the error
// once more instead of trying the site.
void BrowserTab::Reload() {
  const std::string& url = state_.PageURL();
  if (ShowsErrorPage()) {
    LoadURL(nav_.TakeFailed());
  } else if (std::optional<WrittenPage> page = WrittenPageAt(url)) {
    signals_.rewrite.Tell(*this, *page);
  } else if (!url.empty()) {
    LoadURL(url);
  }
}

void BrowserTab::Recover() {
  if (!web_) return;  // a tab restored asleep has no page to recover
  const bool web_page = Text::StartsWithNoCase(state_.PageURL(), "http");
  if (ShowsErrorPage()) {
    Reload();
  } else if (state_.IsLoading() && web_page) {
    // The old load is stopped and ended in the record before the same address is asked again, so
    // the restart begins from a tab that is not loading.
    web_->Stop();
    state_.EndLoad();
    LoadURL(state_.PageURL());
  } else if (web_page) {
    // Nothing is reloaded here, so forms and scroll position stay; a page that listens for the
    // standard online event can reconnect by itself.
    web_->RunScript("try{window.dispatchEvent(new Event('online'));}catch(e){}");
  }
}

// The view is tested first and never made: a tab restored asleep answers false, which makes GoBack
// do nothing.
bool BrowserTab::CanGoBack() const { return web_ && web_->CanGoBack(); }

bool BrowserTab::CanGoForward() const { return web_ && web_->CanGoForward(); }

void BrowserTab::GoBack() {
  if (CanGoBack()) web_->GoBack();
}

void BrowserTab::GoForward() {
  if (CanGoForward()) web_->GoForward();
}

void BrowserTab::RunScript(const std::string& script, std::function<void(const platform::ScriptResult&)> done) {
  // An empty function is not passed on; the call without a callback is used instead.
  if (done)
    Web().RunScript(script, std::move(done));
  else
    Web().RunScript(script);
}

void BrowserTab::RunScriptIn(const std::string& world, const std::string& script,
                             std::function<void(const platform::ScriptResult&)> done) {
  if (done)
    Web().RunScriptIn(world, script, std::move(done));
  else
    Web().RunScriptIn(world, script);
}

void BrowserTab::FindStart(const std::string& text, unsigned max_matches, bool typing,
                           std::function<void(int)> counted) {
  // The callback is set before the search starts, so that its first count has a receiver, and it
  // replaces that of an earlier search.
  Web().OnFindCounted = std::move(counted);
  Web().FindStart(text, max_matches, typing);
}

void BrowserTab::FindStep(bool backwards) { Web().FindStep(backwards); }

void BrowserTab::FindFinish() {
  // Dropped before the search ends, so that no late count reaches a caller that may be gone.
  Web().OnFindCounted = nullptr;
  Web().FindFinish();
}

void BrowserTab::Zoom(double factor) {
  // Clamped first, then rounded: 1.26 becomes 12.6, then 13, then 1.3, while 5 gives 3.0 and 0.1
  // gives 0.3. Rounding keeps repeated steps from piling up fractions.
  const double zoom = std::round(std::clamp(factor, 0.3, 3.0) * 10) / 10;
  ZoomTo(zoom);
  if (!PrivateWindow() && !is_pdf_) Settings::SetSiteZoom(state_.PageURL(), zoom);
}

void BrowserTab::ReapplyNotes() {
  const std::string& url = state_.PageURL();
  const bool web = Text::StartsWithNoCase(url, "http://") || Text::StartsWithNoCase(url, "https://");
  if (!web || !web_) return;
  // The clear script runs first: the page's scripts run in the order they were started.
  web_->RunScriptIn(PageNotes::kScriptWorld, PageNotes::ClearScript());
  notes_.Apply(*web_, url);
}
