#include "privacy_ui/site_data_window.h"

#include <memory>

#include "core/loc.h"
#include "core/script_literal.h"
#include "platform/dialogs.h"
#include "privacy/site_data.h"

void SiteDataView::HandCommand(const std::string& url) {
  if (Owner) Owner->Command(url);
}

void SiteDataView::Event_DocumentComplete() {
  if (Owner) Owner->PageReady();
}

SiteDataWindow::SiteDataWindow() : PageWindow({"Données des sites", kWidth, kHeight, kArmedAfterMs}) {}

SiteDataWindow* SiteDataWindow::Make() {
  auto* window = new SiteDataWindow();
  auto view = std::make_unique<SiteDataView>();
  view->Owner = window;
  window->Open(std::move(view));
  return window;
}

void SiteDataWindow::Opened() {
  SiteDataPage::Current = this;
  SiteData::SetListener([this](const std::string& list, const std::string& error) { ShowData(list, error); });
}

void SiteDataWindow::Closing() {
  if (SiteDataPage::Current != this) return;
  SiteDataPage::Current = nullptr;
  SiteData::SetListener(nullptr);
}

void SiteDataWindow::PageReady() {
  if (!IsClosed()) SiteData::Fetch();
}

void SiteDataWindow::ShowData(const std::string& list, const std::string& error) {
  if (error.empty())
    CallHook("dorvSetData", list);
  else
    CallHook("dorvError", Js::BreaksEscapedInPage(error));
}

void SiteDataWindow::RunCommand(const PageCommand::Command& command) {
  const SiteDataPage::Request request = SiteDataPage::Read(command);
  switch (request.kind) {
    case SiteDataPage::Request::Close:
      Close();
      break;
    case SiteDataPage::Request::Remove:
      SiteData::RemoveSite(request.index, request.name);
      break;
    case SiteDataPage::Request::RemoveAll:
      AskRemoveAll();
      break;
    case SiteDataPage::Request::None:
      break;
  }
}

void SiteDataWindow::AskRemoveAll() {
  // The question takes the focus from the window, which must not close for it.
  const bool held = HoldOpen(true);
  const std::weak_ptr<char> alive = LifeToken();
  const int answer = platform::dialogs::Ask({Loc::T("Supprimer les données de tous les sites ?"),
                                             Loc::T("Cookies, stockage local et cache seront effacés : vous serez "
                                                    "déconnecté des sites."),
                                             {Loc::T("Supprimer"), Loc::T("Annuler")}},
                                            this);
  if (answer == 0) SiteData::RemoveAll();
  if (!alive.expired()) HoldOpen(held);
}
