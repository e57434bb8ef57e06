#include <gtest/gtest.h>

#include "prefs/default_browser.h"

#include <future>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "app/app.h"
#include "core/loc.h"
#include "core/setting_values.h"
#include "core/settings.h"
#include "core/settings_language.h"
#include "platform/dialogs.h"
#include "platform/driver_preload.h"
#include "platform/files.h"
#include "platform/loop.h"
#include "platform/webview.h"
#include "privacy/site_data.h"
#include "support/profile_stores.h"
#include "support/stand_in_window.h"
#include "support/temp_home.h"
#include "support/virtual_clock.h"
#include "support/waits.h"
#include "webapps/webapps.h"

namespace {

using testsupport::StandInWindow;
using testsupport::WriteText;

// An application object whose main windows are stand-ins that take the
// options they are opened with as a real window's opening does.
class AppEventsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Settings::Current().Loaded = false;
    Settings::Load();
    Settings::Language().AppLanguage = "fr";  // the texts as written, which are also the keys
    Loc::testing::Reset();
    app_.MakeMainWindow = [this](const WindowOptions& options) {
      auto w = std::make_unique<StandInWindow>();
      w->is_private = options.is_private;
      w->app_id = options.app;
      if (!options.first_url.empty()) w->received.push_back(options.first_url);
      made_.push_back(std::move(w));
    };
    platform::dialogs::testing::SetAlertHook([this](const std::string& m) { alerts_.push_back(m); });
  }
  void TearDown() override {
    platform::dialogs::testing::SetAlertHook(nullptr);
    platform::dialogs::testing::SetChooseFileHook(nullptr);
    WebApps::testing::SetWebAppProcess(false);
    WebApps::testing::SetBrowserExecutable("");
  }

  testsupport::TempHome home_;
  testsupport::VirtualClock clock_;
  App app_{testsupport::TestProfile()};
  std::vector<std::unique_ptr<StandInWindow>> made_;
  std::vector<std::string> alerts_;
};

TEST_F(AppEventsTest, BrowserStartUpRunsItsJobsOnScheduleAndTheDefaultWindowTakesTheLaunchAddress) {
  app_.Event_Opening();
  // The first page's process starts with the first page: none waits in a view of its own.
  EXPECT_FALSE(platform::WebView::SpareProcessReady());
  // The launch's own address arrives before the default window exists.
  app_.Event_Open({"https://example.org/premier"}, "");
  app_.Event_Reopen();  // the launch's own activation opens nothing more
  EXPECT_TRUE(made_.empty());
  clock_.Advance(0);
  ASSERT_EQ(made_.size(), 1u);
  EXPECT_EQ(made_[0]->received, std::vector<std::string>{"https://example.org/premier"});
  EXPECT_FALSE(app_.QuitsWhenLastWindowCloses());

  auto launcher = home_.DataHome() / "applications/dorv-web.desktop";
  clock_.Advance(1499);
  EXPECT_FALSE(app_.LaunchDone());
  clock_.Advance(1);
  EXPECT_TRUE(app_.LaunchDone());
  // No web process is made ahead of need: the launch's one page runs alone.
  EXPECT_FALSE(platform::WebView::SpareProcessReady());
  clock_.Advance(999);
  EXPECT_FALSE(platform::files::Exists(launcher));
  clock_.Advance(1);  // 2,500 ms: the launcher is written off the loop
  EXPECT_TRUE(platform::RunLoopUntil([&] { return platform::files::Exists(launcher); }, testsupport::kWaitMs));
  // After 15 s only the chains are left: four syncs and the update check (the
  // wake and the desktop's look are told by signals, not ticks).
  clock_.Advance(12500);
  EXPECT_EQ(platform::virtual_clock::PendingCount(), 5u);
  clock_.Advance(5 * 3600 * 1000);
  EXPECT_EQ(platform::virtual_clock::PendingCount(), 5u);
}

TEST_F(AppEventsTest, TheEngineIsSetUpInATurnOfItsOwnBeforeTheDefaultWindowIsBuilt) {
  app_.Event_Opening();
  // A turn of the loop queued just after the opening's first one.
  std::vector<std::string> turns;
  platform::CallLater(0, [&] { turns.push_back(platform::WebContext::EnginePrepared() ? "engine" : "no engine"); });
  auto make = app_.MakeMainWindow;
  app_.MakeMainWindow = [&](const WindowOptions& options) {
    turns.push_back("window");
    make(options);
  };
  clock_.Advance(0);
  EXPECT_EQ(turns, (std::vector<std::string>{"engine", "window"}));
}

