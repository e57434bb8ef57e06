#include "app/app.h"

#include <cstdio>
#include <utility>

#include "app/profile_lock.h"
#include "app/service_hooks.h"
#include "core/app_icon.h"
#include "core/error_log.h"
#include "core/language_choice.h"
#include "core/list_files.h"
#include "core/loc.h"
#include "core/main_windows.h"
#include "core/page_file.h"
#include "core/pw_tools.h"
#include "core/settings.h"
#include "core/wake_monitor.h"
#include "devtools/read_aloud.h"
#include "favorites/bookmark_file.h"
#include "importexport/importer.h"
#include "pageservices/zelto_link.h"
#include "platform/dialogs.h"
#include "platform/driver_preload.h"
#include "platform/files.h"
#include "platform/loop.h"
#include "platform/process.h"
#include "platform/relaunch.h"
#include "platform/timeline.h"
#include "platform/webview.h"
#include "platform/window_style.h"
#include "privacy/privacy_log.h"
#include "privacy/site_data.h"
#include "prefs/default_browser.h"
#include "siteperms/notifier.h"
#include "notes/page_notes.h"
#include "sync/sync_opening.h"
#include "tab/habits.h"
#include "tab/page_index.h"
#include "theme/theme.h"
#include "updater/install_kind.h"
#include "updater/updater.h"
#include "webapps/webapps.h"
#include "window/main_window.h"

namespace {

constexpr int kLaunchDoneMs = 1500;
constexpr int kRegisterMs = 2500;
constexpr int kUpdateFirstMs = 7000;
constexpr int kUpdateEveryMs = 14400000;  // 4 hours
constexpr int kWebAppRefreshMs = 15000;
constexpr int kIconPixels = 256;  // the window and launcher icon
constexpr double kLeftoverGraceSeconds = 5;

}  // namespace

App::App(Profile& profile) : platform::Application(WebApps::ApplicationId()), mProfile(profile) {
  if (WebApps::IsWebAppProcess()) {
    // Known to the desktop as the web app: its launcher's window class, its
    // own website data, chosen before the toolkit and the first web view.
    SetProgramName(WebApps::ApplicationId());
    platform::WebContext::UseFolder(WebApps::WebsiteDataFolder(WebApps::SelfID()));
    SiteData::KeepOwedIn(WebApps::WebsiteDataFolder(WebApps::SelfID()));
  }
  ConnectServiceHooks();
  AppHooks::SetCurrent(this);
  // The engine's set-up at the start finds the graphics driver loaded by then.
  PreloadDriverOnceRegistered();
  MakeMainWindow = [this](const WindowOptions& options) { MainWindow::Open(mProfile, options); };
  platform::SetErrorHook([this](const platform::CaughtError& error) { Event_UnhandledException(error); });
  Loc::SetQuitHandler([this] { Quit(); });
}

App::~App() {
  if (AppHooks::Current() == this) AppHooks::SetCurrent(nullptr);
  platform::SetErrorHook(nullptr);
  Loc::SetQuitHandler(nullptr);
}


// ---- start-up ----

void App::Event_Opening() {
  // Before anything reads or writes the data folder.
  if (const ProfileLock::Taken taken = ProfileLock::Take(); taken != ProfileLock::Taken::Yes) {
    RefuseRun(taken == ProfileLock::Taken::InUse);
    return;
  }
  // Before the first text, which speaks the language they choose.
  Settings::Load();
  // The first page's web process starts with the page, in the window's first view: a process
  // started ahead in a spare view makes and drops a page of its own first, which delays the
  // first page more than starting it while the window is built gains.
  // The default main window comes once the opening has returned, whatever
  // happens in it; the addresses of this launch reach it meanwhile.
  mDefaultWindowPending = true;
  std::optional<platform::Picture> own_icon = WebApps::SelfIcon();
  platform::WindowStyle::SetDefaultIcon(own_icon ? *own_icon : AppIcon::Make(kIconPixels));
  // A web app quits with its last window: held until its first one is there.
  Hold();
  // The engine's one-time set-up takes a turn of the loop of its own before the
  // window's build: in one turn with it, it held the loop too long. It comes
  // once the graphics driver's preload has ended, and finds the driver loaded.
  platform::driver_preload::WhenEnded(kDriverPreloadBoundMs, [this] {
    platform::WebContext::PrepareEngine();
    // Site data the user removed just before the last run ended must not come back with the first page.
    SiteData::SettleOwed([this] {
      platform::CallLater(0, [this] {
        MakeDefaultWindow();
        Release();
      });
    });
  });

  ZeltoLink::CleanTemp();
  DisableAutoCorrect();
  if (WebApps::IsWebAppProcess()) {
    SetQuitWhenLastWindowCloses(true);
    mNextWindow.app = WebApps::SelfID();
    Theme::StartWatch();
    InstallIdleMenuBar();
    Notifier::Setup();
    platform::CallLater(kLaunchDoneMs, [this] { MarkLaunchDone(); });
    return;
  }
  // A browser keeps running with no window open.
  SetQuitWhenLastWindowCloses(false);
  // No web process is made ahead until a window shows a start page: a window
  // opened with one address runs that page's process alone.
  platform::CallLater(kRegisterMs, [] { DefaultBrowser::RegisterSelf(); });
  platform::CallLater(kUpdateFirstMs, [this] { CheckForUpdates(); });
  platform::CallLater(kWebAppRefreshMs, [] { WebApps::RefreshAll(); });
  WakeMonitor::Start();
  platform::CallLater(kLaunchDoneMs, [this] { MarkLaunchDone(); });
  Theme::StartWatch();
  Sync::StartAtOpening();
  InstallIdleMenuBar();
  Notifier::Setup();
  Importer::CleanupTemp();
  // The private windows of a run that ended without closing them left their pages.
  PageFile::RemovePrivatePages();
  // Copies that saves cut short in earlier runs left; a few seconds' grace
  // for a web app's save still on its way.
  Settings::RemoveLeftoverCopiesOlderThan(platform::WallSeconds() - kLeftoverGraceSeconds);
  platform::timeline::Note("start: opening done");
}

