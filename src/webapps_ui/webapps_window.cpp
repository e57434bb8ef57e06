#include "webapps_ui/webapps_window.h"

#include <algorithm>

#include "core/loc.h"
#include "core/loc_window.h"
#include "platform/dialogs.h"
#include "platform/file_manager.h"
#include "platform/loop.h"
#include "webapps/webapps.h"

namespace {
constexpr int kWidth = 520;
constexpr int kHeight = 360;
constexpr int kButtonTop = 310;
}  // namespace

WebAppsWindow::WebAppsWindow()
    : TitleLabel("Web Apps installées"),
      AppList({"Nom", "Adresse"}, {200}),
      NoteLabel(
          "Une Web App s'ouvre dans sa propre fenêtre, sans barres. Elle est installée dans le dossier "
          "Applications de votre dossier personnel."),
      OpenButton("Ouvrir"),
      FinderButton("Afficher dans le Finder"),
      RemoveButton("Désinstaller…"),
      DoneButton("Terminé") {
  SetTitle("Web Apps");
  Resize(kWidth, kHeight);
  SetMinimumSize(kWidth, kHeight);
  SetMaximumSize(kWidth, kHeight);
  TitleLabel.SetBold(true);
  NoteLabel.SetWrap(true);
  TitleLabel.PlaceIn(*this, {20, 16, 480, 22});
  AppList.PlaceIn(*this, {20, 56, 480, 200});
  NoteLabel.PlaceIn(*this, {20, 264, 480, 34});
  OpenButton.PlaceIn(*this, {20, kButtonTop, 100, 28});
  FinderButton.PlaceIn(*this, {128, kButtonTop, 170, 28});
  RemoveButton.PlaceIn(*this, {306, kButtonTop, 110, 28});
  DoneButton.PlaceIn(*this, {420, kButtonTop, 80, 28});
  AppList.OnSelectionChanged = [this] { UpdateButtons(); };
  AppList.OnRowActivated = [this](int) { OpenButton_Pressed(); };
  OpenButton.OnClicked = [this] { OpenButton_Pressed(); };
  FinderButton.OnClicked = [this] { FinderButton_Pressed(); };
  RemoveButton.OnClicked = [this] { RemoveButton_Pressed(); };
  DoneButton.OnClicked = [this] { Close(); };
}

WebAppsWindow* WebAppsWindow::MakeAndShow(platform::Window* over) {
  auto* window = new WebAppsWindow();
  window->Event_Opening();
  if (over) {
    const platform::Rect frame = over->Frame();
    window->Move(frame.x + (frame.width - window->Frame().width) / 2, frame.y + 110);
  }
  // The list would select its first row on taking the focus; Return presses "Terminé".
  window->DoneButton.GrabFocus();
  window->Present();
  return window;
}

void WebAppsWindow::Event_Opening() {
  Loc::Window(*this);
  AppList.SetHeadings({Loc::T("Nom"), Loc::T("Adresse")});
  LayoutButtons();
  FillList();
}

void WebAppsWindow::LayoutButtons() {
  // Translated, a caption may outgrow its designed width: the row widens, and the window with it.
  const std::initializer_list<platform::PushButton*> buttons = {&OpenButton, &FinderButton, &RemoveButton,
                                                                &DoneButton};
  if (std::all_of(buttons.begin(), buttons.end(),
                  [](platform::PushButton* b) { return b->NaturalWidth() <= b->Frame().width; }))
    return;
  int x = 20;
  for (platform::PushButton* button : buttons) {
    const int width = std::max(button->Frame().width, button->NaturalWidth());
    button->SetFrame({x, kButtonTop, width, 28});
    x += width + 8;
  }
  const int width = std::max(kWidth, x - 8 + 20);
  if (width == kWidth) return;
  SetMaximumSize(width, kHeight);
  SetMinimumSize(width, kHeight);
  Resize(width, kHeight);
  for (platform::View* view : {static_cast<platform::View*>(&TitleLabel), static_cast<platform::View*>(&AppList),
                               static_cast<platform::View*>(&NoteLabel)}) {
    platform::Rect frame = view->Frame();
    frame.width = width - 40;
    view->SetFrame(frame);
  }
}

void WebAppsWindow::Event_Closed() {
  platform::CallLater(0, [this] { delete this; });
}

void WebAppsWindow::FillList() {
  AppList.RemoveAll();
  for (int i = 0; i < WebApps::Count(); ++i) AppList.AddRow({WebApps::NameAt(i), WebApps::URLAt(i)});
  UpdateButtons();
}

void WebAppsWindow::UpdateButtons() {
  const bool selected = AppList.SelectedRow() >= 0;
  OpenButton.SetEnabled(selected);
  FinderButton.SetEnabled(selected);
  RemoveButton.SetEnabled(selected);
  TitleLabel.SetText(Loc::T(WebApps::Count() != 0 ? "Web Apps installées" : "Aucune Web App installée"));
}

void WebAppsWindow::OpenButton_Pressed() {
  const int row = AppList.SelectedRow();
  if (row >= 0) WebApps::OpenById(WebApps::IdAt(row));
}

void WebAppsWindow::FinderButton_Pressed() {
  const int row = AppList.SelectedRow();
  if (row < 0) return;
  std::optional<std::filesystem::path> bundle = WebApps::BundleOf(row);
  std::error_code ec;
  if (bundle && std::filesystem::is_directory(*bundle, ec)) platform::ShowFolder(bundle->parent_path());
}

void WebAppsWindow::RemoveButton_Pressed() {
  const int row = AppList.SelectedRow();
  if (row < 0) return;
  const int answer = platform::dialogs::Ask(
      {Loc::F("Désinstaller « {1} » ?", WebApps::NameAt(row)),
       // Its own website data goes with it: the user is told before choosing.
       Loc::T("L'application est supprimée du dossier Applications de votre dossier personnel, avec ses propres "
              "données : ses cookies, ses connexions et ce que le site y a enregistré. Les données du site dans "
              "Dorv Web ne sont pas touchées."),
       {Loc::T("Désinstaller"), Loc::T("Annuler")}},
      this);
  if (answer != 0) return;
  WebApps::Uninstall(row);
  FillList();
}
