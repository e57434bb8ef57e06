#pragma once
// The export wizard as a card: five pages (0 the format, HTML or CSV, 1 the
// favorites and the history with their switches, 2 the steps' progress,
// 3 what was written and where, 4 a write that failed and its retry) and the
// task that builds the whole file and writes it where the user chose.
//
// This is the card without its window (importexport_ui/export_window.h gives
// it one), so that its steps run on the virtual clock in tests.

#include <memory>
#include <optional>
#include <string>

#include "cards/card_kit.h"

namespace platform {
class Window;
}

class FavoritesStore;

class ExportWizard : public CardKit {
 public:
  static constexpr int kWidth = 560;
  static constexpr int kHeight = 560;
  // Hit ids; the format cards are kFirstFormat + their index.
  enum : int { kBack = 1, kMain = 2, kReveal = 3, kClose = 4, kFirstFormat = 10, kFavorites = 20, kHistory = 21 };
  // Pages.
  enum : int { kFormatPage = 0, kContentPage = 1 };
  // Formats.
  static constexpr int kHTML = 0, kCSV = 1;
  // Task steps.
  enum : int { kPrepareFavorites = 1, kPrepareHistory = 2, kWrite = 3 };

  // The wizard exports the rows of favorites.
  explicit ExportWizard(const FavoritesStore& favorites);
  ~ExportWizard() override;

  // The window opens: the counts are read, once; the card fades in.
  void Opening();
  void Closing();

  void Act(int id) override;
  // Whether the switches select anything there is to export.
  bool CanExport() const;
  // The name the save dialog proposes for these choices and the format.
  static std::string DefaultName(bool favorites, bool history, int format);
  // The save dialog, then the task.
  void AskAndStart();
  void StartExport(bool favorites, bool history);
  void DoTask() override;
  void FailExport(const std::string& detail);
  // Shows the written file in the file manager.
  void RevealFile();
  // "Fichier : " and the file's name, cut to 57 characters and "…" past 60.
  std::string FileLine() const;
  void Ease() override;
  void DrawPage(platform::Graphics& g, int page, double dx, double alpha) override;

  // The window that owns the dialogs; none without a window.
  virtual platform::Window* DialogParent() { return nullptr; }

  std::string ErrText;
  bool ExpFav = false;
  bool ExpHist = false;
  int FavN = 0;
  int FolderN = 0;
  int FormatIdx = -1;
  int HistN = 0;
  std::optional<std::string> OutFile;
  double SwFav = 0;
  double SwHist = 0;
  bool WantFav = true;
  bool WantHist = true;

 private:
  const FavoritesStore& favorites_;
  void DrawFormats(platform::Graphics& g, int page, double dx, double a);
  void DrawContent(platform::Graphics& g, int page, double dx, double a);
  void DrawDone(platform::Graphics& g, int page, double dx, double a);
  void DrawFailed(platform::Graphics& g, int page, double dx, double a);

  // Expires with the wizard: a dialog may outlive it.
  std::shared_ptr<char> alive_ = std::make_shared<char>();
};
