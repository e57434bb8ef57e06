#include "importexport_ui/export_window.h"

#include <filesystem>

#include "cards/card_kit.h"
#include "core/loc.h"
#include "core/loc_window.h"
#include "importexport/exporter.h"
#include "platform/dialogs.h"
#include "platform/loop.h"

namespace {
constexpr int kWidth = 540;
constexpr int kHeight = 220;
}  // namespace

ExportWindow::ExportWindow()
    : HeadingLabel("Enregistrez vos favoris et votre historique dans un fichier."),
      ExportButton("Exporter…"),
      DoneButton("Terminer") {
  SetTitle("Exporter vos données");
  Resize(kWidth, kHeight);
  SetMinimumSize(kWidth, kHeight);
  SetMaximumSize(kWidth, kHeight);
  HeadingLabel.SetBold(true);
  ResultLabel.SetWrap(true);
  HeadingLabel.PlaceIn(*this, {20, 16, 500, 22});
  CountsLabel.PlaceIn(*this, {20, 50, 500, 22});
  ResultLabel.PlaceIn(*this, {20, 84, 500, 80});
  ExportButton.PlaceIn(*this, {310, 174, 110, 28});
  DoneButton.PlaceIn(*this, {430, 174, 90, 28});
  ExportButton.OnClicked = [this] { ExportFavorites(); };
  DoneButton.OnClicked = [this] { Close(); };
}

ExportWindow* ExportWindow::MakeAndShow() {
  auto* window = new ExportWindow();
  window->Event_Opening();
  window->Present();
  return window;
}

void ExportWindow::Event_Opening() {
  Loc::Window(*this);
  Favorites = Exporter::FavoriteCount();
  Folders = Exporter::FolderCount();
  History = Exporter::HistoryCount();
  CountsLabel.SetText(CardKit::Plural(Favorites, Loc::T("favori"), Loc::T("favoris")) + " · " +
                      CardKit::Plural(Folders, Loc::T("dossier"), Loc::T("dossiers")) + " · " +
                      CardKit::Plural(History, Loc::T("page d'historique"), Loc::T("pages d'historique")));
}

void ExportWindow::Event_Closed() {
  platform::CallLater(0, [this] { delete this; });
}

bool ExportWindow::ExportFavorites() {
  std::optional<std::string> path =
      platform::dialogs::ChooseFileToSave(Loc::T("Favoris Dorv Web") + ".html", this);
  if (!path) return false;
  const std::string error = Exporter::WriteFile(path, Exporter::BuildHTML(true, false));
  if (error.empty()) {
    ResultLabel.SetText(Loc::T("Exportation terminée") + "\n" +
                        "Fichier : " + std::filesystem::path(*path).filename().string());
    return true;
  }
  ResultLabel.SetText(
      Loc::T("Exportation impossible") + "\n" +
      Loc::T("Le fichier n'a pas pu être écrit. Choisissez un autre emplacement et réessayez.") + "\n" +
      Loc::T("Détail : ") + error);
  return false;
}
