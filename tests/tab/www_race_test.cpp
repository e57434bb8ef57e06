// The bare-domain check and race on the virtual clock, with probes answered by hand.
#include "tab/www_race.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/stand_in_race_host.h"
#include "support/virtual_clock.h"

namespace {

using StandInHost = testsupport::StandInRaceHost<>;

class WwwRaceTest : public ::testing::Test {
 protected:
  void SetUp() override { host_.tabs[tab_] = {.loading = true, .begin_count = 4}; }

  void Start() { race_.StartWwwRace(tab_, kBare, 4); }
  void Bare(bool reachable) { race_.RaceProbeBare->Finish(reachable); }
  void Www(bool reachable) { race_.RaceProbeWww->Finish(reachable); }
  std::size_t Switches() const { return host_.gave_up.size(); }

  static constexpr const char* kBare = "https://shop.test/";
  testsupport::VirtualClock clock_;
  StandInHost host_;
  WwwRace race_{host_};
  int tab_object_ = 0, other_object_ = 0;
  const void* tab_ = &tab_object_;
  const void* other_ = &other_object_;
};

TEST_F(WwwRaceTest, TheRaceProbesTheBareFormFirstThenItsWwwForm) {
  Start();
  EXPECT_EQ(host_.started, (std::vector<std::string>{"https://shop.test/", "https://www.shop.test/"}));
  EXPECT_FALSE(race_.RaceProbeBare->IsWww);
  EXPECT_TRUE(race_.RaceProbeWww->IsWww);
}

TEST_F(WwwRaceTest, ABareFailureThenAWwwAnswerSwitchesAtOnce) {
  Start();
  Bare(false);
  EXPECT_EQ(Switches(), 0u);
  Www(true);
  ASSERT_EQ(Switches(), 1u);
  EXPECT_EQ(host_.gave_up[0], (std::pair<const void*, std::string>{tab_, kBare}));
  EXPECT_EQ(race_.RaceTab, nullptr);
}

TEST_F(WwwRaceTest, AWwwAnswerFirstSwitchesAfterTheGraceUnlessTheBareFormAnswers) {
  Start();
  Www(true);
  clock_.Advance(349);
  EXPECT_EQ(Switches(), 0u);
  clock_.Advance(1);
  EXPECT_EQ(Switches(), 1u);

  // The bare form answering within the grace keeps the tab on it.
  Start();
  Www(true);
  clock_.Advance(200);
  Bare(true);
  clock_.Advance(1000);
  EXPECT_EQ(Switches(), 1u);
}

TEST_F(WwwRaceTest, ProbeOutcomesThatKeepTheBareForm) {
  // Both fail: no switch (the check may still try the www. form).
  Start();
  Bare(false);
  Www(false);
  clock_.Advance(1000);
  // The bare form answered (a 404 counts): the www. answer changes nothing.
  Start();
  Bare(true);
  Www(true);
  clock_.Advance(1000);
  EXPECT_EQ(Switches(), 0u);
  // Each probe reports once.
  Start();
  Bare(true);
  Bare(false);
  Www(true);
  clock_.Advance(1000);
  EXPECT_EQ(Switches(), 0u);
}

TEST_F(WwwRaceTest, ASwitchIsSkippedWhenTheTabMovedOn) {
  struct Change {
    const char* what;
    std::function<void(WwwRace::TabState&)> apply;
  } changes[] = {
      {"a document began", [](WwwRace::TabState& s) { s.begin_count = 5; }},
      {"the load stopped", [](WwwRace::TabState& s) { s.loading = false; }},
      {"www. tried already", [](WwwRace::TabState& s) { s.www_tried = "https://SHOP.test/"; }},
  };
  for (const auto& change : changes) {
    host_.tabs[tab_] = {.loading = true, .begin_count = 4};
    Start();
    change.apply(host_.tabs[tab_]);
    Bare(false);
    Www(true);
    EXPECT_EQ(Switches(), 0u) << change.what;
  }
  // A closed tab, and a closing window.
  Start();
  host_.tabs.clear();
  Bare(false);
  Www(true);
  host_.tabs[tab_] = {.loading = true, .begin_count = 4};
  Start();
  host_.closing = true;
  Bare(false);
  Www(true);
  EXPECT_EQ(Switches(), 0u);
}

TEST_F(WwwRaceTest, ALaterRaceReplacesTheEarlierOneAndItsPendingDecision) {
  host_.tabs[other_] = {.loading = true, .begin_count = 1};
  Start();
  WwwProbe* old_www = race_.RaceProbeWww.get();
  old_www->Finish(true);  // the grace runs for the first race...
  race_.StartWwwRace(other_, "https://other.test/", 1);
  clock_.Advance(1000);  // ...and ends with it
  EXPECT_EQ(Switches(), 0u);
  EXPECT_EQ(race_.RaceTab, other_);
  Bare(false);
  Www(true);
  ASSERT_EQ(Switches(), 1u);
  EXPECT_EQ(host_.gave_up[0].second, "https://other.test/");
}

TEST_F(WwwRaceTest, TheCheckTriesTheWwwFormWhenNoDocumentBeganIn3Seconds) {
  race_.ArmCheck(tab_, kBare, 4);
  clock_.Advance(2999);
  EXPECT_EQ(Switches(), 0u);
  clock_.Advance(1);
  ASSERT_EQ(Switches(), 1u);
  EXPECT_EQ(race_.ApexTab, nullptr);

  // A document began, the load ended, an error page shows, the www. form was tried: nothing.
  for (auto change : std::vector<std::function<void(WwwRace::TabState&)>>{
           [](WwwRace::TabState& s) { s.begin_count = 5; }, [](WwwRace::TabState& s) { s.loading = false; },
           [](WwwRace::TabState& s) { s.error_for = kBare; }, [](WwwRace::TabState& s) { s.www_tried = kBare; }}) {
    host_.tabs[tab_] = {.loading = true, .begin_count = 4};
    race_.ArmCheck(tab_, kBare, 4);
    change(host_.tabs[tab_]);
    clock_.Advance(3000);
  }
  EXPECT_EQ(Switches(), 1u);
}

TEST_F(WwwRaceTest, ARaceSwitchLeavesTheCheckNothingToDoAndARearmedCheckWaitsAgain) {
  race_.ArmCheck(tab_, kBare, 4);
  Start();
  Bare(false);
  Www(true);
  clock_.Advance(3000);
  EXPECT_EQ(Switches(), 1u);

  // A second arming 2 s after the first is judged 3 s after itself.
  race_.ArmCheck(tab_, kBare, 4);
  clock_.Advance(2000);
  race_.ArmCheck(tab_, "https://other.test/", 4);
  clock_.Advance(2999);
  EXPECT_EQ(Switches(), 1u);
  clock_.Advance(1);
  ASSERT_EQ(Switches(), 2u);
  EXPECT_EQ(host_.gave_up[1].second, "https://other.test/");
}

}  // namespace
