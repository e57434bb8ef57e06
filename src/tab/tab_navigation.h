#pragma once
// The load of one tab, from the address asked to the page shown: a typed
// address with its HTTPS-only upgrade and its www. preference, the bare-domain
// check and race, the plain-http fallback of a guessed https, the watchdog of
// a load that brings nothing, and the error page with its www. retry. Its
// state is its own; it reaches its tab only through Tab, so that its rules
// hold, and are tested, without a web view or a window.

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/loop.h"
#include "tab/error_page.h"
#include "tab/www_race.h"

#include "platform/certificate.h"

// The bare address whose www. form a tab loaded instead of it, until the
// load's end has taught whether its host answers only with www.
class WwwMemory {
 public:
  const std::string& WwwTried() const { return url_; }  // empty for none
  void TriedWww(std::string url) { url_ = std::move(url); }
  void ForgetWww() { url_.clear(); }

 private:
  std::string url_;
};

class TabNavigation : private WwwRace::Host {
 public:
  // The tab, as its load sees it.
  class Tab {
   public:
    // The documents the tab has begun so far.
    virtual std::int64_t Begins() const = 0;
    virtual bool Loading() const = 0;
    virtual bool Private() const = 0;
    // No window, or a closing one: nothing more is loaded, shown or watched.
    virtual bool Gone() const = 0;
    // The certificate the TLS layer refused when url failed; null for any other failure.
    virtual const platform::CertificateInfo* RefusedCertificateFor(const std::string& url) const = 0;
    // Loads url as it is, through the tab's load policy.
    virtual void Load(const std::string& url) = 0;
    // A load the window sees begin: loading from nothing, titled title when it is not empty.
    virtual void LoadBegan(const std::string& title) = 0;
    // The failure is shown: the load stops and page (written already) loads, titled title.
    virtual void ShowFailure(const std::string& page, const std::string& title) = 0;
    // Writes an own page of the tab's window; "" when it could not be written.
    virtual std::string WritePage(const std::string& name, const std::string& html) = 0;
    // Shown in the status bubble when the tab is its window's current one.
    virtual void Status(const std::string& text) = 0;
    // The status bubble stops showing text, should it still show it.
    virtual void EndStatus(const std::string& text) = 0;
    // The watched load of url brought no document in time and still loads.
    virtual void Stalled(const std::string& url) = 0;
    // Sends a probe of the bare-domain race (a test may record it instead).
    virtual void StartProbe(WwwProbe& probe) { probe.Start(); }

   protected:
    ~Tab() = default;
  };

  static constexpr int kWatchMs = 8000;
  static constexpr std::size_t kMaxUpgrades = 16;

  explicit TabNavigation(Tab& tab);
  TabNavigation(const TabNavigation&) = delete;
  TabNavigation& operator=(const TabNavigation&) = delete;

  // ---- loads ----
  // An address the user typed (normalised already); guessed when its
  // "https://" was only a guess.
  void Typed(const std::string& url, bool guessed);
  // Loads url as it is, under the watchdog.
  void Load(const std::string& url);
  // Loads https (a plain address's https form) on the next turn, once the
  // web view has its answer; plain is the address it replaces, "" for none.
  void LoadSoon(const std::string& https, const std::string& plain);
  // The load of url failed: its https form, its www. form or its plain form
  // is tried once where that applies, else the error page shows. When no form
  // of a typed name has a server, the page is about the address typed.
  void Failed(const std::string& url, ErrorPage::Failure failure = ErrorPage::Failure::NoAnswer);
  // The TLS layer refused url's certificate (the tab holds it now). Told
  // after the failure of url was answered with another form or page, the
  // answer is taken back: the certificate's page shows for url.
  void CertificateRefused(const std::string& url);
  // A tab opened for url: its host is the one the user asked for.
  void Opened(const std::string& url);
  // The address of the error page shown, taken to load it again ("" for none).
  std::string TakeFailed();
  // The tab shows an own text page about shown.
  void ShowsText(const std::string& shown) {
    error_for_ = shown;
    error_is_certificate_ = false;
  }

