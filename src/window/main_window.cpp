#include "window/main_window.h"

#include "core/settings.h"
#include "platform/loop.h"
#include "tab/browser_tab.h"

MainWindow* MainWindow::Open() {
  auto* window = new MainWindow();
  window->Event_Opening();
  window->Present();
  return window;
}

MainWindow::MainWindow() {
  SetTitle("Dorv Web");
  Resize(1100, 760);
  MainWindows::Join(this);
}

MainWindow::~MainWindow() {
  MainWindows::Leave(this);
  Tabs.clear();
}

void MainWindow::Event_Opening() {
  Settings::Load();
  std::string first;
  if (!Settings::PendingApp.empty()) {
    AppModeID = Settings::PendingApp;
    Settings::PendingApp.clear();
  }
  if (Settings::PendingPrivate) {
    IsPrivate = true;
    Settings::PendingPrivate = false;
    private_context_ = platform::WebContext::NewEphemeral();
  }
  if (!Settings::PendingDetachURL.empty()) {
    first = Settings::PendingDetachURL;
    Settings::PendingDetachURL.clear();
  }
  if (first.empty() && !IsPrivate) first = Settings::HomeURL;
  NewTab(first);
}

BrowserTab* MainWindow::CurrentTab() {
  if (CurrentIndex < 0 || CurrentIndex >= static_cast<int>(Tabs.size())) return nullptr;
  return Tabs[static_cast<size_t>(CurrentIndex)].get();
}

void MainWindow::NewTab(const std::string& url) {
  if (IsClosing()) return;
  platform::WebViewOptions options;
  if (private_context_) options.context = *private_context_;
  Tabs.push_back(std::make_unique<BrowserTab>(*this, options));
  SelectTab(static_cast<int>(Tabs.size()) - 1);
  CurrentTab()->LoadURL(url.empty() ? "about:blank" : url);
}

void MainWindow::SelectTab(int index) {
  if (index < 0 || index >= static_cast<int>(Tabs.size())) return;
  CurrentIndex = index;
  LayoutTabs();
  RefreshUI();
}

void MainWindow::ReceiveTab(const std::string& url) {
  if (IsClosing()) return;
  NewTab(url);
  Present();
}

void MainWindow::TabStateChanged(BrowserTab* tab) {
  if (IsClosing()) return;
  if (tab == CurrentTab()) RefreshUI();
}

void MainWindow::TabProgress(BrowserTab* tab, int percent) {
  if (IsClosing()) return;
  if (percent >= 0 && percent <= 100) tab->Progress = percent;
}

void MainWindow::TabTitleChanged(BrowserTab* tab) {
  if (IsClosing()) return;
  if (tab == CurrentTab()) RefreshUI();
}

void MainWindow::TabURLChanged(BrowserTab* tab) {
  if (IsClosing()) return;
  if (tab == CurrentTab()) RefreshUI();
}

void MainWindow::RefreshUI() {
  BrowserTab* tab = CurrentTab();
  std::string title = tab ? tab->PageTitle : std::string();
  if (!AppModeName.empty()) title = AppModeName;
  SetTitle(title.empty() ? "Dorv Web" : title);
}

void MainWindow::LayoutTabs() {
  platform::Size size = ContentSize();
  for (size_t i = 0; i < Tabs.size(); ++i) {
    platform::WebView& web = Tabs[i]->Web();
    bool current = static_cast<int>(i) == CurrentIndex;
    if (!web.IsPlaced()) web.PlaceIn(*this, {0, 0, size.width, size.height});
    web.SetFrame({0, 0, size.width, size.height});
    web.SetVisible(current);
  }
}

void MainWindow::Event_Resized() { LayoutTabs(); }

void MainWindow::Event_Closed() {
  WindowClosed = true;
  MainWindows::Leave(this);
  // Handlers of this window may still be on the stack: go on a later turn.
  platform::CallLater(0, [this] { delete this; });
}
