#include "app/service_hooks.h"

#include <functional>
#include <memory>

#include "addressbar/omnibox.h"
#include "autofill/autofill.h"
#include "core/list_files.h"
#include "core/main_windows.h"
#include "core/setting_values.h"
#include "core/settings.h"
#include "core/store_hooks.h"
#include "downloads/download_manager.h"
#include "downloads_ui/downloads_views.h"
#include "profile/profile.h"
#include "notes/page_notes.h"
#include "passwords/password_prompt_window.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "platform/webview.h"
#include "privacy/privacy_log.h"
#include "privacy/site_data.h"
#include "tab/favicons.h"
#include "siteperms/site_perms.h"
#include "sync/fav_sync.h"
#include "sync/hist_sync.h"
#include "sync/notes_sync.h"
#include "sync/set_sync.h"
#include "tab/habits.h"
#include "tab/page_index.h"
#include "theme/theme.h"
#include "updater/updater.h"
#include "updater_ui/update_window.h"
#include "webapps/webapps.h"
#include "window/main_window.h"

namespace {

// A lower layer's store, served from the profile in use at each call.
template <typename Store>
std::function<Store&()> InUse(Store& (Profile::*store)()) {
  return [store]() -> Store& { return (Profile::Current().*store)(); };
}

MainWindow* FrontWindow() {
  for (MainWindowHooks* window : MainWindows::FrontToBack())
    if (!window->IsClosing())
      if (auto* front = dynamic_cast<MainWindow*>(window)) return front;
  return nullptr;
}

// A message of a store for the user, over the window in front (on its own with none).
void TellInFrontWindow(const std::string& message) { platform::dialogs::Tell(message, FrontWindow()); }

// The one message naming the damaged data files: while it is on the screen,
// its text grows with the files read since, rather than a second one coming.
void TellFilesDamaged(const std::string& message) {
  static std::shared_ptr<platform::dialogs::OpenMessage> shown;
  if (shown && shown->Showing()) return shown->SetText(message);
  shown = platform::dialogs::TellOpen(message, FrontWindow(), [] { Settings::DamagedFilesMessageClosed(); });
}

}  // namespace

void ConnectServiceHooks() {
  Settings::SetStoreHooks({
      .isWebAppProcess = [] { return WebApps::IsWebAppProcess(); },
      .ownFolder =
          [] {
            return WebApps::IsWebAppProcess() ? WebApps::WebsiteDataFolder(WebApps::SelfID()).filename().string()
                                              : std::string();
          },
      .loaded =
          [] {
            // The address field's first key finds its favorites' bounds made.
            Profile::Current().Favorites().LoadOffLoop(Omnibox::BoundsOfRead);
            Theme::Setup();
          },
      .settingsWritten = [] { SetSync::Cycle().Changed(); },
      .historyWritten =
          [] {
            HistSync::Cycle().Changed();
            // A sync's merge changes the history with no window's doing.
            MainWindow::RefreshReadyPagesOf(Profile::Current());
          },
      .historyCleared =
          [] {
            Habits::Clear();
            PageIndex::Clear();
            SiteData::ClearProbeCookies();
            DownloadManager::ClearLog();
            PrivacyLog::Clear();
            platform::WebContext::ClearSharedCaches();
          },
      .saveFailed = TellInFrontWindow,
      // Read before the first window opens: said over it, once it is there.
      .filesDamaged =
          [](const std::string& message) { MainWindows::WhenOneIsOpen([message] { TellFilesDamaged(message); }); },
  });
  Settings::UseValues(InUse(&Profile::SettingValues));
  Settings::UseSites(InUse(&Profile::SiteLists));
  Settings::UseHistory(InUse(&Profile::History));
  SitePerms::UseRules(InUse(&Profile::SiteRules));
  DownloadManager::UseItems(InUse(&Profile::Downloads));
  Vault::UseState(InUse(&Profile::VaultState));
  WebApps::UseInstalled(InUse(&Profile::InstalledApps));
  Habits::UseFavorites(InUse(&Profile::Favorites));
  Habits::UseStore(InUse(&Profile::HostHabits));
  PageIndex::UseStore(InUse(&Profile::VisitedPages));
  PrivacyLog::UseStore(InUse(&Profile::BlockLog));
  Favicons::UseCache(InUse(&Profile::Icons));
  FavSync::SetStore({
      .rows =
          [] {
            const FavoritesStore& favorites = Profile::Current().Favorites();
            return FavSync::Rows{favorites.Titles(), favorites.URLs(), favorites.Folders(), favorites.Stamps()};
          },
      .replace =
          [](const FavSync::Rows& rows) {
            return Profile::Current().Favorites().Replace(rows.titles, rows.urls, rows.folders, rows.stamps);
          },
  });
  NotesSync::SetStore({
      .exported = [] { return Profile::Current().Notes().Export(); },
      .import = [](const std::string& text) { Profile::Current().Notes().Import(text); },
      .reapply =
          [] {
            // The count is read again at every step: a window may close meanwhile.
            for (std::size_t i = 0; i < MainWindows::Count(); ++i)
              if (auto* window = dynamic_cast<MainWindow*>(MainWindows::At(i))) window->ReapplyNotes();
          },
  });
  SetSync::SetThemeRefresh([] { Theme::Refresh(); });
  WebApps::SetWindowOpener([](const std::string& id) { MainWindow::Open(Profile::Current(), {.app = id}); });
  Updater::SetWindowOpener([] { UpdateWindow::OpenOrRaise(); });
  Autofill::WatchTabs();
  PasswordPromptWindow::ServeVault();
  DownloadsViews::Register();
  platform::WebContext::SetNotificationOrigins(SitePerms::DecidedOrigins);
  platform::WebView::TakeContentRulesFrom(SitePerms::UpgradeRules);
}
