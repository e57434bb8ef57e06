#include "newtab/ready_start_page.h"

#include "core/loc.h"
#include "core/own_page.h"
#include "newtab/new_tab_page.h"
#include "platform/webview.h"
#include "tab/browser_tab.h"

namespace {

constexpr int kReadyStartAfterMs = 1000;

}  // namespace

ReadyStartPage::ReadyStartPage(ReadyStartPageHost& host) : host_(host) {}

ReadyStartPage::~ReadyStartPage() = default;

void ReadyStartPage::PrepareLater() {
  if (!host_.KeepsStartPageReady() || tab_ || timer_.Pending()) return;
  // From now on new tabs also start in a web process made beforehand.
  platform::WebView::KeepSpareProcess(true);
  timer_.Start(kReadyStartAfterMs, [this] { Make(); });
}

void ReadyStartPage::RefreshLater() {
  if (!tab_ || !host_.KeepsStartPageReady()) return;
  timer_.Start(kReadyStartAfterMs, [this] {
    if (!tab_ || !host_.KeepsStartPageReady()) return;
    const std::string url = host_.WriteStartPage();
    if (url.empty() || NewTabPage::Generation() == page_) return;
    tab_->LoadURL(url);
    page_ = NewTabPage::Generation();
  });
}

void ReadyStartPage::Make() {
  if (!host_.KeepsStartPageReady() || tab_) return;
  std::unique_ptr<BrowserTab> tab = host_.MakeHiddenTab();
  tab->Web().SetVisible(false);
  const std::string url = host_.WriteStartPage();
  if (url.empty()) return;
  tab->PageTitle = Loc::T("Nouvel onglet");
  tab->LoadURL(url);
  page_ = NewTabPage::Generation();
  tab_ = std::move(tab);
}

std::unique_ptr<BrowserTab> ReadyStartPage::Take() {
  if (!tab_ || !host_.KeepsStartPageReady()) return nullptr;
  // Written again as for any new tab: one that changed since goes in a view of its own.
  const std::string url = host_.WriteStartPage();
  const bool current = !url.empty() && NewTabPage::Generation() == page_ &&
                       (tab_->IsLoading || OwnPage::IsNewTab(tab_->PageURL));
  if (!current) {
    tab_.reset();
    return nullptr;
  }
  taken_ = tab_.get();
  return std::move(tab_);
}

bool ReadyStartPage::TakenIs(const BrowserTab* tab) {
  if (!tab || tab != taken_) return false;
  taken_ = nullptr;
  return true;
}

void ReadyStartPage::Drop() {
  timer_.Cancel();
  tab_.reset();
}
