// The window's side of the page and developer tools: the reader view and the
// JavaScript console.
#include "core/text.h"
#include "devtools/console_window.h"
#include "devtools/reader_mode.h"
#include "tab/browser_tab.h"
#include "window/main_window.h"

void MainWindow::ToggleReader() {
  BrowserTab* tab = CurrentTab();
  if (!tab || tab->PageURL.empty() || IsNewTab(tab->PageURL)) return;
  tab->Web().RunScript(ReaderMode::Script());
  reader_timer_.Start(250, [this] { SyncReaderState(); });
}

void MainWindow::SyncReaderState() {
  BrowserTab* tab = CurrentTab();
  if (WindowClosed || !tab) return;
  auto settle = [this, tab](bool open) {
    if (WindowClosed || !HasTab(tab) || tab->ReaderActive == open) return;
    tab->ReaderActive = open;
    ReaderButton.Invalidate();
  };
  if (!Text::StartsWithNoCase(tab->PageURL, "http")) return settle(false);
  // The answer comes back from the tab's own view, which drops it if the tab goes first.
  tab->Web().RunScript(ReaderMode::ProbeScript(),
                       [settle](const platform::ScriptResult& r) { settle(r.ok && r.text == "1"); });
}

void MainWindow::ShowConsoleWindow() {
  ConsoleWindow* console = ConsoleWindow::Make();
  console->Show();
  console->Setup(CurrentTab());
}
