#pragma once
// A window as the www race sees it, without a window: tabs are made-up keys
// with the state a test gives them, and the probes the race would send and
// the addresses it gives up on are recorded instead.

#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "tab/www_race.h"

namespace testsupport {

template <class Host = WwwRace::Host>
class StandInRaceHost : public Host {
 public:
  bool RaceClosing() const override { return closing; }
  std::optional<WwwRace::TabState> RaceTabState(const void* tab) override {
    auto it = tabs.find(tab);
    if (it == tabs.end()) return std::nullopt;
    return it->second;
  }
  void RaceGiveUp(const void* tab, const std::string& url) override { gave_up.push_back({tab, url}); }
  void RaceCertificateRefused(const void* tab, const std::string& url) override { refused.push_back({tab, url}); }
  void RaceStartProbe(WwwProbe& probe) override { started.push_back(probe.TargetURL); }

  bool closing = false;
  std::map<const void*, WwwRace::TabState> tabs;
  std::vector<std::pair<const void*, std::string>> gave_up;
  std::vector<std::pair<const void*, std::string>> refused;  // RaceCertificateRefused
  std::vector<std::string> started;
};

}  // namespace testsupport
