// The login watch in real windows against the test's own https and http
// servers: the key tool, the save card after a sign-in, the autofill card on
// the next visit and its fill, and what pages never get.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "core/host_key.h"
#include "core/settings_privacy.h"
#include "passwords/totp.h"
#include "platform/clipboard.h"
#include "platform/dialogs.h"
#include "platform/webview.h"
#include "support/main_window_probe.h"
#include "vault/vault.h"
#include "vault/vault_fixture.h"
#include "window/main_window_fixture.h"

namespace {

// A login form that posts to /welcome.
const char* const kLogin =
    "<!doctype html><title>Login</title><form method=post action=/welcome>"
    "<input id=u name=u><input id=p name=p type=password><button id=go>Se connecter</button></form>";
// A login form that keeps its page: the submit writes what it sent and the
// events the fields saw into the title.
const char* const kSignIn =
    "<!doctype html><title>Sign in</title><form id=f>"
    "<input id=u><input id=p type=password><button id=go>Se connecter</button></form><script>"
    "var seen=[];['input','keydown','keyup','change'].forEach(function(n){document.addEventListener(n,"
    "function(e){seen.push(n+':'+e.target.id)},true)});"
    "document.getElementById('f').addEventListener('submit',function(e){e.preventDefault();"
    "document.title='sent '+u.value+' '+p.value+' '+seen.join(' ')});</script>";
// Whether any of the page's session storage or window globals holds the text.
std::string Exposes(const std::string& text) {
  return "(function(){var t='" + text +
         "',found=[];for(var i=0;i<sessionStorage.length;i++){var k=sessionStorage.key(i);"
         "if((k+sessionStorage.getItem(k)).indexOf(t)>=0)found.push('storage '+k)}"
         "for(var k in window){try{var v=window[k];if(typeof v==='string'&&v.indexOf(t)>=0||"
         "v&&typeof v==='object'&&!(v instanceof Node)&&v!==window&&"
         "JSON.stringify(v).indexOf(t)>=0)found.push(k)}"
         "catch(e){}}return found.join()})()";
}

TEST(FillStateTest, ANewCardHasOneRowOfOneAccountAndNoRowUnderTheMouse) {
  const FillState fresh;
  EXPECT_EQ(fresh.FillRows, 1);
  EXPECT_EQ(fresh.FillTotal, 1);
  EXPECT_EQ(fresh.FillHoverRow, -1);
  EXPECT_FALSE(fresh.FillPollOn);
}

class LoginCardsTest : public testsupport::MainWindowFixture {
 protected:
  void SetUp() override {
    MainWindowFixture::SetUp();
    if (HasFatalFailure()) return;
    Settings::Privacy().NeverSave.clear();
    platform::dialogs::testing::SetAskHook([this](const platform::dialogs::Question& q) {
      questions_.push_back(q.message);
      return 0;
    });
    for (testsupport::LoopbackServer* server : {&https_, &server_}) {
      server->Route("/login", testsupport::Response{.body = kLogin});
      server->Route("/signin", testsupport::Response{.body = kSignIn});
      server->Route("/welcome", testsupport::ColouredPage("Welcome", "#fff"));
    }
    ASSERT_TRUE(platform::WebContext::Shared().TrustCertificate(https_.CertificatePEM(), "localhost"));
  }
  void TearDown() override {
    platform::WebContext::Shared().UseProxy("");
    platform::dialogs::testing::SetAskHook(nullptr);
    Settings::Privacy().NeverSave.clear();
    MainWindowFixture::TearDown();
  }

  std::string Https(const std::string& path) {
    return "https://localhost:" + std::to_string(https_.Port()) + path;
  }
  std::string Page(MainWindow* window, const std::string& script) {
    return RunScriptText(window->CurrentTab()->Web(), script);
  }
  // Loads url in the current tab and waits until the page's login form is known.
  void Visit(MainWindow* window, const std::string& url) {
    window->NavigateTo(url);
    clock_.Advance(10);
    ASSERT_TRUE(WaitUntil([&] {
      return Loaded(window->CurrentTab(), url) && window->CurrentTab()->HasLoginForm();
    }))
        << url;
  }
  // Turns the focus poll until the autofill card shows (or not).
  bool PollUntilCard(MainWindow* window, bool shown) {
    return WaitUntil(
        [&] {
          clock_.Advance(350);
          return MainWindowProbe::Controls(*window).FillPanel.IsVisible() == shown;
        });
  }
  // Runs passes of the focus poll, letting the page answer each: for checks
  // that the card does NOT show.
  void Passes(int count) {
    for (int i = 0; i < count; ++i) {
      clock_.Advance(350);
      Settle(60);
    }
  }
  static platform::MouseEvent At(int x, int y) {
    platform::MouseEvent e;
    e.x = x;
    e.y = y;
    e.button = 1;
    return e;
  }