// A preload of the graphics driver that ends when the test says.
class HeldDriverPreload {
 public:
  HeldDriverPreload() {
    platform::driver_preload::testing::StartWith([ended = ended_.get_future().share()] {
      ended.wait();
      return platform::driver_preload::Outcome{};
    });
  }
  ~HeldDriverPreload() { End(); }
  void End() {
    if (std::exchange(ended_once_, true)) return;
    ended_.set_value();
    EXPECT_TRUE(platform::driver_preload::WaitForEnd(testsupport::kWaitMs));
  }

 private:
  std::promise<void> ended_;
  bool ended_once_ = false;
};

TEST_F(AppEventsTest, TheEngineIsSetUpOnceTheDriverPreloadHasEndedAndTheWindowIsBuiltInTheTurnAfter) {
  HeldDriverPreload preload;
  app_.Event_Opening();
  clock_.Advance(App::kDriverPreloadBoundMs - 1);
  platform::DrainPendingEvents();
  EXPECT_FALSE(platform::WebContext::EnginePrepared());
  EXPECT_TRUE(made_.empty());
  preload.End();
  ASSERT_TRUE(platform::RunLoopUntil([] { return platform::WebContext::EnginePrepared(); }, testsupport::kWaitMs));
  EXPECT_TRUE(made_.empty());
  clock_.Advance(0);
  EXPECT_EQ(made_.size(), 1u);
  // The bound's time passing sets nothing up a second time.
  clock_.Advance(1);
  EXPECT_EQ(made_.size(), 1u);
}

TEST_F(AppEventsTest, ADriverPreloadThatDoesNotEndHoldsTheEngineSetUpNoLongerThanItsBound) {
  HeldDriverPreload preload;
  app_.Event_Opening();
  clock_.Advance(App::kDriverPreloadBoundMs - 1);
  EXPECT_FALSE(platform::WebContext::EnginePrepared());
  EXPECT_TRUE(made_.empty());
  clock_.Advance(1);
  EXPECT_TRUE(platform::WebContext::EnginePrepared());
  ASSERT_EQ(made_.size(), 1u);
  // Its end, late, builds nothing more.
  preload.End();
  platform::DrainPendingEvents();
  clock_.Advance(0);
  EXPECT_EQ(made_.size(), 1u);
}

// Lasting web data that empties its cache only when the test answers.
class HeldWebData : public SiteData::Store {
 public:
  std::vector<std::function<void()>> clears;
  bool Reachable() override { return true; }
  bool Fetch(platform::WebDataFetched) override { return false; }
  bool Remove(const std::vector<platform::WebDataRecord>&, unsigned, std::function<void()>) override { return false; }
  bool Clear(unsigned, std::function<void()> done) override {
    clears.push_back(std::move(done));
    return true;
  }
};

// The last run ended before its late pass over the disk cache of the sites
// the user removed: the first window waits for that pass, so that no page
// loads first and the removed sites keep nothing.
TEST_F(AppEventsTest, TheDefaultWindowWaitsForTheDiskCacheTheLastRunStillOwed) {
  WriteText(Settings::DataFolder() / "cache-a-retirer.txt", "tout\t\nfin\t\n");
  HeldWebData data;
  SiteData::testing::UseStore(&data);
  app_.Event_Opening();
  clock_.Advance(0);
  EXPECT_TRUE(platform::WebContext::EnginePrepared());
  EXPECT_TRUE(made_.empty());
  ASSERT_EQ(data.clears.size(), 1u);
  data.clears[0]();
  clock_.Advance(0);
  EXPECT_EQ(made_.size(), 1u);
  EXPECT_FALSE(platform::files::Exists(Settings::DataFolder() / "cache-a-retirer.txt"));
  SiteData::testing::UseStore(nullptr);
}

TEST_F(AppEventsTest, TheOpeningLoadsTheSettingsBeforeItsFirstText) {
  WriteText(Settings::DataFolder() / "reglages.txt", "applang\tde\n");
  Settings::Current().Loaded = false;
  Settings::Language().AppLanguage = "";
  Loc::testing::Reset();
  app_.Event_Opening();
  EXPECT_TRUE(Settings::Current().Loaded);
  EXPECT_EQ(Loc::Lang(), "de");
  EXPECT_EQ(app_.IdleMenuBar()->At(0)->Text, "Datei");
}

