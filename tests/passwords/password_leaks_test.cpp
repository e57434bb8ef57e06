// The breach check from the password manager, against a range service of
// the test's own: consent, one request per prefix, the counts found and
// saved, the progress on the page's button, a lock that stops the run, and a
// service that cannot be reached.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>

#include "passwords/leak_check.h"
#include "passwords/password_manager_fixture.h"
#include "passwords/password_page.h"
#include "passwords/password_view.h"
#include "passwords/password_window.h"
#include "platform/appearance.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "platform/http.h"
#include "platform/picture.h"
#include "vault/vault_fixture.h"

namespace {

constexpr const char* kIdle = "Vérifier les fuites…";
constexpr const char* kOffline = "Vérification impossible : une connexion à internet est nécessaire.";
constexpr int kHeldMs = 1000;

std::string RangePath(const std::string& password) {
  return "/range/" + LeakCheck::Sha1Hex(password).substr(0, 5);
}
std::string Suffix(const std::string& password) { return LeakCheck::Sha1Hex(password).substr(5); }

// What the service pads its replies with: digests it does not know, counted 0.
std::string Padding() {
  return "00000000000000000000000000000000001:0\r\n0018A45C4D1DEF81644B54AB7F969B88D65:0\r\n";
}

class PasswordLeaksTest : public testsupport::PasswordManagerFixture {
 protected:
  void SetUp() override {
    PasswordManagerFixture::SetUp();
    if (HasFatalFailure()) return;
    LeakCheck::testing::Reset();
    LeakCheck::testing::UseService(server_.URL(""));
    platform::http_session::ClearAllCookies();
  }
  void TearDown() override {
    if (PasswordPage::Current) PasswordPage::Current->Close();
    clock_.Advance(10);
    LeakCheck::testing::Reset();
    platform::http_session::ClearAllCookies();
    PasswordManagerFixture::TearDown();
  }

  // Logins with these passwords, in this order, written into the vault file; the vault is then locked.
  std::vector<std::string> FillVault(const std::vector<std::string>& passwords) {
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    clock_.SetWall(std::floor(std::chrono::duration<double>(now).count()) - 60);
    vault_.Open();
    std::vector<std::string> ids;
    for (std::size_t i = 0; i < passwords.size(); ++i)
      ids.push_back(Vault::IDAt(Vault::Add("Site " + std::to_string(i + 1),
                                           "https://site" + std::to_string(i + 1) + ".test", "user",
                                           passwords[i], "", "")));
    return ids;
  }

  PasswordWindow* OpenManager() {
    Vault::Lock();
    return PasswordManagerFixture::OpenManager();
  }
  // Presses the breach-check button and runs its command.
  void PressCheck() {
    ASSERT_EQ(Page("var b=document.querySelector('[data-c=pwleaks]');b.click();!!b"), "true");
    Pump();
  }
  std::string Label() { return Page("document.getElementById('leakl').textContent"); }
  std::string Toast() { return Page("document.getElementById('toast').textContent"); }
  long long LeakOf(const std::string& id) { return Vault::LeakAt(Vault::IndexOfID(id)); }
  // The counts as the vault file holds them.
  std::vector<long long> SavedCounts(const std::vector<std::string>& ids) {
    Vault::Lock();
    vault_.Open();
    std::vector<long long> counts;
    for (const std::string& id : ids) counts.push_back(LeakOf(id));
    return counts;
  }

