// The favorites commands on a real main window: the star's toggle, the
// pop-ups and the bar's context menu (the person stood in for by hooks), the
// dialogs that edit, delete and name, and the bookmarks page in its tab.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "core/list_files.h"
#include "core/own_page.h"
#include "core/settings_look.h"
#include "core/text.h"
#include "favorites/bookmark_file.h"
#include "favorites/favorites_store.h"
#include "favorites_ui/favorite_edit_window.h"
#include "favorites_ui/favorites_menu.h"
#include "platform/clipboard.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "platform/modal.h"
#include "platform/popup_menu.h"
#include "support/main_window_probe.h"
#include "support/profile_stores.h"
#include "support/temp_home.h"
#include "support/text_prompts.h"
#include "window/main_window_fixture.h"

namespace {

namespace fs = std::filesystem;
using List = std::vector<std::string>;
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
    platform::dialogs::testing::SetAskHook(nullptr);
    platform::popup::testing::SetHook(nullptr);
    platform::modal::testing::SetHook(nullptr);
    Settings::Look().ShowFavBar = true;
    MainWindowFixture::TearDown();
  }
  // The next pop-up answers tag (nothing: dismissed); its items are kept in shown_.
  void Pick(std::optional<std::string> tag) {
    platform::popup::testing::SetHook([this, tag](const std::vector<platform::popup::Item>& items) {
      shown_ = items;
      return tag;
    });
  }
  // The next edit dialogs: act does what the person would.
  void InDialog(std::function<void(FavoriteEditWindow&)> act) {
    platform::modal::testing::SetHook(
        [act](platform::Window& w) { act(dynamic_cast<FavoriteEditWindow&>(w)); });
  }
  static void SetRows(List titles, List urls, List folders) {
    testsupport::Favs().SetRows(std::move(titles), std::move(urls), std::move(folders));
  }
  static fs::path File() { return Settings::DataFolder() / "favoris.txt"; }
  // The favorites file once every save has reached it, each row's three
  // fields (when it changed is the store's own, checked with the store).
  static std::string Saved() {
    Settings::FlushDataFileWrites();
    std::string rows;
    for (const std::string& line : Text::Split(ReadText(File()), '\n')) {
      if (line.empty()) continue;
      const std::vector<std::string> fields = Text::Split(line, '\t');
      rows += fields.at(0) + '\t' + fields.at(1) + '\t' + (fields.size() > 2 ? fields[2] : "") + '\n';
    }
    return rows;
  }
  // Answers the prompts in turn, recording each as "prompt=value"; nothing
  // (cancelled) once the answers run out.
  void Answer(std::vector<std::optional<std::string>> answers) {
    answers_ = std::move(answers);
    asked_.clear();
    testsupport::AnswerTextPrompts([this](const testsupport::AskedText& p) -> std::optional<std::string> {
      asked_.push_back(p.prompt + "=" + p.value);
      if (answers_.empty()) return std::nullopt;
      std::optional<std::string> a = answers_.front();
      answers_.erase(answers_.begin());
      return a;
    });
  }
  static bool Shows(BrowserTab* tab, const char* page) {
    return tab && OwnPage::IsOwn(tab->State().PageURL()) && tab->State().PageURL().find(page) != std::string::npos &&
           !tab->State().IsLoading();
  }
  // The titles of the bookmarks page's rows, as the page shows them.
  std::string PageRows(BrowserTab* tab) {
    return RunScriptText(tab->Web(),
                         "[].map.call(document.querySelectorAll('#list .row .tt'),"
                         "function(e){return e.textContent}).join('|')");
  }

  std::string url_;
  std::vector<platform::popup::Item> shown_;
  std::vector<std::optional<std::string>> answers_;
  std::vector<std::string> asked_;
};

