// The commands of favorites, history, downloads, files and the program's
// windows, with a stand-in host.
#include "commands/app_commands.h"

#include <gtest/gtest.h>

#include "core/loc.h"
#include "core/settings_look.h"
#include "favorites/favorites_store.h"
#include "stand_in_command_host.h"
#include "support/profile_stores.h"
#include "support/temp_home.h"

namespace {

using Calls = std::vector<std::string>;

using AppCommandsTest = testsupport::CommandTest;

TEST_F(AppCommandsTest, EachTagHandsOverToItsOperation) {
  const std::pair<const char*, Calls> cases[] = {
      {"togglefav", {"ToggleFavorite"}},
      {"newfavfolder", {"NewFavFolder"}},
      {"managefavs", {"OpenBookmarksManager"}},
      {"showhistory", {"OpenHistoryPage"}},
      {"shownotes", {"OpenNotesPage"}},
      {"downloads", {"ShowDownloadsFlyout"}},
      {"alldownloads", {"ShowDownloadsWindow"}},
      {"prefs", {"ShowPreferences"}},
      {"passwords", {"ShowPasswords"}},
      {"autofill", {"AutofillClicked"}},
      {"customizetoolbar", {"ShowToolbarEditor"}},
      {"importdata", {"ShowImport"}},
      {"exportdata", {"ShowExport"}},
      {"tour", {"StartTour"}},
      {"feedbackbug", {"ShowFeedback(bug)"}},
      {"feedbackidea", {"ShowFeedback(idea)"}},
      {"checkupdate", {"CheckUpdate(1)"}},
      {"about", {"ShowAbout"}},
  };
  for (const auto& [tag, expected] : cases) {
    host_.calls.clear();
    EXPECT_TRUE(AppCommands::Run(tag, host_)) << tag;
    EXPECT_EQ(host_.calls, expected) << tag;
  }
  host_.calls.clear();
  EXPECT_FALSE(AppCommands::Run("zoomin", host_));
  EXPECT_TRUE(host_.calls.empty());
}

TEST_F(AppCommandsTest, EditCurrentFavoriteFindsTheRowOfThePage) {
  testsupport::Favs().SetRows({}, {"", "https://other.test/", "HTTPS://SHOP.TEST/page", "https://shop.test/page"}, {});
  AppCommands::Run("editcurrentfav", host_);
  host_.url = "https://nowhere.test/";
  AppCommands::Run("editcurrentfav", host_);
  host_.has_tab = false;
  AppCommands::Run("editcurrentfav", host_);
  EXPECT_EQ(host_.calls, (Calls{"EditFavorite(2)", "EditFavorite(-1)"}));
}

TEST_F(AppCommandsTest, FavoritesBarFlipsSavesAndTellsEveryWindowTwiceBack) {
  const bool before = Settings::Look().ShowFavBar;
  AppCommands::Run("togglefavbar", host_);
  EXPECT_EQ(Settings::Look().ShowFavBar, !before);
  AppCommands::Run("togglefavbar", host_);
  EXPECT_EQ(Settings::Look().ShowFavBar, before);
  EXPECT_EQ(host_.calls, (Calls{"SaveSettings", "NotifyFavoritesChanged", "SaveSettings", "NotifyFavoritesChanged"}));
}

TEST_F(AppCommandsTest, ClearingTheHistoryAsksFirst) {
  host_.confirm_clear = false;
  AppCommands::Run("clearhist", host_);
  EXPECT_EQ(host_.calls, (Calls{"ConfirmClearHistory"}));
  host_.calls.clear();
  host_.confirm_clear = true;
  AppCommands::Run("clearhist", host_);
  EXPECT_EQ(host_.calls, (Calls{"ConfirmClearHistory", "ClearHistory", "ShowStatus(Historique effacé)"}));
}

TEST_F(AppCommandsTest, OpenFileHandsTheChoiceOnWithReporting) {
  AppCommands::Run("openfile", host_);
  host_.chosen_file = "/tmp/page.webloc";
  AppCommands::Run("openfile", host_);
  EXPECT_EQ(host_.calls, (Calls{"ChooseFile(Ouvrir un fichier)", "ChooseFile(Ouvrir un fichier)", "OpenLocalFile(/tmp/page.webloc|1)"}));
}

TEST_F(AppCommandsTest, ResumeFileTakesOnlyPartialDownloads) {
  const std::pair<const char*, bool> cases[] = {
      {"/home/u/Downloads/film.mp4.rezuvid", true},
      {"/home/u/Downloads/FILM.MP4.REZUVID", true},
      {"/home/u/Downloads/film.mp4", false},
      {"/home/u/Downloads/film.rezuvid.mp4", false},
      {"/home/u/rezuvid", false},
  };
  for (const auto& [path, taken] : cases) {
    host_.calls.clear();
    host_.chosen_file = path;
    AppCommands::Run("resumefile", host_);
    ASSERT_EQ(host_.calls.size(), 2u) << path;
    if (taken)
      EXPECT_EQ(host_.calls[1], std::string("ResumeFile(") + path + ")");
    else
      EXPECT_EQ(host_.calls[1],
                "Alert(Choisissez un fichier de téléchargement provisoire, dont le nom se termine par « .rezuvid ».)");
  }
  host_.calls.clear();
  host_.chosen_file.reset();
  AppCommands::Run("resumefile", host_);
  EXPECT_EQ(host_.calls, (Calls{"ChooseFile(Reprendre un téléchargement)"}));
}

}  // namespace
