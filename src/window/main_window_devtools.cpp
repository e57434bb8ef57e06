// The window's side of the page and developer tools: the reader view, the
// JavaScript console, the text pages of a tab and the scripts they run.
#include "autofill/login_watch.h"
#include "commands/bar_refresh.h"
#include "core/loc.h"
#include "core/own_page.h"
#include "core/page_file.h"
#include "core/text.h"
#include "devtools/console_window.h"
#include "devtools/reader_mode.h"
#include "devtools/text_pages.h"
#include "platform/dialogs.h"
#include "tab/browser_tab.h"
#include "window/main_window.h"
#include "window/window_parts.h"

void MainWindow::ToggleReader() {
  BrowserTab* tab = CurrentTab();
  if (!tab || tab->State().PageURL().empty() || OwnPage::IsNewTab(tab->State().PageURL())) return;
  tab->RunScript(ReaderMode::Script());
  reader_timer_.Start(250, [this] { SyncReaderState(); });
}

void MainWindow::SyncReaderState() {
  BrowserTab* tab = CurrentTab();
  if (WindowClosed || !tab) return;
  auto settle = [this, tab](bool open) {
    if (WindowClosed || !HasTab(tab) || tab->ReaderActive() == open) return;
    tab->ReaderShown(open);
    ReaderButton.Invalidate();
    // The login watch's poll notices the reader closed from within the page.
    if (open) parts_->Login().Wake();
  };
  if (!Text::StartsWithNoCase(tab->State().PageURL(), "http")) return settle(false);
  // The answer comes back from the tab's own view, which drops it if the tab goes first.
  tab->RunScript(ReaderMode::ProbeScript(),
                       [settle](const platform::ScriptResult& r) { settle(r.ok && r.text == "1"); });
}

void MainWindow::ShowConsoleWindow() {
  ConsoleWindow* console = ConsoleWindow::Make();
  console->Show();
  console->Setup(CurrentTab());
}

void MainWindow::RunJS(BrowserTab* tab, const std::string& script, std::function<void(const std::string&)> done) {
  if (!tab) return done("");
  // The tab's own view drops the answer when the tab goes first.
  tab->RunScript(script, [this, tab, done = std::move(done)](const platform::ScriptResult& r) {
    if (WindowClosed || !HasTab(tab)) return;
    done(r.ok ? r.text : "");
  });
}

bool MainWindow::ShowTextPage(const std::string& title, const std::string& shown, const std::string& body,
                              const std::string& prefix) {
  const int number = pages_.NextTextPage();
  const std::string url = WriteTranslatedPage(TextPages::FileName(prefix, number), TextPages::Page(title, body));
  if (url.empty()) return false;
  NewTab(url);
  if (BrowserTab* tab = CurrentTab()) tab->Navigation().ShowsText(shown);
  return true;
}

void MainWindow::ViewSource(BrowserTab* tab) {
  if (!tab || tab->State().PageURL().empty() || OwnPage::IsNewTab(tab->State().PageURL())) return;
  const std::string url = tab->State().PageURL(), title = BarRefresh::ShortTitle(TabTitle(tab), url);
  RunJS(tab, TextPages::kSourceScript, [this, url, title](const std::string& source) {
    if (source.empty() ||
        !ShowTextPage(TextPages::SourceTitle(title), "view-source:" + url, TextPages::SourceBody(source),
                      "rezuvid_source"))
      platform::dialogs::Alert(Loc::T("Code source indisponible pour cette page"), this);
  });
}

void MainWindow::ViewResources(BrowserTab* tab) {
  if (!tab || tab->State().PageURL().empty() || OwnPage::IsNewTab(tab->State().PageURL())) return;
  const std::string url = tab->State().PageURL(), title = BarRefresh::ShortTitle(TabTitle(tab), url);
  RunJS(tab, TextPages::kResourcesScript, [this, url, title](const std::string& answer) {
    if (answer.empty() || !ShowTextPage(TextPages::ResourcesTitle(title), "resources:" + url,
                                        TextPages::ResourcesBody(url, answer), "rezuvid_ressources"))
      platform::dialogs::Alert(Loc::T("Ressources indisponibles pour cette page"), this);
  });
}
