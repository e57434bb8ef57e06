// The entry form window with real keys, over the password manager with the
// real keyring and vault: it adds a login with a generated password, edits
// one, reports failures in its error line, cancels on Escape, and looks
// right in both appearances.
#include "passwords/password_edit_window.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "core/pw_tools.h"
#include "passwords/password_form_page.h"
#include "passwords/password_form_view.h"
#include "passwords/password_page.h"
#include "passwords/password_view.h"
#include "passwords/password_window.h"
#include "platform/appearance.h"
#include "platform/files.h"
#include "platform/modal.h"
#include "platform/picture.h"
#include "platform/pointer_input.h"
#include "vault/vault_fixture.h"
#include "window/main_window_fixture.h"

namespace {

namespace fs = std::filesystem;
using testinput::Xdo;

class PasswordEditInputTest : public testsupport::PrivateScreenWindowFixture {
 protected:
  void SetUp() override {
    PrivateScreenWindowFixture::SetUp();
    if (HasFatalFailure()) return;
    look_ = platform::CurrentAppLook();
    vault_.Open();
    alpha_ = Vault::IDAt(Vault::Add("Alpha Bank", "https://alpha.test/login", "alice", "Tr0ub4dor&3xyzQ!",
                                    "line one\nline two", "JBSWY3DPEHPK3PXP"));
  }
  void TearDown() override {
    platform::modal::testing::SetHook(nullptr);
    if (PasswordPage::Current) PasswordPage::Current->Close();
    clock_.Advance(10);
    platform::SetAppLook(look_);
    PrivateScreenWindowFixture::TearDown();
  }

  PasswordWindow* OpenManager() {
    PasswordWindow* manager = PasswordWindow::MakeAndShow();
    clock_.Advance(1);  // the page is written and loaded
    EXPECT_TRUE(WaitUntil([&] { return Manager("typeof dorvSetData") == "function"; }));
    // The page asks for the first entry's details.
    EXPECT_TRUE(WaitUntil([&] { return manager->Waiting() > 0; }));
    clock_.Advance(1);
    return manager;
  }
  std::string Manager(const std::string& script) {
    return RunScriptText(*PasswordPage::Current->View(), script);
  }
  // Sends a command from the manager's page and runs it; the form it opens
  // is driven by `drive` while it is shown.
  void FromManager(const std::string& command, std::function<void()> drive) {
    platform::modal::testing::SetHook([this, drive](platform::Window& window) {
      form_ = dynamic_cast<PasswordEditWindow*>(&window);
      ASSERT_NE(form_, nullptr);
      ASSERT_TRUE(WaitUntil([&] { return Form("typeof dorvFill") == "function"; }));
      drive();
    });
    Manager(command + ";1");
    ASSERT_TRUE(WaitUntil([&] { return PasswordPage::Current->Waiting() > 0; }));
    clock_.Advance(1);  // runs the command, and the form until it is closed
    platform::modal::testing::SetHook(nullptr);
    form_ = nullptr;
  }

  std::string Form(const std::string& script) { return RunScriptText(*form_->View(), script); }
  std::string Value(const std::string& id) { return Form("document.getElementById('" + id + "').value"); }
  std::string Meter() {
    return Form("var s=document.getElementById('str');s.className+'|'+"
                "document.getElementById('slabel').textContent+'|'+"
                "[].map.call(document.querySelectorAll('#bar i'),function(b){return getComputedStyle(b)"
                ".backgroundColor}).join('/')");
  }
  std::string Level() {
    return Form("document.getElementById('str').className+'|'+document.getElementById('slabel').textContent");
  }
  // Gives the form the keyboard, so that the keys reach it.
  void Focus() {
    form_->Present();
    ASSERT_TRUE(WaitUntil([&] { return form_->IsActive(); }));
  }
  void Keys(const std::vector<std::string>& keys) {
    std::vector<std::string> args = {"key", "--delay", "30"};
    args.insert(args.end(), keys.begin(), keys.end());
    ASSERT_TRUE(Xdo(args));
  }
  void Type(const std::string& text) { ASSERT_TRUE(Xdo({"type", "--delay", "30", text})); }
  // Runs the command the page sent.
  void RunSent() {
    ASSERT_TRUE(WaitUntil([&] { return form_->CommandWaiting(); }));
    clock_.Advance(PasswordEditWindow::kCommandDelayMs);
  }