TEST_F(AppEventsTest, EveryAddressOfTheLaunchOpensInTheDefaultWindowInOrder) {
  app_.Event_Opening();
  // A desktop opening several links or files at once starts the program with all of them.
  app_.Event_Open({"https://example.org/un", "https://example.org/deux", "https://example.org/trois"}, "");
  clock_.Advance(0);
  ASSERT_EQ(made_.size(), 1u);
  EXPECT_EQ(made_[0]->received, (std::vector<std::string>{"https://example.org/un", "https://example.org/deux",
                                                          "https://example.org/trois"}));
  // None of them waits for a later window.
  app_.OpenBrowserWindow(false);
  ASSERT_EQ(made_.size(), 2u);
  EXPECT_TRUE(made_[1]->received.empty());
}

TEST_F(AppEventsTest, WebAppStartUpOnlyMarksLaunchDoneAndOpensTheWebAppsWindow) {
  WebApps::testing::SetWebAppProcess(true, "mail42", "Courrier");
  app_.Event_Opening();
  // The default window and launch done.
  EXPECT_EQ(platform::virtual_clock::PendingCount(), 2u);
  clock_.Advance(0);
  ASSERT_EQ(made_.size(), 1u);
  EXPECT_EQ(made_[0]->app_id, "mail42");
  EXPECT_TRUE(app_.QuitsWhenLastWindowCloses());
  clock_.Advance(1500);
  EXPECT_TRUE(app_.LaunchDone());
  EXPECT_EQ(platform::virtual_clock::PendingCount(), 0u);  // nothing ticks at rest
  EXPECT_FALSE(platform::files::Exists(home_.DataHome() / "applications/dorv-web.desktop"));
  // Its About item names the web app.
  EXPECT_EQ(app_.IdleMenuBar()->At(0)->At(5)->Text, "À propos de Courrier");
  EXPECT_EQ(app_.IdleMenuBar()->AppMenuTitle, "Courrier");
}

TEST_F(AppEventsTest, ExternalAddressesGoToTheFirstBrowserWindowOrWaitForTheNextWindow) {
  app_.Event_Opening();
  app_.Event_Open({"--new-private-window"}, "");  // the default window is a private one
  clock_.Advance(0);
  ASSERT_EQ(made_.size(), 1u);
  ASSERT_TRUE(made_[0]->is_private);
  StandInWindow web_app;
  web_app.app_id = "mail42";
  // The window the user opens next takes what waits, if anything; closed again here.
  auto next_window_takes = [this] {
    app_.OpenBrowserWindow(false);
    std::vector<std::string> taken = made_.back()->received;
    made_.pop_back();
    return taken;
  };

  // Only http, https and file addresses, trimmed.
  for (const char* dropped : {"", "   ", "ftp://example.org/", "javascript:alert(1)", "mailto:a@b.c"})
    app_.OpenExternalURL(dropped);
  EXPECT_TRUE(next_window_takes().empty());

  // Before launch done, with no suitable window, only the last address waits.
  app_.OpenExternalURL("  https://a.example/\n");
  app_.OpenExternalURL("HTTPS://b.example/");
  EXPECT_EQ(made_.size(), 1u);
  EXPECT_EQ(next_window_takes(), std::vector<std::string>{"HTTPS://b.example/"});
  EXPECT_TRUE(next_window_takes().empty());

  // After launch done a window is made at once for the next one.
  clock_.Advance(1500);
  app_.OpenExternalURL("file:///tmp/page.html");
  ASSERT_EQ(made_.size(), 2u);
  EXPECT_EQ(made_[1]->received, std::vector<std::string>{"file:///tmp/page.html"});

  // With a browser window open, an address becomes a new tab there.
  app_.OpenExternalURL("http://c.example/");
  EXPECT_EQ(made_[1]->received, (std::vector<std::string>{"file:///tmp/page.html", "http://c.example/"}));
  EXPECT_TRUE(made_[0]->received.empty());
  EXPECT_TRUE(web_app.received.empty());
  EXPECT_EQ(made_.size(), 2u);
}

TEST_F(AppEventsTest, WebAppProcessesHandExternalAddressesToTheBrowser) {
  WebApps::testing::SetWebAppProcess(true, "mail42", "Courrier");
  // Not this test program, which would run every test again.
  WebApps::testing::SetBrowserExecutable("/bin/true");
  StandInWindow own;
  own.app_id = "mail42";
  app_.OpenExternalURL("https://elsewhere.example/");
  EXPECT_TRUE(own.received.empty());
  // Nothing waits for a window of this process either.
  app_.OpenBrowserWindow(false);
  ASSERT_EQ(made_.size(), 1u);
  EXPECT_TRUE(made_[0]->received.empty());
}

