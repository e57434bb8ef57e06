#include "support/fresh_state.h"

#include <cstdlib>
#include <functional>
#include <map>

extern char** environ;

#include "addressbar/omnibox.h"
#include "addressbar/search_services.h"
#include "cards/feedback_page.h"
#include "core/history_store.h"
#include "core/list_files.h"
#include "core/loc.h"
#include "core/pw_tools.h"
#include "core/restart_session.h"
#include "core/settings.h"
#include "devtools/qr_page.h"
#include "devtools/qr_window.h"
#include "devtools/read_aloud.h"
#include "downloads/download_manager.h"
#include "downloads/file_progress.h"
#include "downloads_ui/downloads_views.h"
#include "importexport/importer.h"
#include "newtab/new_tab_page.h"
#include "newtab/weather_services.h"
#include "notes/page_notes.h"
#include "passwords/leak_check.h"
#include "passwords/password_page.h"
#include "platform/appearance.h"
#include "platform/dialogs.h"
#include "platform/file_manager.h"
#include "platform/http.h"
#include "platform/launcher_entry.h"
#include "platform/loop.h"
#include "platform/modal.h"
#include "platform/notification.h"
#include "platform/open_file.h"
#include "platform/relaunch.h"
#include "platform/popup_menu.h"
#include "platform/screen_lock.h"
#include "platform/user_auth.h"
#include "prefs/prefs_window.h"
#include "privacy/site_data.h"
#include "privacy_ui/site_data_page.h"
#include "profile/profile.h"
#include "siteperms/site_perm_store.h"
#include "support/temp_home.h"
#include "sync/fav_sync.h"
#include "sync/hist_sync.h"
#include "sync/notes_sync.h"
#include "sync/set_sync.h"
#include "tab/habits.h"
#include "tab/page_index.h"
#include "tabs/tab_overview_page.h"
#include "tabs/tab_search_page.h"
#include "theme/theme.h"
#include "toolbar/toolbar_config.h"
#include "vault/mac_auth.h"
#include "vault/vault_keychain.h"
#include "updater/install_kind.h"
#include "updater/updater.h"
#include "webapps/webapps.h"

// Every `extern` variable of src/ outside platform/ (support/fresh_state_test
// checks that none is missing). The user's data is the fresh profile's.
#define DORV_KEPT_VARIABLES(X)                                                                          \
  X(Omnibox::RequestIcon) X(Omnibox::MakeFetch)                                                         \
  X(SearchServices::GoogleSuggest) X(SearchServices::BingSuggest) X(SearchServices::DuckDuckGoSuggest)  \
  X(SearchServices::EcosiaSuggest) X(SearchServices::GoogleDomain) X(SearchServices::BingHost)          \
  X(SearchServices::DuckDuckGoHost) X(SearchServices::EcosiaHost)                                       \
  X(FeedbackPage::Current) X(FeedbackPage::StartMode) X(FeedbackPage::AttachURL)                        \
  X(Importer::LastDetail) X(Importer::HistDetail)                                                       \
  X(Settings::SessionRestored) X(Settings::PinnedRestored)                          \
  X(Settings::DownloadLog)                                                                              \
  X(QRPage::Current)                                                                                    \
  X(DownloadsViews::FlyoutRef) X(DownloadsViews::WindowRef)                                             \
  X(DownloadsViews::LastFlyoutClose)                                                                    \
  X(WeatherServices::Geocoding) X(WeatherServices::IpLocation) X(WeatherServices::Forecast)             \
  X(WeatherServices::TimeoutMs)                                                                         \
  X(LeakCheck::ServiceURL) X(PasswordPage::Current) X(PrefsPage::Current) X(PrefsPage::Ahead)           \
  X(PrefsPage::StartTab) X(TabOverviewPage::ClosedAt)                                                   \
  X(TabSearchPage::Current) X(ToolbarConfig::EditorWin) X(MacAuth::Detail) X(MacAuth::LastMethod)       \
  X(VaultKeychain::LastStatus)                                                                          \
  X(Updater::NewVersion) X(Updater::NewDate) X(Updater::NewNotes) X(Updater::ErrText) X(Updater::SpeedBps)    \
  X(SiteDataPage::Current)

namespace testsupport {

struct FreshState::State {
  std::vector<std::function<void()>> put_back;
  std::unique_ptr<TempHome> home;
  platform::TimerId first_timer = 0;
  std::map<std::string, std::string> environment;
  std::string user_agent;
  std::unique_ptr<Profile> profile;
  Profile* outer_profile = nullptr;