TEST_F(MainWindowFavoritesTest, TheToggleAddsAndRemovesTheCurrentWebPageOnlyAndEveryStarFollows) {
  MainWindow* window = Open(url_);
  WaitLoaded(window, url_);
  MainWindow* other = Open(url_);
  WaitLoaded(other, url_);
  SetRows({"Work"}, {""}, {""});
  EXPECT_EQ(MainWindowProbe::Controls(*other).FavStar.Tooltip(), "Ajouter cette page aux favoris");

  window->HandleMenu("togglefav");
  for (MainWindow* w : {window, other}) EXPECT_EQ(MainWindowProbe::Controls(*w).FavStar.Tooltip(), "Retirer cette page des favoris");
  EXPECT_EQ(testsupport::Favs().URLs(), (List{"", url_}));
  EXPECT_EQ(testsupport::Favs().Titles(), (List{"Work", "Page A"}));
  EXPECT_EQ(testsupport::Favs().Folders(), (List{"", ""}));
  EXPECT_EQ(Saved(), "Work\t\t\nPage A\t" + url_ + "\t\n");
  EXPECT_TRUE(window->IsFavorite(url_));

  // A favorite in a folder, in other letter case, counts and is removed like one at the top.
  SetRows({"Work", "In"}, {"", url_}, {"", "Work"});
  std::string upper = url_;
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  testsupport::Favs().SetURL(1, upper);
  window->HandleMenu("togglefav");
  EXPECT_EQ(testsupport::Favs().URLs(), (List{""}));
  EXPECT_EQ(Saved(), "Work\t\t\n");
  for (MainWindow* w : {window, other}) EXPECT_EQ(MainWindowProbe::Controls(*w).FavStar.Tooltip(), "Ajouter cette page aux favoris");

  // The new-tab page is no page to keep.
  window->NewTab("");
  ASSERT_TRUE(WaitUntil([&] { return Shows(window->CurrentTab(), "rezuvid_newtab"); }));
  window->HandleMenu("togglefav");
  EXPECT_EQ(testsupport::Favs().URLs(), (List{""}));
}

TEST_F(MainWindowFavoritesTest, TheBookmarksPageOpensOnceAndFollowsEveryChange) {
  SetRows({"Work", "Inside"}, {"", "https://in.test/"}, {"", "Work"});
  MainWindow* window = Open(url_);
  WaitLoaded(window, url_);

  window->HandleMenu("managefavs");
  ASSERT_EQ(window->Tabs().Count(), 2);
  BrowserTab* page = window->Tabs().At(1);
  EXPECT_EQ(window->CurrentTab(), page);
  ASSERT_TRUE(WaitUntil([&] { return Shows(page, "rezuvid_signets"); }));
  EXPECT_EQ(page->State().PageTitle(), "Favoris");
  EXPECT_EQ(PageRows(page), "Favoris|Work|Inside");

  // Asked again from another tab: the same tab comes forward, written anew.
  window->SelectTab(0);
  window->HandleMenu("togglefav");
  clock_.Advance(0);  // the pages are written again on the next turn of the loop
  ASSERT_TRUE(WaitUntil([&] { return PageRows(page) == "Favoris|Work|Inside|Page A"; }));
  testsupport::Favs().SetTitle(2, "Renamed");  // changed without a save: only a new writing shows it
  window->HandleMenu("managefavs");
  EXPECT_EQ(window->Tabs().Count(), 2);
  EXPECT_EQ(window->CurrentTab(), page);
  EXPECT_TRUE(WaitUntil([&] { return PageRows(page) == "Favoris|Work|Inside|Renamed"; }));
}

