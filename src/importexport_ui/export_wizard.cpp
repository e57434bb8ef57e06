#include "importexport_ui/export_wizard.h"

#include <filesystem>

#include "core/loc.h"
#include "core/text.h"
#include "importexport/exporter.h"
#include "platform/dialogs.h"
#include "platform/file_manager.h"

ExportWizard::ExportWizard(const FavoritesStore& favorites)
    : CardKit(Policy{InkPolicy::Theme}), favorites_(favorites) {}

ExportWizard::~ExportWizard() = default;

void ExportWizard::Opening() {
  FavN = Exporter::FavoriteCount(favorites_);
  FolderN = Exporter::FolderCount(favorites_);
  HistN = Exporter::HistoryCount();
  WantFav = FavN > 0;
  WantHist = HistN > 0;
  SwFav = WantFav ? 1 : 0;
  SwHist = WantHist ? 1 : 0;
  FormatIdx = kHTML;
  BeginAppear();
}

void ExportWizard::Closing() { Closed = true; }

void ExportWizard::Ease() {
  CardKit::Ease();
  SwFav += ((WantFav && FavN > 0 ? 1.0 : 0.0) - SwFav) * 0.3;
  SwHist += ((WantHist && HistN > 0 ? 1.0 : 0.0) - SwHist) * 0.3;
}

bool ExportWizard::CanExport() const { return (WantFav && FavN > 0) || (WantHist && HistN > 0); }

void ExportWizard::Act(int id) {
  if (id == kClose) {
    CloseCard();
    return;
  }
  if (Running) return;
  switch (StepNo) {
    case kFormatPage:
      if (id == kMain && FormatIdx >= 0)
        GoStep(kContentPage);
      else if (id == kFirstFormat + kHTML || id == kFirstFormat + kCSV)
        FormatIdx = id - kFirstFormat;
      break;
    case kContentPage:
      if (id == kBack)
        GoStep(kFormatPage);
      else if (id == kMain && CanExport())
        AskAndStart();
      else if (id == kFavorites && FavN > 0)
        WantFav = !WantFav;
      else if (id == kHistory && HistN > 0)
        WantHist = !WantHist;
      break;
    case kDonePage:
      if (id == kMain)
        CloseCard();
      else if (id == kReveal)
        RevealFile();
      break;
    case kFailurePage:
      if (id == kBack)
        GoStep(kContentPage);
      else if (id == kMain)
        AskAndStart();
      break;
    default:
      break;
  }
}

std::string ExportWizard::DefaultName(bool favorites, bool history, int format) {
  std::string base = Loc::T("Données Dorv Web");
  if (favorites && !history) base = Loc::T("Favoris Dorv Web");
  if (history && !favorites) base = Loc::T("Historique Dorv Web");
  return base + (format == kCSV ? ".csv" : ".html");
}

void ExportWizard::AskAndStart() {
  const bool favorites = WantFav && FavN > 0;
  const bool history = WantHist && HistN > 0;
  if (!favorites && !history) return;
  const std::weak_ptr<char> alive = alive_;
  std::optional<std::string> path =
      platform::dialogs::ChooseFileToSave(DefaultName(favorites, history, FormatIdx), DialogParent());
  if (alive.expired() || Closed || Running || !path) return;
  OutFile = std::move(path);
  StartExport(favorites, history);
}

void ExportWizard::StartExport(bool favorites, bool history) {
  ExpFav = favorites;
  ExpHist = history;
  ErrText.clear();
  std::vector<TaskStep> steps;
  if (favorites) steps.push_back({kPrepareFavorites, Loc::T("Préparation des favoris")});
  if (history) steps.push_back({kPrepareHistory, Loc::T("Préparation de l'historique")});
  steps.push_back({kWrite, Loc::T("Écriture du fichier")});
  StartTask(steps);
}

void ExportWizard::DoTask() {
  if (Closed || !Running) return;
  if (Phase < 0 || Phase >= static_cast<int>(TaskKind.size())) {
    Running = false;
    return;
  }
  const auto step = static_cast<std::size_t>(Phase);
  // The preparation steps only pace the page; the file is built and written whole here.
  if (TaskKind[step] == kWrite) {
    const std::string text =
        FormatIdx == kCSV ? Exporter::BuildCSV(favorites_, ExpFav, ExpHist)
                          : Exporter::BuildHTML(favorites_, ExpFav, ExpHist);
    const std::string result = Exporter::WriteFile(OutFile, text);
    if (!result.empty()) {
      TaskState[step] = kFailed;
      FailExport(result);
      return;
    }
  }
  EndStep(kDone);
}

void ExportWizard::FailExport(const std::string& detail) {
  ErrText = detail;
  FailTask();
}

void ExportWizard::RevealFile() {
  if (OutFile && !OutFile->empty()) platform::ShowFile(*OutFile);
}

std::string ExportWizard::FileLine() const {
  if (!OutFile) return "";
  const std::string line = Loc::F("Fichier : {1}", std::filesystem::path(*OutFile).filename().string());
  if (Text::LeftChars(line, 60) == line) return line;
  return Text::LeftChars(line, 57) + "…";
}