  template <typename T>
  void Keep(T& variable) {
    put_back.push_back([&variable, start = variable] { variable = start; });
  }
};

namespace {

// The next timer's number, without leaving a timer behind.
platform::TimerId NextTimer() {
  platform::TimerId id = platform::CallLater(0, [] {});
  platform::CancelTimer(id);
  return id + 1;
}

// What a module keeps out of sight of the variables above goes through its own reset.
void ResetModules() {
  Omnibox::testing::Reset();
  SearchServices::Reset();
  FileProgress::testing::Reset();
  NewTabPage::testing::Reset();
  WeatherServices::Reset();
  PageNotes::testing::Reset();
  MacAuth::testing::Reset();
  LeakCheck::testing::Reset();
  Loc::testing::Reset();
  FavSync::Cycle().Reset();
  HistSync::Cycle().Reset();
  Sync::SetRunEnded(nullptr);
  NotesSync::Cycle().Reset();
  SetSync::Cycle().Reset();
  PwTools::testing::Reset();
  PasswordPage::testing::Reset();
  ReadAloud::testing::SetSpeechProgram("espeak-ng");
  Theme::testing::SetMix(0.0);
  Updater::testing::Reset();
  Updater::testing::ResetInstall();
  RestartSession::testing::Reset();
  SiteData::testing::Reset();
  Settings::testing::ForgetKeptSaves();
  Settings::testing::ForgetDamagedFiles();
  platform::relaunch::testing::SetStartedByRelaunch(false);
  WebApps::testing::SetWebAppProcess(false);
  WebApps::testing::SetBrowserExecutable("");
  MacAuth::testing::SetVerifyHook(nullptr);
  // A hook left set would call into a finished test's fixture.
  platform::dialogs::testing::SetAlertHook(nullptr);
  platform::dialogs::testing::SetAskHook(nullptr);
  platform::dialogs::testing::SetAskLaterHook(nullptr);
  platform::dialogs::testing::SetChooseFileHook(nullptr);
  platform::dialogs::testing::SetChooseSaveHook(nullptr);
  platform::dialogs::testing::SetChooseFolderHook(nullptr);
  platform::notification::testing::SetSendHook(nullptr);
  platform::testing::SetOpenFileHook(nullptr);
  platform::testing::SetShowFolderHook(nullptr);
  platform::testing::UseRealSystemLook();
  platform::LauncherEntry::testing::SetUpdateHook(nullptr);
  platform::popup::testing::SetHook(nullptr);
  platform::modal::testing::SetHook(nullptr);
  platform::screen_lock::testing::SetHook(nullptr);
  platform::user_auth::testing::SetCheckHook(nullptr);
  platform::http_session::UseProxy("");
  platform::http_session::ClearAllCookies();
}

std::map<std::string, std::string> Environment() {
  std::map<std::string, std::string> variables;
  for (char** entry = environ; *entry; ++entry) {
    const std::string text = *entry;
    const auto equals = text.find('=');
    if (equals != std::string::npos) variables[text.substr(0, equals)] = text.substr(equals + 1);
  }
  return variables;
}

// Variables a test set go, those it changed or removed come back.
void PutBackEnvironment(const std::map<std::string, std::string>& start) {
  for (const auto& [name, value] : Environment())
    if (!start.count(name)) unsetenv(name.c_str());
  for (const auto& [name, value] : start) {
    const char* now = std::getenv(name.c_str());
    if (!now || value != now) setenv(name.c_str(), value.c_str(), 1);
  }
}

}  // namespace

FreshState::FreshState() : state_(std::make_unique<State>()) {
  state_->environment = Environment();
  state_->user_agent = platform::http_session::UserAgent();
#define DORV_KEEP(variable) state_->Keep(variable);
  DORV_KEPT_VARIABLES(DORV_KEEP)
#undef DORV_KEEP
}

FreshState::~FreshState() = default;

std::vector<std::string> FreshState::KeptNames() {
#define DORV_NAME(variable) #variable,
  return {DORV_KEPT_VARIABLES(DORV_NAME)};
#undef DORV_NAME
}

void FreshState::OnTestStart(const ::testing::TestInfo&) {
  state_->home = std::make_unique<TempHome>();
  state_->profile = std::make_unique<Profile>();
  state_->outer_profile = Profile::Use(state_->profile.get());
  ResetModules();
  for (const auto& put_back : state_->put_back) put_back();
  platform::http_session::SetUserAgent(state_->user_agent);
  state_->first_timer = NextTimer();
}

void FreshState::OnTestEnd(const ::testing::TestInfo&) {
  // A timer an earlier test left armed would run in a later one.
  for (platform::TimerId id = state_->first_timer, end = NextTimer(); id < end; ++id) platform::CancelTimer(id);
  ResetModules();
  for (const auto& put_back : state_->put_back) put_back();
  platform::http_session::SetUserAgent(state_->user_agent);
  Profile::Use(state_->outer_profile);
  state_->profile.reset();
  state_->home.reset();
  PutBackEnvironment(state_->environment);
}

}  // namespace testsupport