TEST_F(MainWindowFavoritesTest, TheEditDialogShowsTheFavoriteAndOnlyASaveChangesIt) {
  MainWindow* window = Open(url_);
  WaitLoaded(window, url_);
  SetRows({"Work", "Home", "A"}, {"", "", url_}, {"", "", "home"});

  // Filled from the row; a blank address keeps it open; Escape cancels: nothing changes or is written.
  bool shown = false;
  InDialog([&](FavoriteEditWindow& d) {
    shown = true;
    EXPECT_EQ(d.Title(), "Modifier le favori");
    EXPECT_EQ(d.NameField.Text(), "A");
    EXPECT_EQ(d.URLField.Text(), url_);
    EXPECT_EQ(d.FolderPopup.Count(), 3);  // the top level, Work, Home
    EXPECT_EQ(d.FolderPopup.Selected(), 2);
    d.URLField.SetText("   ");
    d.SaveButton.OnClicked();
    EXPECT_FALSE(d.IsClosed());
    d.CancelButton.OnClicked();
  });
  Settings::FlushDataFileWrites();
  fs::remove(File());
  window->HandleMenu("editcurrentfav");
  EXPECT_TRUE(shown);
  EXPECT_EQ(testsupport::Favs().URLs(), (List{"", "", url_}));
  Settings::FlushDataFileWrites();
  EXPECT_FALSE(fs::exists(File()));

  // Saved at the top level: a new name and address, the last row.
  InDialog([](FavoriteEditWindow& d) {
    d.NameField.SetText("  ");
    d.URLField.SetText(" example.org/b ");
    d.FolderPopup.Select(0);
    d.SaveButton.OnClicked();
  });
  MainWindowProbe::Favorites(*window).EditFavorite(2);
  EXPECT_EQ(Saved(), "Work\t\t\nHome\t\t\nhttps://example.org/b\thttps://example.org/b\t\n");

  // The page is no favorite any more: nothing opens. A folder row gets its rename prompt.
  shown = false;
  InDialog([&](FavoriteEditWindow&) { shown = true; });
  window->HandleMenu("editcurrentfav");
  for (int row : {-1, 3}) MainWindowProbe::Favorites(*window).EditFavorite(row);
  EXPECT_FALSE(shown);
  Answer({"  Projets "});
  MainWindowProbe::Favorites(*window).EditFavorite(0);
  EXPECT_FALSE(shown);
  EXPECT_EQ(asked_, (List{"Nom du dossier :=Work"}));
  EXPECT_EQ(testsupport::Favs().Titles(), (List{"Projets", "Home", "https://example.org/b"}));
}

TEST_F(MainWindowFavoritesTest, DeletingAFolderWithFavoritesAsksFirst) {
  MainWindow* window = Open(url_);
  WaitLoaded(window, url_);
  SetRows({"Work", "W1", "Empty", "Top", "W2", "W3"},
          {"", "https://w1.test/", "", "https://top.test/", "https://w2.test/", "https://w3.test/"},
          {"", "Work", "", "", "work", "WORK"});
  std::vector<platform::dialogs::Question> asked;
  int answer = 1;
  platform::dialogs::testing::SetAskHook([&](const platform::dialogs::Question& q) {
    asked.push_back(q);
    return answer;
  });

  MainWindowProbe::Favorites(*window).DeleteFavoriteEntry(0);  // cancelled
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0].message, "Supprimer le dossier « Work » ?");
  EXPECT_EQ(asked[0].explanation, "Les 3 favoris qu'il contient seront aussi supprimés.");
  EXPECT_EQ(asked[0].buttons, (List{"Supprimer", "Annuler"}));
  EXPECT_EQ(testsupport::Favs().URLs().size(), 6u);

  // A favorite and an empty folder go without a question.
  MainWindowProbe::Favorites(*window).DeleteFavoriteEntry(3);
  MainWindowProbe::Favorites(*window).DeleteFavoriteEntry(2);
  EXPECT_EQ(asked.size(), 1u);
  EXPECT_EQ(testsupport::Favs().Titles(), (List{"Work", "W1", "W2", "W3"}));

  answer = 0;
  MainWindowProbe::Favorites(*window).DeleteFavoriteEntry(0);
  EXPECT_EQ(asked.size(), 2u);
  EXPECT_TRUE(testsupport::Favs().URLs().empty());
  EXPECT_EQ(Saved(), "");
}

