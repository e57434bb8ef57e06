// The password manager and the key tool's fill on a real main window.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "autofill/account_menu.h"
#include "autofill/autofill.h"
#include "passwords/password_page.h"
#include "passwords/password_view.h"
#include "passwords/password_window.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "platform/password_dialog.h"
#include "platform/popup_menu.h"
#include "platform/webview.h"
#include "platform/window.h"
#include "support/main_window_probe.h"
#include "vault/vault_fixture.h"
#include "window/main_window_fixture.h"

namespace {

using testsupport::Response;

const char* const kLoginPage =
    "<!doctype html><meta charset='utf-8'><title>Login</title>"
    "<form><input id=q type=search><input id=u type=text><input id=p "
    "type=password><button>Go</button></form>";

class MainWindowPasswordsTest : public testsupport::MainWindowFixture {
 protected:
  void SetUp() override {
    MainWindowFixture::SetUp();
    if (HasFatalFailure()) return;
    server_.Route("/login", Response{.body = kLoginPage});
    platform::dialogs::testing::SetAskHook([this](const platform::dialogs::Question& q) {
      alerts_.push_back(q.message + " | " + q.explanation);
      return 0;
    });
  }
  void TearDown() override {
    if (PasswordPage::Current) PasswordPage::Current->Close();
    platform::dialogs::testing::SetAskHook(nullptr);
    platform::popup::testing::SetHook(nullptr);
    MainWindowFixture::TearDown();
  }
  std::string LocalURL(const std::string& path) {
    return "http://localhost:" + std::to_string(server_.Port()) + path;
  }
  // The login fields' values as the page holds them: "user|password".
  std::string Fields(MainWindow* window) {
    return RunScriptText(window->CurrentTab()->Web(),
                         "document.getElementById('u').value+'|'+document.getElementById('p').value");
  }

  // The manager's window among the open ones, shown or not.
  static PasswordWindow* Manager() {
    for (platform::Window* open : platform::OpenWindows())
      if (auto* manager = dynamic_cast<PasswordWindow*>(open)) return manager;
    return nullptr;
  }
  // One login in the vault, which is then locked.
  void FillVault() {
    vault_.Open();
    Vault::Add("", "https://www.shop.test/login", "ann@shop.test", "s3cret", "", "");
    Vault::Lock();
  }
  // A window whose start page is made ahead.
  MainWindow* OpenBesideStartPage() {
    MainWindow* window = Open();
    EXPECT_TRUE(WaitUntil([&] {
      clock_.Advance(50);
      return window->OverviewShare() != nullptr;
    }));
    return window;
  }
  // While the question is up: the manager made for it, its page loaded, what it holds as
  // "shown or not|Current or not|the page's class|the login's name in page or file|process|
  // whether the page is drawn" (out of sight, but drawn: not hidden).
  std::string WhileAsked(MainWindow* window, PasswordWindow*& made) {
    made = Manager();
    if (!made) return "none";
    clock_.Advance(1);  // its page is written and loads
    if (!WaitUntil([&] { return made->PageReady(); })) return "not loaded";
    const platform::files::ReadResult file =
        platform::files::ReadFile(platform::files::TempFolder() / PasswordPage::kFileName, 1 << 20);
    const bool named = file.data.find("ann@shop") != std::string::npos ||
                       RunScriptText(*made->View(), "document.documentElement.outerHTML").find("ann@shop") !=
                           std::string::npos;
    const platform::WebView* start = window->OverviewShare();
    RunScriptText(*made->View(), "window.kept=1");
    return std::string(made->IsVisible() ? "shown" : "unshown") + "|" +
           (PasswordPage::Current == made ? "current" : "") + "|" +
           RunScriptText(*made->View(), "document.body.className") + "|" + (named ? "named" : "") + "|" +
           (start && made->View()->SharesProcessWith(*start) ? "start page's" : "its own") + "|" +
           RunScriptText(*made->View(), "document.visibilityState");
  }

