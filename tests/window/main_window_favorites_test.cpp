// The favorites commands on a real main window: the star's toggle, the
// prompts that edit favorites and folders, and the bookmarks page in its tab.
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "favorites/favorites_store.h"
#include "platform/dialogs.h"
#include "support/temp_home.h"
#include "window/main_window_fixture.h"

namespace {

namespace fs = std::filesystem;
using List = std::vector<std::string>;
using platform::dialogs::TextPrompt;
using testsupport::ReadText;
using testsupport::Response;

class MainWindowFavoritesTest : public testsupport::MainWindowFixture {
 protected:
  void SetUp() override {
    MainWindowFixture::SetUp();
    if (HasFatalFailure()) return;
    SetRows({}, {}, {});
    server_.Route("/a", Response{.body = "<!doctype html><title>Page A</title><p>a"});
    url_ = server_.URL("/a");
  }
  void TearDown() override {
    platform::dialogs::testing::SetAskTextHook(nullptr);
    MainWindowFixture::TearDown();
  }
  static void SetRows(List titles, List urls, List folders) {
    Settings::FavTitles = std::move(titles);
    Settings::FavURLs = std::move(urls);
    Settings::FavFolders = std::move(folders);
  }
  static fs::path File() { return Settings::DataFolder() / "favoris.txt"; }
  // Answers the prompts in turn, recording each as "prompt=value"; nothing
  // (cancelled) once the answers run out.
  void Answer(std::vector<std::optional<std::string>> answers) {
    answers_ = std::move(answers);
    asked_.clear();
    platform::dialogs::testing::SetAskTextHook([this](const TextPrompt& p) -> std::optional<std::string> {
      asked_.push_back(p.prompt + "=" + p.value);
      if (answers_.empty()) return std::nullopt;
      std::optional<std::string> a = answers_.front();
      answers_.erase(answers_.begin());
      return a;
    });
  }
  static bool Shows(BrowserTab* tab, const char* page) {
    return tab && MainWindow::IsOwnPage(tab->PageURL) && tab->PageURL.find(page) != std::string::npos &&
           !tab->IsLoading;
  }
  // The titles of the bookmarks page's rows, as the page shows them.
  std::string PageRows(BrowserTab* tab) {
    return RunScriptText(tab->Web(),
                         "[].map.call(document.querySelectorAll('#list .row .tt'),"
                         "function(e){return e.textContent}).join('|')");
  }

