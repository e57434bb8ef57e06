// The session password dialog against the real PAM library, with a stack of
// the test's own: pam_exec hands the password to a small checker that knows
// one password and notes each call, and pam_faildelay holds a wrong one back
// as a system's stack does. Nothing of the machine's own stack or accounts is
// used or changed.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/loc.h"
#include "core/settings_language.h"
#include "passwords/password_prompt_window.h"
#include "platform/loop.h"
#include "platform/password_dialog.h"
#include "platform/process.h"
#include "platform/user_auth.h"
#include "support/display.h"
#include "support/temp_home.h"
#include "support/virtual_clock.h"
#include "vault/mac_auth.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kRight = "c0rrect horse";

bool HasPamExec() {
  for (const char* dir : {"/lib/x86_64-linux-gnu/security", "/usr/lib/x86_64-linux-gnu/security",
                          "/lib/aarch64-linux-gnu/security", "/usr/lib/aarch64-linux-gnu/security",
                          "/lib/security", "/usr/lib/security", "/lib64/security", "/usr/lib64/security"})
    if (fs::exists(fs::path(dir) / "pam_exec.so") && fs::exists(fs::path(dir) / "pam_faildelay.so"))
      return true;
  return false;
}

class PasswordPromptPamTest : public testsupport::DisplayTest {
 protected:
  PasswordPromptPamTest() : DisplayTest("1000x700x24") {}
  void SetUp() override {
    DisplayTest::SetUp();
    if (!HasPamExec())
      GTEST_SKIP() << "pam_exec.so and pam_faildelay.so (Debian: libpam-modules) are missing";
    Loc::testing::Reset();
    Loc::testing::SetPreferredLanguages({});
    Settings::Language().AppLanguage = "fr";
    const fs::path stack = home_.Root() / "pam";
    fs::create_directories(stack);
    calls_ = home_.Root() / "calls";
    const fs::path checker = home_.Root() / "check-password";
    testsupport::WriteText(checker,
                           "#!/bin/sh\n"
                           "echo \"$PAM_USER\" >> '" +
                               calls_.string() +
                               "'\n"
                               "[ \"$(tr -d '\\000')\" = '" +
                               kRight + "' ]\n");
    fs::permissions(checker, fs::perms::owner_all);
    testsupport::WriteText(stack / "dorv-web-test",
                           "auth required pam_faildelay.so delay=1000000\n"
                           "auth required pam_exec.so quiet expose_authtok " +
                               checker.string() + "\n" + "account required pam_permit.so\n");
    platform::user_auth::testing::SetPamStack(stack.string(), "dorv-web-test");
    PasswordPromptWindow::ServeVault();
  }
  void TearDown() override {
    platform::user_auth::testing::SetPamStack("", "");
    platform::password_dialog::testing::SetHook(nullptr);
    MacAuth::SetPasswordPrompt(nullptr);
    MacAuth::testing::Reset();
    Loc::testing::Reset();
    DisplayTest::TearDown();
  }
  // The accounts PAM was asked about, one a call.
  std::vector<std::string> Calls() {
    std::vector<std::string> lines;
    if (!fs::exists(calls_)) return lines;
    std::string text = testsupport::ReadText(calls_), line;
    for (char c : text) {
      if (c != '\n') {
        line += c;
        continue;
      }
      lines.push_back(line);
      line.clear();
    }
    return lines;
  }
  // Types into the dialog once ready() holds, while the dialog handles its events. Keys that
  // went astray (astray() still holds a look after they were sent: the dialog never had them)
  // are sent again.
  void KeysWhen(std::function<bool()> ready, const std::string& text, std::function<bool()> astray = nullptr) {
    waits_.push_back(std::make_unique<platform::RepeatingTimer>());
    platform::RepeatingTimer* timer = waits_.back().get();
    auto step = std::make_shared<int>(0);  // 0 waiting, 1 sending, 2 sent
    timer->Start(50, [this, timer, ready, text, astray, step] {
      if (*step == 1 || (*step == 0 && !ready())) return;
      if (*step == 2 && (!astray || !astray())) {
        timer->Stop();
        sent_.push_back(true);
        return;
      }
      *step = 1;
      std::vector<std::string> args = {"xdotool",     "search", "--sync", "--name", "^Authentification$",
                                       "windowfocus", "--sync", "key"};
      for (char c : text) args.push_back(c == ' ' ? "space" : std::string(1, c));
      args.push_back("Return");
      platform::process::RunAsync(args, {}, [this, timer, step](platform::process::Result r) {
        if (r.ok()) {
          *step = 2;
          return;
        }
        timer->Stop();
        sent_.push_back(false);
      });
    });
  }

  testsupport::TempHome home_;
  fs::path calls_;
  std::vector<std::unique_ptr<platform::RepeatingTimer>> waits_;
  std::vector<bool> sent_;
};

TEST_F(PasswordPromptPamTest, RefusesAWrongPasswordWithoutHoldingUpTheProgramThenAcceptsTheRightOne) {
  PasswordPromptWindow prompt;
  prompt.Setup("afficher vos mots de passe");
  // A timer of the rest of the program, counting its turns while the dialog checks.
  int ticks_while_checking = 0;
  platform::RepeatingTimer other;
  other.Start(20, [&] { ticks_while_checking += prompt.Dialog().Busy() ? 1 : 0; });
  // Should the keys go astray, the test ends refused instead of waiting forever.
  platform::OneShotTimer give_up;
  give_up.Start(90000, [&] { prompt.CancelButton_Pressed(); });
  KeysWhen([] { return true; }, "wrong", [&] { return prompt.Tries == 0 && !prompt.Dialog().Busy(); });
  KeysWhen([&] { return prompt.Tries == 1 && !prompt.Dialog().Busy(); }, kRight);
  prompt.ShowModal();
  EXPECT_TRUE(WaitUntil([&] { return sent_.size() == 2; }));
  EXPECT_TRUE(prompt.Accepted);
  EXPECT_EQ(prompt.Tries, 1);
  EXPECT_EQ(prompt.Dialog().Error(), "Mot de passe incorrect.");
  // PAM held the wrong password back for a second: the program went on meanwhile.
  EXPECT_GT(ticks_while_checking, 3);
  const std::string me = platform::user_auth::RealUserName();
  EXPECT_EQ(Calls(), (std::vector<std::string>{me, me}));
}

TEST_F(PasswordPromptPamTest, ThreeFailuresHoldTheNextCheckBackAlsoAfterARestart) {
  testsupport::VirtualClock clock;
  std::vector<std::string> answers;
  platform::password_dialog::testing::SetHook([&](platform::PasswordDialog&) -> std::optional<std::string> {
    if (answers.empty()) return std::nullopt;
    std::string next = answers.front();
    answers.erase(answers.begin());
    return next;
  });
  answers = {"w1", "w2", "w3"};
  EXPECT_EQ(MacAuth::Verify("tester"), 1);
  ASSERT_EQ(Calls().size(), 3u);

  // A new run of the program: the right password within 5 s is refused unasked.
  MacAuth::testing::Reset();
  clock.SetWall(clock.Wall() + 4);
  answers = {kRight};
  PasswordPromptWindow prompt;
  prompt.Setup("tester");
  prompt.ShowModal();
  EXPECT_FALSE(prompt.Accepted);
  EXPECT_EQ(prompt.Tries, 1);
  EXPECT_EQ(Calls().size(), 3u);

  clock.SetWall(clock.Wall() + 1);
  answers = {kRight};
  EXPECT_EQ(MacAuth::Verify("tester"), 0);
  EXPECT_EQ(Calls().size(), 4u);
}

}  // namespace
