// A tab's load on the virtual clock, with a stand-in tab that records what it
// is asked to load and show: no web view, no window.
#include "tab/tab_navigation.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/loc.h"
#include "core/settings.h"
#include "core/settings_language.h"
#include "core/settings_privacy.h"
#include "core/site_lists.h"
#include "platform/certificate.h"
#include "support/temp_home.h"
#include "support/virtual_clock.h"

namespace {

class StandInTab : public TabNavigation::Tab {
 public:
  std::int64_t Begins() const override { return begins; }
  bool Loading() const override { return loading; }
  bool Private() const override { return is_private; }
  bool Gone() const override { return gone; }
  const platform::CertificateInfo* RefusedCertificateFor(const std::string& url) const override {
    return refused && url == refused_url ? &certificate : nullptr;
  }
  void Load(const std::string& url) override { loads.push_back(url); }
  void LoadBegan(const std::string& shown) override {
    loading = true;
    title = shown;
  }
  void ShowFailure(const std::string& page, const std::string& shown) override {
    loading = false;
    shown_page = page;
    title = shown;
  }
  std::string WritePage(const std::string& name, const std::string& html) override {
    written = html;
    return "file:///pages/" + name;
  }
  void Status(const std::string& text) override { status = text; }
  void EndStatus(const std::string& text) override {
    if (status == text) status.clear();
  }
  void Stalled(const std::string& url) override { stalled.push_back(url); }
  void StartProbe(WwwProbe& probe) override { probes.push_back(probe.TargetURL); }

  std::int64_t begins = 3;
  bool loading = false, is_private = false, gone = false, refused = false;
  std::string refused_url;
  platform::CertificateInfo certificate;
  std::vector<std::string> loads, stalled, probes;
  std::string title, status, shown_page, written;
};

class TabNavigationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Loc::testing::Reset();
    Loc::testing::SetPreferredLanguages({});
    Settings::Language().AppLanguage = "en";
    Settings::Privacy().HttpsOnly = false;
  }
  void TearDown() override { Loc::testing::Reset(); }

  testsupport::TempHome home_;
  testsupport::VirtualClock clock_;
  StandInTab tab_;
  TabNavigation nav_{tab_};
};