  testsupport::VaultStandIn vault_;
  platform::AppLook look_ = platform::AppLook::System;
  std::string alpha_;
  PasswordEditWindow* form_ = nullptr;
};

TEST_F(PasswordEditInputTest, AddsALoginTypedWithAGeneratedPassword) {
  ASSERT_NE(OpenManager(), nullptr);
  std::string generated;
  FromManager("go('pwadd')", [&] {
    // A blank form with the focus in the title; its file is gone once read.
    ASSERT_TRUE(WaitUntil([&] { return Form("document.activeElement.id") == "t"; }));
    EXPECT_FALSE(fs::exists(platform::files::TempFolder() / form_->FileName()));
    for (const char* id : {"t", "n", "p", "w", "o", "m"}) EXPECT_EQ(Value(id), "") << id;
    EXPECT_EQ(Form("document.getElementById('str').className"), "str");
    Focus();

    // Return before anything is typed: the page's own check.
    Keys({"Return"});
    EXPECT_TRUE(WaitUntil([&] { return Form("document.getElementById('err').textContent") ==
                                       "Donnez un titre ou une adresse de site."; }));
    EXPECT_FALSE(form_->CommandWaiting());

    Type("Boutique");
    Keys({"Tab"});
    Type("alice");
    Keys({"Tab", "x"});
    // One character: the first bar lit red, "Très faible".
    EXPECT_TRUE(WaitUntil([&] {
      return Meter() ==
             "str on|Très faible|rgb(236, 95, 90)/rgb(220, 220, 225)/rgb(220, 220, 225)/rgb(220, 220, 225)";
    })) << Meter();
    EXPECT_EQ(Form("document.getElementById('p').type"), "password");

    // The die, reached by the keyboard past the eye, fills 20 characters and shows them.
    Keys({"Tab", "Tab", "space"});
    EXPECT_TRUE(WaitUntil([&] { return Value("p").size() == 20; })) << Value("p");
    generated = Value("p");
    EXPECT_EQ(Form("document.getElementById('p').type"), "text");
    EXPECT_TRUE(WaitUntil([&] {
      return Meter() ==
             "str on|Excellente|rgb(31, 157, 92)/rgb(31, 157, 92)/rgb(31, 157, 92)/rgb(31, 157, 92)";
    })) << Meter();
    Keys({"Tab"});
    Type(" shop.test/Login");
    Keys({"Return"});
    RunSent();
    EXPECT_TRUE(WaitUntil([&] { return form_->IsClosed(); }));
  });
  EXPECT_EQ(PwTools::Strength(generated), 4);
  ASSERT_EQ(Vault::Count(), 2);
  EXPECT_EQ(Vault::TitleAt(1), "Boutique");
  EXPECT_EQ(Vault::UserAt(1), "alice");
  EXPECT_EQ(Vault::PassAt(1), generated);
  EXPECT_EQ(Vault::URLAt(1), "https://shop.test/Login");
  EXPECT_EQ(Vault::NotesAt(1), "");
  // The manager shows its entries again, the new one among them.
  EXPECT_TRUE(WaitUntil([&] {
    return Manager("[].map.call(document.querySelectorAll('.row .rt'),e=>e.textContent).join()") ==
           "Alpha Bank,Boutique";
  }));
}

TEST_F(PasswordEditInputTest, EditsALoginWithTheKeyboard) {
  ASSERT_NE(OpenManager(), nullptr);
  FromManager("go('pwedit','" + alpha_ + "')", [&] {
    // The entry's six texts, and the focus in the user name since there is a title.
    ASSERT_TRUE(WaitUntil([&] { return Form("document.activeElement.id") == "n"; }));
    EXPECT_EQ(Value("t") + "|" + Value("n") + "|" + Value("p") + "|" + Value("w") + "|" + Value("o") + "|" +
                  Value("m"),
              "Alpha Bank|alice|Tr0ub4dor&3xyzQ!|https://alpha.test/login|JBSWY3DPEHPK3PXP|"
              "line one\nline two");
    EXPECT_EQ(Level(), "str on|Excellente");
    Focus();
    Keys({"ctrl+a"});
    Type("alicia");
    Keys({"Tab", "ctrl+a"});
    Type("abc");
    ASSERT_TRUE(WaitUntil([&] { return Value("p") == "abc"; })) << Value("p");
    EXPECT_EQ(Level(), "str on|Très faible");
    // Return in the notes adds a line; Control-Return saves.
    Form("document.getElementById('m').focus();1");
    Keys({"ctrl+End", "Return"});
    Type("three");
    Keys({"ctrl+Return"});
    RunSent();
    EXPECT_TRUE(WaitUntil([&] { return form_->IsClosed(); }));
  });
  ASSERT_EQ(Vault::Count(), 1);
  EXPECT_EQ(Vault::TitleAt(0), "Alpha Bank");
  EXPECT_EQ(Vault::UserAt(0), "alicia");
  EXPECT_EQ(Vault::PassAt(0), "abc");
  EXPECT_EQ(Vault::NotesAt(0), "line one\nline two\nthree");
  EXPECT_EQ(Vault::OTPAt(0), "JBSWY3DPEHPK3PXP");
}

TEST_F(PasswordEditInputTest, FailuresStayInTheFormAndEscapeCancels) {
  PasswordWindow* manager = OpenManager();
  ASSERT_NE(manager, nullptr);
  FromManager("go('pwedit','" + alpha_ + "')", [&] {
    ASSERT_TRUE(WaitUntil([&] { return Form("document.activeElement.id") == "n"; }));
    const auto error = [&] { return Form("document.getElementById('err').textContent"); };
    Form("location.href='http://vovazur.ido/pwsave?d=%5B1%5D';1");
    RunSent();
    EXPECT_TRUE(WaitUntil([&] { return error() == "Les données du formulaire sont illisibles."; }));

    // The vault locks meanwhile: the save asks once, and a refusal saves nothing.
    Vault::Lock();
    vault_.messages.clear();
    vault_.answers = {std::nullopt};
    Form("document.getElementById('t').value='Alpha';document.getElementById('save').click();1");
    RunSent();
    EXPECT_TRUE(WaitUntil([&] { return error() == "Authentification annulée."; }));
    EXPECT_EQ(vault_.messages.size(), 1u);
    EXPECT_FALSE(form_->IsClosed());
    EXPECT_EQ(Value("t"), "Alpha");  // what was typed stays

    // Two commands before the first runs: only the later one is obeyed.
    vault_.answers = {testsupport::VaultStandIn::kPassword};
    form_->Command("http://vovazur.ido/pwsave?d=%7B%22t%22%3A%22A%22%2C%22p%22%3A%22b%22%7D");
    form_->Command("http://vovazur.ido/PWCANCEL");
    clock_.Advance(PasswordEditWindow::kCommandDelayMs);
    EXPECT_TRUE(form_->IsClosed());
    EXPECT_FALSE(form_->Accepted);
    EXPECT_EQ(vault_.messages.size(), 1u);
  });
  EXPECT_FALSE(Vault::IsActive());

  // Escape, with the vault open again; nothing changes.
  vault_.answers = {testsupport::VaultStandIn::kPassword};
  FromManager("go('pwadd')", [&] {
    ASSERT_TRUE(WaitUntil([&] { return Form("document.activeElement.id") == "t"; }));
    Focus();
    Type("Gone");
    Keys({"Escape"});
    RunSent();
    EXPECT_TRUE(form_->IsClosed());
  });
  ASSERT_EQ(Vault::Count(), 1);
  EXPECT_EQ(Vault::TitleAt(0), "Alpha Bank");
}

TEST_F(PasswordEditInputTest, PicturesInBothLooks) {
  PasswordWindow* manager = OpenManager();
  ASSERT_NE(manager, nullptr);
  PasswordEditWindow form;
  form.Setup(0);
  form_ = &form;
  platform::modal::testing::SetHook([&](platform::Window&) {
    ASSERT_TRUE(WaitUntil([&] { return Value("p") == "Tr0ub4dor&3xyzQ!"; }));
    EXPECT_EQ(form.Title(), "Mot de passe");
    EXPECT_EQ(form.ContentSize().width, PasswordEditWindow::kWidth);
    EXPECT_EQ(form.ContentSize().height, PasswordEditWindow::kHeight);
    Form("document.getElementById('err').textContent='Le coffre n\\'a pas pu être enregistré.';"
         "document.getElementById('prow').className='row bad';1");
    for (const char* look : {"light", "dark"}) {
      const bool dark = std::string(look) == "dark";
      platform::SetAppLook(dark ? platform::AppLook::Dark : platform::AppLook::Light);
      const std::string card = dark ? "rgb(28, 28, 30)" : "rgb(245, 245, 247)";
      ASSERT_TRUE(WaitUntil([&] {
        return Form("getComputedStyle(document.querySelector('.card')).backgroundColor") == card &&
               Form("getComputedStyle(document.querySelector('.foot')).backgroundColor") ==
                   (dark ? "rgb(37, 37, 37)" : "rgb(255, 255, 255)") &&
               Form("getComputedStyle(document.getElementById('prow')).backgroundColor") ==
                   (dark ? "rgb(31, 23, 23)" : "rgb(253, 236, 234)");
      }));
      std::optional<platform::Picture> shot;
      bool done = false;
      form.View()->Snapshot(0, [&](std::optional<platform::Picture> p) {
        shot = std::move(p);
        done = true;
      });
      ASSERT_TRUE(WaitUntil([&] { return done; }));
      ASSERT_TRUE(shot.has_value());
      platform::files::WriteFileAtomic(std::string(DORV_BINARY_DIR) + "/password_form_" + look + ".png",
                                       shot->EncodePNG(), {});
    }
  });
  form.ShowModal(manager);
  platform::modal::testing::SetHook(nullptr);
  form.Close();
  form_ = nullptr;
}

}  // namespace
