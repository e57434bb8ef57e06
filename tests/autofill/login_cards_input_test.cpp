// A sign-in typed with real keys on plain http pages: every address of this
// machine gets the save card and, on the next visit, the fill card; an http
// page of another host gets neither.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/host_key.h"
#include "core/settings_look.h"
#include "core/settings_privacy.h"
#include "platform/dialogs.h"
#include "platform/pointer_input.h"
#include "platform/webview.h"
#include "support/main_window_probe.h"
#include "support/window_manager.h"
#include "vault/vault.h"
#include "vault/vault_fixture.h"
#include "window/main_window_fixture.h"

namespace {

using testinput::Xdo;

// Signs in at several http addresses with real key presses, then visits each login page again to
// see whether the saved login is offered. The fixture routes both pages on one local server and
// sends other hosts there through a proxy, so only the address differs between rows. A typed login
// goes from the form to the save card, from there into the vault, and on the second visit from the
// vault to the fill card. Timers follow clock_, which the test moves by hand, while page loads and
// key presses take real time and are waited for.
const char* const kLogin =
    "<!doctype html><title>Login</title><form method=post action=/welcome>"
    "<input id=u name=u><input id=p name=p type=password><button id=go>Se connecter</button></form>";

class LoginInputTest : public testsupport::MainWindowFixture {
 protected:
  // The managed display comes first, before the base fixture sets itself up. NeverSave is emptied
  // because a host listed there would get no save card.
  void SetUp() override {
    std::string error;
    ASSERT_TRUE(testsupport::UseManagedDisplay(&error, "1400x1000x24")) << error;
    MainWindowFixture::SetUp();
    // A fatal failure inside the base SetUp returns only from that function, so it has to be
    // checked here before going on.
    if (HasFatalFailure()) return;
    Settings::Look().ShowFavBar = false;
    Settings::Privacy().NeverSave.clear();
    // Answers each question with 0 and keeps its message, so the test can check what was asked.
    platform::dialogs::testing::SetAskHook([this](const platform::dialogs::Question& q) {
      questions_.push_back(q.message);
      return 0;
    });
    server_.Route("/login", testsupport::Response{.body = kLogin});
    server_.Route("/welcome", testsupport::ColouredPage("Welcome", "#fff"));
    // Every host, made up or not, reaches the test's own server.
    platform::WebContext::Shared().UseProxy(server_.URL(""));
  }
  // The proxy, the hook and NeverSave are shared by the whole process and would reach later tests.
  // The hook also holds this fixture's address, so it must go before the fixture does.
  void TearDown() override {
    platform::WebContext::Shared().UseProxy("");
    platform::dialogs::testing::SetAskHook(nullptr);
    Settings::Privacy().NeverSave.clear();
    MainWindowFixture::TearDown();
  }

  bool Keys(const std::string& keys) { return Xdo({"key", "--clearmodifiers", keys}); }
  bool Type(const std::string& text) { return Xdo({"type", "--delay", "20", text}); }

  // Loads url in the current tab and waits until the page's login form is known.
  void Visit(MainWindow* window, const std::string& url) {
    window->NavigateTo(url);
    clock_.Advance(10);
    ASSERT_TRUE(WaitUntil([&] { return Loaded(window->CurrentTab(), url) && window->CurrentTab()->HasLoginForm(); }))
        << url;
  }

