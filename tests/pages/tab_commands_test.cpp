// The page commands of the pages shown in tabs, on a stand-in window: which
// page may send what, and what each command changes.
#include "pages/tab_commands.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/history_store.h"
#include "core/own_page.h"
#include "core/settings_language.h"
#include "core/settings_tabs.h"
#include "favorites/favorites_store.h"
#include "platform/dialogs.h"
#include "support/french_test.h"
#include "support/profile_stores.h"
#include "support/stand_in_basics.h"
#include "support/temp_home.h"

namespace {

using TabCommands::PageKind;

TEST(PageCommandRightsTest, EachOwnPageSendsOnlyItsOwnCommands) {
  testsupport::TempHome home;
  struct Case {
    std::string url;
    PageKind kind;
    std::vector<const char*> allowed;
  };
  const Case cases[] = {
      {OwnPage::FileURL("rezuvid_newtab.html"),
       PageKind::NewTab,
       {"go", "ntcfg", "ntweather", "ntbgimage", "managefavs", "alldownloads", "tour", "importdata", "TOUR"}},
      {OwnPage::FileURL("rezuvid_signets.html") + "?x#y",
       PageKind::Bookmarks,
       {"open", "openall", "copy", "rename", "seturl", "del", "move", "newfolder", "rows"}},
      {OwnPage::FileURL("rezuvid_historique.html"), PageKind::History, {"histdel", "histclear"}},
      {OwnPage::FileURL("rezuvid_notes.html"), PageKind::Notes, {"noteopen", "notedel", "noteclear"}},
      {OwnPage::FileURL("rezuvid_prive.html"), PageKind::Private, {}},
      // Own pages that show outside text, other own files and web pages send nothing.
      {OwnPage::FileURL("rezuvid_erreur.html"), PageKind::Other, {}},
      {OwnPage::FileURL("rezuvid_source_3.html"), PageKind::Other, {}},
      {OwnPage::FileURL("rezuvid_erreur.html") + "?u=/rezuvid_signets.html", PageKind::Other, {}},
      {"https://shop.test/rezuvid_newtab.html", PageKind::Other, {}},
      {"", PageKind::Other, {}},
  };
  const std::vector<std::string> every = {
      "go",        "open",       "openall",      "copy",      "rename",     "seturl",    "del",   "histdel",
      "histclear", "noteopen",   "notedel",      "noteclear", "move",       "newfolder", "ntcfg", "ntweather",
      "ntbgimage", "managefavs", "alldownloads", "tour",      "importdata", "pagenote",  "close", "rows"};
  // Each address is tried against the whole list of names, so a right granted by mistake fails
  // just as a missing one does. The pagenote and close commands are in no page's list and must be
  // refused everywhere.
  for (const Case& c : cases) {
    EXPECT_EQ(TabCommands::KindOf(c.url), c.kind) << c.url;
    for (const std::string& name : every) {
      bool listed = false;
      // The name is a std::string, so this compares the text and not the pointers.
      for (const char* a : c.allowed) listed = listed || name == a;
      EXPECT_EQ(TabCommands::Allowed(TabCommands::KindOf(c.url), name), listed) << c.url << " " << name;
    }
  }
  // This right depends on the command alone, with no page kind given, and the mixed case shows
  // that the name is matched whatever its case.
  EXPECT_TRUE(TabCommands::AllowedWithoutPage("ManageFavs"));
  EXPECT_FALSE(TabCommands::AllowedWithoutPage("del"));
}

// Records what the commands ask of their window, its basics too.
class RecordingHost : public TabCommands::Host {
 public:
  // Actions that go through the basics land in the same list as the host's own calls, so a test
  // sees both in one order. Three operations get a readable prefix; another is recorded under its
  // own name. The lambda holds this, so a copied host would still write into the first one's list.
  RecordingHost() {
    basics.did = [this](const std::string& op, const std::string& arg) {
      const char* said = op == "go" ? "navigate " : op == "tab" ? "newtab " : op == "menu" ? "menu " : nullptr;
      calls.push_back(said ? said + arg : op + " " + arg);
    };
  }
  std::vector<std::string> calls;
  testsupport::StandInBasics basics;
  FavoritesStore& Favorites() override { return testsupport::Favs(); }
  PageNotes::Store& Notes() override { return testsupport::Notes(); }
  void CopyText(const std::string& text) override { calls.push_back("copy " + text); }
  void OpenFolderInTabs(int row) override { calls.push_back("openall " + std::to_string(row)); }
  void DeleteFavoriteEntry(int row) override { calls.push_back("del " + std::to_string(row)); }
  void MoveFavorite(int from, int to, const std::string& mode) override {
    calls.push_back("move " + std::to_string(from) + " " + std::to_string(to) + " " + mode);
  }
  // Kept apart from the other calls by its wording: "rename at 4" is the page being told which row
  // to open for renaming, not a title being changed.
  void SetBookmarkStartRename(BrowserTab*, int row) override {
    calls.push_back("rename at " + std::to_string(row));
  }
  void OpenBookmarksManager() override { calls.push_back("bookmarks"); }
  void SendBookmarkRows(BrowserTab*, int from, const std::string& version) override {
    calls.push_back("rows " + std::to_string(from) + " " + version);
  }
  platform::Window* DialogParent() override { return nullptr; }
  void ShowHistoryPage(BrowserTab*) override { calls.push_back("history page"); }
  void ShowNotesPage(BrowserTab*) override { calls.push_back("notes page"); }
  void ClearNoteMarks() override { calls.push_back("clear marks"); }
  void SetScrollNote(const std::string& id) override { calls.push_back("scroll " + id); }
  void ChooseNewTabImage(const std::string& config) override { calls.push_back("image " + config); }
  void StartTour() override { calls.push_back("tour"); }
  // Two different losses: with only the tab gone it returns true and sets the pointer to null, so
  // the command may still act on the window; with the window gone it returns false and nothing of
  // the host may be used.
  bool FindAgain(BrowserTab*& tab) override {
    if (window_gone || tab_gone) tab = nullptr;
    return !window_gone;
  }
  // What closed while a modal question was up.
  bool window_gone = false;
  bool tab_gone = false;
};

// The commands act on the process-wide favorites and settings, so each test starts from the same
// four rows and one visit, and TearDown empties them again for the tests that follow.
class TabCommandsRunTest : public testsupport::FrenchTest {
 protected:
  void SetUp() override {
    FrenchTest::SetUp();
    // Three parallel lists: titles, addresses, and the folder each row sits in. Row 1 is a folder,
    // as its address is empty; row 2 lies inside it by naming its title; row 3 has an address that
    // must not be opened.
    testsupport::Favs().SetRows({"Site", "Dossier", "B", "Script"}, {"https://a.test/", "", "https://b.test/", "javascript://x%0Aalert(1)"}, {"", "", "Dossier", ""});
    // A value no command here writes, so a test can tell "left as it was" from "emptied".
    Settings::Tabs().NewTabConfig = "before";
    Settings::Tabs().ShowWeather = false;
    Settings::History().EditTitles() = {"A"};
    Settings::History().EditURLs() = {"https://a.test/"};
    Settings::History().EditTimes() = {1700000000};
  }
  void TearDown() override {
    // The hooks set by the tests hold references to their local variables, so one left in place
    // would reach into a finished test.
    platform::dialogs::testing::SetAskHook(nullptr);
    testsupport::Favs().Clear();
    Settings::History().EditTitles().clear();
    Settings::History().EditURLs().clear();
    Settings::History().EditTimes().clear();
    Settings::Tabs().NewTabConfig.clear();
    Settings::Tabs().ShowWeather = false;
    FrenchTest::TearDown();
  }