void App::RefuseRun(bool in_use) {
  mRefused = true;
  mExitStatus = 1;
  // Said once the launch's addresses are in, which come after the opening.
  Hold();
  platform::CallLater(0, [this, in_use] {
    SayRefused(in_use);
    Release();
    Quit();
  });
}

void App::SayRefused(bool in_use) {
  // Read, never written: only for the language of the texts.
  Settings::Load();
  std::string text =
      in_use ? Loc::T("Ce profil est déjà utilisé par un autre Dorv Web ouvert. Fermez-le, puis réessayez.")
             : Loc::F("Dorv Web ne peut pas écrire dans son dossier de données ({1}) : vérifiez qu'il existe et que "
                      "vous pouvez y écrire, puis réessayez.",
                      Settings::DataFolder().string());
  if (mRefusedItems.size() == 1)
    text += "\n" + Loc::F("L'adresse {1} n'a pas été ouverte.", mRefusedItems.front());
  if (mRefusedItems.size() > 1) {
    std::string list;
    for (const std::string& item : mRefusedItems) list += (list.empty() ? "" : ", ") + item;
    text += "\n" + Loc::F("Ces adresses n'ont pas été ouvertes : {1}.", list);
  }
  std::fprintf(stderr, "%s\n", text.c_str());
  std::fflush(stderr);
  platform::dialogs::Alert(text);
}

void App::MakeDefaultWindow() {
  mDefaultWindowPending = false;
  platform::timeline::Note("start: window to make");
  MakeNextWindow();
  platform::timeline::Note("start: window shown");
  if (!WebApps::IsWebAppProcess()) {
    // A new version counts as good once its first window is there; one that
    // could not start and gave its place back to this one is told of.
    Updater::FirstWindowShown();
    Updater::ReportFailedStart();
  }
  std::vector<std::string> more = std::move(mLaunchAddresses);
  mLaunchAddresses.clear();
  for (const std::string& address : more) OpenExternalURL(address);
}

// Web views here never correct what the user types: spell checking is off in
// every web context and the engine has no text substitution to switch off.
void App::DisableAutoCorrect() {}

void App::MarkLaunchDone() { mLaunchDone = true; }

void App::CheckForUpdates() {
  Updater::AutoCheckIfDue();
  platform::CallLater(kUpdateEveryMs, [this] { CheckForUpdates(); });
}

void App::Event_Quitting() {
  if (!mRefused) Event_Closing();
}

void App::Event_Closing() {
  platform::WebView::KeepSpareProcess(false);
  ReadAloud::StopReading();
  PwTools::FlushClipboard();
  // What the address bar learned in its last seconds is not lost at quit.
  Habits::Flush();
  PageIndex::Flush();
  // Blocks counted in the last seconds are not lost either.
  PrivacyLog::Flush();
  // The bookmarks pages are written anew for every showing: none outlives the run.
  BookmarkFile::RemoveAll();
  // Saves still on their way to the disk end before the program does.
  Settings::FlushDataFileWrites();
  // Saves that failed during the run get a last try; the user hears which are lost.
  if (const std::string unsaved = Settings::WriteKeptSaves(); !unsaved.empty()) {
    mExitStatus = 1;
    std::fprintf(stderr, "%s\n", unsaved.c_str());
    std::fflush(stderr);
    platform::dialogs::Alert(unsaved);
  }
  // A full start and a normal quit: the version in use has run cleanly.
  if (mLaunchDone && !WebApps::IsWebAppProcess()) Updater::RanCleanly();
}

// ---- windows ----

bool App::HasBrowserWindow() const {
  for (std::size_t i = 0; i < MainWindows::Count(); ++i)
    if (MainWindowHooks* w = MainWindows::At(i); w && !w->IsClosing()) return true;
  return false;
}

void App::OpenBrowserWindow(bool is_private) {
  if (is_private) mNextWindow.is_private = true;
  MakeNextWindow();
}

void App::MakeNextWindow() { MakeMainWindow(std::exchange(mNextWindow, {})); }

// ---- errors ----

bool App::Event_UnhandledException(const platform::CaughtError& error) {
  try {
    LogError(error);
    return true;
  } catch (...) {
    return false;
  }
}

void App::LogError(const platform::CaughtError& error) { ErrorLog::Append(error); }
