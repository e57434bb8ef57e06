#pragma once
// The bare-domain check and race of one main window. While a bare domain
// ("shop.test") loads, two probes ask for it and for its www. form; when only
// the www. form answers, the tab is switched to it. Apart from that, 3 s
// after the load started with no document begun, the www. form is tried
// anyway (the check). Both hand the bare address to the window's error-page
// operation, whose www. retry makes the switch.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/loop.h"
#include "tab/www_probe.h"

class WwwRace : public WwwProbeOwner {
 public:
  // What the race reads of a tab.
  struct TabState {
    bool loading = false;
    std::int64_t begin_count = 0;
    std::string www_tried;
    std::string error_for;
  };

  // The window, as the race sees it. Tabs are only compared, never used.
  class Host {
   public:
    virtual ~Host() = default;
    virtual bool RaceClosing() const = 0;
    // The tab's state, or nothing when it is no longer one of the window's tabs.
    virtual std::optional<TabState> RaceTabState(const void* tab) = 0;
    // The bare address failed in the tab: the window's error-page operation.
    virtual void RaceGiveUp(const void* tab, const std::string& url) = 0;
    // The bare address's probe met a certificate the TLS layer refused, after
    // the race or the check gave the address up: the tab goes back to it.
    virtual void RaceCertificateRefused(const void* tab, const std::string& url) = 0;
    // Sends a probe made by the race (a test may answer it by hand instead).
    virtual void RaceStartProbe(WwwProbe& probe) { probe.Start(); }
  };

  static constexpr int kCheckDelayMs = 3000;
  static constexpr int kGraceMs = 350;

  explicit WwwRace(Host& host) : host_(host) {}

  // Arms the bare-domain check for a load of url that began with begin_count
  // documents in the tab; a later arming replaces it.
  void ArmCheck(const void* tab, const std::string& url, std::int64_t begin_count);
  // 3 s after the arming.
  void CheckApex();
  // Starts the race for url loading in the tab, replacing any earlier race.
  void StartWwwRace(const void* tab, const std::string& url, std::int64_t begin_count);
  void WwwProbeResult(WwwProbe* probe, bool reachable) override;
  // 350 ms after the www. form answered first.
  void RaceDecide();
  void RaceSwitch();
  // Drops the race under way without a switch.
  void EndRace();

  // The check's slot.
  const void* ApexTab = nullptr;
  std::string ApexURL;
  std::int64_t ApexBegin = 0;
  // The race.
  const void* RaceTab = nullptr;
  std::string RaceURL;
  std::int64_t RaceBegin = 0;
  bool RaceBareOK = false, RaceBareFailed = false, RaceWwwOK = false;
  std::unique_ptr<WwwProbe> RaceProbeBare, RaceProbeWww;

 private:
  Host& host_;
  platform::OneShotTimer check_timer_;
  platform::OneShotTimer decide_timer_;
};