  std::string url_;
  std::vector<std::optional<std::string>> answers_;
  std::vector<std::string> asked_;
};

TEST_F(MainWindowFavoritesTest, TheToggleAddsAndRemovesTheCurrentWebPageOnly) {
  MainWindow* window = Open(url_);
  WaitLoaded(window, url_);
  SetRows({"Work"}, {""}, {""});

  window->HandleMenu("togglefav");
  EXPECT_EQ(Settings::FavURLs, (List{"", url_}));
  EXPECT_EQ(Settings::FavTitles, (List{"Work", "Page A"}));
  EXPECT_EQ(Settings::FavFolders, (List{"", ""}));
  EXPECT_EQ(ReadText(File()), "Work\t\t\nPage A\t" + url_ + "\t\n");
  EXPECT_TRUE(MainWindow::IsFavorite(url_));

  // A favorite in a folder, in other letter case, counts and is removed like one at the top.
  SetRows({"Work", "In"}, {"", url_}, {"", "Work"});
  for (char& c : Settings::FavURLs[1]) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  window->HandleMenu("togglefav");
  EXPECT_EQ(Settings::FavURLs, (List{""}));
  EXPECT_EQ(ReadText(File()), "Work\t\t\n");

  // The new-tab page is no page to keep.
  window->NewTab("");
  ASSERT_TRUE(WaitUntil([&] { return Shows(window->CurrentTab(), "rezuvid_newtab"); }));
  window->HandleMenu("togglefav");
  EXPECT_EQ(Settings::FavURLs, (List{""}));
}

TEST_F(MainWindowFavoritesTest, TheBookmarksPageOpensOnceAndFollowsEveryChange) {
  SetRows({"Work", "Inside"}, {"", "https://in.test/"}, {"", "Work"});
  MainWindow* window = Open(url_);
  WaitLoaded(window, url_);

  window->HandleMenu("managefavs");
  ASSERT_EQ(window->Tabs.size(), 2u);
  BrowserTab* page = window->Tabs[1].get();
  EXPECT_EQ(window->CurrentTab(), page);
  ASSERT_TRUE(WaitUntil([&] { return Shows(page, "rezuvid_signets"); }));
  EXPECT_EQ(page->PageTitle, "Signets");
  EXPECT_EQ(PageRows(page), "Work|Inside");

  // Asked again from another tab: the same tab comes forward, written anew.
  window->SelectTab(0);
  window->HandleMenu("togglefav");
  ASSERT_TRUE(WaitUntil([&] { return PageRows(page) == "Work|Inside|Page A"; }));
  Settings::FavTitles[2] = "Renamed";  // changed without a save: only a new writing shows it
  window->HandleMenu("managefavs");
  EXPECT_EQ(window->Tabs.size(), 2u);
  EXPECT_EQ(window->CurrentTab(), page);
  EXPECT_TRUE(WaitUntil([&] { return PageRows(page) == "Work|Inside|Renamed"; }));
}

TEST_F(MainWindowFavoritesTest, PromptsEditAFavoriteOrRenameItsFolder) {
  MainWindow* window = Open(url_);
  WaitLoaded(window, url_);
  SetRows({"Work", "A"}, {"", url_}, {"", "Work"});

  // A blank address is asked again; the favorite keeps its folder and place.
  Answer({" Nouveau nom ", "  ", "example.org/b"});
  window->HandleMenu("editcurrentfav");
  EXPECT_EQ(asked_, (List{"Nom=A", "Adresse=" + url_, "Adresse=  "}));
  EXPECT_EQ(Settings::FavTitles, (List{"Work", "Nouveau nom"}));
  EXPECT_EQ(Settings::FavURLs, (List{"", "https://example.org/b"}));
  EXPECT_EQ(ReadText(File()), "Work\t\t\nNouveau nom\thttps://example.org/b\tWork\n");

  // The page is no longer a favorite: nothing is asked. A cancel changes and writes nothing.
  Answer({"x", "y"});
  window->HandleMenu("editcurrentfav");
  EXPECT_TRUE(asked_.empty());
  fs::remove(File());
  Answer({"Autre"});  // the address prompt is cancelled
  window->EditFavorite(1);
  EXPECT_EQ(asked_.size(), 2u);
  EXPECT_EQ(Settings::FavTitles[1], "Nouveau nom");
  EXPECT_FALSE(fs::exists(File()));

  // A folder row gets its rename prompt; its favorites follow the new name.
  Answer({"  Projets "});
  window->EditFavorite(0);
  EXPECT_EQ(asked_, (List{"Nom du dossier :=Work"}));
  EXPECT_EQ(Settings::FavTitles, (List{"Projets", "Nouveau nom"}));
  EXPECT_EQ(Settings::FavFolders, (List{"", "Projets"}));
  EXPECT_TRUE(fs::exists(File()));

  Answer({"never"});
  for (int row : {-1, 2}) window->EditFavorite(row);
  EXPECT_TRUE(asked_.empty());
}

TEST_F(MainWindowFavoritesTest, ANewFolderGetsAUniqueName) {
  MainWindow* window = Open(url_);
  WaitLoaded(window, url_);

  Answer({"Nouveau dossier", "nouveau DOSSIER", "   "});
  for (int i = 0; i < 3; ++i) window->HandleMenu("newfavfolder");
  EXPECT_EQ(asked_.front(), "Nom du dossier de favoris :=Nouveau dossier");
  EXPECT_EQ(Settings::FavTitles, (List{"Nouveau dossier", "nouveau DOSSIER 2"}));  // the blank one made none
  EXPECT_EQ(Settings::FavURLs, (List{"", ""}));
  EXPECT_EQ(ReadText(File()), "Nouveau dossier\t\t\nnouveau DOSSIER 2\t\t\n");
}

}  // namespace
