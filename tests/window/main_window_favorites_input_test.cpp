// The favorites with real keys and real menus: the edit dialog typed into and
// saved with Return, the favorites pop-up shown and picked from.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "favorites/favorite_edit_window.h"
#include "favorites/favorites_store.h"
#include "platform/modal.h"
#include "platform/pointer_input.h"
#include "platform/popup_menu.h"
#include "window/input_window_fixture.h"

namespace {

using List = std::vector<std::string>;
using testinput::Xdo;

class MainWindowFavoritesInputTest : public testsupport::InputWindowFixture {
 protected:
  void SetUp() override {
    InputWindowFixture::SetUp();
    if (HasFatalFailure()) return;
    Settings::ClearFavorites();
  }
  void TearDown() override {
    platform::modal::testing::SetHook(nullptr);
    Settings::ClearFavorites();
    InputWindowFixture::TearDown();
  }
  // Stands in for the dialog's wait: keys go to it once it has the focus, then it must close.
  void TypeInDialog(const std::vector<std::vector<std::string>>& keys) {
    platform::modal::testing::SetHook([keys](platform::Window& w) {
      auto& dialog = dynamic_cast<FavoriteEditWindow&>(w);
      ASSERT_TRUE(WaitUntil([&] {
        if (!dialog.IsActive()) dialog.Present();
        return dialog.IsActive() && dialog.NameField.HasFocus();
      }));
      for (const auto& k : keys) ASSERT_TRUE(Xdo(k));
      EXPECT_TRUE(WaitUntil([&] { return dialog.IsClosed(); }));
    });
  }
};

TEST_F(MainWindowFavoritesInputTest, TheEditDialogRenamesAndMovesAFavoriteIntoAFolder) {
  MainWindow* window = OpenAt({"a"}, {40, 30, 1000, 700});
  const std::string a = server_.URL("/a");
  Settings::FavTitles = {"a", "Work", "Home", "Other"};
  Settings::FavURLs = {a, "", "", "https://other.test/"};
  Settings::FavFolders = {"", "", "", ""};

  // The name is selected: typing replaces it. Tab twice reaches the folder list; Down twice picks Home.
  TypeInDialog({{"type", "--delay", "30", "Lecture"},
                {"key", "Tab", "Tab"},
                {"key", "Down", "Down"},
                {"key", "Return"}});
  window->HandleMenu("editcurrentfav");
  EXPECT_EQ(Settings::FavTitles, (List{"Work", "Home", "Other", "Lecture"}));
  EXPECT_EQ(Settings::FavFolders, (List{"", "", "", "Home"}));
  EXPECT_EQ(Settings::FavURLs.back(), a);
  EXPECT_EQ(Settings::FolderChildren("home"), (std::vector<int>{3}));

  // Escape cancels whatever was typed.
  TypeInDialog({{"type", "--delay", "30", "Ignored"}, {"key", "Escape"}});
  window->EditFavorite(3);
  EXPECT_EQ(Settings::FavTitles.back(), "Lecture");
}

TEST_F(MainWindowFavoritesInputTest, TheFavoritesPopUpOpensAFavoriteOfAFolder) {
  MainWindow* window = OpenAt({"a"}, {40, 30, 1000, 700});
  const std::string b = server_.URL("/b");
  Settings::FavTitles = {"Work", "B"};
  Settings::FavURLs = {"", b};
  Settings::FavFolders = {"", "Work"};

  window->ShowFavoritesMenu();
  ASSERT_TRUE(WaitUntil([] { return !platform::popup::testing::ShownItems().empty(); }));
  const auto shown = platform::popup::testing::ShownItems();
  ASSERT_EQ(shown.size(), 7u);  // add, new folder, manage, -, Work, -, bar: the page is no favorite
  EXPECT_EQ(shown[0].caption, "Ajouter cette page aux favoris");
  EXPECT_EQ(shown[4].caption, "Work");
  ASSERT_EQ(shown[4].submenu.size(), 1u);
  EXPECT_EQ(shown[4].submenu[0].caption, "B");
  ASSERT_TRUE(platform::popup::testing::PickShownIn(4, 0));
  EXPECT_TRUE(
      WaitUntil([&] { return window->CurrentTab()->PageURL == b && !window->CurrentTab()->IsLoading; }));
  EXPECT_EQ(window->Tabs.size(), 1u);
}

}  // namespace