TEST_F(TabNavigationTest, TheWatchdogProbesOnlyALoadThatStillWaitsForItsFirstDocument) {
  struct Case {
    const char* name;
    bool loading;
    std::int64_t begins;  // the tab's document count when the watch ends; the watch began at 3
    bool unwatched, gone, stalls;
  };
  const Case cases[] = {
      {"still waiting", true, 3, false, false, true},
      {"a document began", true, 4, false, false, false},
      {"the load ended", false, 3, false, false, false},
      {"the user stopped it", true, 3, true, false, false},
      {"the tab left its window", true, 3, false, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    tab_ = StandInTab{};
    nav_.Watch("https://slow.test/");
    EXPECT_TRUE(nav_.Watched());
    tab_.loading = c.loading;
    tab_.begins = c.begins;
    tab_.gone = c.gone;
    if (c.unwatched) nav_.Unwatch();
    clock_.Advance(TabNavigation::kWatchMs - 1);
    EXPECT_TRUE(tab_.stalled.empty());
    clock_.Advance(1);
    EXPECT_EQ(tab_.stalled.size(), c.stalls ? 1u : 0u);
    if (!c.gone) {
      EXPECT_FALSE(nav_.Watched());
    }
    nav_.Unwatch();
  }
}

TEST_F(TabNavigationTest, AnotherLoadRestartsTheWait) {
  tab_.loading = true;
  nav_.Load("https://a.test/");
  clock_.Advance(TabNavigation::kWatchMs - 1);
  nav_.Load("https://b.test/");
  clock_.Advance(TabNavigation::kWatchMs - 1);
  EXPECT_TRUE(tab_.stalled.empty());
  clock_.Advance(1);
  EXPECT_EQ(tab_.stalled, std::vector<std::string>{"https://b.test/"});
}

TEST_F(TabNavigationTest, AGuessedHttpsIsTriedOnceOverHttpAfterItsWwwForm) {
  nav_.Typed("https://a.madeup.example/page", true);
  EXPECT_EQ(tab_.loads, std::vector<std::string>{"https://a.madeup.example/page"});
  EXPECT_EQ(nav_.Target(), "https://a.madeup.example/page");
  EXPECT_EQ(nav_.ExplicitHost(), "a.madeup.example");
  EXPECT_EQ(nav_.Fallback(), "http://a.madeup.example/page");
  EXPECT_TRUE(tab_.loading);
  EXPECT_EQ(tab_.title, "a.madeup.example");

  nav_.Failed("https://a.madeup.example/page");
  EXPECT_EQ(tab_.loads.back(), "https://www.a.madeup.example/page");
  EXPECT_EQ(nav_.WwwTried(), "https://a.madeup.example/page");
  nav_.Failed("https://www.a.madeup.example/page");
  EXPECT_EQ(tab_.loads.back(), "http://a.madeup.example/page");
  EXPECT_EQ(nav_.Target(), "http://a.madeup.example/page");
  EXPECT_EQ(nav_.Fallback(), "");
  // Neither form answers: the error page, whose reload tries the address once more.
  nav_.Failed("http://a.madeup.example/page");
  nav_.Failed("http://www.a.madeup.example/page");
  EXPECT_EQ(tab_.shown_page, "file:///pages/rezuvid_erreur.html");
  EXPECT_EQ(tab_.title, "Can’t reach this site");
  EXPECT_EQ(nav_.ErrorFor(), "http://www.a.madeup.example/page");
  EXPECT_EQ(nav_.TakeFailed(), "http://www.a.madeup.example/page");
  EXPECT_EQ(nav_.ErrorFor(), "");
}

// The engine, the watchdog and the www. race may each tell the same failure:
// told again, it moves the load on no further than told once.
TEST_F(TabNavigationTest, AFailureToldAgainMovesTheLoadOnOnlyOnce) {
  nav_.Typed("https://twice.example/", true);
  nav_.Failed("https://twice.example/");
  nav_.Failed("https://twice.example/");
  EXPECT_EQ(tab_.loads, (std::vector<std::string>{"https://twice.example/", "https://www.twice.example/"}));
  EXPECT_EQ(nav_.Fallback(), "http://twice.example/");

  nav_.Failed("https://www.twice.example/");
  nav_.Failed("https://twice.example/");
  nav_.Failed("https://www.twice.example/");
  EXPECT_EQ(tab_.loads.back(), "http://twice.example/");
  EXPECT_EQ(tab_.loads.size(), 3u);
  EXPECT_EQ(tab_.shown_page, "");

  // Once a page began, a failure is a load's of its own: a link to the bare form that fails shows the error page.
  nav_.DocumentBegan();
  nav_.Failed("https://twice.example/");
  EXPECT_EQ(tab_.shown_page, "file:///pages/rezuvid_erreur.html");
  EXPECT_EQ(nav_.ErrorFor(), "https://twice.example/");
}

TEST_F(TabNavigationTest, ARefusedCertificateIsNeverTriedUnderAnotherName) {
  nav_.Typed("https://selfsigned.example/", true);
  tab_.refused = true;
  tab_.refused_url = "https://selfsigned.example/";
  nav_.Failed("https://selfsigned.example/");
  EXPECT_EQ(tab_.loads, std::vector<std::string>{"https://selfsigned.example/"});
  EXPECT_EQ(nav_.WwwTried(), "");
  EXPECT_EQ(nav_.ErrorFor(), "https://selfsigned.example/");
  EXPECT_EQ(tab_.title, "Invalid certificate");
}

// The engine's refusal of a certificate told after the failed load was
// answered with another form: the answer is taken back for the certificate's
// page of the address, and a www.-only host learnt before is forgotten.
TEST_F(TabNavigationTest, ARefusedCertificateToldAfterItsFailureTakesTheOtherFormBack) {
  const std::string bare = "https://selfsigned.example/", www = "https://www.selfsigned.example/";
  struct Case {
    const char* name;
    std::vector<const char*> failed;  // told before the refusal
    std::vector<std::string> loads;   // what the load moved on to meanwhile
  };
  const Case cases[] = {
      {"while its www. form loads", {"https://selfsigned.example/"}, {bare, www}},
      {"while its plain form loads, its www. form failed",
       {"https://selfsigned.example/", "https://www.selfsigned.example/"},
       {bare, www, "http://selfsigned.example/"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    tab_ = StandInTab{};
    nav_.Typed(bare, true);
    Settings::WwwOnlyAdd("selfsigned.example");  // as another tab may have learnt it meanwhile
    for (const char* url : c.failed) nav_.Failed(url);
    ASSERT_EQ(tab_.loads, c.loads);
    tab_.refused = true;
    tab_.refused_url = bare;
    nav_.CertificateRefused(bare);
    clock_.Advance(1);
    EXPECT_EQ(tab_.title, "Invalid certificate");
    EXPECT_EQ(nav_.ErrorFor(), bare);
    EXPECT_EQ(nav_.WwwTried(), "");
    EXPECT_EQ(nav_.Fallback(), "") << "never over http";
    EXPECT_FALSE(Settings::WwwOnlyHas("selfsigned.example"));
    // Told once more, it changes nothing.
    tab_.title.clear();
    nav_.CertificateRefused(bare);
    clock_.Advance(1);
    EXPECT_EQ(tab_.title, "");
  }
}

// The race switched to the www. form before the bare form's probe met its
// refused certificate: the tab goes back to the bare address, whose own
// failure shows the certificate's page; nothing is learnt.
TEST_F(TabNavigationTest, ARacedSwitchIsTakenBackWhenTheBareProbeMeetsARefusedCertificate) {
  const std::string bare = "https://selfsigned.example/", www = "https://www.selfsigned.example/";
  nav_.Typed(bare, true);
  nav_.Race().RaceProbeWww->Finish(true);
  clock_.Advance(WwwRace::kGraceMs);  // the bare probe is slow to answer
  ASSERT_EQ(tab_.loads.back(), www);
  WwwProbe& probe = *nav_.Race().RaceProbeBare;
  probe.RefusedCertificate = true;
  probe.Finish(false);
  EXPECT_EQ(tab_.loads.back(), bare);
  EXPECT_EQ(nav_.WwwTried(), "");
  tab_.refused = true;
  tab_.refused_url = bare;
  nav_.Failed(bare);
  EXPECT_EQ(tab_.title, "Invalid certificate");
  EXPECT_EQ(nav_.ErrorFor(), bare);
  EXPECT_EQ(tab_.loads.back(), bare);
}

TEST_F(TabNavigationTest, ATypedNameThatNoFormOfHasAServerIsShownAsTyped) {
  for (const auto& [code, said] : {std::pair{"fr", "Ce nom de site est introuvable : <b>nosuchhost.example</b>"},
                                   std::pair{"en", "This site name cannot be found: <b>nosuchhost.example</b>"}}) {
    SCOPED_TRACE(code);
    Settings::Language().AppLanguage = code;
    Loc::testing::Reset();
    tab_ = StandInTab{};
    nav_.Typed("https://nosuchhost.example/", true);
    // Each form is tried in turn, and none has a server.
    for (const char* form : {"https://nosuchhost.example/", "https://www.nosuchhost.example/",
                             "http://nosuchhost.example/", "http://www.nosuchhost.example/"}) {
      ASSERT_EQ(tab_.loads.back(), form);
      nav_.Failed(form, ErrorPage::Failure::NameNotFound);
    }
    EXPECT_EQ(tab_.shown_page, "file:///pages/rezuvid_erreur.html");
    EXPECT_EQ(nav_.ErrorFor(), "https://nosuchhost.example/");
    EXPECT_NE(tab_.written.find(said), std::string::npos) << tab_.written;
    EXPECT_EQ(tab_.written.find("www.nosuchhost.example"), std::string::npos) << tab_.written;
  }
  // A server that is there and does not answer is still named as tried.
  tab_ = StandInTab{};
  nav_.Typed("http://www.slow.example/", false);
  nav_.Failed("http://www.slow.example/");
  EXPECT_EQ(nav_.ErrorFor(), "http://www.slow.example/");
}

TEST_F(TabNavigationTest, TheAttemptIsToldUntilItsDocumentBeginsAndAFailureStays) {
  nav_.Typed("https://127.0.0.1:8080/", false);
  EXPECT_EQ(tab_.status, "Connecting to 127.0.0.1:8080…");
  nav_.DocumentBegan();
  EXPECT_EQ(tab_.status, "");

  nav_.Typed("https://127.0.0.1:8080/", false);
  nav_.Failed("https://127.0.0.1:8080/");
  EXPECT_EQ(tab_.status, "Can’t reach 127.0.0.1:8080");
  nav_.DocumentBegan();  // the error page's own
  EXPECT_EQ(tab_.status, "Can’t reach 127.0.0.1:8080");
}

TEST_F(TabNavigationTest, ABareDomainIsRacedWithItsWwwFormOutsideAPrivateWindow) {
  for (bool is_private : {false, true}) {
    SCOPED_TRACE(is_private ? "private" : "ordinary");
    tab_ = StandInTab{};
    tab_.is_private = is_private;
    nav_.Typed("https://shop.test/", true);
    EXPECT_EQ(nav_.Race().ApexTab, &nav_);
    const std::vector<std::string> probed = {"https://shop.test/", "https://www.shop.test/"};
    EXPECT_EQ(tab_.probes, is_private ? std::vector<std::string>{} : probed);
    if (is_private) continue;
    // Only the www. form answers: the tab is switched to it.
    nav_.Race().RaceProbeBare->Finish(false);
    nav_.Race().RaceProbeWww->Finish(true);
    EXPECT_EQ(tab_.loads.back(), "https://www.shop.test/");
    EXPECT_EQ(nav_.WwwTried(), "https://shop.test/");
  }
}

TEST_F(TabNavigationTest, AFinishedLoadLearnsOnlyABareHostThatEndedOnItsOwnWwwForm) {
  struct Case {
    const char* landed;
    bool is_private, gone;
    bool learnt, forgotten;
  };
  for (const Case& c : {Case{"https://WWW.bare.test/x", false, false, true, true},
                        Case{"https://bare.test/", false, false, false, true},
                        Case{"https://www.other.test/", false, false, false, true},
                        Case{"https://www.www.bare.test/", false, false, false, true},
                        Case{"https://www.bare.test/", true, false, false, false},
                        Case{"https://www.bare.test/", false, true, false, false}}) {
    SCOPED_TRACE(c.landed);
    Settings::Sites().WwwOnlyHosts.clear();
    tab_.is_private = c.is_private;
    tab_.gone = c.gone;
    nav_.Www().TriedWww("https://bare.test/");
    nav_.PageLoaded(c.landed);
    EXPECT_EQ(Settings::WwwOnlyHas("bare.test"), c.learnt);
    EXPECT_EQ(nav_.WwwTried().empty(), c.forgotten);
  }
}

}  // namespace
