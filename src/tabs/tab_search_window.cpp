#include "tabs/tab_search_window.h"

#include "core/loc_window.h"
#include "core/main_windows.h"
#include "core/text.h"
#include "pages/tab_search_view.h"
#include "platform/loop.h"
#include "platform/window_style.h"
#include "tabs/tab_page_command.h"
#include "tabs/tab_search_page.h"

namespace {

constexpr int kCommandDelayMs = 1;
constexpr int kLoadDelayMs = 1;
constexpr int kFocusDelayMs = 400;

}  // namespace

TabSearchWindow::TabSearchWindow() {
  SetTitle("Rechercher dans les onglets");
  Resize(kWidth, kHeight);
  // Not resizable: the smallest and largest size are its own.
  SetMinimumSize(kWidth, kHeight);
  SetMaximumSize(kWidth, kHeight);
}

TabSearchWindow::~TabSearchWindow() = default;

TabSearchWindow* TabSearchWindow::Make() {
  auto* window = new TabSearchWindow();
  window->Event_Opening();
  return window;
}

void TabSearchWindow::Later(int ms, void (TabSearchWindow::*fn)()) {
  platform::CallLater(ms, [life = std::weak_ptr<TabSearchWindow*>(life_), fn] {
    if (auto alive = life.lock()) ((**alive).*fn)();
  });
}

void TabSearchWindow::Event_Opening() {
  Loc::Window(*this);
  TabSearchPage::Current = this;
  platform::WindowStyle::StyleCard(this);
  mView = std::make_unique<TabSearchView>();
  mView->Owner = this;
  mView->SetAnchors({true, true, true, true});
  mView->PlaceIn(*this, {0, 0, kWidth, kHeight});
  mGlass = platform::WindowStyle::MakeWebViewTransparent(mView.get());
  Later(kLoadDelayMs, &TabSearchWindow::LoadPage);
}

void TabSearchWindow::LoadPage() {
  if (mClosed || !mView) return;
  mView->LoadURL(TabSearchPage::WritePage(PrivateWindows, mGlass));
  Later(kFocusDelayMs, &TabSearchWindow::FocusPage);
}

void TabSearchWindow::FocusPage() {
  if (mClosed || !mView) return;
  mShownLongEnough = true;
  mView->GrabFocus();
}

void TabSearchWindow::Command(const std::string& url) {
  mQueue.push_back(url);
  Later(kCommandDelayMs, &TabSearchWindow::RunCommand);
}

void TabSearchWindow::RunCommand() {
  if (mClosed || mQueue.empty()) return;
  const TabPageCommand::Command command = TabPageCommand::Parse(mQueue.front());
  mQueue.erase(mQueue.begin());
  const int w = TabPageCommand::Number(command.query, "w").value_or(-1);
  const int i = TabPageCommand::Number(command.query, "i").value_or(-1);
  // Windows are named by their lasting number, so a window that closed meanwhile shifts nothing.
  MainWindowHooks* target = MainWindows::ById(w);
  if (target && target->PrivateWindow() != PrivateWindows)
    target = nullptr;  // never a window the list does not show
  if (Text::EqualsNoCase(command.name, "close")) {
    Close();
  } else if (Text::EqualsNoCase(command.name, "tabgo")) {
    if (!target) return;
    Close();
    target->ActivateTab(i);
  } else if (Text::EqualsNoCase(command.name, "tabclose")) {
    if (!target) return;
    target->CloseTabAt(i);
    if (mView) mView->RunScript("dorvSetData(" + TabSearchPage::DataJS(PrivateWindows) + ");");
  }
}

void TabSearchWindow::Event_Deactivated() {
  if (mShownLongEnough && !mClosed) Close();
}

void TabSearchWindow::Event_Closed() {
  mClosed = true;
  if (TabSearchPage::Current == this) TabSearchPage::Current = nullptr;
  TabSearchPage::DeletePage();
  platform::CallLater(0, [this] { delete this; });
}