TEST_F(MainWindowFavoritesTest, AFolderPopUpOpensAFavoriteOrTheWholeFolderInTabs) {
  MainWindow* window = Open(url_);
  WaitLoaded(window, url_);
  server_.Route("/b", Response{.body = "<!doctype html><title>B</title>b"});
  const std::string b = server_.URL("/b");
  SetRows({"Top", "Work", "B", "Script", "A"}, {url_, "", b, "javascript:alert(1)", url_},
          {"", "", "Work", "Work", "work"});

  Pick("go:" + b);
  MainWindowProbe::Favorites(*window).ShowFavFolderMenu(1);
  ASSERT_EQ(shown_.size(), 5u);  // B, Script (greyed), A, a separator, "open all"
  EXPECT_FALSE(shown_[1].enabled);
  EXPECT_EQ(shown_[4].tag, "openall:1");
  clock_.Advance(10);  // a typed or chosen address loads 10 ms later
  ASSERT_TRUE(WaitUntil([&] { return Loaded(window->CurrentTab(), b); }));
  EXPECT_EQ(window->Tabs().Count(), 1);

  // All of them in new tabs at the end of the strip, in list order, the last selected;
  // an address the browser does not open is left out.
  Pick("openall:1");
  MainWindowProbe::Favorites(*window).ShowFavFolderMenu(1);
  ASSERT_EQ(window->Tabs().Count(), 3);
  EXPECT_EQ(window->Tabs().CurrentIndex(), 2);
  ASSERT_TRUE(
      WaitUntil([&] { return Loaded(window->Tabs().At(1), b) && Loaded(window->Tabs().At(2), url_); }));
  EXPECT_EQ(window->Tabs().At(0)->State().PageURL(), b);

  // A choice made after the rows changed is dropped.
  platform::popup::testing::SetHook([](const std::vector<platform::popup::Item>&) {
    testsupport::Favs().SetTitle(0, "Changed");
    return std::optional<std::string>("openall:1");
  });
  MainWindowProbe::Favorites(*window).ShowFavFolderMenu(1);
  MainWindowProbe::Favorites(*window).OpenFolderInTabs(0);  // not a folder
  EXPECT_EQ(window->Tabs().Count(), 3);
}

TEST_F(MainWindowFavoritesTest, TheContextMenuMovesCopiesAndHidesTheBar) {
  MainWindow* window = Open(url_);
  WaitLoaded(window, url_);
  Settings::Look().ShowFavBar = true;
  SetRows({"A", "Work", "W", "B"}, {"https://a.test/", "", "https://w.test/", "https://b.test/"},
          {"", "", "Work", ""});

  Pick("left");  // B goes left of Work, past Work's favorite
  MainWindowProbe::Favorites(*window).ShowFavContextMenu(3);
  EXPECT_EQ(shown_.size(), 13u);
  EXPECT_EQ(testsupport::Favs().Titles(), (List{"A", "B", "Work", "W"}));
  EXPECT_EQ(Saved(),
            "A\thttps://a.test/\t\nB\thttps://b.test/\t\nWork\t\t\nW\thttps://w.test/\tWork\n");
  Pick("right");  // and back
  MainWindowProbe::Favorites(*window).ShowFavContextMenu(1);
  EXPECT_EQ(testsupport::Favs().Titles(), (List{"A", "Work", "B", "W"}));
  EXPECT_EQ(testsupport::Favs().Folders(), (List{"", "", "", "Work"}));

  Pick("Copy");
  MainWindowProbe::Favorites(*window).ShowFavContextMenu(2);
  EXPECT_TRUE(WaitUntil([] { return platform::clipboard::testing::Text() == "https://b.test/"; }));

  Pick("hide");
  MainWindowProbe::Favorites(*window).ShowFavContextMenu(1);
  EXPECT_EQ(shown_.size(), 11u);
  EXPECT_FALSE(Settings::Look().ShowFavBar);
  EXPECT_FALSE(MainWindowProbe::Controls(*window).FavBar.IsVisible());

  Pick(std::nullopt);  // dismissed
  MainWindowProbe::Favorites(*window).ShowFavContextMenu(0);
  EXPECT_EQ(testsupport::Favs().Titles(), (List{"A", "Work", "B", "W"}));
}