  // ---- what the tab tells ----
  // A document began: the address asked for is reached.
  void DocumentBegan();
  // A web page completed: the upgrade and the fallback are spent.
  void WebPageComplete();
  // A page completed at url: a bare host whose www. form the load ended on is
  // learnt as one that answers only with www., and the bare address is
  // forgotten. A private window learns nothing; a gone tab does nothing.
  void PageLoaded(const std::string& url);

  // ---- the HTTPS-only upgrade of navigations let through ----
  // A plain navigation let through, that the upgrade takes to https should it
  // be the tab's own page.
  void LetThrough(const std::string& plain, const std::string& https);
  // The https form of a plain address so let through; "" when none. Taken once.
  std::string TakeUpgrade(const std::string& url);
  // The plain address so let through whose https form url is, as the
  // engine's own HTTPS-only rule loads it; "" when none. Taken once.
  std::string TakeEngineUpgrade(const std::string& url);
  // The frames of the page that went.
  void ForgetLetThrough() { upgrades_.clear(); }
  // The user allowed the failed host over plain http: the upgrade is over.
  void UpgradeRefused() { upgraded_from_.clear(); }

  // ---- the watchdog ----
  // Watches the load of url under way; a new watch restarts the wait, so a
  // load is judged kWatchMs after it started.
  void Watch(const std::string& url);
  // The watchdog lets go (the user stopped the load, the tab left its window).
  void Unwatch() { watching_ = false; }
  bool Watched() const { return watching_; }

  // ---- state ----
  const std::string& ErrorFor() const { return error_for_; }  // the failed address while the error page shows
  const std::string& Target() const { return target_; }  // the address asked for, until a document begins
  const std::string& ExplicitHost() const { return explicit_host_; }  // host key of the address the user asked for
  const std::string& UpgradedFrom() const { return upgraded_from_; }  // the plain address the upgrade replaced
  const std::string& Fallback() const { return fallback_; }  // a guessed https's plain form, tried once
  const std::string& WwwTried() const { return www_.WwwTried(); }
  WwwMemory& Www() { return www_; }
  WwwRace& Race() { return race_; }
  const WwwRace& Race() const { return race_; }

 private:
  bool RaceClosing() const override { return tab_.Gone(); }
  std::optional<WwwRace::TabState> RaceTabState(const void* key) override;
  void RaceGiveUp(const void* key, const std::string& url) override;
  void RaceCertificateRefused(const void* key, const std::string& url) override;
  void RaceStartProbe(WwwProbe& probe) override { tab_.StartProbe(probe); }
  void CheckWatch();
  // Tells the attempt under way in the status bubble.
  void Connecting(const std::string& text);
  // url failed and the load moves on to another of its forms.
  void HandedOn(const std::string& url);
  std::optional<std::pair<std::string, std::string>> TakeUpgradeOf(const std::string& url, bool https);

  Tab& tab_;
  WwwMemory www_;
  std::string raced_;  // the bare address the race or the check gave up for its www. form, until another load
  std::int64_t raced_begins_ = 0;  // the documents begun when it did
  std::string typed_;  // the typed address under way, until a document begins or another load starts
  std::string error_for_;
  bool error_is_certificate_ = false;  // the error page shown is a refused certificate's
  std::string target_;
  std::string explicit_host_;
  std::string upgraded_from_;
  std::string fallback_;
  std::string soon_;  // the address LoadSoon loads
  std::string connecting_;  // the status text of the attempt under way, until its document begins
  platform::OneShotTimer soon_timer_;
  std::string refused_;  // the address whose certificate's page shows on the next turn
  platform::OneShotTimer refused_timer_;
  std::optional<platform::CertificateInfo> kept_certificate_;
  // Plain navigations let through with their https forms, oldest first.
  std::vector<std::pair<std::string, std::string>> upgrades_;
  // The forms of this load whose failure was already answered with another
  // form: the same failure told again (by the engine, the watchdog and the
  // www. race alike) must not move the load on a second time.
  std::vector<std::string> handed_on_;
  bool watching_ = false;
  std::string watch_url_;
  std::int64_t watch_begin_ = 0;
  platform::OneShotTimer watch_timer_;
  WwwRace race_{*this};
};