  testsupport::VaultStandIn vault_;
  std::vector<std::string> questions_;
};

TEST_F(LoginInputTest, EveryAddressOfThisMachineIsSavedAndFilledOverHttpAnotherHostNever) {
  vault_.Open();
  const std::string port = std::to_string(server_.Port());
  // The machine's own addresses carry the server's port; shop.test needs none, since the proxy
  // leads it to the server.
  const struct {
    std::string origin;
    bool own;
  } cases[] = {
      {"http://localhost:" + port, true},
      {"http://127.0.0.1:" + port, true},
      {"http://127.0.0.9:" + port, true},
      {"http://[::1]:" + port, true},
      {"http://shop.test", false},
  };
  MainWindow* window = Open(server_.URL("/welcome"));
  WaitLoaded(window, server_.URL("/welcome"));
  window->Present();
  // Real keys go to the active window, so typing must not start before this one is active.
  ASSERT_TRUE(WaitUntil([&] { return window->IsActive(); }));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.origin);
    // Emptied for each address, so the checks on questions_ below count only what this row caused.
    questions_.clear();
    Visit(window, c.origin + "/login");
    BrowserTab* tab = window->CurrentTab();
    ASSERT_TRUE(ClickElement(tab->Web(), "#u"));
    // The click reaches the page with a delay; keys sent before the field has the focus would be
    // lost.
    ASSERT_TRUE(WaitUntil([&] { return RunScriptText(tab->Web(), "document.activeElement.id") == "u"; }));
    // Tab moves on to the password field and Return submits the form. The chain stops at the first
    // key command that fails.
    ASSERT_TRUE(Type("ann") && Keys("Tab") && Type("pw-typed") && Keys("Return"));
    ASSERT_TRUE(WaitUntil([&] { return Loaded(tab, c.origin + "/welcome"); }));
    clock_.Advance(1600);
    const std::string host = Vault::HostOfURL(c.origin);
    if (c.own) {
      ASSERT_TRUE(WaitUntil([&] { return MainWindowProbe::Controls(*window).SavePanel.IsVisible(); }));
      const SaveState& card = MainWindowProbe::Save(*window).State();
      EXPECT_EQ(card.SaveHost, host);
      EXPECT_EQ(card.SaveUser, "ann");
      clock_.Advance(600);  // a press right as the card appears is ignored
      platform::MouseEvent press;  // on "Enregistrer"
      // The press is at 216, 104 in the panel, the sums keeping the offsets 16 and 4 apart from
      // the point 200, 100.
      press.x = 16 + 200;
      press.y = 4 + 100;
      press.button = 1;
      MainWindowProbe::Controls(*window).SavePanel.OnMouseDown(press);
      ASSERT_TRUE(WaitUntil([&] { return Vault::FindExact(host, "ann") >= 0; }));
      EXPECT_EQ(Vault::PassAt(Vault::FindExact(host, "ann")), "pw-typed");
    } else {
      // A card that must not appear gives nothing to wait for, so the page gets some real time
      // before the check.
      Settle(300);
      EXPECT_FALSE(MainWindowProbe::Controls(*window).SavePanel.IsVisible());
      EXPECT_LT(Vault::FindExact(host, "ann"), 0);
    }

    // The next visit: a click in the password field shows the saved login, or nothing.
    Visit(window, c.origin + "/login");
    ASSERT_TRUE(ClickElement(window->CurrentTab()->Web(), "#p"));
    if (c.own) {
      // The clock moves inside the condition, so each failed try lets another turn of the poll
      // come due.
      ASSERT_TRUE(WaitUntil([&] {
        clock_.Advance(350);  // the focus poll's turns
        return MainWindowProbe::Controls(*window).FillPanel.IsVisible();
      }));
      // Just one "ann", though earlier rows saved the same user for other addresses: logins are
      // offered by host.
      EXPECT_EQ(MainWindowProbe::Login(*window).State().FillUsers, std::vector<std::string>{"ann"});
      EXPECT_TRUE(questions_.empty());
    } else {
      // Eight turns make 2800 ms on the test's clock, with real time after each for the page to
      // answer.
      for (int turn = 0; turn < 8; ++turn) {
        clock_.Advance(350);
        Settle(60);
      }
      EXPECT_FALSE(MainWindowProbe::Controls(*window).FillPanel.IsVisible());
      // Asking for the fill directly shows that it is refused with a message, beyond the card
      // merely staying away.
      MainWindowProbe::Login(*window).AutofillRun(0);
      EXPECT_EQ(questions_, std::vector<std::string>{"Remplissage refusé sur cette page"});
    }
    ASSERT_TRUE(Keys("Escape"));
  }
}

}  // namespace
