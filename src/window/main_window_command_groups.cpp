// The page tools, the application's commands and the developer commands on
// this window: the command rules in commands/ decide, this host carries out.
#include <algorithm>
#include <cmath>

#include "cards/about_window.h"
#include "cards/feedback_window.h"
#include "cards/text_prompt_window.h"
#include "commands/app_commands.h"
#include "commands/dev_commands.h"
#include "commands/page_bars.h"
#include "commands/page_tools.h"
#include "core/history_store.h"
#include "core/language_choice.h"
#include "core/loc.h"
#include "core/own_page.h"
#include "core/settings.h"
#include "core/settings_notify.h"
#include "core/site_lists.h"
#include "core/text.h"
#include "core/user_agents.h"
#include "devtools/dev_settings_window.h"
#include "autofill/login_watch.h"
#include "devtools/read_aloud.h"
#include "favorites_ui/favorite_commands.h"
#include "downloads/download_manager.h"
#include "importexport_ui/export_window.h"
#include "importexport_ui/import_window.h"
#include "notes/page_notes.h"
#include "pageservices/print_support.h"
#include "platform/clipboard.h"
#include "platform/dialogs.h"
#include "platform/launcher.h"
#include "siteperms/site_perms.h"
#include "sync/hist_sync.h"
#include "tab/browser_tab.h"
#include "tab/web_inspector.h"
#include "theme/theme_palette.h"
#include "toolbar/toolbar_edit_window.h"
#include "updater/updater.h"
#include "webapps/webapps.h"
#include "webapps_ui/webapps_window.h"
#include "window/app_hooks.h"
#include "window/main_window.h"
#include "window/window_parts.h"

// Lets the command rules act on a browser window: one object implements three host interfaces,
// answers questions about the current tab and carries out effects. RunCommandGroup creates it on
// first use and hands it to DevCommands, PageTools or AppCommands, which work through it on the
// window, its parts and program-wide services such as Settings and DownloadManager. The window
// methods further down do the work behind some of these calls. The current tab is looked up afresh
// on each call, so work that ends later must carry a tab id, as StartReading does, to reach the
// tab it began on.
class WindowCommandHost : public AppCommands::Host, public DevCommands::Host, public PageTools::Host {
 public:
  explicit WindowCommandHost(MainWindow& w) : w_(w) {}

  // ---- shared ----
  BrowserTab* Tab() { return w_.CurrentTab(); }
  const FavoritesStore& Favorites() override { return w_.profile_.Favorites(); }
  bool HasTab() override { return Tab() != nullptr; }
  // An empty string covers both no tab and a tab without an address; CurrentPage is the call that
  // tells the two apart.
  std::string PageURL() override { return Tab() ? Tab()->State().PageURL() : ""; }
  std::string TabTitle() override { return Tab() ? w_.TabTitle(Tab()) : ""; }
  // The scheme is not looked at here: whatever is neither empty nor the new tab page counts.
  // ShowFeedback is stricter and also wants the address to begin with http.
  bool IsWebPage() override { return Tab() && !Tab()->State().PageURL().empty() && !OwnPage::IsNewTab(Tab()->State().PageURL()); }
  int Ask(const DevCommands::Question& q) override {
    return platform::dialogs::Ask({q.message, q.explanation, q.buttons}, &w_);
  }
  std::optional<std::string> AskText(const std::string& title, const std::string& prompt,
                                     const std::string& value) override {
    return TextPromptWindow::Ask(title, prompt, value);
  }
  void Alert(const std::string& text) override { platform::dialogs::Alert(text, &w_); }
  void ShowStatus(const std::string& text) override { w_.ShowStatus(text); }

