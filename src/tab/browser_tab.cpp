#include "tab/browser_tab.h"

#include "window/main_window.h"

BrowserTab::BrowserTab(MainWindow& owner, const platform::WebViewOptions& options)
    : owner_(owner), web_(std::make_unique<platform::WebView>(options)) {
  web_->OnLoadStarted = [this] {
    IsLoading = true;
    owner_.TabStateChanged(this);
  };
  web_->OnLoadFinished = [this] {
    IsLoading = false;
    owner_.TabStateChanged(this);
  };
  web_->OnProgress = [this](double p) { owner_.TabProgress(this, static_cast<int>(p * 100 + 0.5)); };
  web_->OnTitleChanged = [this](const std::string& title) {
    PageTitle = title;
    owner_.TabTitleChanged(this);
  };
  web_->OnURLChanged = [this](const std::string& url) {
    PageURL = url;
    owner_.TabURLChanged(this);
  };
}

BrowserTab::~BrowserTab() = default;

void BrowserTab::LoadURL(const std::string& url) {
  PageURL = url;
  web_->LoadURL(url);
}