TEST_F(AppEventsTest, ReopenRestoresTheFirstMinimisedWindowElseOpensOneWhenNoneIsOpen) {
  EXPECT_TRUE(app_.Event_AppleEventReceived("aevt", "rapp", ""));  // nothing open: a new window
  ASSERT_EQ(made_.size(), 1u);
  EXPECT_FALSE(made_[0]->is_private);

  EXPECT_FALSE(app_.Event_AppleEventReceived("aevt", "rapp", ""));  // open, not minimised: the system's
  StandInWindow first, second;
  first.minimized = second.minimized = true;
  EXPECT_TRUE(app_.Event_AppleEventReceived("aevt", "rapp", ""));
  EXPECT_EQ(first.calls, "restore");
  EXPECT_EQ(second.calls, "");

  // Closing windows do not count as open.
  made_.clear();
  first.closing = second.closing = true;
  EXPECT_FALSE(app_.HasBrowserWindow());
  EXPECT_TRUE(app_.Event_AppleEventReceived("aevt", "rapp", ""));
  EXPECT_EQ(made_.size(), 1u);
  EXPECT_TRUE(app_.HasBrowserWindow());

  EXPECT_FALSE(app_.Event_AppleEventReceived("core", "oapp", ""));  // any other event
}

TEST_F(AppEventsTest, OpenAddressEventsTrimAndRecogniseWebAppAddresses) {
  StandInWindow browser;
  EXPECT_TRUE(app_.Event_AppleEventReceived("GURL", "GURL", "  https://example.org/x\n"));
  EXPECT_EQ(browser.received, std::vector<std::string>{"https://example.org/x"});
  // A web app's address starts that web app (none is installed here) and opens no tab.
  EXPECT_TRUE(app_.Event_AppleEventReceived("GURL", "GURL", "ZOVIVORERA://MailApp/"));
  EXPECT_EQ(browser.received.size(), 1u);
}

TEST_F(AppEventsTest, PrivateThenOrdinaryWindowUsesThePrivateChoiceOnce) {
  app_.OpenBrowserWindow(true);
  app_.OpenBrowserWindow(false);
  ASSERT_EQ(made_.size(), 2u);
  EXPECT_TRUE(made_[0]->is_private);
  EXPECT_FALSE(made_[1]->is_private);
  EXPECT_TRUE(app_.IdleAction("newprivate"));
  EXPECT_TRUE(made_.back()->is_private);
}

TEST_F(AppEventsTest, InternetShortcutsAreReadAndOnlyWebAddressesOpen) {
  namespace fs = std::filesystem;
  const fs::path dir = home_.Root() / "raccourcis";
  const std::string webloc_xml =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
      "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n<plist version=\"1.0\"><dict><key>URL</key>"
      "<string>https://example.org/xml</string></dict></plist>\n";
  auto from_hex = [](const char* hex) {
    std::string out;
    for (size_t i = 0; hex[i] && hex[i + 1]; i += 2) out += static_cast<char>(std::stoi(std::string(hex + i, 2), nullptr, 16));
    return out;
  };
  // The same kind of file in the binary property-list form.
  const std::string webloc_binary = from_hex(
      "62706c6973743030d101025355524c5f101b68747470733a2f2f6578616d706c652e6f72672f62696e61697265080b0f"
      "000000000000010100000000000000030000000000000000000000000000002d");
  // Binary, with the address "a", NUL, "b" in UTF-16.
  const std::string webloc_binary_nul = from_hex(
      "62706c6973743030d101025355524c63006100000062080b0f0000000000000101000000000000000300000000000000"
      "000000000000000016");
  struct Case {
    std::string name, content, address;
  } cases[] = {
      {"a.url", "[InternetShortcut]\r\nIconIndex=0\r\nURL=https://example.org/third\r\n", "https://example.org/third"},
      {"b.URL", "[InternetShortcut]\n  url=  http://example.org/blanks  \n", "http://example.org/blanks"},
      {"c.url", "[InternetShortcut]\nURL =https://example.org/no\n", ""},
      {"d.webloc", webloc_xml, "https://example.org/xml"},
      {"e.inetloc", webloc_binary, "https://example.org/binaire"},
      {"f.webloc", "pas une liste", ""},
      {"g.url", "URL=https://example.org/" + std::string(70000, 'x'), ""},  // over 65,536 bytes
      // A NUL byte inside the address, in either form, is refused (the library would abort on it).
      {"i.webloc", std::string("<plist><dict><key>URL</key><string>a\0b</string></dict></plist>\n", 63), ""},
      {"j.inetloc", webloc_binary_nul, ""},
  };
  for (const auto& c : cases) {
    WriteText(dir / c.name, c.content);
    EXPECT_EQ(App::ShortcutURL((dir / c.name).string()), c.address) << c.name;
  }
  EXPECT_EQ(App::ShortcutURL((dir / "absent.url").string()), "");

  StandInWindow browser;
  app_.OpenLocalFile((dir / "a.url").string(), false);
  EXPECT_EQ(browser.received, std::vector<std::string>{"https://example.org/third"});
  // A shortcut to a file address gets the alert, whatever report says.
  WriteText(dir / "h.url", "URL=file:///etc/passwd\n");
  app_.OpenLocalFile((dir / "h.url").string(), false);
  app_.OpenLocalFile((dir / "c.url").string(), false);
  ASSERT_EQ(alerts_.size(), 2u);
  EXPECT_EQ(alerts_[0], "Ce raccourci ne contient pas d'adresse web (http ou https) lisible : rien à ouvrir.");
  EXPECT_EQ(browser.received.size(), 1u);
}