  // ---- favorites, history, downloads, files, windows ----
  std::optional<std::string> CurrentPage() override {
    // nullopt means there is no tab at all, while a tab that has no address yet gives an empty
    // string.
    if (!Tab()) return std::nullopt;
    return Tab()->State().PageURL();
  }
  void ToggleFavorite() override { w_.parts_->Favorites().ToggleFavorite(); }
  void EditFavorite(int row) override { w_.parts_->Favorites().EditFavorite(row); }
  void NewFavFolder() override { w_.parts_->Favorites().NewFavFolder(); }
  void OpenBookmarksManager() override { w_.OpenBookmarksManager(); }
  void SaveSettings() override { Settings::Save(); }
  void NotifyFavoritesChanged() override { Settings::NotifyFavoritesChanged(); }
  void OpenHistoryPage() override { w_.OpenHistoryPage(); }
  bool ConfirmClearHistory() override {
    // The answer is the position of the chosen button, so the order of the captions is part of the
    // logic: 0 is "Effacer", and swapping the two would make "Annuler" clear the history.
    return platform::dialogs::Ask({Loc::T("Effacer tout l'historique ?"), HistSync::ClearAllExplanation(),
                                   {Loc::T("Effacer"), Loc::T("Annuler")}},
                                  &w_) == 0;
  }
  void ClearHistory() override { Settings::History().Clear(); }
  void OpenNotesPage() override { w_.OpenNotesPage(); }
  void ShowDownloadsFlyout() override { w_.ShowDownloadsFlyout(); }
  void ShowDownloadsWindow() override { DownloadManager::ShowWindow(); }
  std::optional<std::string> ChooseFile(const std::string& title) override {
    // Partial downloads lie in the download folder.
    return platform::dialogs::ChooseFileToOpen(&w_, {title, DownloadManager::Folder().string()});
  }
  void OpenLocalFile(const std::string& path, bool report) override {
    // Opening files belongs to the application object; while none is registered the request is
    // dropped and nothing is shown, even with report set.
    if (AppHooks* app = AppHooks::Current()) app->OpenLocalFile(path, report);
  }
  void ResumeFile(const std::string& path) override { DownloadManager::ResumeFile(path); }
  void ShowPreferences() override { w_.ShowPreferences(); }
  void ShowPasswords() override { w_.ShowPasswords(); }
  void AutofillClicked() override { w_.parts_->Login().AutofillRun(0); }
  void ShowToolbarEditor() override { ToolbarEditWindow::ShowOne(); }
  void ShowImport() override { ImportWindow::MakeAndShow(w_.profile_.Favorites()); }
  void ShowExport() override { ExportWindow::MakeAndShow(w_.profile_.Favorites()); }
  void StartTour() override { w_.tour_.Start(); }
  void ShowFeedback(const std::string& mode) override { w_.ShowFeedback(mode); }
  void CheckUpdate(bool manual) override { Updater::Check(manual); }
  void ShowAbout() override { AboutWindow::MakeAndShow(); }

