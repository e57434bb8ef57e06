#pragma once
// A browser window from which the password manager opens: the unlock is
// answered by the vault's stand-in with the session password, alerts by the
// test (their messages and explanations are kept), and the look is put back
// afterwards.

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "passwords/password_page.h"
#include "passwords/password_view.h"
#include "passwords/password_window.h"
#include "platform/appearance.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "platform/picture.h"
#include "vault/vault_fixture.h"
#include "window/main_window_fixture.h"

namespace testsupport {

class PasswordManagerFixture : public MainWindowFixture {
 protected:
  void SetUp() override {
    MainWindowFixture::SetUp();
    if (HasFatalFailure()) return;
    look_ = platform::CurrentAppLook();
    platform::dialogs::testing::SetAskHook([this](const platform::dialogs::Question& q) {
      questions_.push_back(q.message);
      explanations_.push_back(q.explanation);
      return ask_answer_;
    });
    server_.Route("/page", ColouredPage("Page", "#fff"));
  }
  void TearDown() override {
    if (PasswordPage::Current) PasswordPage::Current->Close();
    clock_.Advance(10);
    platform::dialogs::testing::SetAskHook(nullptr);
    platform::SetAppLook(look_);
    MainWindowFixture::TearDown();
  }

  // Opens the manager from a browser window; the unlock asks for the session password.
  PasswordWindow* OpenManager() {
    MainWindow* window = Open(server_.URL("/page"));
    vault_.answers = {VaultStandIn::kPassword};
    window->HandleMenu("passwords");
    PasswordWindow* manager = PasswordPage::Current;
    EXPECT_NE(manager, nullptr);
    if (!manager) return nullptr;
    clock_.Advance(1);  // the page is written and loaded
    EXPECT_TRUE(WaitUntil([&] { return Page("typeof dorvSetData") == "function"; }));
    Pump();  // the first entry's details
    return manager;
  }
  std::string Page(const std::string& script) { return RunScriptText(*PasswordPage::Current->View(), script); }
  // Runs the commands the page has sent.
  void Pump() {
    ASSERT_TRUE(WaitUntil([&] { return !PasswordPage::Current || PasswordPage::Current->Waiting() > 0; }));
    clock_.Advance(1);
  }

  // Writes a picture of the manager's page to name.png in the build folder, for a look by eye.
  void KeepPicture(const std::string& name) {
    std::optional<platform::Picture> shot;
    bool done = false;
    PasswordPage::Current->View()->Snapshot(0, [&](std::optional<platform::Picture> p) {
      shot = std::move(p);
      done = true;
    });
    ASSERT_TRUE(WaitUntil([&] { return done; }));
    ASSERT_TRUE(shot.has_value());
    platform::files::WriteFileAtomic(std::string(DORV_BINARY_DIR) + "/" + name + ".png", shot->EncodePNG(), {});
  }

  VaultStandIn vault_;
  platform::AppLook look_ = platform::AppLook::System;
  std::vector<std::string> questions_;
  std::vector<std::string> explanations_;
  int ask_answer_ = 1;
};

}  // namespace testsupport
