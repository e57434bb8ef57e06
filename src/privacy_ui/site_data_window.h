#pragma once
// The site data window: a card filled by the site data page. It lists what
// sites keep once its page has loaded, runs the page's "close", "del" and
// "delall" and answers through the page's hooks. Losing the focus closes it
// 600 ms after its page began to load, but not while it asks whether to
// remove everything.

#include <string>

#include "pages/page_view.h"
#include "pages/page_window.h"
#include "privacy_ui/site_data_page.h"

class SiteDataWindow;

class SiteDataView : public PageView {
 public:
  SiteDataView() : PageView(SiteDataPage::kFileName) {}
  SiteDataWindow* Owner = nullptr;

 private:
  void HandCommand(const std::string& url) override;
  void Event_DocumentComplete() override;
};

class SiteDataWindow : public PageWindow {
 public:
  static constexpr int kWidth = 520;
  static constexpr int kHeight = 540;
  static constexpr int kArmedAfterMs = 600;

  // Makes the window and runs its opening; the caller places and shows it.
  static SiteDataWindow* Make();

  // The page has loaded: a listing starts.
  void PageReady();
  // The list (a script literal) into the page, or the message when there is one.
  void ShowData(const std::string& list, const std::string& error);

 private:
  SiteDataWindow();
  std::string WritePage(bool glass) override { return SiteDataPage::WritePage(glass); }
  void DeletePage() override { SiteDataPage::DeletePage(); }
  void RunCommand(const PageCommand::Command& command) override;
  void Opened() override;
  void Closing() override;
  void AskRemoveAll();
};
