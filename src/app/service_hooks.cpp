#include "app/service_hooks.h"

#include "autofill/autofill.h"
#include "core/main_windows.h"
#include "core/store_hooks.h"
#include "downloads/download_manager.h"
#include "downloads_ui/downloads_views.h"
#include "profile/profile.h"
#include "notes/page_notes.h"
#include "passwords/password_prompt_window.h"
#include "platform/webview.h"
#include "privacy/site_data.h"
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

void ConnectServiceHooks() {
  Settings::SetStoreHooks({
      .isWebAppProcess = [] { return WebApps::IsWebAppProcess(); },
      .loaded =
          [] {
            Profile::Current().Favorites().Load();
            Theme::Setup();
          },
      .settingsWritten = [] { SetSync::Cycle().Changed(); },
      .historyWritten = [] { HistSync::Cycle().Changed(); },
      .historyCleared =
          [] {
            Habits::Clear();
            PageIndex::Clear();
            SiteData::ClearProbeCookies();
            DownloadManager::ClearLog();
          },
  });
  Settings::UseValues([]() -> Settings::Values& { return Profile::Current().SettingValues(); });
  Settings::UseSites([]() -> Settings::SiteLists& { return Profile::Current().SiteLists(); });
  Settings::UseHistory([]() -> HistoryStore& { return Profile::Current().History(); });
  SitePerms::UseRules([]() -> SitePerms::Rules& { return Profile::Current().SiteRules(); });
  DownloadManager::UseItems([]() -> DownloadManager::ItemList& { return Profile::Current().Downloads(); });
  Vault::UseState([]() -> Vault::detail::State& { return Profile::Current().VaultState(); });
  WebApps::UseInstalled([]() -> WebApps::InstalledList& { return Profile::Current().InstalledApps(); });
  Habits::UseFavorites([]() -> FavoritesStore& { return Profile::Current().Favorites(); });
  Habits::UseStore([]() -> Habits::Store& { return Profile::Current().HostHabits(); });
  PageIndex::UseStore([]() -> PageIndex::Store& { return Profile::Current().VisitedPages(); });
  FavSync::SetStore({
      .rows =
          [] {
            const FavoritesStore& favorites = Profile::Current().Favorites();
            return FavSync::Rows{favorites.Titles(), favorites.URLs(), favorites.Folders()};
          },
      .replace =
          [](const FavSync::Rows& rows) {
            return Profile::Current().Favorites().Replace(rows.titles, rows.urls, rows.folders);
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
}