TEST_F(MainWindowFavoritesTest, TheFavoritesPopUpRunsItsChoiceThroughTheDispatcher) {
  MainWindow* window = Open(url_);
  WaitLoaded(window, url_);
  SetRows({}, {}, {});
  Pick("togglefav");
  MainWindowProbe::Favorites(*window).ShowFavoritesMenu();
  ASSERT_FALSE(shown_.empty());
  EXPECT_EQ(shown_[0].caption, "Ajouter cette page aux favoris");
  EXPECT_EQ(testsupport::Favs().URLs(), (List{url_}));
  Pick("editcurrentfav");
  bool edited = false;
  InDialog([&](FavoriteEditWindow& d) {
    edited = true;
    d.CancelButton.OnClicked();
  });
  MainWindowProbe::Favorites(*window).ShowFavoritesMenu();
  EXPECT_EQ(shown_[0].caption, "Retirer cette page des favoris");
  EXPECT_TRUE(edited);
}

TEST_F(MainWindowFavoritesTest, TheFavoritesPopUpsMakeTheLevelTheyOpenAndNothingWhenOpenedAgainUnchanged) {
  testsupport::ManyFavorites(40, 25);  // 40 folders of 25 favorites
  MainWindow* window = Open(url_);
  WaitLoaded(window, url_);
  const int made = FavoritesMenu::ItemsMade();
  const auto made_since = [&] { return FavoritesMenu::ItemsMade() - made; };
  const auto folder_in = [](const std::vector<platform::popup::Item>& items, const std::string& caption) {
    for (const platform::popup::Item& item : items)
      if (item.caption == caption) return std::optional<platform::popup::Item>(item);
    return std::optional<platform::popup::Item>();
  };

  // The tool's pop-up: the 40 folders, none of their favorites until a folder opens.
  Pick(std::nullopt);
  MainWindowProbe::Favorites(*window).ShowFavoritesMenu();
  EXPECT_EQ(made_since(), 40);
  const std::optional<platform::popup::Item> folder = folder_in(shown_, "Dossier 7 — Été");
  ASSERT_TRUE(folder && folder->OpensSubmenu());
  const std::vector<platform::popup::Item> inside = folder->Entries();
  ASSERT_EQ(inside.size(), 25u);
  EXPECT_EQ(inside[0].tag, "go:https://p7-0.test/");
  EXPECT_EQ(made_since(), 65);

  // Opened again, and the more menu's submenu for the same page: nothing made anew.
  Pick(std::nullopt);
  MainWindowProbe::Favorites(*window).ShowFavoritesMenu();
  std::optional<platform::popup::Item> more = folder_in(window->MoreMenuItems(), "Favoris");
  ASSERT_TRUE(more);
  EXPECT_EQ(made_since(), 65);
  EXPECT_TRUE(folder_in(more->Entries(), "Dossier 39 — Été"));
  EXPECT_EQ(made_since(), 65);

  // After a change of the favorites, the top level is made again, with the new one.
  testsupport::Favs().Add("Nouveau", "https://n.test/", "");
  Pick(std::nullopt);
  MainWindowProbe::Favorites(*window).ShowFavoritesMenu();
  EXPECT_EQ(made_since(), 65 + 41);
  EXPECT_TRUE(folder_in(shown_, "Nouveau"));
}

TEST_F(MainWindowFavoritesTest, AFavoritesPopUpOfAHundredThousandAtOneLevelMakesTheOthersOnlyAsTheyAreShown) {
  List titles, urls, folders(100000);
  for (int i = 0; i < 100000; ++i) {
    titles.push_back("Page " + std::to_string(i));
    urls.push_back("https://p" + std::to_string(i) + ".test/");
  }
  SetRows(std::move(titles), std::move(urls), std::move(folders));
  MainWindow* window = Open(url_);
  WaitLoaded(window, url_);
  const int made = FavoritesMenu::ItemsMade();
  Pick(std::nullopt);
  MainWindowProbe::Favorites(*window).ShowFavoritesMenu();
  EXPECT_LE(FavoritesMenu::ItemsMade() - made, 500);
  // The others stand as one run in their place, each made when the menu comes to it.
  const auto run = std::find_if(shown_.begin(), shown_.end(), [](const auto& item) { return item.IsRun(); });
  ASSERT_NE(run, shown_.end());
  EXPECT_EQ(run->run, 100000u - 500u);
  EXPECT_EQ(run->make(0)->tag, "go:https://p500.test/");
  EXPECT_EQ(run->make(run->run - 1)->caption, "Page 99999");
  EXPECT_EQ(std::prev(run)->caption, "Page 499");
  EXPECT_EQ(shown_.back().tag, "togglefavbar");
  // Rows changed while it is up: none made from the old ones.
  testsupport::Favs().RemoveRow(0);
  EXPECT_FALSE(run->make(1).has_value());
}

