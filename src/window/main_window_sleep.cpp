// Sleeping tabs in the main window: the sweep that puts idle background tabs
// to sleep once a minute, unloading a tab's page, and waking it again.
#include "core/settings_tabs.h"
#include "platform/loop.h"
#include "tab/browser_tab.h"
#include "tabs/tab_sleep.h"
#include "window/main_window.h"

namespace {

constexpr int kSweepMs = 60000;

double NowSeconds() { return static_cast<double>(platform::MonotonicMicros()) / 1e6; }

}  // namespace

void MainWindow::SleepSweep() {
  if (WindowClosed) return;
  if (Settings::Tabs().TabSleep) {
    std::vector<BrowserTab*> idle;
    for (int index : TabSleep::Sweep(*this, NowSeconds(), Settings::Tabs().TabSleepMinutes))
      idle.push_back(tabs_.At(index));
    for (BrowserTab* tab : idle) SleepTab(tab, false);
  }
  // Also while sleeping is off, so that switching it on counts from the next sweep.
  sleep_timer_.Start(kSweepMs, [this] { SleepSweep(); });
}

bool MainWindow::SleepTab(BrowserTab* tab, bool force) {
  if (!tab || !TabSleep::MaySleep(*this, tab->State())) return false;
  if (force) {
    PutToSleep(*tab);
    return true;
  }
  // The page answers on a later turn: by then the tab may have closed, been
  // selected or begun another load, so everything is asked again.
  tab->RunScript(TabSleep::VetoScript(), [life = Life(), tab](const platform::ScriptResult& answer) {
    std::shared_ptr<TabHost*> host = life.lock();
    if (!host) return;
    auto* window = static_cast<MainWindow*>(*host);
    if (window->WindowClosed || !window->HasTab(tab) || !TabSleep::VetoLets(answer)) return;
    if (TabSleep::MaySleep(*window, tab->State())) window->PutToSleep(*tab);
  });
  return false;
}

void MainWindow::PutToSleep(BrowserTab& tab) {
  tab.State().Sleep();
  tab.LoadURL("about:blank");
  RepaintStrip();
}

void MainWindow::WakeTab(TabState& state) {
  BrowserTab* asleep = state.Sleeping() ? TabById(state.Id) : nullptr;
  if (!asleep) return;
  BrowserTab& tab = *asleep;
  tab.State().Wake(NowSeconds());
  // Straight into the view: no normalising, no watchdog, no www. race.
  if (!tab.State().PageURL().empty()) tab.LoadURL(tab.State().PageURL());
  RepaintStrip();
}

int MainWindow::SleepingCount() { return TabSleep::SleepingCount(*this); }