TEST_F(AppEventsTest, ViewableFilesOpenAndOthersAlertOnlyWhenChosenInTheDialog) {
  struct Case {
    const char* name;
    bool viewable;
  } cases[] = {{"photo.heic", true}, {"a.b.MJS", false}, {"a.b.mjs", true}, {"page.html", true},
               {"archive.zip", false}, {"sans-point", false}, {"fin.", false}, {".svg", true}};
  for (const auto& c : cases) EXPECT_EQ(App::IsViewableFile(c.name), c.viewable) << c.name;

  StandInWindow browser;
  const auto photo = home_.Root() / "Photo.HEIC";
  WriteText(photo, "x");
  app_.OpenLocalFile(photo.string(), false);
  EXPECT_EQ(browser.received, std::vector<std::string>{"file://" + photo.string()});

  // Characters that mean something in an address stay part of the file's name.
  const auto odd = home_.Root() / "n°1 #2 100% ?.html";
  WriteText(odd, "x");
  app_.Event_Open({odd.string(), platform::files::FileURL(odd)}, "");
  const std::string odd_url =
      platform::files::FileURL(home_.Root()) + "/n%C2%B01%20%232%20100%25%20%3F.html";
  ASSERT_EQ(browser.received.size(), 3u);
  EXPECT_EQ(browser.received[1], odd_url);
  EXPECT_EQ(browser.received[2], odd_url);

  const auto plain = home_.Root() / "LISEZMOI";
  WriteText(plain, "x");
  app_.OpenLocalFile(plain.string(), false);  // handed over by the desktop: nothing
  EXPECT_TRUE(alerts_.empty());
  platform::dialogs::testing::SetChooseFileHook([&] { return std::optional<std::string>(plain.string()); });
  app_.IdleAction("openfile");  // chosen in the dialog: the alert
  ASSERT_EQ(alerts_.size(), 1u);
  EXPECT_EQ(alerts_[0].rfind("Dorv Web ne peut pas afficher ce type de fichier.", 0), 0u);
  platform::dialogs::testing::SetChooseFileHook([] { return std::optional<std::string>(); });
  app_.IdleAction("openfile");  // cancelled
  EXPECT_EQ(alerts_.size(), 1u);
}

