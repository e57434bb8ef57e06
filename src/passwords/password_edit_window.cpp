#include "passwords/password_edit_window.h"

#include "core/host_key.h"
#include "core/loc_window.h"
#include "core/script_literal.h"
#include "passwords/password_form.h"
#include "passwords/password_form_page.h"
#include "passwords/password_form_view.h"
#include "platform/crypto.h"
#include "platform/loop.h"
#include "platform/modal.h"
#include "vault/vault.h"

namespace {
std::string JS(std::string_view text) { return Js::BreaksEscapedInPage(text); }
}  // namespace

PasswordEditWindow::PasswordEditWindow() : mFile(PasswordPage::TakeFormFile()) {
  SetTitle("Mot de passe");
  Resize(kWidth, kHeight);
  SetMinimumSize(kWidth, kHeight);
  SetMaximumSize(kWidth, kHeight);
  Event_Opening();
}

PasswordEditWindow::~PasswordEditWindow() {
  // Destroyed without closing: the page file goes all the same.
  if (!mGone) PasswordPage::DeleteFormPage(mFile);
  PasswordPage::ReleaseFormFile(mFile);
  platform::crypto::Wipe(mPending);
}

void PasswordEditWindow::Event_Opening() {
  Loc::Window(*this);
  mView = std::make_unique<PasswordFormView>(mFile);
  mView->Owner = this;
  mView->SetAnchors({true, true, true, true});
  mView->PlaceIn(*this, {0, 0, kWidth, kHeight});
  // The page brings its own light and dark looks.
  const std::string url = PasswordPage::WriteFormPage(mFile);
  if (!url.empty()) mView->LoadURL(url);
}

void PasswordEditWindow::Event_Closed() {
  mGone = true;
  platform::crypto::Wipe(mPending);
  mPending.clear();
  PasswordPage::DeleteFormPage(mFile);
}

void PasswordEditWindow::Setup(int index) {
  mIndex = index;
  mID = index >= 0 && index < Vault::Count() ? Vault::IDAt(index) : std::string();
  if (mReady) Fill();
}

void PasswordEditWindow::SetupNew(const std::string& url) {
  mPrefillURL = url;
  Setup(-1);
}

void PasswordEditWindow::PageReady() {
  if (mGone) return;
  if (!mReady) {
    mReady = true;
    // The page is read: its file is no longer needed (nor is it left for others to read).
    PasswordPage::DeleteFormPage(mFile);
    if (mView) mView->GrabFocus();
  }
  Fill();
}

void PasswordEditWindow::Fill() {
  if (!mView) return;
  std::string data = "{}";
  const int at = mID.empty() ? -1 : Vault::IndexOfID(mID);
  if (mIndex >= 0 && at >= 0) {
    const Vault::Secret pass = Vault::PassAt(at), notes = Vault::NotesAt(at), otp = Vault::OTPAt(at);
    data = "{t:" + JS(Vault::TitleAt(at)) + ",n:" + JS(Vault::UserAt(at)) + ",p:" + JS(pass.view()) +
           ",w:" + JS(Vault::URLAt(at)) + ",o:" + JS(otp.view()) + ",m:" + JS(notes.view()) + "}";
  } else if (mIndex < 0 && !mPrefillURL.empty()) {
    data = "{t:" + JS(Vault::HostOfURL(mPrefillURL)) + ",w:" + JS(mPrefillURL) + "}";
  }
  std::string script = "dorvFill(" + data + ");";
  mView->RunScript(script);
  platform::crypto::Wipe(data);
  platform::crypto::Wipe(script);
}

void PasswordEditWindow::Command(const std::string& url) {
  if (mGone) return;
  platform::crypto::Wipe(mPending);
  mPending = url;  // one slot: a command not yet run is replaced
  platform::CallLater(kCommandDelayMs, [this, life = LifeToken()] {
    if (!life.expired()) RunCommand();
  });
}

void PasswordEditWindow::RunCommand() {
  if (mGone || mPending.empty()) return;  // the run of a command already replaced ends here
  std::string url = std::move(mPending);
  mPending.clear();
  PasswordForm::Request request = PasswordForm::ReadCommand(url);
  platform::crypto::Wipe(url);
  if (request.kind == PasswordForm::Request::Kind::Cancel) {
    Accepted = false;
    Close();
  } else if (request.kind == PasswordForm::Request::Kind::Save) {
    DoSave(request.payload);
    platform::crypto::Wipe(request.payload);
  }
}

void PasswordEditWindow::DoSave(const std::string& json) {
  const std::string error = PasswordForm::Save(json, {.is_new = mIndex < 0, .id = mID});
  if (mGone) return;  // closed while the vault asked for the password
  if (!error.empty()) {
    Fail(error);
    return;
  }
  Accepted = true;
  Close();
}

void PasswordEditWindow::Fail(const std::string& text) {
  if (mView && !mGone) mView->RunScript("dorvError(" + JS(text) + ");");
}

void PasswordEditWindow::ShowModal(platform::Window* parent) { platform::modal::RunOver(*this, parent); }

bool PasswordEditWindow::EditOver(int index, platform::Window& over) {
  PasswordEditWindow form;
  form.Setup(index);
  form.ShowModal(&over);
  if (!form.IsClosed()) form.Close();
  return form.Accepted;
}
