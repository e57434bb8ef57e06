#include "importexport_ui/browser_import_wizard.h"

#include <filesystem>
#include <mutex>
#include <optional>

#include "core/loc.h"
#include "core/main_windows.h"
#include "core/text.h"
#include "importexport/bookmark_readers.h"
#include "importexport/history_reader.h"
#include "importexport/importer.h"
#include "platform/dialogs.h"
#include "platform/off_loop.h"

namespace {

// The file a refused reading of this kind tried to open.
std::string ReadFileOf(const ImportSource& source, int kind) {
  if (!source.FilePath.empty()) return source.FilePath;
  const std::filesystem::path dir = source.Dir;
  if (Text::EqualsNoCase(source.Kind, "firefox")) return (dir / "places.sqlite").string();
  if (Text::EqualsNoCase(source.Kind, "safari")) return (dir / "Bookmarks.plist").string();
  return (dir / (kind == BrowserImportWizard::kReadHistory ? "History" : "Bookmarks")).string();
}

}  // namespace

BrowserImportWizard::BrowserImportWizard(FavoritesStore& favorites)
    : CardKit(Policy{InkPolicy::Theme}), favorites_(favorites) {}

BrowserImportWizard::~BrowserImportWizard() = default;

void BrowserImportWizard::Opening() {
  Sources = Importer::Detect();
  SwBm = 1;
  SwHist = 1;
  BeginAppear();
}

void BrowserImportWizard::Closing() { Closed = true; }

void BrowserImportWizard::Ease() {
  CardKit::Ease();
  SwBm += ((WantBm ? 1.0 : 0.0) - SwBm) * 0.3;
  SwHist += ((WantHist && HistAllowed() ? 1.0 : 0.0) - SwHist) * 0.3;
}

bool BrowserImportWizard::HistAllowed() const {
  if (SelIdx < 0 || SelIdx >= static_cast<int>(Sources.size())) return false;
  const ImportSource& source = Sources[static_cast<std::size_t>(SelIdx)];
  return source.FilePath.empty() && !Text::EqualsNoCase(source.Kind, "html");
}

bool BrowserImportWizard::CanImport() const { return WantBm || (WantHist && HistAllowed()); }

void BrowserImportWizard::Act(int id) {
  if (id == kClose) {
    CloseCard();
    return;
  }
  if (Running) return;
  switch (StepNo) {
    case kSourcesPage:
      if (id == kMain && SelIdx >= 0) {
        GoStep(kChoicesPage);
      } else if (id >= kFirstRow) {
        const int row = id - kFirstRow;
        if (row >= static_cast<int>(Sources.size()))
          ChooseHTML();
        else
          SelIdx = row;
      }
      break;
    case kChoicesPage:
      if (id == kBack)
        GoStep(kSourcesPage);
      else if (id == kMain && CanImport())
        StartImport();
      else if (id == kFavorites)
        WantBm = !WantBm;
      else if (id == kHistory && HistAllowed())
        WantHist = !WantHist;
      break;
    case kDonePage:
      if (id == kMain) {
        CloseCard();
      } else if (id == kManage && Counted && Counts.favorites_added > 0) {
        const std::weak_ptr<char> alive = alive_;
        ShowFavoritesManager();
        if (!alive.expired()) CloseCard();
      }
      break;
    case kRefusedPage:
      // No privacy list to open here: choosing a bookmark file is the way on.
      if (id == kBack)
        GoStep(kSourcesPage);
      else if (id == kMain)
        ChooseHTML();
      break;
    default:
      break;
  }
}

bool BrowserImportWizard::Stage_MouseWheel(int delta_y) {
  if (StepNo != kSourcesPage) return false;
  if (delta_y > 0) ++ScrollIdx;
  if (delta_y < 0) --ScrollIdx;
  return true;
}

void BrowserImportWizard::ShowFavoritesManager() {
  if (MainWindowHooks* main = MainWindows::FrontBrowser()) main->OpenBookmarksManager();
}

void BrowserImportWizard::ChooseHTML() {
  const std::weak_ptr<char> alive = alive_;
  const std::optional<std::string> path = platform::dialogs::ChooseFileToOpen(DialogParent());
  if (alive.expired() || Closed || Running || !path) return;
  // One chosen file at a time, after the detected sources; a property list
  // is Safari's bookmark list.
  if (!Sources.empty() && !Sources.back().FilePath.empty()) Sources.pop_back();
  const bool plist = path->size() >= 6 && Text::EqualsNoCase(path->substr(path->size() - 6), ".plist");
  Sources.push_back(plist ? Importer::PlistSource(*path) : Importer::HTMLSource(*path));
  SelIdx = static_cast<int>(Sources.size()) - 1;
  WantBm = true;
  GoStep(kChoicesPage);
}

