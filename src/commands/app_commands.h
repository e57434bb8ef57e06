#pragma once
// The commands that reach the browser's stores and its other windows:
// favorites and their bar, history and notes, downloads, files, the
// preferences, passwords, the toolbar editor, import and export, the tour,
// feedback, the update check and the About box. Each hands over to one
// operation of its host; the decisions of their own are here.

#include <optional>
#include <string>

class FavoritesStore;

namespace AppCommands {

class Host {
 public:
  virtual ~Host() = default;
  // The current tab's address; nothing without a current tab.
  virtual std::optional<std::string> CurrentPage() = 0;
  // The favorites the commands find rows in.
  virtual const FavoritesStore& Favorites() = 0;
  virtual void ToggleFavorite() = 0;
  virtual void EditFavorite(int row) = 0;
  virtual void NewFavFolder() = 0;
  virtual void OpenBookmarksManager() = 0;
  virtual void SaveSettings() = 0;
  virtual void NotifyFavoritesChanged() = 0;
  virtual void OpenHistoryPage() = 0;
  // Asks first; true when the user goes ahead.
  virtual bool ConfirmClearHistory() = 0;
  virtual void ClearHistory() = 0;
  virtual void OpenNotesPage() = 0;
  virtual void ShowDownloadsFlyout() = 0;
  virtual void ShowDownloadsWindow() = 0;
  // The open-file dialog, of that title.
  virtual std::optional<std::string> ChooseFile(const std::string& title) = 0;
  virtual void OpenLocalFile(const std::string& path, bool report) = 0;
  virtual void ResumeFile(const std::string& path) = 0;
  virtual void Alert(const std::string& text) = 0;
  virtual void ShowStatus(const std::string& text) = 0;
  virtual void ShowPreferences() = 0;
  virtual void ShowPasswords() = 0;
  virtual void AutofillClicked() = 0;
  virtual void ShowToolbarEditor() = 0;
  virtual void ShowImport() = 0;
  virtual void ShowExport() = 0;
  virtual void StartTour() = 0;
  virtual void ShowFeedback(const std::string& mode) = 0;
  virtual void CheckUpdate(bool manual) = 0;
  virtual void ShowAbout() = 0;
};

// Runs the command of the exact tag name (lower case); false when it is none of this group.
bool Run(const std::string& name, Host& host);

// The first favorites row whose address is url (letter case ignored); -1 when none.
int FavoriteRowOf(const FavoritesStore& favorites, const std::string& url);

// Whether a file is a partial download the program can resume: its name ends
// with ".rezuvid", letter case ignored.
bool IsPartialDownload(const std::string& path);

}  // namespace AppCommands