  // ---- developer, language, web apps ----
  std::string TabUAOverride() override { return Tab() ? Tab()->UAOverride() : ""; }
  std::string CurrentUserAgent() override { return Settings::CurrentUserAgent(); }
  void OpenWithApp(const std::string& app, const std::string& url) override {
    // Nothing is launched for an empty address or for the new tab page.
    if (url.empty() || OwnPage::IsNewTab(url)) return;
    platform::OpenWithBrowser(app, url);
  }
  void ApplyUA(const std::string& kind) override { w_.ApplyUA(Tab(), kind); }
  void RefreshDevMenu() override { w_.menus_.RefreshDevMenu(); }
  void SetResponsive(const std::string& kind) override { w_.SetResponsive(kind); }
  int ResponsiveW() override { return w_.ResponsiveW; }
  bool Inspector(const std::string& command) override {
    // WebKitGTK's inspector opens whole; selecting elements and profiling have no call.
    if (command != "show" && command != "showConsole") return false;
    return WebInspector::Perform(Tab(), command);
  }
  void InspectorUnavailable() override {
    platform::dialogs::Ask({Loc::T("Cette fonction de l'inspecteur web n'est pas disponible sur cette version de "
                                   "macOS."),
                            Loc::T("La console JavaScript, le code source et les ressources de la page restent "
                                   "accessibles depuis le menu Développement."),
                            {"OK"}},
                           &w_);
  }
  void ShowConsoleWindow() override { w_.ShowConsoleWindow(); }
  void ViewSource() override { w_.ViewSource(Tab()); }
  void ViewResources() override { w_.ViewResources(Tab()); }
  void RunScript(const std::string& script) override {
    if (BrowserTab* tab = Tab()) tab->RunScript(script);
  }
  void ShowServiceWorkersLater(int ms) override {
    // ShowServiceWorkers reads window.__dorvSW from the page, so that value has to be in place
    // before the delay runs out. The callback holds the window and not the tab: the tab that is
    // current when the timer fires is the one asked.
    w_.service_worker_timer_.Start(ms, [w = &w_] { w->ShowServiceWorkers(); });
  }
  void ClearDownloadLog() override { DownloadManager::ClearLog(); }
  void LogDownload(const std::string& line) override { DownloadManager::Log(line); }
  void BuildMenuBar() override { w_.menus_.Build(); }
  bool ClearCaches() override { return WebInspector::ClearCaches(); }
  void ShowDevSettings() override { DevSettingsWindow::ShowModal(); }
  void ShowWebAppsWindow() override { WebAppsWindow::MakeAndShow(&w_); }
  std::string InstallWebApp(const std::string& name, const std::string& url) override {
    return WebApps::Install(name, url);
  }
  void OpenLastWebApp() override {
    // Indexes start at 0, so with three web apps the one at index 2 opens; with none installed the
    // command does nothing.
    const int count = WebApps::Count();
    if (count > 0) WebApps::OpenById(WebApps::IdAt(count - 1));
  }
  void ReadPageUA(std::function<void(const std::string&, bool)> done) override {
    BrowserTab* tab = Tab();
    // Without a tab done is not called at all, so a caller must not count on an answer.
    if (!tab) return;
    tab->RunScript("navigator.userAgent", [done = std::move(done)](const platform::ScriptResult& r) {
      // The flag means failure, the reverse of r.ok: a script that worked gives its text with
      // false, one that failed gives the error message with true.
      done(r.ok ? r.text : r.error, !r.ok);
    });
  }
  void ChooseLanguage(const std::string& code) override { Loc::Choose(code); }
  void Relaunch() override { Loc::Relaunch(); }

