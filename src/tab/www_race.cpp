#include "tab/www_race.h"

#include "core/text.h"
#include "tab/typed_address.h"

void WwwRace::ArmCheck(const void* tab, const std::string& url, std::int64_t begin_count) {
  ApexTab = tab;
  ApexURL = url;
  ApexBegin = begin_count;
  // Re-arming restarts the wait, so a check never judges a load younger than 3 s.
  check_timer_.Start(kCheckDelayMs, [this] { CheckApex(); });
}

void WwwRace::CheckApex() {
  if (host_.RaceClosing()) return;
  const void* tab = ApexTab;
  std::string url = std::move(ApexURL);
  ApexTab = nullptr;
  ApexURL.clear();
  if (!tab || url.empty()) return;
  std::optional<TabState> state = host_.RaceTabState(tab);
  if (!state || !state->loading || state->begin_count != ApexBegin) return;
  if (state->error_for.empty() && !Text::EqualsNoCase(state->www_tried, url)) host_.RaceGiveUp(tab, url);
}

void WwwRace::StartWwwRace(const void* tab, const std::string& url, std::int64_t begin_count) {
  decide_timer_.Cancel();  // a decision pending for the earlier race is not this one's
  RaceTab = tab;
  RaceURL = url;
  RaceBegin = begin_count;
  RaceBareOK = RaceBareFailed = RaceWwwOK = false;
  auto make = [&](bool www) {
    auto probe = std::make_unique<WwwProbe>();
    probe->Owner = this;
    probe->Tab = tab;
    probe->IsWww = www;
    probe->TargetURL = www ? TypedAddress::WwwVariant(url) : url;
    return probe;
  };
  // The earlier race's probes go with their references.
  RaceProbeBare = make(false);
  RaceProbeWww = make(true);
  host_.RaceStartProbe(*RaceProbeBare);
  if (RaceProbeWww) host_.RaceStartProbe(*RaceProbeWww);
}

void WwwRace::WwwProbeResult(WwwProbe* probe, bool reachable) {
  if (host_.RaceClosing() || !probe) return;
  if (probe == RaceProbeBare.get() && !reachable && probe->RefusedCertificate && !RaceTab) {
    // The switch (or the check) came first: the site is there, with a certificate to be told.
    if (ApexTab == probe->Tab) ApexTab = nullptr;
    host_.RaceCertificateRefused(probe->Tab, probe->TargetURL);
    return;
  }
  if (!RaceTab || probe->Tab != RaceTab) return;
  if (!probe->IsWww) {
    if (reachable) {
      RaceBareOK = true;
    } else if (probe->RefusedCertificate) {
      // The site is there, with a certificate the page of its own failure
      // must name: never another name in its place, by the race or the check.
      if (ApexTab == probe->Tab) ApexTab = nullptr;
      EndRace();
    } else {
      RaceBareFailed = true;
      if (RaceWwwOK) RaceSwitch();
    }
    return;
  }
  if (!reachable) return;
  RaceWwwOK = true;
  if (RaceBareOK) return;
  if (RaceBareFailed)
    RaceSwitch();
  else
    decide_timer_.Start(kGraceMs, [this] { RaceDecide(); });
}

void WwwRace::EndRace() {
  decide_timer_.Cancel();
  RaceTab = nullptr;
  RaceURL.clear();
}

void WwwRace::RaceDecide() {
  if (host_.RaceClosing() || !RaceTab || RaceBareOK) return;
  RaceSwitch();
}

void WwwRace::RaceSwitch() {
  decide_timer_.Cancel();
  const void* tab = RaceTab;
  std::string url = std::move(RaceURL);
  RaceTab = nullptr;
  RaceURL.clear();
  if (!tab || url.empty()) return;
  std::optional<TabState> state = host_.RaceTabState(tab);
  if (!state || !state->loading || state->begin_count != RaceBegin || Text::EqualsNoCase(state->www_tried, url))
    return;
  ApexTab = nullptr;  // the check has nothing left to do
  host_.RaceGiveUp(tab, url);
}