  testsupport::VaultStandIn vault_;
  testsupport::LoopbackServer https_{true};
  std::vector<std::string> questions_;
};

TEST_F(LoginCardsTest, SignInOffersToSaveAndTheNextVisitFillsFromTheCard) {
  MainWindow* window = Open(Https("/login"));
  ASSERT_TRUE(WaitUntil([&] { return window->CurrentTab() && window->CurrentTab()->HasLoginForm(); }));
  // The key tool shows for the login page.
  EXPECT_TRUE(MainWindowProbe::Tools(*window).KeyOn());
  EXPECT_TRUE(MainWindowProbe::Controls(*window).KeyButton.IsVisible());
  BrowserTab* tab = window->CurrentTab();
  const std::string host = Vault::HostOfURL(tab->State().PageURL());

  // Signing in: the login goes to the program, not into the page.
  Page(window, "u.value='ann';p.value='S3cret-Pw';go.click();1");
  ASSERT_TRUE(WaitUntil([&] { return Loaded(tab, Https("/welcome")); }));
  EXPECT_EQ(Page(window, Exposes("S3cret-Pw")), "");
  clock_.Advance(1600);
  ASSERT_TRUE(WaitUntil([&] { return MainWindowProbe::Controls(*window).SavePanel.IsVisible(); }));
  const SaveState& card = MainWindowProbe::Save(*window).State();
  EXPECT_EQ(card.SaveMode, "new");
  EXPECT_EQ(card.SaveHost, host);
  EXPECT_EQ(card.SaveUser, "ann");
  EXPECT_EQ(card.SavePass, "S3cret-Pw");

  // "Enregistrer" unlocks the vault and stores the login.
  vault_.answers = {testsupport::VaultStandIn::kPassword};
  MainWindowProbe::Controls(*window).SavePanel.OnMouseDown(At(16 + 200, 4 + 100));
  EXPECT_EQ(card.SaveMode, "done");
  EXPECT_EQ(card.SavePass, "");  // no copy of the password stays with the card
  const int saved = Vault::FindExact(host, "ann");
  ASSERT_GE(saved, 0);
  EXPECT_EQ(Vault::PassAt(saved), "S3cret-Pw");
  EXPECT_EQ(Vault::URLAt(saved), Https(""));

  // The next visit: a focused user field gets the card with the login.
  Visit(window, Https("/signin"));
  Page(window, "u.focus();1");
  EXPECT_EQ(Page(window, "typeof window.__dorvAF"), "undefined");
  ASSERT_TRUE(PollUntilCard(window, true));
  EXPECT_EQ(MainWindowProbe::Login(*window).State().FillUsers, std::vector<std::string>{"ann"});
  clock_.Advance(600);  // a press right as the card appears is ignored
  MainWindowProbe::Controls(*window).FillPanel.OnMouseDown(At(100, 4 + 8 + 20));
  EXPECT_FALSE(MainWindowProbe::Controls(*window).FillPanel.IsVisible());
  ASSERT_TRUE(WaitUntil([&] { return Page(window, "document.title").rfind("sent", 0) == 0; }));
  EXPECT_EQ(Page(window, "document.title"),
            "sent ann S3cret-Pw input:u keydown:u keyup:u change:u input:p keydown:p keyup:p change:p");
  EXPECT_EQ(Page(window, Exposes("S3cret-Pw")), "");
}

TEST_F(LoginCardsTest, AChangedPasswordOffersAnUpdateEvenWhenOnlyItsCaseChanged) {
  vault_.Open();
  const std::string host = "localhost:" + std::to_string(https_.Port());
  ASSERT_GE(Vault::Add(host, Https(""), "ann", "s3cret-pw", "", ""), 0);
  MainWindow* window = Open(Https("/login"));
  ASSERT_TRUE(WaitUntil([&] { return window->CurrentTab() && window->CurrentTab()->HasLoginForm(); }));
  Page(window, "u.value='ann';p.value='S3cret-Pw';go.click();1");
  ASSERT_TRUE(WaitUntil([&] { return Loaded(window->CurrentTab(), Https("/welcome")); }));
  clock_.Advance(1600);
  ASSERT_TRUE(WaitUntil([&] { return MainWindowProbe::Controls(*window).SavePanel.IsVisible(); }));
  EXPECT_EQ(MainWindowProbe::Save(*window).State().SaveMode, "update");
}

TEST_F(LoginCardsTest, AClosedTabIsLetGoByTheWatchAndByTheLoginWaitingForItsCard) {
  MainWindow* window = Open(Https("/login"));
  ASSERT_TRUE(WaitUntil([&] { return window->CurrentTab() && window->CurrentTab()->HasLoginForm(); }));
  BrowserTab* tab = window->CurrentTab();
  Page(window, "u.value='ann';p.value='S3cret-Pw';go.click();1");
  const SaveState& card = MainWindowProbe::Save(*window).State();
  const FillState& watch = MainWindowProbe::Login(*window).State();
  ASSERT_TRUE(WaitUntil([&] { return card.CaptureTab == tab; }));
  EXPECT_EQ(watch.LoginCheckTab, tab);

  window->NewTab("");
  window->CloseTab(0);
  EXPECT_EQ(card.CaptureTab, nullptr);
  EXPECT_EQ(watch.LoginCheckTab, nullptr);
  clock_.Advance(1600);
  Settle(200);
  EXPECT_FALSE(MainWindowProbe::Controls(*window).SavePanel.IsVisible());
}

// The card under a focused login field scores the saved logins once for the
// field: the poll's passes that follow while the card is up score none again.
TEST_F(LoginCardsTest, TheCardScoresEachSavedLoginOnceForAField) {
  vault_.Open();
  ASSERT_GE(Vault::Add("", Https(""), "ann", "pw1", "", ""), 0);
  ASSERT_GE(Vault::Add("", Https("/other"), "bob", "pw2", "", ""), 0);
  ASSERT_GE(Vault::Add("", "https://elsewhere.test", "eve", "pw3", "", ""), 0);
  MainWindow* window = Open(Https("/login"));
  ASSERT_TRUE(WaitUntil([&] { return window->CurrentTab() && window->CurrentTab()->HasLoginForm(); }));
  Visit(window, Https("/signin"));
  const std::uint64_t before = Vault::testing::KnownRowsScored();
  Page(window, "u.focus();1");
  ASSERT_TRUE(PollUntilCard(window, true));
  EXPECT_EQ(MainWindowProbe::Login(*window).State().FillUsers, std::vector<std::string>{"ann"});
  EXPECT_EQ(Vault::testing::KnownRowsScored() - before, 3u);
  Passes(6);
  EXPECT_TRUE(MainWindowProbe::Controls(*window).FillPanel.IsVisible());
  EXPECT_EQ(Vault::testing::KnownRowsScored() - before, 3u);
}

TEST_F(LoginCardsTest, LocalhostOverHttpIsFilledAPlainHttpPageOfAnotherHostNever) {
  vault_.Open();
  const std::string local = "http://localhost:" + std::to_string(server_.Port());
  const std::string other = "http://shop.test";  // a host of the web, reached through the test's server
  platform::WebContext::Shared().UseProxy(server_.URL(""));
  ASSERT_GE(Vault::Add("local", local, "ann", "pw-local", "", ""), 0);
  ASSERT_GE(Vault::Add("other", other, "bob", "pw-other", "", ""), 0);

  // Opened from the address field, which then gives the focus to the page.
  MainWindow* window = Open(local + "/welcome");
  WaitLoaded(window, local + "/welcome");
  Visit(window, local + "/signin");
  Page(window, "p.focus();1");
  ASSERT_TRUE(PollUntilCard(window, true));
  // The key tool fills the page host's only account at once, without submitting.
  MainWindowProbe::Login(*window).AutofillRun(0);
  ASSERT_TRUE(WaitUntil([&] { return Page(window, "u.value+' '+p.value") == "ann pw-local"; }));

  Visit(window, other + "/signin");
  Page(window, "p.focus();1");
  Passes(8);
  EXPECT_FALSE(MainWindowProbe::Controls(*window).FillPanel.IsVisible());
  MainWindowProbe::Login(*window).AutofillRun(0);
  EXPECT_EQ(questions_, std::vector<std::string>{"Remplissage refusé sur cette page"});
  window->FillCredential(window->CurrentTab(), Vault::FindExact(Vault::HostOfURL(other), "bob"), true);
  Settle(600);
  EXPECT_EQ(Page(window, "u.value+p.value+document.title"), "Sign in");
}

TEST_F(LoginCardsTest, TheMenusCodeItemCopiesTheAccountsCurrentCodeAsASecret) {
  vault_.Open();
  const std::string local = "http://localhost:" + std::to_string(server_.Port());
  const std::string secret = "JBSWY3DPEHPK3PXP";
  const int coded = Vault::Add("local", local, "ann", "pw-local", "", secret);
  ASSERT_GE(coded, 0);
  MainWindow* window = Open(local + "/welcome");
  WaitLoaded(window, local + "/welcome");
  platform::clipboard::SetText("before");
  window->HandleAutofillMenu("pwcode:no-such-entry");
  EXPECT_EQ(platform::clipboard::testing::Text(), "before");
  window->HandleAutofillMenu("pwcode:" + Vault::IDAt(coded));
  int left = 0, period = 0;
  const std::string code = Totp::Code(secret, left, period);
  ASSERT_EQ(code.size(), 6u);
  EXPECT_EQ(platform::clipboard::testing::Text(), code);
  EXPECT_TRUE(platform::clipboard::testing::MarkedSecret());
}

}  // namespace