  // ---- page tools ----
  double TabZoom() override { return Tab() ? Tab()->ZoomLevel() : 1.0; }
  bool FindVisible() override { return w_.parts_->Bars().FindShown(); }
  std::string FindText() override { return w_.parts_->Bars().FindText(); }
  void ShowFind(bool show) override { w_.parts_->Bars().ShowFind(show); }
  void FindInPage(bool backwards) override { w_.parts_->Bars().FindInPage(backwards); }
  void SetZoom(double factor) override { w_.SetZoom(factor); }
  void ToggleReader() override { w_.ToggleReader(); }
  // Unlike the overload that takes a script alone, this one goes through the window's RunJS and
  // hands the page's answer to done as text.
  void RunScript(const std::string& script, std::function<void(const std::string&)> done) override {
    w_.RunJS(Tab(), script, std::move(done));
  }
  std::string PipScript() override { return SitePerms::PipScript(); }
  bool IsSpeaking() override { return ReadAloud::IsSpeaking(); }
  void StopReading() override { ReadAloud::StopReading(); }
  void ReadAloudChanged() override { w_.ReadAloudChanged(); }
  std::string ReadTextScript() override { return ReadAloud::TextScript(); }
  // 0 stands for no tab. The id, rather than a pointer, is what can be kept while a script runs,
  // since the tab may be closed before the answer arrives.
  std::uint64_t TabId() override { return Tab() ? Tab()->State().Id : 0; }
  PageTools::ReadStart StartReading(std::uint64_t id, const std::string& answer) override {
    // Looks the tab up again by its id, so the reading starts on the tab the text came from even
    // if another one has been selected since; a closed tab ends in TabGone.
    BrowserTab* tab = w_.TabById(id);
    if (!tab) return PageTools::ReadStart::TabGone;
    switch (ReadAloud::StartReading(tab, answer)) {
      case ReadAloud::Start::Reading:
        return PageTools::ReadStart::Reading;
      case ReadAloud::Start::NoSpeechProgram:
        return PageTools::ReadStart::NoSpeechProgram;
      // Every other result is reported as nothing to read. A value added to ReadAloud::Start would
      // land here too unless it gets a case of its own.
      default:
        return PageTools::ReadStart::NothingToRead;
    }
  }
  void ShowShare(const std::string& url) override { w_.ShowShare(url); }
  void ShowQR(const std::string& url, const std::string& title) override { w_.ShowQR(url, title); }
  void CopyText(const std::string& text) override { platform::clipboard::SetText(text); }
  void OpenInDefaultBrowser(const std::string& url) override { platform::OpenWithDefaultHandler(url); }
  void Print() override {
    if (BrowserTab* tab = Tab()) PrintSupport::Run(&tab->Printing(), w_.TabTitle(tab));
  }
  std::optional<std::string> ChooseSaveFile(const std::string& suggested) override {
    return platform::dialogs::ChooseFileToSave(suggested, &w_,
                                               {Loc::T("Exporter au format PDF"), DownloadManager::Folder().string()});
  }
  void PrintToPDF(const std::string& path, std::function<void(bool ok)> done) override {
    // As in ReadPageUA, done is dropped without being called when there is no tab. Here its flag
    // means success.
    if (BrowserTab* tab = Tab()) tab->Web().PrintToPDF(path, std::move(done));
  }
  void StartCapture(bool whole, const std::string& title) override { w_.StartCapture(whole, title); }
  void Download(const std::string& url) override { DownloadManager::Start(url, "", "", nullptr, w_.IsPrivate); }
  // Differs from Download only in passing the title along; both hand on whether the window is
  // private.
  void DownloadAsked(const std::string& url, const std::string& title) override {
    DownloadManager::Start(url, "", "", nullptr, w_.IsPrivate, title);
  }
  void OpenInZelto() override { w_.OpenInZelto(); }
  void OpenInPreview() override { w_.OpenInPreview(); }
  void SavePDF() override { w_.SavePDF(); }
  void ShowSiteInfo() override { w_.ShowSiteInfo(); }
  void ShowSitePerms(const std::string& host) override { w_.ShowSitePerms(host); }
  std::string SelectionScript() override { return PageNotes::SelectionScript(); }
  void AddHighlight(const std::string& url, const std::string& text, const std::string& color,
                    const std::string& note) override {
    w_.AddHighlight(url, text, color, note);
  }
  void ClearHighlights(const std::string& url) override { w_.ClearHighlights(url); }

 private:
  // A plain reference: the window keeps this host in command_host_, so the host must not be kept
  // alive elsewhere beyond the window.
  MainWindow& w_;
};

// Returns whether the command was taken. The four routes handled first carry their choice in
// command.arg and always count as taken; for Route::Command the group picks the rules, and their
// Run gives the answer.
bool MainWindow::RunCommandGroup(const CommandTag::Resolved& command) {
  // Made once and then reused. The class is defined in this source file alone; a shared_ptr
  // remembers how to delete its object, so code that sees only a declaration of the class can
  // still destroy the window.
  if (!command_host_) command_host_ = std::make_shared<WindowCommandHost>(*this);
  WindowCommandHost& host = *command_host_;
  switch (command.route) {
    case CommandTag::Route::Language:
      DevCommands::ChooseLanguage(command.arg, host);
      return true;
    case CommandTag::Route::DevOpen:
      DevCommands::OpenWith(command.arg, host);
      return true;
    case CommandTag::Route::DevUA:
      DevCommands::SetUA(command.arg, host);
      return true;
    case CommandTag::Route::DevRwd:
      DevCommands::SetResponsive(command.arg, host);
      return true;
    case CommandTag::Route::Command:
      break;
    // Routes such as Go or SelectTab belong to HandleMenu, which finishes them before it would
    // call this method.
    default:
      return false;
  }
  switch (command.group) {
    case CommandTag::Group::PageTools:
      return PageTools::Run(command.name, host);
    case CommandTag::Group::Application:
      return AppCommands::Run(command.name, host);
    case CommandTag::Group::Developer:
      return DevCommands::Run(command.name, host);
    // The TabsAndWindows group would end here, but HandleMenu sends it to RunTabWindowCommand
    // first.
    default:
      return false;
  }
}