TEST_F(MainWindowFavoritesTest, ANewFolderGetsAUniqueName) {
  MainWindow* window = Open(url_);
  WaitLoaded(window, url_);

  Answer({"Nouveau dossier", "nouveau DOSSIER", "   "});
  for (int i = 0; i < 3; ++i) window->HandleMenu("newfavfolder");
  EXPECT_EQ(asked_.front(), "Nom du dossier de favoris :=Nouveau dossier");
  EXPECT_EQ(testsupport::Favs().Titles(), (List{"Nouveau dossier", "nouveau DOSSIER 2"}));  // the blank one made none
  EXPECT_EQ(testsupport::Favs().URLs(), (List{"", ""}));
  EXPECT_EQ(Saved(), "Nouveau dossier\t\t\nnouveau DOSSIER 2\t\t\n");
}

TEST_F(MainWindowFavoritesTest, ANewFolderOpensForRenamingInTheTabThatMadeItAndPageFilesGoWithTheirTabs) {
  SetRows({"Work"}, {""}, {""});
  MainWindow* window = Open(url_);
  WaitLoaded(window, url_);
  window->HandleMenu("managefavs");
  window->NewTab(window->WriteBookmarksPage());
  ASSERT_EQ(window->Tabs().Count(), 3);
  BrowserTab* first = window->Tabs().At(1);
  BrowserTab* second = window->Tabs().At(2);
  ASSERT_TRUE(WaitUntil([&] { return Shows(first, "rezuvid_signets") && Shows(second, "rezuvid_signets"); }));
  const fs::path first_file = platform::files::TempFolder() / BookmarkFile::NameOf(first->State().PageURL());
  const fs::path second_file = platform::files::TempFolder() / BookmarkFile::NameOf(second->State().PageURL());
  ASSERT_NE(first_file, second_file);
  ASSERT_TRUE(fs::exists(first_file) && fs::exists(second_file));

  // The second tab asks for a folder: it is the one that opens the name for editing.
  auto editing = [](BrowserTab* tab) {
    return RunScriptText(tab->Web(), "var e=document.querySelector('.ed');e?e.value:''");
  };
  RunScriptText(second->Web(), "document.getElementById('nf').click();1");
  ASSERT_TRUE(WaitUntil([&] { return MainWindowProbe::PageCommandsWaiting(*window) == 1; }));
  clock_.Advance(1);
  ASSERT_TRUE(WaitUntil([&] {
    clock_.Advance(1);  // the pages are written again on a later turn
    return editing(second) == "Nouveau dossier";
  }));
  EXPECT_EQ(testsupport::Favs().Titles(), (List{"Work", "Nouveau dossier"}));
  EXPECT_TRUE(WaitUntil([&] { return PageRows(first) == "Favoris|Work|Nouveau dossier"; }));
  EXPECT_EQ(editing(first), "");

  // A closed tab takes its page file along; the window's last ones go when it closes.
  window->CloseTab(2);
  EXPECT_FALSE(fs::exists(second_file));
  EXPECT_TRUE(fs::exists(first_file));
  window->Close();
  ASSERT_TRUE(WaitUntil([&] { return !Alive(window); }));
  EXPECT_FALSE(fs::exists(first_file));
}

