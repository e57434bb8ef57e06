#include "newtab/ready_start_page.h"

#include "core/loc.h"
#include "core/own_page.h"
#include "platform/timeline.h"
#include "tab/browser_tab.h"

namespace {

constexpr int kReadyStartAfterMs = 1000;

}  // namespace

ReadyStartPage::ReadyStartPage(ReadyStartPageHost& host) : host_(host) {}

ReadyStartPage::~ReadyStartPage() = default;

void ReadyStartPage::PrepareLater() {
  if (!host_.KeepsStartPageReady() || tab_ || make_timer_.Pending()) return;
  host_.KeepSpareProcess();
  make_timer_.Start(kReadyStartAfterMs, [this] { Make(); });
}

void ReadyStartPage::RefreshLater() {
  if (!tab_ || !host_.KeepsStartPageReady()) return;
  refresh_timer_.Start(kReadyStartAfterMs, [this] { Refresh(); });
}

void ReadyStartPage::Refresh() {
  if (!tab_ || !host_.KeepsStartPageReady()) return;
  const std::string url = host_.WriteStartPage();
  if (url.empty() || host_.StartPageVersion() == page_) return;
  host_.LoadParked(*tab_, url);
  page_ = host_.StartPageVersion();
}

void ReadyStartPage::Make() {
  if (!host_.KeepsStartPageReady() || tab_) return;
  const std::string url = host_.WriteStartPage();
  if (url.empty()) return;
  std::unique_ptr<BrowserTab> tab = host_.MakeParkedTab();
  if (!tab) return;
  tab->PageTitle = Loc::T("Nouvel onglet");
  host_.LoadParked(*tab, url);
  page_ = host_.StartPageVersion();
  tab_ = std::move(tab);
}

std::unique_ptr<BrowserTab> ReadyStartPage::Take() {
  if (!tab_ || !host_.KeepsStartPageReady()) return nullptr;
  refresh_timer_.Cancel();
  // Written again as for any new tab: one that changed since goes in a view of its own.
  const std::string url = host_.WriteStartPage();
  const bool current = !url.empty() && host_.StartPageVersion() == page_ &&
                       (tab_->IsLoading || OwnPage::IsNewTab(tab_->PageURL));
  if (!current) {
    tab_.reset();
    return nullptr;
  }
  host_.Unpark(*tab_);
  platform::timeline::Note("new tab: ready page taken");
  taken_ = tab_.get();
  return std::move(tab_);
}

bool ReadyStartPage::TakenIs(const BrowserTab* tab) {
  if (!tab || tab != taken_) return false;
  taken_ = nullptr;
  return true;
}

void ReadyStartPage::Drop() {
  make_timer_.Cancel();
  refresh_timer_.Cancel();
  tab_.reset();
}