void MainWindow::SetZoom(double factor) {
  BrowserTab* tab = CurrentTab();
  if (!tab) return;
  tab->Zoom(factor);
  RefreshUI();
}

// Switches the emulated screen size on or off for the window. A width of 0 means off: the surround
// goes and the pages fill their area again.
void MainWindow::SetResponsive(const std::string& kind) {
  const DevCommands::ResponsiveKind size = DevCommands::ResponsiveKindOf(kind);
  ResponsiveW = size.width;
  ResponsiveH = size.height;
  ResponsiveKey = size.key;
  // The grey surround around the emulated screen; ApplyTheme keeps it in the look.
  if (ResponsiveW > 0)
    OwnBackground = Theme::P(platform::Color::Hex(0xD5D9E0), platform::Color::Hex(0x1E1F24));
  else
    OwnBackground.reset();
  // Serves both cases: the window receives the surround colour, or the emptied OwnBackground once
  // emulation is off.
  SetBackgroundColor(OwnBackground);
  // The sides are left, top, right, bottom. With a width of 390 the last two are false, so a page
  // keeps its emulated size when the window is resized; with 0 all four hold and it stretches
  // along. Tabs that have no view are skipped.
  for (const auto& tab : tabs_)
    if (tab->HasView()) tab->Web().SetAnchors({true, true, ResponsiveW == 0, ResponsiveW == 0});
  // Comes after the new size and anchors are set, so that the layout does not work from the
  // previous ones.
  LayoutTabs();
  // The size applies to the whole window, but the matching identity goes to the current tab alone,
  // whose page ApplyUA also reloads.
  if (BrowserTab* tab = CurrentTab()) ApplyUA(tab, size.identity);
  menus_.RefreshDevMenu();
}

void MainWindow::ApplyUA(BrowserTab* tab, const std::string& kind) {
  if (!tab) return;
  tab->UseUserAgent(kind);
  // The agent is set before the reload, so that the page is requested again under the new one. An
  // empty tab or the new tab page has nothing to request, yet the status message still appears.
  if (!tab->State().PageURL().empty() && !OwnPage::IsNewTab(tab->State().PageURL())) tab->Reload();
  ShowStatus(Loc::T("Agent d'utilisateur modifié pour cet onglet"));
}

void MainWindow::ShowServiceWorkers() {
  // This runs from a timer, and the window may have been closed during the delay.
  if (WindowClosed) return;
  // String() turns a variable that was never set into the text "undefined", so a missing value
  // arrives as an ordinary answer and is caught by the comparison below.
  RunJS(CurrentTab(), "String(window.__dorvSW)", [this](const std::string& text) {
    if (text.empty() || text == "undefined" || text == "?")
      platform::dialogs::Alert(Loc::T("Aucun service worker enregistré pour cette page."), this);
    else
      platform::dialogs::Alert(Loc::T("Service workers de cette page :") + "\n\n" + text, this);
  });
}

// The http test ignores case and takes in https: an address beginning with HTTPS is offered, one
// beginning with file is not.
void MainWindow::ShowFeedback(const std::string& mode) {
  BrowserTab* tab = CurrentTab();
  // Only a web page's address is offered, and never from a private window.
  const bool offer = !IsPrivate && tab && !tab->State().PageURL().empty() && !OwnPage::IsNewTab(tab->State().PageURL()) &&
                     Text::StartsWithNoCase(tab->State().PageURL(), "http");
  // offer can be true only with a tab, which makes the access to it valid here. Otherwise the
  // feedback window still opens, with an empty address.
  FeedbackWindow::ShowFor(mode, offer ? tab->State().PageURL() : "", Frame(), IsPrivate);
}
