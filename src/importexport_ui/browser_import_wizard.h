#pragma once
// The import wizard as a card: five pages (0 the sources found and a row for
// choosing a bookmark file, 1 favorites and history with their switches,
// 2 the steps' progress, 3 the counts, 4 a file this user may not read) and
// the task that reads the chosen source and merges what it gave. Each reading
// runs off the main loop into the import's own data, the merge on the loop;
// a wizard closed meanwhile drops what was read.
//
// This is the card without its window (importexport_ui/import_window.h gives
// it one), so that its steps run on the virtual clock in tests.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "cards/card_kit.h"
#include "importexport/import_data.h"
#include "importexport/import_sources.h"

namespace platform {
class Window;
}

class BrowserImportWizard : public CardKit {
 public:
  static constexpr int kWidth = 560;
  static constexpr int kHeight = 560;
  // Hit ids; the rows of page 0 are kFirstRow + their index.
  enum : int { kBack = 1, kMain = 2, kManage = 3, kClose = 4, kFirstRow = 10, kFavorites = 20, kHistory = 21 };
  // Pages.
  enum : int { kSourcesPage = 0, kChoicesPage = 1, kRefusedPage = kFailurePage };
  // Task steps.
  enum : int { kReadFavorites = 1, kReadHistory = 2, kMerge = 3 };
  // Rows shown at a time on page 0.
  static constexpr int kVisibleRows = 5;

  // The wizard imports into the rows of favorites.
  explicit BrowserImportWizard(FavoritesStore& favorites);
  ~BrowserImportWizard() override;

  // The window opens: the sources are looked for, once; the card fades in.
  void Opening();
  void Closing();

  void Act(int id) override;
  // One wheel step moves the list by one row on page 0; false elsewhere.
  bool Stage_MouseWheel(int delta_y);
  // Whether the chosen source can give history: a detected profile only.
  bool HistAllowed() const;
  // The open-file dialog; the file chosen becomes the last source, selected.
  void ChooseHTML();
  void StartImport();
  void DoTask() override;
  void FailImport(const std::string& kind);
  void Ease() override;
  void DrawPage(platform::Graphics& g, int page, double dx, double alpha) override;
  // The result page's summary lines, then its detail lines: why a reading
  // failed, and what the sources held when nothing was added.
  std::vector<std::string> ResultLines() const;
  std::vector<std::string> DetailLines() const;
  // A reading step of this kind ended with a problem; any reading did.
  bool StepFailed(int kind) const;
  bool ReadingFailed() const;
  // The result page's title: done, incomplete (a reading failed, something
  // was added) or impossible (nothing was).
  std::string ResultTitle() const;
  // The rows of page 0: the sources, then the file row.
  int RowCount() const { return static_cast<int>(Sources.size()) + 1; }

  // What one reading gives back to the loop: its status word and what the
  // readers left to say.
  struct Reading {
    std::string status;
    std::string last_detail;
    std::string hist_detail;
  };
  // The work of a reading step, run off the main loop: it reads the source
  // into data and touches nothing else of the wizard's.
  virtual std::function<Reading()> Reader(int kind, const ImportSource& source,
                                          std::shared_ptr<ImportData> data) const;

  // The window that owns the dialogs; none without a window.
  virtual platform::Window* DialogParent() { return nullptr; }
  // Opens the favorites manager in the first browser window, if any.
  virtual void ShowFavoritesManager();

  Importer::Counts Counts;
  bool Counted = false;  // Counts holds the outcome of an import
  std::shared_ptr<ImportData> Data;
  std::string ErrKind;
  std::string RefusedFile;  // the file the system refused, for page 4
  // What the readings of this import left to say (see Importer::LastDetail).
  std::string LastDetail;
  std::string HistDetail;
  int ScrollIdx = 0;
  int SelIdx = -1;
  std::vector<ImportSource> Sources;
  double SwBm = 0;
  double SwHist = 0;
  bool WantBm = true;
  bool WantHist = true;

 private:
  FavoritesStore& favorites_;
  void DrawSources(platform::Graphics& g, int page, double dx, double a);
  void DrawChoices(platform::Graphics& g, int page, double dx, double a);
  void DrawResult(platform::Graphics& g, int page, double dx, double a);
  void DrawRefused(platform::Graphics& g, int page, double dx, double a);
  bool CanImport() const;
  void TakeReading(int kind, const Reading& reading);

  // Expires with the wizard: a dialog or a reading may outlive it.
  std::shared_ptr<char> alive_ = std::make_shared<char>();
};