TEST_F(MainWindowFavoritesTest, TheBookmarksPageOfALargeStoreIsWrittenWithItsFirstRowsAndFetchesTheRest) {
  testsupport::ManyFavorites(30, 200);  // 6,030 rows
  MainWindow* window = Open(url_);
  WaitLoaded(window, url_);
  window->HandleMenu("managefavs");
  BrowserTab* page = window->CurrentTab();
  ASSERT_TRUE(WaitUntil([&] { return Shows(page, "rezuvid_signets"); }));

  // The file holds the first rows only; the page asks for the others until it has them all.
  const std::string file = ReadText(platform::files::TempFolder() / BookmarkFile::NameOf(page->State().PageURL()));
  std::size_t rows = 0;
  for (std::size_t at = file.find(",g:'"); at != std::string::npos; at = file.find(",g:'", at + 1)) ++rows;
  EXPECT_EQ(rows, 2500u);
  EXPECT_TRUE(WaitUntil([&] {
    clock_.Advance(1);  // each request runs on a turn of its own
    return RunScriptText(page->Web(), "String(D.length)") == "6030";
  }));
  EXPECT_EQ(RunScriptText(page->Web(), "String(document.querySelectorAll('#list .row').length<150)"), "true");
}

TEST_F(MainWindowFavoritesTest, AWindowOpenedWhileTheFavoritesAreReadNeverWaitsForThemAndShowsThemOnceTaken) {
  testsupport::WriteText(File(), "Work\t\t\nPage A\t" + url_ + "\twork\nB\thttps://b.test/\t\n");
  testsupport::Favs().LoadOffLoop();
  MainWindow* window = MainWindow::Open(testsupport::TestProfile(), {.first_url = url_});
  // Built with its bar, menus and star and never waiting for the rows, taken on a later turn.
  EXPECT_TRUE(testsupport::Favs().Loading());
  ASSERT_TRUE(WaitUntil([&] { return window->IsVisible() && !testsupport::Favs().Loading(); }));
  WaitLoaded(window, url_);
  EXPECT_EQ(MainWindowProbe::Controls(*window).FavStar.Tooltip(), "Retirer cette page des favoris");
  FavoritesBar& bar = MainWindowProbe::FavBar(*window);
  bar.ComputeFavBarLayout();
  EXPECT_EQ(bar.FavBarIdx, (std::vector<int>{0, 2}));
  EXPECT_EQ(testsupport::Favs().FolderChildren("Work"), (std::vector<int>{1}));
}

// Favorites of folders that have no folder row (a hand edit, another tool, a
// folder removed on one machine while another added to it): a Ctrl+D and a
// quit write them back in their folders, each folder with its row.
TEST_F(MainWindowFavoritesTest, FavoritesWhoseFoldersHaveNoRowsKeepThemThroughCtrlDAndAQuit) {
  std::string file;
  for (int d = 0; d < 1000; ++d)
    for (int j = 0; j < 100; ++j) {
      const std::string n = std::to_string(d) + "-" + std::to_string(j);
      file += "Page " + n + "\thttps://p" + n + ".test/\tDossier " + std::to_string(d) + "\n";
    }
  testsupport::WriteText(File(), file);
  testsupport::Favs().LoadOffLoop();
  MainWindow* window = Open(url_);
  WaitLoaded(window, url_);
  ASSERT_TRUE(WaitUntil([&] { return !testsupport::Favs().Loading(); }));
  EXPECT_EQ(testsupport::Favs().FolderChildren("Dossier 999").size(), 100u);

  window->HandleMenu("togglefav");  // Ctrl+D
  window->Close();
  ASSERT_TRUE(Settings::FlushDataFileWrites());  // as the quit does

  std::size_t folder_rows = 0, in_folders = 0, favorites = 0;
  for (const std::string& line : Text::Lines(ReadText(File()))) {
    const std::vector<std::string> fields = Text::Split(line, '\t');
    if (fields.size() < 3) continue;
    if (fields[1].empty()) ++folder_rows;
    else ++favorites, in_folders += !fields[2].empty();
  }
  EXPECT_EQ(folder_rows, 1000u);
  EXPECT_EQ(favorites, 100001u);
  EXPECT_EQ(in_folders, 100000u);
  // The next start finds each folder whole, its row just before its first favorite.
  FavoritesStore next;
  next.Load();
  EXPECT_EQ(next.FolderChildren("Dossier 0").size(), 100u);
  EXPECT_EQ(next.FolderChildren("Dossier 999").size(), 100u);
  EXPECT_EQ(next.URL(0), "");
  EXPECT_EQ(next.Title(0), "Dossier 0");
}

}  // namespace