  // Runs one command as a page sends it; what the window was asked.
  std::vector<std::string> Run(const std::string& command) {
    // Cleared first, so the list returned holds this command's calls alone. Changes made directly
    // in the favorites or settings do not show in it and have to be checked in the stores.
    host_.calls.clear();
    auto decoded = PageCommand::Decode("http://vovazur.ido/" + command);
    EXPECT_TRUE(decoded) << command;
    if (decoded) TabCommands::Run(*decoded, tab_, host_, host_.basics);
    return host_.calls;
  }

  // The key parameter naming row i as the bookmarks page writes it.
  static std::string Key(int i) { return "&key=" + testsupport::Favs().RowKey(i); }

  RecordingHost host_;
  // Any non-null address does, since the host above ignores the tabs it receives or sets them to
  // null; following this pointer would be undefined behaviour.
  BrowserTab* tab_ = reinterpret_cast<BrowserTab*>(&host_);  // compared only, never used
};

using Calls = std::vector<std::string>;

TEST_F(TabCommandsRunTest, TheBookmarksManagerActsOnRowsInRangeOnly) {
  // A row is named twice, by its index and by its key, and both have to agree. The extra _
  // parameter has no effect.
  EXPECT_EQ(Run("open?i=0&_=1" + Key(0)), Calls{"newtab https://a.test/"});
  // A folder, rows out of range, and an imported address the browser does not open.
  for (const std::string& nothing :
       {"open?i=1" + Key(1), "open?i=-1" + Key(0), "open?i=4" + Key(0), std::string("open"), "copy?i=9" + Key(0),
        "open?i=3" + Key(3)})
    EXPECT_EQ(Run(nothing), Calls{}) << nothing;
  EXPECT_EQ(Run("copy?i=2" + Key(2)), Calls{"copy https://b.test/"});
  EXPECT_EQ(Run("openall?i=1" + Key(1)), Calls{"openall 1"});
  EXPECT_EQ(Run("del?i=2" + Key(2)), Calls{"del 2"});
  // A move onto a row carries that row's key as tokey, besides the key of the row being moved.
  EXPECT_EQ(Run("move?from=2&to=0&mode=after" + Key(2) + "&tokey=" + testsupport::Favs().RowKey(0)),
            Calls{"move 2 0 after"});
  // With no target row, to is -1 and no tokey is needed.
  EXPECT_EQ(Run("move?from=2&to=-1&mode=rootend" + Key(2)), Calls{"move 2 -1 rootend"});

  // A title of spaces alone is empty once trimmed, and the old one stays.
  Run("rename?i=0&v=%20%20%20" + Key(0));
  EXPECT_EQ(testsupport::Favs().Titles()[0], "Site");
  Run("rename?i=0&v=%20Nouveau%20titre%20" + Key(0));
  EXPECT_EQ(testsupport::Favs().Titles()[0], "Nouveau titre");
  Run("rename?i=1&v=Docs" + Key(1));
  EXPECT_EQ(testsupport::Favs().Titles()[1], "Docs");
  EXPECT_EQ(testsupport::Favs().Folders()[2], "Docs");  // its favorites follow

  // An address typed without a scheme gets https, except for the local address below.
  Run("seturl?i=0&v=shop.test" + Key(0));
  EXPECT_EQ(testsupport::Favs().URLs()[0], "https://shop.test");
  Run("seturl?i=0&v=127.0.0.1%3A8080%2Fx" + Key(0));
  EXPECT_EQ(testsupport::Favs().URLs()[0], "http://127.0.0.1:8080/x");  // this machine serves plain http
  // The scheme is recognized whatever its case, and the address is kept as typed instead of having
  // https put before it.
  Run("seturl?i=0&v=FILE%3A%2F%2F%2Ftmp%2Fa.html" + Key(0));
  EXPECT_EQ(testsupport::Favs().URLs()[0], "FILE:///tmp/a.html");
  Run("seturl?i=1&v=x.test" + Key(1));
  EXPECT_EQ(testsupport::Favs().URLs()[1], "");  // a folder has no address

  // The new folder is added after the four existing rows, so its index is 4, and the page is told
  // to open that row for renaming.
  EXPECT_EQ(Run("newfolder"), Calls{"rename at 4"});
  // The bookmarks page asks for its next rows as the favorites stood when it was written.
  EXPECT_EQ(Run("rows?from=2500&v=7"), Calls{"rows 2500 7"});
  // An assertion that stops the test, because the next line reads index 4.
  ASSERT_EQ(testsupport::Favs().URLs().size(), 5u);
  EXPECT_EQ(testsupport::Favs().Titles()[4], "Nouveau dossier");
}

TEST_F(TabCommandsRunTest, ARowChangedSinceThePageWasWrittenIsLeftAlone) {
  // The keys the page was written with; then row 0 went and the others moved up.
  const std::string site = testsupport::Favs().RowKey(0), folder = testsupport::Favs().RowKey(1), b = testsupport::Favs().RowKey(2);
  // Now Dossier is row 0, B row 1 and Script row 2, while the keys above were taken at the old
  // places.
  testsupport::Favs().RemoveEntry(0);
  // Besides keys that no longer match their index, the list has a missing key, an empty one, and
  // moves where one side is wrong. In the last move B's key does fit row 1, but the target's key
  // belongs to the removed row, and that alone must stop it.
  const std::string stale[] = {
      "del?i=0&key=" + site,        "open?i=0&key=" + site,       "copy?i=0&key=" + site,
      "openall?i=0&key=" + site,    "rename?i=0&v=X&key=" + site, "seturl?i=0&v=x.test&key=" + site,
      "del?i=0",                    "del?i=1&key=",               "move?from=0&to=-1&mode=rootend&key=" + site,
      "move?from=1&to=2&mode=after&key=" + folder + "&tokey=" + b,
      "move?from=1&to=0&mode=into&key=" + b + "&tokey=" + site,
  };
  for (const std::string& command : stale) EXPECT_EQ(Run(command), Calls{}) << command;
  // Needed besides the empty call lists: a rename writes straight to the store and would leave no
  // call behind.
  EXPECT_EQ(testsupport::Favs().Titles(), (std::vector<std::string>{"Dossier", "B", "Script"}));
  // Under their own keys at their new places, the same rows are reached.
  EXPECT_EQ(Run("del?i=1&key=" + b), Calls{"del 1"});
  EXPECT_EQ(Run("move?from=1&to=0&mode=into&key=" + b + "&tokey=" + folder), Calls{"move 1 0 into"});
}

TEST_F(TabCommandsRunTest, TheNewTabPageKeepsItsSettingsAndOpensOnlyWebAddresses) {
  // The address is decoded and trimmed before the window is asked to open it.
  EXPECT_EQ(Run("go?u=%20https%3A%2F%2Fx.test%2F%20"), Calls{"navigate https://x.test/"});
  for (const char* nothing : {"go?u=javascript%3Aalert(1)", "go?u=file%3A%2F%2F%2Fetc", "go"})
    EXPECT_EQ(Run(nothing), Calls{}) << nothing;

  // A missing value changes nothing.
  EXPECT_EQ(Run("ntcfg?x=1"), Calls{});
  EXPECT_EQ(Settings::Tabs().NewTabConfig, "before");
  EXPECT_EQ(Run("ntbgimage"), Calls{});
  // The configuration is cut at 3000 characters, not refused.
  Run("ntcfg?v=" + std::string(5000, 'c'));
  EXPECT_EQ(Settings::Tabs().NewTabConfig, std::string(3000, 'c'));
  Run("ntcfg?v=%20a%20");
  EXPECT_EQ(Settings::Tabs().NewTabConfig, " a ");  // as sent

  // Only the word true, in whatever case, turns the weather on; "yes" below turns it off. The
  // optional c parameter saves the configuration in the same command.
  Run("ntweather?v=TRUE");
  EXPECT_TRUE(Settings::Tabs().ShowWeather);
  Run("ntweather?v=yes&c=cfg");
  EXPECT_FALSE(Settings::Tabs().ShowWeather);
  EXPECT_EQ(Settings::Tabs().NewTabConfig, "cfg");

  // The same limit of 3000 applies to the configuration handed to the window with the image
  // choice.
  EXPECT_EQ(Run("ntbgimage?v=" + std::string(4000, 'b')), Calls{"image " + std::string(3000, 'b')});
  EXPECT_EQ(Run("MANAGEFAVS"), Calls{"bookmarks"});
  EXPECT_EQ(Run("alldownloads"), Calls{"menu alldownloads"});
  EXPECT_EQ(Run("importdata"), Calls{"menu importdata"});
  EXPECT_EQ(Run("tour"), Calls{"tour"});
  // An unknown name still decodes, as Run checks, and is then ignored.
  EXPECT_EQ(Run("nosuchcommand?i=1"), Calls{});
}

TEST_F(TabCommandsRunTest, ClearingAsksFirstAndNotesOpenOnlyWebAddresses) {
  std::vector<std::string> asked;
  // The answer is the index of the button chosen: 0 confirms, 1 cancels. The hook reads it by
  // reference, so changing it between two runs changes the next reply.
  int answer = 1;  // "Annuler"
  platform::dialogs::testing::SetAskHook([&](const platform::dialogs::Question& q) {
    asked.push_back(q.message);
    return answer;
  });
  EXPECT_EQ(Run("histclear"), Calls{});
  EXPECT_EQ(Settings::History().URLs().size(), 1u);
  answer = 0;  // "Effacer"
  EXPECT_EQ(Run("histclear"), Calls{"history page"});
  EXPECT_TRUE(Settings::History().URLs().empty());
  EXPECT_EQ(Run("noteclear"), (Calls{"notes page", "clear marks"}));
  // The history question appears twice, so the cancelled run did ask and was stopped by the
  // answer.
  EXPECT_EQ(asked, (std::vector<std::string>{"Effacer tout l'historique ?", "Effacer tout l'historique ?",
                                             "Effacer tous les surlignages et notes ?"}));

  // The note to scroll to is set before the navigation starts, so it is already known when the
  // page comes.
  EXPECT_EQ(Run("noteopen?k=12&u=https%3A%2F%2Fa.test%2Fp"),
            (Calls{"scroll 12", "navigate https://a.test/p"}));
  // A refused address or a missing note id stops the whole command: no scroll target is left
  // behind for a page that will not open.
  for (const char* nothing : {"noteopen?k=1&u=file%3A%2F%2F%2Fx", "noteopen?k=1&u=about%3Ablank",
                              "noteopen?u=https%3A%2F%2Fa.test"})
    EXPECT_EQ(Run(nothing), Calls{}) << nothing;
}

// The question before the history goes names what goes with it, in the interface's language.
TEST_F(TabCommandsRunTest, TheHistoryQuestionNamesWhatGoesWithTheHistory) {
  std::vector<std::string> said;
  platform::dialogs::testing::SetAskHook([&](const platform::dialogs::Question& q) {
    said.push_back(q.explanation);
    return 1;  // "Annuler"
  });
  Run("histclear");
  Settings::Language().AppLanguage = "en";
  // The language has changed in the middle of a test, so the texts are reset before the second
  // question is built.
  Loc::testing::Reset();
  Run("histclear");
  EXPECT_EQ(said, (std::vector<std::string>{
                      "Les pages gardées en cache, les traqueurs bloqués par site et le zoom de chaque site "
                      "seront aussi effacés. Cette action est irréversible.",
                      "Cached pages, the trackers blocked per site and each site’s zoom will be cleared too. "
                      "This action cannot be undone."}));
  // Both questions were cancelled, so the visit is still there.
  EXPECT_EQ(Settings::History().URLs().size(), 1u);
}

TEST_F(TabCommandsRunTest, WhatClosedDuringTheQuestionIsLeftAlone) {
  // The answer comes after the tab, or the whole window, closed meanwhile.
  bool close_window = false;
  platform::dialogs::testing::SetAskHook([&](const platform::dialogs::Question&) {
    // Set inside the hook, so the tab and window exist when the command starts and are gone when
    // it gets its answer. The command has to look for them again instead of using what it held
    // before asking.
    host_.tab_gone = true;
    host_.window_gone = close_window;
    return 0;
  });
  EXPECT_EQ(Run("histclear"), Calls{});
  EXPECT_TRUE(Settings::History().URLs().empty());  // the answer holds
  // The marks belong to the window and are still cleared; only showing the notes page is dropped,
  // as there is no tab to show it in.
  EXPECT_EQ(Run("noteclear"), Calls{"clear marks"});
  close_window = true;
  // With the window gone, not even the marks may be touched, so the host gets no call from either
  // command.
  EXPECT_EQ(Run("histclear"), Calls{});
  EXPECT_EQ(Run("noteclear"), Calls{});
}

}  // namespace