  testsupport::VaultStandIn vault_;
  std::vector<std::string> alerts_;
};

// While the session password is asked, the manager is made unshown in the start page's process,
// its view drawn out of sight in the browser window, and its page loads locked, no login in it
// nor in its file; the password accepted, that window shows with its view and the logins put
// into the page it has, which never loads again.
TEST_F(MainWindowPasswordsTest, TheManagerIsMadeWhileAskedAndShowsTheLoginsInThePageItHas) {
  FillVault();
  MainWindow* window = OpenBesideStartPage();
  PasswordWindow* made = nullptr;
  std::string asked;
  platform::password_dialog::testing::SetHook([&](platform::PasswordDialog&) -> std::optional<std::string> {
    asked = WhileAsked(window, made);
    return std::string(vault_.kPassword);
  });
  window->ShowPasswords();
  EXPECT_EQ(asked, "unshown||locked||start page's|visible");
  ASSERT_NE(made, nullptr);
  ASSERT_EQ(PasswordPage::Current, made);
  EXPECT_TRUE(made->IsVisible());
  const platform::Rect frame = made->View()->Frame();
  EXPECT_EQ(std::to_string(frame.x) + "," + std::to_string(frame.width), "0," + std::to_string(PasswordWindow::kWidth));
  EXPECT_EQ(RunScriptText(*made->View(),
                          "window.kept+'|'+document.body.className+'|'+"
                          "(document.querySelector('.row').innerText.indexOf('ann@shop.test')>=0)"),
            "1||true");
  EXPECT_TRUE(alerts_.empty());
}

// An unlock that shows no manager leaves none behind, nor its page; the vault as the unlock left it.
TEST_F(MainWindowPasswordsTest, AnUnlockThatShowsNoManagerLeavesNothingMadeForIt) {
  FillVault();
  enum class Ending { kWindowClosed, kCancelled, kFiveWrong };
  for (const Ending ending : {Ending::kWindowClosed, Ending::kCancelled, Ending::kFiveWrong}) {
    SCOPED_TRACE(static_cast<int>(ending));
    MainWindow* window = OpenBesideStartPage();
    PasswordWindow* made = nullptr;
    std::string asked;
    int turns = 0;
    platform::password_dialog::testing::SetHook([&](platform::PasswordDialog&) -> std::optional<std::string> {
      if (turns++ == 0) asked = WhileAsked(window, made);
      if (ending == Ending::kCancelled) return std::nullopt;
      if (ending == Ending::kFiveWrong) return std::string("wrong");
      window->Close();
      return std::string(vault_.kPassword);
    });
    window->ShowPasswords();
    EXPECT_EQ(asked, "unshown||locked||start page's|visible");
    EXPECT_EQ(Manager(), nullptr);
    EXPECT_EQ(PasswordPage::Current, nullptr);
    EXPECT_FALSE(platform::files::Exists(platform::files::TempFolder() / PasswordPage::kFileName));
    EXPECT_EQ(Vault::IsActive(), ending == Ending::kWindowClosed);
    EXPECT_TRUE(alerts_.empty());
    platform::password_dialog::testing::SetHook(nullptr);
    Vault::Lock();
    if (ending != Ending::kWindowClosed) window->Close();
    clock_.Advance(10);
  }
}

TEST_F(MainWindowPasswordsTest, ManagerListsSitesAndUsersAndOpensOnlyOnce) {
  MainWindow* window = Open();
  vault_.answers = {std::nullopt};
  window->ShowPasswords();
  EXPECT_EQ(PasswordPage::Current, nullptr);  // cancelled: nothing, and no alert
  EXPECT_TRUE(alerts_.empty());

  vault_.Open();
  Vault::Add("", "https://www.shop.test/login", "ann@shop.test", "s3cret", "", "");
  window->HandleMenu("passwords");
  PasswordWindow* manager = PasswordPage::Current;
  ASSERT_NE(manager, nullptr);
  clock_.Advance(1);  // the page is written and loaded
  const std::string rows =
      "[].map.call(document.querySelectorAll('.row'),function(r){return r.innerText}).join('/')";
  ASSERT_TRUE(
      WaitUntil([&] { return RunScriptText(*manager->View(), rows).find("ann") != std::string::npos; }));
  const std::string shown = RunScriptText(*manager->View(), "document.body.innerText");
  EXPECT_NE(shown.find("shop.test"), std::string::npos);
  EXPECT_EQ(shown.find("s3cret"), std::string::npos);

  // Asked again: the same window, with the new entry.
  Vault::Add("Forum", "https://forum.test", "bob", "pw", "", "");
  window->ShowPasswords();
  EXPECT_EQ(PasswordPage::Current, manager);
  EXPECT_TRUE(
      WaitUntil([&] { return RunScriptText(*manager->View(), rows).find("bob") != std::string::npos; }));
}

TEST_F(MainWindowPasswordsTest, EmptyVaultShowsItsEmptyText) {
  MainWindow* window = Open();
  vault_.answers = {vault_.kPassword};
  window->ShowPasswords();
  ASSERT_NE(PasswordPage::Current, nullptr);
  clock_.Advance(1);  // the page is written and loaded
  EXPECT_TRUE(WaitUntil([&] {
    return RunScriptText(*PasswordPage::Current->View(), "document.body.innerText")
               .find("Aucun mot de passe") != std::string::npos;
  }));
}

TEST_F(MainWindowPasswordsTest, KeyToolFillsTheOnlyAccountOrTheOnePicked) {
  const std::string url = LocalURL("/login");
  MainWindow* window = Open(url);
  WaitLoaded(window, url);
  const std::string host = "localhost:" + std::to_string(server_.Port());

  vault_.answers = {vault_.kPassword};
  Vault::Unlock("tester");
  // Quotes, a backslash, "<" and a tab reach the field as they are.
  Vault::Add("", "http://" + host + "/", "ann", "pa'ss\\<wo\"rd>\t", "", "");
  std::vector<std::string> captions;
  platform::popup::testing::SetHook([&](const std::vector<platform::popup::Item>& items) {
    for (const auto& item : items) captions.push_back(item.caption);
    return std::optional<std::string>();
  });
  MainWindowProbe::Login(*window).AutofillRun(0);
  EXPECT_TRUE(captions.empty());  // one account: no menu
  EXPECT_TRUE(WaitUntil([&] { return Fields(window) == "ann|pa'ss\\<wo\"rd>\t"; })) << Fields(window);

  clock_.Advance(1000);  // the newer account comes first
  const int bob = Vault::Add("", "http://" + host + "/", "bob", "bobs-pw", "", "");
  platform::popup::testing::SetHook([&](const std::vector<platform::popup::Item>& items) {
    for (const auto& item : items) captions.push_back(item.caption);
    return std::optional<std::string>("pwfill:" + Vault::IDAt(bob));
  });
  MainWindowProbe::Login(*window).AutofillRun(0);
  EXPECT_EQ(captions, (std::vector<std::string>{"Remplir avec bob", "Remplir avec ann"}));
  EXPECT_TRUE(WaitUntil([&] { return Fields(window) == "bob|bobs-pw"; })) << Fields(window);
  EXPECT_TRUE(alerts_.empty());
}

TEST_F(MainWindowPasswordsTest, PlainHttpElsewhereIsRefusedBeforeAnyUnlock) {
  // Plain http on a host of the web, reached through the test's server.
  platform::WebContext::Shared().UseProxy(server_.URL(""));
  const std::string url = "http://shop.test/login";
  MainWindow* window = Open(url);
  WaitLoaded(window, url);
  MainWindowProbe::Login(*window).AutofillRun(0);
  ASSERT_EQ(alerts_.size(), 1u);
  EXPECT_EQ(alerts_[0].substr(0, alerts_[0].find(" | ")), "Remplissage refusé sur cette page");
  EXPECT_TRUE(vault_.messages.empty());
  EXPECT_FALSE(Vault::IsActive());

  // The page's own guard: a fill meant for another host does nothing here.
  window->CurrentTab()->Web().RunScript(
      AccountMenu::Guarded("localhost:" + std::to_string(server_.Port()), Autofill::FillScript("ann", "pw")));
  EXPECT_EQ(Fields(window), "|");
  platform::WebContext::Shared().UseProxy("");
}

}  // namespace