  // The manager in both looks, with the toast held in view when it shows one.
  void Pictures(const std::string& name) {
    for (const bool dark : {false, true}) {
      platform::SetAppLook(dark ? platform::AppLook::Dark : platform::AppLook::Light);
      ASSERT_TRUE(WaitUntil([&] {
        return Page("matchMedia('(prefers-color-scheme: dark)').matches") == (dark ? "true" : "false");
      }));
      if (!Toast().empty())
        Page("clearTimeout(toastT);document.getElementById('toast').classList.add('show');1");
      // The colours and the toast have finished their change.
      ASSERT_TRUE(WaitUntil([&] {
        return Page("document.getAnimations().filter(a=>a instanceof CSSTransition).length") == "0";
      }));
      KeepPicture(std::string("passwords_leaks_") + name + "_" + (dark ? "dark" : "light"));
    }
  }

};

TEST_F(PasswordLeaksTest, TheCheckAsksEachPrefixOnceMarksTheLeakedAndSavesTheCounts) {
  // Two logins share "password"; two share "letmein", whose first answer is a failure.
  const std::vector<std::string> ids =
      FillVault({"password", "Tr0ub4dor&3xyzQ!", "password", "letmein", "letmein", "abc", ""});
  ASSERT_TRUE(Vault::Trash(Vault::IndexOfID(ids[5])));
  Vault::SetLeak(Vault::IndexOfID(ids[5]), 7);  // trashed: not asked, keeps its count
  ASSERT_TRUE(Vault::SaveLeaks());
  server_.Route(RangePath("password"),
                testsupport::Response{.content_type = "text/plain",
                                      .body = Padding() + Suffix("password") + ":3861493\r\n",
                                      .headers = {{"Set-Cookie", "seen=1; Path=/"}},
                                      .delay_ms = kHeldMs});
  server_.Route(RangePath("Tr0ub4dor&3xyzQ!"),
                testsupport::Response{.content_type = "text/plain", .body = Padding(), .delay_ms = kHeldMs});
  int letmein_asked = 0;
  server_.Route(RangePath("letmein"), [&](const testsupport::Request&) {
    if (++letmein_asked == 1) return testsupport::Response{.status = 500, .body = "busy"};
    return testsupport::Response{.content_type = "text/plain",
                                 .body = Suffix("letmein") + ":5\n" + Padding()};
  });
  PasswordWindow* manager = OpenManager();
  ASSERT_NE(manager, nullptr);

  // Cancelling the consent checks nothing; the consent names the service.
  PressCheck();
  ASSERT_EQ(questions_.size(), 1u);
  EXPECT_EQ(questions_[0], "Vérifier si vos mots de passe figurent dans des fuites de données ?");
  EXPECT_NE(explanations_[0].find("(api.pwnedpasswords.com)"), std::string::npos);
  EXPECT_FALSE(LeakCheck::Running());
  EXPECT_EQ(Label(), kIdle);

  ask_answer_ = 0;
  PressCheck();
  EXPECT_TRUE(LeakCheck::Running());
  // Every entry of the vault at first; the first answer is held back.
  EXPECT_TRUE(WaitUntil([&] { return Label() == "Vérification… 0/7"; }));
  ASSERT_TRUE(WaitUntil([&] { return server_.RequestCount(RangePath("password")) == 1; }));
  // A second press while it runs only says so.
  PressCheck();
  EXPECT_EQ(questions_.size(), 2u);
  EXPECT_TRUE(WaitUntil([&] { return Toast() == "Vérification déjà en cours."; }));

  clock_.Advance(kHeldMs);
  EXPECT_TRUE(WaitUntil([&] { return Label() == "Vérification… 1/5"; }));
  ASSERT_TRUE(WaitUntil([&] { return server_.RequestCount(RangePath("Tr0ub4dor&3xyzQ!")) == 1; }));
  Pictures("during");

  clock_.Advance(kHeldMs);
  EXPECT_TRUE(WaitUntil([&] { return !LeakCheck::Running(); }));
  EXPECT_TRUE(WaitUntil([&] {
    return Toast() == "3 mots de passe compromis : voir « Sécurité ». (1 non vérifiés)";
  })) << Toast();
  EXPECT_EQ(Label(), kIdle);
  // The list has the counts (the trashed entry's kept one too): a compromised entry shows its warning.
  EXPECT_TRUE(WaitUntil([&] { return Page("D.map(e=>e.k).join()") == "3861493,0,3861493,-1,5,7,-1"; }))
      << Page("D.map(e=>e.k).join()");
  Page("document.querySelector(\".row[data-id='" + ids[0] + "']\").click();1");
  Pump();
  EXPECT_TRUE(WaitUntil([&] {
    return Page("(document.querySelector('.alert b')||{}).textContent") == "Mot de passe compromis";
  }));
  Pictures("after");

  // One request per prefix, the failed one asked again by the next entry; each padded, none with a cookie.
  EXPECT_EQ(server_.RequestCount(RangePath("password")), 1u);
  EXPECT_EQ(server_.RequestCount(RangePath("Tr0ub4dor&3xyzQ!")), 1u);
  EXPECT_EQ(server_.RequestCount(RangePath("letmein")), 2u);
  EXPECT_EQ(server_.RequestCount(RangePath("abc")), 0u);
  std::size_t ranges = 0;
  for (const testsupport::Request& r : server_.Requests()) {
    if (r.path.rfind("/range/", 0) != 0) continue;
    ++ranges;
    EXPECT_EQ(r.method, "GET");
    EXPECT_EQ(r.headers.count("cookie"), 0u) << r.path;
    EXPECT_EQ(r.headers.count("add-padding") ? r.headers.at("add-padding") : "", "true") << r.path;
  }
  EXPECT_EQ(ranges, 4u);
  EXPECT_EQ(platform::http_session::CookieCount(), 0u);

  // The counts are in the vault file: the failed entry and those not asked keep theirs.
  EXPECT_EQ(SavedCounts(ids), (std::vector<long long>{3861493, 0, 3861493, -1, 5, 7, -1}));

  // A second run asks again: nothing is kept from the first.
  PressCheck();
  EXPECT_TRUE(WaitUntil([&] { return server_.RequestCount(RangePath("password")) == 2; }));
  clock_.Advance(kHeldMs);
  ASSERT_TRUE(WaitUntil([&] { return server_.RequestCount(RangePath("Tr0ub4dor&3xyzQ!")) == 2; }));
  clock_.Advance(kHeldMs);
  EXPECT_TRUE(WaitUntil([&] { return !LeakCheck::Running(); }));
  EXPECT_EQ(server_.RequestCount(RangePath("letmein")), 3u);
}

TEST_F(PasswordLeaksTest, ALockStopsTheRunAndSavesNothingAndAClosedManagerHearsNoMore) {
  const std::vector<std::string> ids = FillVault({"password", "Tr0ub4dor&3xyzQ!", "letmein"});
  server_.Route(RangePath("password"),
                testsupport::Response{.content_type = "text/plain", .body = Suffix("password") + ":12\n"});
  server_.Route(RangePath("Tr0ub4dor&3xyzQ!"),
                testsupport::Response{.content_type = "text/plain", .body = Padding(), .delay_ms = kHeldMs});
  PasswordWindow* manager = OpenManager();
  ASSERT_NE(manager, nullptr);
  ask_answer_ = 0;
  PressCheck();
  EXPECT_TRUE(WaitUntil([&] { return Label() == "Vérification… 1/3"; }));
  ASSERT_TRUE(WaitUntil([&] { return server_.RequestCount(RangePath("Tr0ub4dor&3xyzQ!")) == 1; }));
  EXPECT_EQ(LeakOf(ids[0]), 12);

  // Locked from the page while the second answer is out.
  manager->Command("http://vovazur.ido/pwlock");
  clock_.Advance(1);
  EXPECT_FALSE(Vault::IsActive());
  clock_.Advance(kHeldMs);
  EXPECT_TRUE(WaitUntil([&] { return !LeakCheck::Running(); }));
  EXPECT_TRUE(WaitUntil([&] { return Toast() == kOffline; })) << Toast();
  EXPECT_EQ(Label(), kIdle);
  EXPECT_TRUE(manager->LockedShown());
  EXPECT_EQ(Page("document.body.classList.contains('locked')"), "true");
  EXPECT_EQ(server_.RequestCount(RangePath("letmein")), 0u);
  EXPECT_EQ(SavedCounts(ids), (std::vector<long long>{-1, -1, -1}));

  // A lock while the last answer is out: the run ends as stopped, not as done.
  ASSERT_TRUE(Vault::Trash(Vault::IndexOfID(ids[2])));
  PressCheck();
  ASSERT_TRUE(WaitUntil([&] { return server_.RequestCount(RangePath("Tr0ub4dor&3xyzQ!")) == 2; }));
  Page("document.getElementById('toast').textContent='';1");
  Vault::Lock();
  clock_.Advance(kHeldMs);
  EXPECT_TRUE(WaitUntil([&] { return Toast() == kOffline; })) << Toast();
  EXPECT_FALSE(LeakCheck::Running());
  EXPECT_EQ(SavedCounts(ids), (std::vector<long long>{-1, -1, -1}));

  // The manager closes during a run and another one opens the vault again: the run goes on
  // with what the file holds, and the new manager hears nothing of it.
  PressCheck();
  ASSERT_TRUE(WaitUntil([&] { return server_.RequestCount(RangePath("Tr0ub4dor&3xyzQ!")) == 3; }));
  manager->Close();
  EXPECT_FALSE(Vault::IsActive());
  ASSERT_NE(OpenManager(), nullptr);
  clock_.Advance(kHeldMs);
  EXPECT_TRUE(WaitUntil([&] { return !LeakCheck::Running(); }));
  Settle();
  EXPECT_EQ(Label(), kIdle);
  EXPECT_EQ(Toast(), "");
  EXPECT_EQ(SavedCounts(ids), (std::vector<long long>{-1, 0, -1}));
}

TEST_F(PasswordLeaksTest, AServiceOutOfReachOrNotHttpsEndsWithTheConnectionText) {
  const std::vector<std::string> ids = FillVault({"password", "letmein"});
  std::string closed;
  {
    testsupport::LoopbackServer gone;
    closed = gone.URL("");
  }
  PasswordWindow* manager = OpenManager();
  ASSERT_NE(manager, nullptr);
  ask_answer_ = 0;
  const struct {
    const char* name;
    std::function<void()> point;
  } cases[] = {
      {"closed port", [&] { LeakCheck::testing::UseService(closed); }},
      // A plain http address set without the tests' leave is never asked.
      {"plain http", [&] { LeakCheck::ServiceURL = server_.URL(""); }},
  };
  for (const auto& c : cases) {
    LeakCheck::testing::Reset();
    c.point();
    Page("document.getElementById('toast').textContent='';1");
    PressCheck();
    EXPECT_TRUE(WaitUntil([&] { return !LeakCheck::Running(); })) << c.name;
    EXPECT_TRUE(WaitUntil([&] { return Toast() == kOffline; })) << c.name << ": " << Toast();
    EXPECT_EQ(Label(), kIdle) << c.name;
    EXPECT_EQ(LeakOf(ids[0]), -1) << c.name;
  }
  for (const testsupport::Request& r : server_.Requests())
    EXPECT_NE(r.path.rfind("/range/", 0), 0u) << r.path;
}

}  // namespace