void BrowserImportWizard::StartImport() {
  if (SelIdx < 0 || SelIdx >= static_cast<int>(Sources.size())) return;
  Data = std::make_shared<ImportData>();
  Data->Texts = ImportTexts::Translated();
  Counts = {};
  Counted = false;
  ErrKind.clear();
  RefusedFile.clear();
  LastDetail.clear();
  HistDetail.clear();
  const std::string& name = Sources[static_cast<std::size_t>(SelIdx)].Name;
  std::vector<TaskStep> steps;
  if (WantBm) steps.push_back({kReadFavorites, Loc::T("Lecture des favoris de ") + name});
  if (WantHist && HistAllowed()) steps.push_back({kReadHistory, Loc::T("Lecture de l'historique de ") + name});
  steps.push_back({kMerge, Loc::T("Ajout à Dorv Web")});
  StartTask(steps);
}

void BrowserImportWizard::DoTask() {
  if (Closed || !Running) return;
  if (Phase < 0 || Phase >= static_cast<int>(TaskKind.size()) || SelIdx < 0 ||
      SelIdx >= static_cast<int>(Sources.size())) {
    Running = false;
    return;
  }
  const int kind = TaskKind[static_cast<std::size_t>(Phase)];
  if (kind == kMerge) {
    // The plan is made off the loop against a copy of the store; only the
    // appending of its rows holds up the windows.
    const bool favorites = WantBm, history = WantHist && HistAllowed();
    Importer::FavoriteRows store = favorites ? Importer::CopyFavorites(favorites_) : Importer::FavoriteRows{};
    std::function<Importer::MergePlan()> plan = [data = Data, favorites, store = std::move(store)]() mutable {
      Importer::CleanupTemp();
      return favorites ? Importer::PlanMerge(*data, std::move(store)) : Importer::MergePlan{};
    };
    auto merge = [this, alive = std::weak_ptr<char>(alive_), data = Data, favorites,
                  history](Importer::MergePlan made) {
      if (alive.expired() || Closed || !Running || data != Data) return;
      Counts = Importer::FinishMerge(favorites_, *data, std::move(made), favorites, history);
      Counted = true;
      EndStep(kDone);
    };
    platform::RunOffLoop<Importer::MergePlan>(std::move(plan), std::move(merge));
    return;
  }
  if (kind != kReadFavorites && kind != kReadHistory) {
    EndStep(kDone);
    return;
  }
  // The step stays running (its spinner turning) until the reading is back.
  platform::RunOffLoop<Reading>(
      Reader(kind, Sources[static_cast<std::size_t>(SelIdx)], Data),
      [this, alive = std::weak_ptr<char>(alive_), data = Data, kind](Reading reading) {
        // A wizard closed meanwhile merges nothing; what was read goes with data.
        if (alive.expired() || Closed || !Running || data != Data) return;
        TakeReading(kind, reading);
      });
}

std::function<BrowserImportWizard::Reading()> BrowserImportWizard::Reader(int kind, const ImportSource& source,
                                                                          std::shared_ptr<ImportData> data) const {
  return [source, kind, data] {
    const std::lock_guard<std::mutex> hold(Importer::ReadingLock());
    Reading reading;
    Importer::HistDetail.clear();
    try {
      reading.status =
          kind == kReadFavorites ? Importer::ReadBookmarks(source, *data) : Importer::ReadHistory(source, *data);
    } catch (...) {
      reading.status = "error";
    }
    reading.last_detail = Importer::LastDetail;
    reading.hist_detail = Importer::HistDetail;
    return reading;
  };
}

void BrowserImportWizard::TakeReading(int kind, const Reading& reading) {
  if (kind == kReadFavorites)
    LastDetail = reading.last_detail;
  else
    HistDetail = reading.hist_detail;
  if (reading.status == "denied") {
    RefusedFile = ReadFileOf(Sources[static_cast<std::size_t>(SelIdx)], kind);
    FailImport("denied");
    return;
  }
  EndStep(reading.status.empty() ? kDone : kFailed);
}

void BrowserImportWizard::FailImport(const std::string& kind) {
  ErrKind = kind;
  FailTask();
}
