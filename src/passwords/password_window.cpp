#include "passwords/password_window.h"

#include "core/loc_window.h"
#include "passwords/password_page.h"
#include "passwords/password_view.h"
#include "platform/loop.h"

namespace {

constexpr int kWidth = 1040;
constexpr int kHeight = 680;
constexpr int kMinWidth = 880;
constexpr int kMinHeight = 540;
// The file holds user names: it goes once the page has surely read it.
constexpr int kDeletePageMs = 6000;

}  // namespace

PasswordWindow::PasswordWindow() {
  SetTitle("Mots de passe");
  Resize(kWidth, kHeight);
  SetMinimumSize(kMinWidth, kMinHeight);
}

PasswordWindow::~PasswordWindow() = default;

PasswordWindow* PasswordWindow::MakeAndShow() {
  auto* window = new PasswordWindow();
  window->Event_Opening();
  window->Show();
  return window;
}

void PasswordWindow::Show() { Present(); }

void PasswordWindow::Event_Opening() {
  Loc::Window(*this);
  PasswordPage::Current = this;
  mView = std::make_unique<PasswordView>();
  mView->SetAnchors({true, true, true, true});
  mView->PlaceIn(*this, {0, 0, kWidth, kHeight});
  LoadPage();
}

void PasswordWindow::LoadPage() {
  if (mClosed || !mView) return;
  mView->LoadURL(PasswordPage::WriteWindowPage());
  platform::CallLater(kDeletePageMs, [life = std::weak_ptr<PasswordWindow*>(life_)] {
    if (auto alive = life.lock()) (**alive).DeletePage();
  });
}

void PasswordWindow::DeletePage() { PasswordPage::DeleteTempPage(); }

void PasswordWindow::PushData() {
  if (!mView) return;
  mView->RunScript("dorvSetData(" + PasswordPage::DataJS() + ",{});");
}

void PasswordWindow::Event_Closed() {
  mClosed = true;
  if (PasswordPage::Current == this) PasswordPage::Current = nullptr;
  PasswordPage::DeleteTempPage();
  platform::CallLater(0, [this] { delete this; });
}
