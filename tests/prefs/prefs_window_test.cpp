// The preferences window with its page: opened once, its controls' commands
// applied and saved, its height set and eased on the clock, the syncs'
// status lines pushed, its questions asked, and its page gone as it closes.
#include "prefs/prefs_window.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <ctime>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <mutex>

#include "core/own_page.h"
#include "core/pw_tools.h"
#include "core/settings_browsing.h"
#include "core/settings_language.h"
#include "core/settings_look.h"
#include "core/settings_privacy.h"
#include "core/settings_sync.h"
#include "core/settings_tabs.h"
#include "devtools/qr_page.h"
#include "devtools/qr_view.h"
#include "devtools/qr_window.h"
#include "core/settings.h"
#include "favorites/favorites_store.h"
#include "newtab/new_tab_page.h"
#include "platform/dialogs.h"
#include "platform/appearance.h"
#include "platform/files.h"
#include "platform/memory_watch.h"
#include "platform/picture.h"
#include "prefs/default_browser.h"
#include "prefs/prefs_view.h"
#include "privacy_ui/site_data_page.h"
#include "privacy_ui/site_data_window.h"
#include "support/history_unread.h"
#include "support/main_window_probe.h"
#include "support/page_contrast.h"
#include "support/profile_stores.h"
#include "support/temp_home.h"
#include "sync/fav_sync.h"
#include "theme/theme.h"
#include "window/main_window_fixture.h"

namespace {

class PrefsWindowTest : public testsupport::MainWindowFixture {
 protected:
  void SetUp() override {
    MainWindowFixture::SetUp();
    if (HasFatalFailure()) return;
    server_.Route("/page", testsupport::ColouredPage("Page", "#fff"));
    server_.Route("/other", testsupport::ColouredPage("Other", "#fff"));
    platform::dialogs::testing::SetAskHook([this](const platform::dialogs::Question& q) {
      questions_.push_back(q.message);
      explanations_.push_back(q.explanation);
      return answer_;
    });
  }
  void TearDown() override {
    platform::SetAppLook(platform::AppLook::Light);
    if (PrefsPage::Current) PrefsPage::Current->Close();
    if (QRPage::Current) QRPage::Current->Close();
    clock_.Advance(10);
    platform::dialogs::testing::SetAskHook(nullptr);
    DefaultBrowser::testing::SetReader(nullptr);
    MainWindowFixture::TearDown();
  }

  // The preferences opened from a browser window on a web page, loaded.
  PrefsWindow* OpenPrefs() {
    window_ = Open(server_.URL("/page"));
    EXPECT_TRUE(WaitUntil([&] { return Loaded(window_->CurrentTab(), server_.URL("/page")); }));
    window_->HandleMenu("prefs");
    PrefsWindow* prefs = PrefsPage::Current;
    EXPECT_NE(prefs, nullptr);
    if (!prefs) return nullptr;
    clock_.Advance(1);  // the page is written and loaded
    EXPECT_TRUE(WaitUntil([&] { return Page("typeof dorvSync") == "function"; }));
    Pump();  // its first "size"
    return prefs;
  }
  std::string Page(const std::string& script) { return RunScriptText(*PrefsPage::Current->View(), script); }
  // Runs the commands the page has sent.
  void Pump() {
    ASSERT_TRUE(WaitUntil([&] { return !PrefsPage::Current || PrefsPage::Current->Waiting() > 0; }));
    while (PrefsPage::Current && PrefsPage::Current->Waiting() > 0) clock_.Advance(1);
  }
  void ShowPane(const std::string& id) {
    ASSERT_EQ(Page("document.querySelector('.tab[data-p=\"" + id + "\"]').click();1"), "1");
    clock_.Advance(0);
    ASSERT_TRUE(WaitUntil([&] { return Page("cur") == id && Page("busy") == "false"; }));
    Pump();  // its "size"
  }
  // Changes a control of the shown pane as the user would.
  void Change(const std::string& selector, const std::string& how) {
    ASSERT_EQ(Page("var e=document.querySelector(\"" + selector + "\");" + how +
                   ";e.dispatchEvent(new Event('change',{bubbles:true}));1"),
              "1")
        << selector;
    Pump();
  }

