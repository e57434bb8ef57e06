#include "commands/app_commands.h"

#include "core/loc.h"
#include "core/settings_look.h"
#include "core/text.h"
#include "favorites/favorites_store.h"

namespace AppCommands {

int FavoriteRowOf(const FavoritesStore& favorites, const std::string& url) {
  for (int row = 0; favorites.IsRow(row); ++row)
    if (Text::EqualsNoCase(favorites.URL(row), url)) return row;
  return -1;
}

bool IsPartialDownload(const std::string& path) {
  constexpr std::string_view kExt = ".rezuvid";
  return path.size() >= kExt.size() && Text::EqualsNoCase(std::string_view(path).substr(path.size() - kExt.size()), kExt);
}

bool Run(const std::string& name, Host& host) {
  if (name == "togglefav") {
    host.ToggleFavorite();
  } else if (name == "editcurrentfav") {
    if (const auto page = host.CurrentPage()) host.EditFavorite(FavoriteRowOf(host.Favorites(), *page));
  } else if (name == "newfavfolder") {
    host.NewFavFolder();
  } else if (name == "managefavs") {
    host.OpenBookmarksManager();
  } else if (name == "togglefavbar") {
    Settings::Look().ShowFavBar = !Settings::Look().ShowFavBar;
    host.SaveSettings();
    host.NotifyFavoritesChanged();
  } else if (name == "showhistory") {
    host.OpenHistoryPage();
  } else if (name == "clearhist") {
    // The whole history, habits and page index go at once: ask first.
    if (!host.ConfirmClearHistory()) return true;
    host.ClearHistory();
    host.ShowStatus(Loc::T("Historique effacé"));
  } else if (name == "shownotes") {
    host.OpenNotesPage();
  } else if (name == "downloads") {
    host.ShowDownloadsFlyout();
  } else if (name == "alldownloads") {
    host.ShowDownloadsWindow();
  } else if (name == "openfile") {
    if (const auto path = host.ChooseFile(Loc::T("Ouvrir un fichier"))) host.OpenLocalFile(*path, true);
  } else if (name == "resumefile") {
    const auto path = host.ChooseFile(Loc::T("Reprendre un téléchargement"));
    if (!path) return true;
    if (IsPartialDownload(*path))
      host.ResumeFile(*path);
    else
      host.Alert(Loc::T("Choisissez un fichier de téléchargement provisoire, dont le nom se termine par « .rezuvid »."));
  } else if (name == "prefs") {
    host.ShowPreferences();
  } else if (name == "passwords") {
    host.ShowPasswords();
  } else if (name == "autofill") {
    host.AutofillClicked();
  } else if (name == "customizetoolbar") {
    host.ShowToolbarEditor();
  } else if (name == "importdata") {
    host.ShowImport();
  } else if (name == "exportdata") {
    host.ShowExport();
  } else if (name == "tour") {
    host.StartTour();
  } else if (name == "feedbackbug") {
    host.ShowFeedback("bug");
  } else if (name == "feedbackidea") {
    host.ShowFeedback("idea");
  } else if (name == "checkupdate") {
    host.CheckUpdate(true);
  } else if (name == "about") {
    host.ShowAbout();
  } else {
    return false;
  }
  return true;
}

}  // namespace AppCommands