TEST_F(AppEventsTest, IdleMenuBarHasItsThreeMenusAndCommands) {
  auto bar = app_.IdleMenuBar();
  ASSERT_EQ(bar->Count(), 3u);
  EXPECT_EQ(bar->At(0)->Text, "Fichier");
  EXPECT_EQ(bar->At(1)->Text, "Édition");
  EXPECT_EQ(bar->At(2)->Text, "Aide");
  auto rows = [](const platform::MenuItem& menu) {
    std::vector<std::string> out;
    for (std::size_t i = 0; i < menu.Count(); ++i) {
      const platform::MenuItem& item = *menu.At(i);
      out.push_back(item.IsSeparator() ? "-"
                                       : item.Text + "|" + item.Tag + item.EditName + "|" + item.Shortcut + "|" +
                                             std::to_string(static_cast<int>(item.Kind)));
    }
    return out;
  };
  EXPECT_EQ(rows(*bar->At(0)), (std::vector<std::string>{"Nouvelle fenêtre|newwindow|Cmd-N|0",
                                                         "Nouvelle fenêtre privée|newprivate|Cmd-Shift-N|0",
                                                         "Ouvrir un fichier…|openfile|Cmd-O|0", "-",
                                                         "Tous les téléchargements|alldownloads|Cmd-Shift-J|0",
                                                         "À propos de Dorv Web|about||1", "Préférences…|prefs|Cmd-,|2",
                                                         "Quitter||Cmd-Q|3"}));
  EXPECT_EQ(rows(*bar->At(1)),
            (std::vector<std::string>{"Annuler|EditUndo|Cmd-Z|0", "-", "Couper|EditCut|Cmd-X|0",
                                      "Copier|EditCopy|Cmd-C|0", "Coller|EditPaste|Cmd-V|0",
                                      "Tout sélectionner|EditSelectAll|Cmd-A|0"}));
  EXPECT_EQ(rows(*bar->At(2)), (std::vector<std::string>{"Signaler un bug…|feedbackbug||0",
                                                         "Proposer une nouvelle fonction…|feedbackidea||0"}));
  EXPECT_EQ(app_.IdleMenuBar(), bar);  // built once
  EXPECT_EQ(app_.CurrentMenuBar(), bar);

  // Its command items run the idle commands when chosen; edit items have no handler of ours.
  EXPECT_TRUE(bar->At(0)->At(1)->Choose());
  ASSERT_EQ(made_.size(), 1u);
  EXPECT_TRUE(made_[0]->is_private);
  EXPECT_FALSE(bar->At(1)->At(0)->OnAction);

  // The launcher's switches reach the same commands.
  app_.Event_Open({"--new-private-window"}, "");
  ASSERT_EQ(made_.size(), 2u);
  EXPECT_TRUE(made_[1]->is_private);
}

class AppLaunchSwitchTest : public AppEventsTest, public ::testing::WithParamInterface<bool> {};

TEST_P(AppLaunchSwitchTest, ALaunchWithAWindowSwitchOpensOneWindowOfThatKind) {
  const bool is_private = GetParam();
  app_.Event_Opening();
  app_.Event_Open({is_private ? "--new-private-window" : "--new-window"}, "");
  EXPECT_TRUE(made_.empty());
  clock_.Advance(0);
  ASSERT_EQ(made_.size(), 1u);
  EXPECT_EQ(made_[0]->is_private, is_private);
  // Once running, a switch from a later launch opens a window of its own.
  app_.Event_Open({"--new-window"}, "");
  ASSERT_EQ(made_.size(), 2u);
  EXPECT_FALSE(made_[1]->is_private);
}

INSTANTIATE_TEST_SUITE_P(Switches, AppLaunchSwitchTest, ::testing::Bool());

TEST_F(AppEventsTest, LauncherQuotesTheProgramPath) {
  std::string text = DefaultBrowser::DesktopEntryText(R"(/opt/Mes "apps"/$dorv`x`\100%/dorv-web)");
  // Exec's quoting (\" \$ \` \\), then the string escape of every backslash, and %%.
  EXPECT_NE(text.find(R"(Exec="/opt/Mes \\"apps\\"/\\$dorv\\`x\\`\\\\100%%/dorv-web" %U)" "\n"),
            std::string::npos)
      << text;
  EXPECT_NE(text.find("x-scheme-handler/zovivorera;"), std::string::npos);
  EXPECT_NE(text.find("\nX-GNOME-UsesNotifications=true\n"), std::string::npos) << "page notifications are posted";
  EXPECT_NE(text.find("[Desktop Action new-private-window]\nName=Nouvelle fenêtre privée\n"), std::string::npos);
}

TEST_F(AppEventsTest, UnhandledErrorsAreLoggedAndTheProgramGoesOn) {
  EXPECT_FALSE(platform::Guard("menu", [] { throw std::runtime_error("commande ratée"); }));
  std::string log = testsupport::ReadText(Settings::DataFolder() / "journal-erreurs.txt");
  EXPECT_NE(log.find("  Dorv Web 1.0.6  std::runtime_error  commande ratée\n"), std::string::npos) << log;
}

}  // namespace