  // The preferences made ahead, their page loaded and sized; null when none came.
  PrefsWindow* WaitForAhead() {
    PrefsWindow* ahead = nullptr;
    EXPECT_TRUE(WaitUntil([&] {
      clock_.Advance(50);
      ahead = PrefsPage::Ahead;
      return ahead && ahead->PageReady();
    }));
    return PrefsPage::Ahead;
  }
  static std::string SettingsFile() {
    std::ifstream in(Settings::DataFolder() / "reglages.txt");
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

  MainWindow* window_ = nullptr;
  std::vector<std::string> questions_, explanations_;
  int answer_ = 1;
};

TEST_F(PrefsWindowTest, OpensOnceWithTheSettingsAndTheAskingPagesAddress) {
  Settings::Browsing().HomeURL = "https://home.test/?a='b\\c\n<d>";
  PrefsWindow* prefs = OpenPrefs();
  ASSERT_NE(prefs, nullptr);
  EXPECT_EQ(prefs->CurrentPageURL, server_.URL("/page"));
  EXPECT_EQ(Page("S.home"), Settings::Browsing().HomeURL);
  EXPECT_EQ(Page("document.getElementById('usecur').disabled"), "false");
  EXPECT_EQ(Page("document.querySelectorAll('.tab').length"), "8");
  // The first height is taken at once.
  const int height = std::stoi(Page("document.getElementById('bar').offsetHeight+1+"
                                    "document.getElementById('p-general').scrollHeight"));
  EXPECT_TRUE(WaitUntil([&] { return prefs->ContentSize().height == height; }));
  window_->HandleMenu("prefs");
  EXPECT_EQ(PrefsPage::Current, prefs);

  ASSERT_EQ(Page("document.getElementById('usecur').click();1"), "1");
  Pump();
  EXPECT_EQ(Settings::Browsing().HomeURL, server_.URL("/page"));
  EXPECT_EQ(Page("document.getElementById('home').value"), server_.URL("/page"));

  const std::filesystem::path file = platform::files::TempFolder() / PrefsPage::kFileName;
  EXPECT_TRUE(std::filesystem::exists(file));
  prefs->Close();
  EXPECT_EQ(PrefsPage::Current, nullptr);
  EXPECT_FALSE(std::filesystem::exists(file));
}

TEST_F(PrefsWindowTest, ControlsChangeTheirSettingsAtOnce) {
  ASSERT_NE(OpenPrefs(), nullptr);
  Change("select[data-k=zoom]", "e.value='67'");
  EXPECT_DOUBLE_EQ(Settings::Browsing().DefaultZoom, 0.67);
  Change("select[data-k=engine]", "e.value='Ecosia'");
  EXPECT_EQ(Settings::Browsing().EngineName, "Ecosia");
  EXPECT_NE(testsupport::ReadText(Settings::DataFolder() / "reglages.txt").find("Ecosia"), std::string::npos);

  ShowPane("look");
  Change("select[data-k=theme]", "e.value='dark'");
  EXPECT_EQ(Settings::Look().ThemeMode, "dark");
  EXPECT_TRUE(Theme::DarkInForce());
  Change("input[data-k=favbar]", "e.checked=false");
  EXPECT_FALSE(Settings::Look().ShowFavBar);
  // Glass cannot show here: its switch is there, switched off for the user.
  EXPECT_EQ(Page("document.querySelector('input[data-k=glass]').disabled"), "true");

  ShowPane("adv");
  EXPECT_EQ(Page("!!document.querySelector('select[data-k=tabsleepmin]')"), "false");
  Change("input[data-k=tabsleep]", "e.checked=true");
  EXPECT_TRUE(Settings::Tabs().TabSleep);
  EXPECT_EQ(Page("!!document.querySelector('select[data-k=tabsleepmin]')"), "true");
  EXPECT_NE(Page("document.getElementById('p-adv').textContent").find("Aucun onglet en veille pour le moment."),
            std::string::npos);
  Change("select[data-k=tabsleepmin]", "e.value='120'");
  EXPECT_EQ(Settings::Tabs().TabSleepMinutes, 120);

  ShowPane("sites");
  Change("select#spdef", "e.value='n'");
  Page("document.querySelector('.spi[data-cat=x]').click();1");
  Change("#notifask", "e.checked=false");
  EXPECT_FALSE(Settings::Privacy().NotifyAsk);
}

TEST_F(PrefsWindowTest, EveryPaneReadsInTheDarkLookItsSelectedNameToo) {
  platform::SetAppLook(platform::AppLook::Dark);
  ASSERT_NE(OpenPrefs(), nullptr);
  ASSERT_TRUE(WaitUntil([&] { return Page("matchMedia('(prefers-color-scheme: dark)').matches") == "true"; }));
  for (const std::string pane : {"general", "look", "down", "priv", "sites", "pass", "sync", "adv"}) {
    SCOPED_TRACE(pane);
    if (pane != "general") ShowPane(pane);
    ASSERT_TRUE(WaitUntil([&] { return Page(testsupport::PageSettledScript()) == "true"; }));
    testsupport::ExpectPageTextsRead(Page(testsupport::PageContrastScript()), 9u);
  }
}

// Switched live on its own pane, light to dark and back, the page takes the new look with its own
// fade: once the page's ground has eased, every text of the pane reads on it, and so does every
// other pane then shown.
// The look switched live from the preferences reaches every page of the program that is open: each,
// shown in its turn, has every text read in the same script turn as its own fade is seen over.
TEST_F(PrefsWindowTest, EveryTextReadsOnceTheFadeOfALiveSwitchOfLookIsOver) {
  Settings::History().EditURLs() = {"https://a.test/un", "https://b.test/"};
  Settings::History().EditTitles() = {"Un", "Deux"};
  const double now = static_cast<double>(std::time(nullptr));
  Settings::History().EditTimes() = {now - 1, now - 86400};
  ASSERT_NE(OpenPrefs(), nullptr);
  struct OwnPage {
    const char* name;
    std::function<void()> open;               // shows it
    std::function<platform::WebView&()> view;  // once shown
    std::size_t at_least;                     // texts measured
  };
  auto current = [&]() -> platform::WebView& { return window_->CurrentTab()->Web(); };
  auto open_tab = [&](const char* command, const std::string& file) {
    return [this, command, file] {
      window_->HandleMenu(command);
      ASSERT_TRUE(WaitUntil([&] {
        BrowserTab* tab = window_->CurrentTab();
        return !tab->State().IsLoading() && tab->State().PageURL().find(file) != std::string::npos &&
               RunScriptText(tab->Web(), "document.readyState") == "complete";
      }));
    };
  };
  const std::vector<OwnPage> pages = {
      {"prefs", [] {}, [] () -> platform::WebView& { return *PrefsPage::Current->View(); }, 6u},
      {"start", open_tab("newtab", NewTabPage::kFileName), current, 4u},
      {"history", open_tab("showhistory", "rezuvid_historique"), current, 4u},
      {"qr",
       [this] {
         window_->CurrentTab()->LoadURL(server_.URL("/page"));  // the code of a web page
         WaitLoaded(window_, server_.URL("/page"));
         window_->HandleMenu("qr");
         ASSERT_NE(QRPage::Current, nullptr);
         ASSERT_TRUE(WaitUntil([&] {
           clock_.Advance(10);
           return RunScriptText(*QRPage::Current->View(), "typeof cmd") == "function";
         }));
       },
       [] () -> platform::WebView& { return *QRPage::Current->View(); }, 4u},
  };
  ShowPane("look");
  for (const OwnPage& page : pages) {
    SCOPED_TRACE(page.name);
    page.open();
    if (HasFatalFailure()) return;
    auto run = [&](const std::string& script) { return RunScriptText(page.view(), script); };
    for (const std::string look : {"dark", "light"}) {
      SCOPED_TRACE(look);
      ASSERT_TRUE(WaitUntil([&] { return run(testsupport::PageSettledScript()) == "true"; }));
      // The page tells when its own fade has begun (the start page takes the look a moment after the engine).
      ASSERT_EQ(run("window.fading=false;document.body.addEventListener('transitionrun',function(e){"
                    "if(e.target===document.body)window.fading=true});1"),
                "1");
      Change("select[data-k=theme]", "e.value='" + look + "'");
      const std::string dark = look == "dark" ? "true" : "false";
      ASSERT_TRUE(WaitUntil([&] { return run("matchMedia('(prefers-color-scheme: dark)').matches") == dark; }));
      // Measured in the same turn as the page's own fade is seen over.
      std::string lines;
      ASSERT_TRUE(WaitUntil([&] {
        lines = run("!window.fading||document.body.getAnimations().length?'':" + testsupport::PageContrastScript());
        return !lines.empty();
      }));
      testsupport::ExpectPageTextsRead(lines, page.at_least);
      // And at rest, once every fade of the page is over.
      ASSERT_TRUE(WaitUntil([&] { return run(testsupport::PageSettledScript()) == "true"; }));
      testsupport::ExpectPageTextsRead(run(testsupport::PageContrastScript()), page.at_least);
      if (std::string(page.name) != "prefs") continue;
      for (const std::string pane : {"general", "down", "priv", "sites", "pass", "sync", "adv", "look"}) {
        SCOPED_TRACE(pane);
        ShowPane(pane);
        ASSERT_TRUE(WaitUntil([&] { return Page(testsupport::PageSettledScript()) == "true"; }));
        testsupport::ExpectPageTextsRead(Page(testsupport::PageContrastScript()), 6u);
      }
    }
  }
}

TEST_F(PrefsWindowTest, TheHeightEasesToEachPaneOnTheClock) {
  PrefsWindow* prefs = OpenPrefs();
  ASSERT_NE(prefs, nullptr);
  const int start = std::stoi(Page("document.getElementById('bar').offsetHeight+1+"
                                   "document.getElementById('p-general').scrollHeight"));
  ASSERT_TRUE(WaitUntil([&] { return prefs->ContentSize().height == start; }));
  ASSERT_EQ(Page("document.querySelector('.tab[data-p=sites]').click();1"), "1");
  ASSERT_TRUE(WaitUntil([&] { return Page("cur") == "sites"; }));
  ASSERT_TRUE(WaitUntil([&] { return prefs->Waiting() > 0; }));
  clock_.Advance(1);
  const int target =
      std::stoi(Page("document.getElementById('bar').offsetHeight+1+document.getElementById('p-sites').scrollHeight"));
  ASSERT_NE(target, start);
  clock_.Advance(PrefsWindow::kStepMs);
  EXPECT_TRUE(WaitUntil([&] { return prefs->ContentSize().height == PrefsWindow::StepHeight(start, target, 1); }));
  clock_.Advance(PrefsWindow::kStepMs * (PrefsWindow::kSteps - 1));
  EXPECT_TRUE(WaitUntil([&] { return prefs->ContentSize().height == target; }));

  // Out of bounds: below 200 nothing, above 900 cut.
  prefs->Command("http://vovazur.ido/size?h=150&first=1&_=1");
  clock_.Advance(1);
  EXPECT_EQ(prefs->ContentSize().height, target);
  prefs->Command("http://vovazur.ido/size?h=1200&first=1&_=1");
  clock_.Advance(1);
  EXPECT_TRUE(WaitUntil([&] { return prefs->ContentSize().height == 900; }));
}

TEST_F(PrefsWindowTest, SyncSwitchesRunTheirSyncAndTheStatusLinesArePushed) {
  std::filesystem::create_directories(home_.Home() / "Cloud");
  ASSERT_NE(OpenPrefs(), nullptr);
  ShowPane("sync");
  EXPECT_EQ(Page("document.getElementById('syncnow').disabled"), "true");
  EXPECT_EQ(Page("document.getElementById('syncst').textContent"), "Désactivée.");
  Change("input[data-k=syncfavs]", "e.checked=true");
  EXPECT_TRUE(Settings::SyncChoices().SyncFavs);
  EXPECT_TRUE(WaitUntil([&] { return Page("S.syncinfo") == FavSync::Info(); }));
  EXPECT_NE(FavSync::Info(), "Désactivée.");
  EXPECT_EQ(Page("document.getElementById('syncst').textContent"), FavSync::Info());
  EXPECT_EQ(Page("document.getElementById('syncnow').disabled"), "false");
  // Off again: its line says so and the button has no sync left to run.
  Change("input[data-k=syncfavs]", "e.checked=false");
  EXPECT_TRUE(WaitUntil([&] { return Page("document.getElementById('syncst').textContent") == "Désactivée."; }));
  EXPECT_EQ(Page("document.getElementById('syncnow').disabled"), "true");
}

// A run that no command of the page started (the periodic one, here on a
// cloud file that is damaged) shows its status line in the open window; so
// does a deletion held back, which the window asks about once: kept, the rows
// go back to the cloud; applied, they go here too.
TEST_F(PrefsWindowTest, StatusLinesFollowABackgroundRunAndAHeldDeletionIsAskedOnce) {
  const std::filesystem::path cloud = home_.Home() / "Cloud" / "Dorv Web";
  std::filesystem::create_directories(cloud);
  Settings::SyncChoices().SyncFavs = true;
  PrefsWindow* prefs = OpenPrefs();
  ASSERT_NE(prefs, nullptr);
  ShowPane("sync");
  auto line = [&] { return Page("document.getElementById('syncst').textContent"); };
  testsupport::WriteText(cloud / "favoris.txt", "X\thttps://x.test/\t\nY\tnot an address\t\n");
  FavSync::Cycle().Start();
  const std::string damaged = "Le fichier « favoris.txt » du dossier cloud est endommagé : rien n'a été modifié.";
  EXPECT_TRUE(WaitUntil([&] { return FavSync::Cycle().LastStatus() == damaged && line() == FavSync::Info(); })) << line();

  std::string agreed;
  for (int i = 0; i < 12; ++i) agreed += "F\thttps://f" + std::to_string(i) + ".test/\t\n";
  testsupport::WriteText(cloud / "favoris.txt", agreed);
  EXPECT_EQ(FavSync::Cycle().Run(), "Favoris synchronisés par le dossier cloud (12).");
  const std::string question = "Le dossier cloud ne contient plus 12 de vos favoris.";
  for (const int answer : {1, 0}) {
    SCOPED_TRACE(answer == 0 ? "applied" : "kept");
    // A whole file of no rows, that no user's deletion accounts for.
    testsupport::WriteText(cloud / "favoris.txt", "#end\t0\t0\n");
    questions_.clear();
    answer_ = answer;
    FavSync::Cycle().RunInBackground();
    EXPECT_TRUE(WaitUntil([&] { return FavSync::Cycle().LastStatus().rfind("Synchronisation retenue", 0) == 0; }));
    EXPECT_TRUE(WaitUntil([&] { return line() == FavSync::Info(); })) << line();
    EXPECT_EQ(testsupport::Favs().URLs().size(), 12u);
    clock_.Advance(1);
    EXPECT_EQ(questions_, std::vector<std::string>{question});
    EXPECT_TRUE(WaitUntil([&] {
      return !FavSync::Cycle().Busy() && testsupport::Favs().URLs().size() == (answer == 0 ? 0u : 12u) &&
             line() == FavSync::Info();
    })) << line();
    EXPECT_EQ(FavSync::Cycle().LastStatus().rfind("Synchronisation retenue", 0), std::string::npos);
  }
  EXPECT_NE(prefs, nullptr);
}

// Recording was off at start, so the saved history was never read: switched
// on here, the next visit joins it instead of replacing it.
TEST_F(PrefsWindowTest, HistorySwitchedOnKeepsTheSavedHistory) {
  Settings::History().EditTitles() = {"Old"};
  Settings::History().EditURLs() = {"https://old.test/"};
  Settings::History().EditTimes() = {1.6e9};
  ASSERT_TRUE(testsupport::StartWithHistoryUnread());
  ASSERT_NE(OpenPrefs(), nullptr);
  ShowPane("priv");
  Change("input[data-k=hist]", "e.checked=true");
  EXPECT_TRUE(Settings::Privacy().KeepHistory);
  window_->CurrentTab()->LoadURL(server_.URL("/other"));
  // The load's report comes on the clock.
  EXPECT_TRUE(WaitUntil([&] {
    clock_.Advance(10);
    return Settings::History().URLs().size() == 2;
  })) << Settings::History().URLs().size();
  EXPECT_EQ(Settings::History().URLs().back(), "https://old.test/");
}

// With its sync on, a "delete all" says that the other computers lose them
// too, in French and in English; with it off, it does not.
TEST_F(PrefsWindowTest, ClearingAllSaysWhenTheOtherComputersLoseThemToo) {
  PrefsWindow* prefs = OpenPrefs();
  ASSERT_NE(prefs, nullptr);
  ShowPane("priv");
  answer_ = 1;  // "Annuler"
  const struct {
    const char* language;
    bool synced;
    std::vector<std::string> explanations;
  } cases[] = {
      {"fr", true,
       {"L'historique sera effacé sur cet ordinateur et sur vos autres ordinateurs. Les pages gardées en cache, les "
        "traqueurs bloqués par site et le zoom de chaque site seront aussi effacés. Cette action est irréversible.",
        "Les favoris seront supprimés sur cet ordinateur et sur vos autres ordinateurs. Cette action est définitive."}},
      {"en", true,
       {"The history will be cleared on this computer and on your other computers. Cached pages, the trackers blocked "
        "per site and each site’s zoom will be cleared too. This action cannot be undone.",
        "The bookmarks will be deleted on this computer and on your other computers. This action is final."}},
      {"fr", false,
       {"Les pages gardées en cache, les traqueurs bloqués par site et le zoom de chaque site seront aussi effacés. "
        "Cette action est irréversible.",
        "Cette action est définitive."}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.language) + (c.synced ? ", synced" : ""));
    Loc::testing::Reset();
    Settings::Language().AppLanguage = c.language;
    Settings::SyncChoices().SyncHist = Settings::SyncChoices().SyncFavs = c.synced;
    explanations_.clear();
    ASSERT_EQ(Page("document.querySelector('[data-c=clearhist]').click();1"), "1");
    Pump();
    ASSERT_EQ(Page("document.querySelector('[data-c=clearfavs]').click();1"), "1");
    Pump();
    EXPECT_EQ(explanations_, c.explanations);
  }
  Settings::SyncChoices().SyncHist = Settings::SyncChoices().SyncFavs = false;
}

TEST_F(PrefsWindowTest, ClearingAsksFirstAndAnUnofferedBrowserIsNotChosen) {
  testsupport::Favs().SetRows({"A"}, {"https://a.test/"}, {""});
  Settings::History().EditTitles() = {"H"};
  Settings::History().EditURLs() = {"https://h.test/"};
  Settings::History().EditTimes() = {1.7e12};
  PrefsWindow* prefs = OpenPrefs();
  ASSERT_NE(prefs, nullptr);
  ShowPane("priv");
  answer_ = 1;  // "Annuler"
  ASSERT_EQ(Page("document.querySelector('[data-c=clearhist]').click();1"), "1");
  Pump();
  ASSERT_EQ(Page("document.querySelector('[data-c=clearfavs]').click();1"), "1");
  Pump();
  EXPECT_EQ(questions_, (std::vector<std::string>{"Effacer tout l'historique ?", "Supprimer tous les favoris ?"}));
  EXPECT_FALSE(Settings::History().URLs().empty());
  EXPECT_EQ(testsupport::Favs().URLs().size(), 1u);
  answer_ = 0;
  ASSERT_EQ(Page("document.querySelector('[data-c=clearfavs]').click();1"), "1");
  Pump();
  EXPECT_TRUE(testsupport::Favs().URLs().empty());
  EXPECT_TRUE(WaitUntil([&] { return Page("document.getElementById('toast').textContent") == "Favoris supprimés."; }));

  // A page command naming a browser the page was never offered does nothing
  // (once the page lists the desktop's, this program's launcher registered).
  EXPECT_TRUE(WaitUntil([&] { return Page("document.querySelector(\"select[data-k='defbrowser']\").options.length") != "0"; }));
  const std::string before = testsupport::ReadText(home_.Home() / ".config/mimeapps.list");
  prefs->Command("http://vovazur.ido/defbrowser?id=" + std::string("evil.desktop") + "&_=1");
  clock_.Advance(1);
  clock_.Advance(PrefsWindow::kDefaultPushMs);
  EXPECT_EQ(testsupport::ReadText(home_.Home() / ".config/mimeapps.list"), before);
}

TEST_F(PrefsWindowTest, ThePageShowsBeforeTheDesktopsBrowsersAreReadAndThenListsThem) {
  // A reading of the desktop that ends only when the test lets it.
  struct Gate {
    std::mutex m;
    std::condition_variable cv;
    bool open = false;
    std::atomic<bool> read{false};
    void Open() {
      {
        std::lock_guard<std::mutex> lock(m);
        open = true;
      }
      cv.notify_all();
    }
  };
  auto gate = std::make_shared<Gate>();
  DefaultBrowser::testing::SetReader([gate] {
    std::unique_lock<std::mutex> lock(gate->m);
    // Bounded so that a reading made on the page's thread fails the test instead of holding it.
    gate->cv.wait_for(lock, std::chrono::seconds(15), [&] { return gate->open; });
    gate->read = true;
    return DefaultBrowser::Desktop{{{"alpha.desktop", "Alpha"}, {"dorv-web.desktop", "Dorv Web"}}, "dorv-web.desktop"};
  });
  const std::string select = "document.querySelector(\"select[data-k='defbrowser']\")";
  PrefsWindow* prefs = OpenPrefs();
  EXPECT_FALSE(gate->read);
  ASSERT_NE(prefs, nullptr);
  EXPECT_EQ(Page(select + ".options.length"), "0");
  // No word on a default not known yet; its line is kept, so that the pane keeps its height.
  EXPECT_EQ(Page("document.getElementById('defnote').textContent"), "\u00a0");

  gate->Open();
  EXPECT_TRUE(WaitUntil([&] { return Page(select + ".options.length") == "2"; }));
  EXPECT_EQ(Page(select + ".value"), "dorv-web.desktop");
  EXPECT_EQ(Page(select + ".options[0].textContent"), "Alpha");
  EXPECT_EQ(Page("document.getElementById('defnote').textContent"), "Dorv Web est votre navigateur par défaut.");
  // The list filled in still answers the user.
  ASSERT_EQ(Page(select + ".value='alpha.desktop';" + select + ".onchange();S.defbrowser"), "alpha.desktop");
}

TEST_F(PrefsWindowTest, SiteDataOpensOnceBesideThePreferences) {
  PrefsWindow* prefs = OpenPrefs();
  ASSERT_NE(prefs, nullptr);
  ShowPane("priv");
  ASSERT_EQ(Page("document.querySelector('[data-c=sitedata]').click();1"), "1");
  Pump();
  SiteDataWindow* data = SiteDataPage::Current;
  ASSERT_NE(data, nullptr);
  const platform::Rect at = prefs->Frame();
  EXPECT_TRUE(WaitUntil([&] { return data->Frame().x == at.x + 80 && data->Frame().y == at.y + 60; }));
  ASSERT_EQ(Page("document.querySelector('[data-c=sitedata]').click();1"), "1");
  Pump();
  EXPECT_EQ(SiteDataPage::Current, data);
  data->Close();
  clock_.Advance(10);
}

// Opened from a window whose start page is made ahead, the preferences start in that page's web
// process, where the fonts and drawing are already set up; a private window's start in none of it.
TEST_F(PrefsWindowTest, OpenedBesideAReadyStartPageTheyStartInItsWebProcess) {
  MainWindow* plain = Open(server_.URL("/page"));
  WaitLoaded(plain, server_.URL("/page"));
  BrowserTab* start = nullptr;
  ASSERT_TRUE(WaitUntil([&] {
    clock_.Advance(50);
    start = MainWindowProbe::ReadyStartPage(*plain);
    return start && Loaded(start, OwnPage::FileURL(NewTabPage::kFileName)) && !start->Web().IsLoading();
  }));
  MainWindow* hidden = OpenWith({.is_private = true, .first_url = server_.URL("/other")});
  WaitLoaded(hidden, server_.URL("/other"));
  for (MainWindow* asking : {plain, hidden}) {
    SCOPED_TRACE(asking == plain ? "plain window" : "private window");
    asking->HandleMenu("prefs");
    PrefsWindow* prefs = PrefsPage::Current;
    ASSERT_NE(prefs, nullptr);
    clock_.Advance(1);
    ASSERT_TRUE(WaitUntil([&] { return Page("typeof dorvSync") == "function"; }));
    EXPECT_EQ(prefs->View()->SharesProcessWith(start->Web()), asking == plain);
    EXPECT_FALSE(prefs->View()->SharesProcessWith(asking->CurrentTab()->Web()));
    EXPECT_EQ(prefs->CurrentPageURL, asking->CurrentTab()->State().PageURL());
    prefs->Close();
    clock_.Advance(10);
  }
}

// Made ahead once the window is calm, the preferences are what the command shows while they hold
// what fresh ones would show now; else fresh ones show, with what changed meanwhile.
TEST_F(PrefsWindowTest, TheCommandShowsTheOnesMadeAheadOnlyWhileTheyAreCurrent) {
  window_ = Open(server_.URL("/page"));
  WaitLoaded(window_, server_.URL("/page"));
  struct Case {
    const char* name;
    std::function<void()> meanwhile;
    bool taken;
  };
  const Case cases[] = {
      {"nothing changed", [] {}, true},
      // Only the address "use the current page" takes differs: the page is told.
      {"another page asks",
       [&] {
         window_->CurrentTab()->LoadURL(server_.URL("/other"));
         WaitLoaded(window_, server_.URL("/other"));
       },
       true},
      {"a setting changed from elsewhere",
       [] {
         Settings::Browsing().HomeURL = "https://changed.test/";
         Settings::Save();
       },
       false},
      {"the look changed",
       [] {
         Settings::Look().ThemeMode = "dark";
         Theme::Refresh();
       },
       false},
      // No page to use: its button is off.
      {"a start page asks",
       [&] {
         window_->NewTab("");
         ASSERT_TRUE(WaitUntil([&] { return !window_->CurrentTab()->State().IsLoading(); }));
       },
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PrefsWindow* ahead = WaitForAhead();
    ASSERT_NE(ahead, nullptr);
    EXPECT_EQ(PrefsPage::Current, nullptr);
    EXPECT_FALSE(ahead->IsVisible());
    c.meanwhile();
    const BrowserTab* tab = window_->CurrentTab();
    const std::string asking = OwnPage::IsNewTab(tab->State().PageURL()) ? "" : tab->State().PageURL();

    window_->HandleMenu("prefs");
    PrefsWindow* shown = PrefsPage::Current;
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown == ahead, c.taken);
    EXPECT_EQ(PrefsPage::Ahead, nullptr);
    EXPECT_TRUE(shown->IsVisible());
    clock_.Advance(1);
    ASSERT_TRUE(WaitUntil([&] { return Page("typeof dorvSync") == "function"; }));
    EXPECT_EQ(Page("S.home"), Settings::Browsing().HomeURL);
    EXPECT_EQ(Page("S.theme"), Settings::Look().ThemeMode);
    EXPECT_EQ(shown->CurrentPageURL, asking);
    EXPECT_EQ(Page("S.cur"), asking);
    EXPECT_EQ(Page("document.getElementById('usecur').disabled"), asking.empty() ? "true" : "false");
    // The page answers as a fresh one does.
    if (!asking.empty()) {
      ASSERT_EQ(Page("document.getElementById('usecur').click();1"), "1");
      Pump();
      EXPECT_EQ(Settings::Browsing().HomeURL, asking);
    }
    shown->Close();
    clock_.Advance(10);
  }
}

// Until shown, the preferences made ahead are not the preferences: nothing of a shown window's
// closing happens as they go with their window or as memory runs low, and the next ones are
// made only once the window is used again.
TEST_F(PrefsWindowTest, TheOnesMadeAheadAreNotThePreferencesUntilShown) {
  enum class Gone { WindowCloses, MemoryLow };
  for (Gone gone : {Gone::WindowCloses, Gone::MemoryLow}) {
    SCOPED_TRACE(gone == Gone::WindowCloses ? "window closes" : "memory low");
    window_ = Open(server_.URL("/page"));
    WaitLoaded(window_, server_.URL("/page"));
    PrefsWindow* ahead = WaitForAhead();
    ASSERT_NE(ahead, nullptr);
    EXPECT_EQ(PrefsPage::Current, nullptr);
    const std::filesystem::path file = platform::files::TempFolder() / PrefsPage::kFileName;
    EXPECT_TRUE(std::filesystem::exists(file));
    // A change not saved yet: a shown window's closing would save it.
    Settings::Browsing().HomeURL = "https://unsaved.test/";
    if (gone == Gone::WindowCloses) {
      window_->Close();
    } else {
      platform::testing::WarnLowMemory();
    }
    clock_.Advance(10);
    EXPECT_EQ(PrefsPage::Ahead, nullptr);
    EXPECT_EQ(PrefsPage::Current, nullptr);
    EXPECT_EQ(SettingsFile().find("unsaved.test"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(file));
    Settings::Load();
    if (gone == Gone::MemoryLow) {
      window_->CurrentTab()->LoadURL(server_.URL("/other"));
      WaitLoaded(window_, server_.URL("/other"));
      clock_.Advance(6000);
      EXPECT_EQ(PrefsPage::Ahead, nullptr);
      MainWindowProbe::Activated(*window_);
      EXPECT_NE(WaitForAhead(), nullptr);
      window_->Close();
      clock_.Advance(10);
      EXPECT_EQ(PrefsPage::Ahead, nullptr);
    }
  }
}

// Taken from another window, the preferences made ahead stay when the window they were made in
// closes; the next ones, made for the window left, go with it.
TEST_F(PrefsWindowTest, TheOnesMadeAheadLiveOnlyAsLongAsTheirWindowUnlessShown) {
  MainWindow* first = Open(server_.URL("/page"));
  WaitLoaded(first, server_.URL("/page"));
  PrefsWindow* ahead = WaitForAhead();
  ASSERT_NE(ahead, nullptr);
  MainWindow* second = Open(server_.URL("/other"));
  WaitLoaded(second, server_.URL("/other"));
  second->HandleMenu("prefs");
  ASSERT_EQ(PrefsPage::Current, ahead);
  EXPECT_EQ(ahead->CurrentPageURL, server_.URL("/other"));
  first->Close();
  clock_.Advance(10);
  EXPECT_EQ(PrefsPage::Current, ahead);
  EXPECT_TRUE(ahead->IsVisible());
  EXPECT_EQ(Page("S.cur"), server_.URL("/other"));
  ShowPane("priv");
  EXPECT_EQ(Page("cur"), "priv");
  // A second command brings the same window forward.
  second->HandleMenu("prefs");
  EXPECT_EQ(PrefsPage::Current, ahead);
  ahead->Close();
  clock_.Advance(10);

  PrefsWindow* next = WaitForAhead();
  ASSERT_NE(next, nullptr);
  second->Close();
  clock_.Advance(10);
  EXPECT_EQ(PrefsPage::Ahead, nullptr);
  EXPECT_EQ(PrefsPage::Current, nullptr);
}

}  // namespace
