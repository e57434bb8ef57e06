#include "prefs/prefs_window.h"

#include "core/loc_window.h"
#include "core/main_windows.h"
#include "core/settings.h"
#include "platform/loop.h"

namespace PrefsPage {
PrefsWindow* Current = nullptr;
}

PrefsWindow::PrefsWindow() { SetTitle("Préférences"); }

PrefsWindow* PrefsWindow::Make() {
  auto* window = new PrefsWindow();
  window->Event_Opening();
  return window;
}

PrefsWindow* PrefsWindow::MakeAndShow() {
  PrefsWindow* window = Make();
  window->Show();
  return window;
}

void PrefsWindow::Show() { Present(); }

void PrefsWindow::Event_Opening() {
  Loc::Window(*this);
  PrefsPage::Current = this;
  // The settings page itself comes with the preferences.
}

void PrefsWindow::Event_Closed() {
  if (PrefsPage::Current == this) PrefsPage::Current = nullptr;
  Settings::Save();
  Settings::NotifyFavoritesChanged();
  Settings::NotifyDevChanged();
  Settings::NotifyAppearanceChanged();
  for (std::size_t i = 0; i < MainWindows::Count(); ++i)
    if (MainWindowHooks* window = MainWindows::At(i)) window->ApplyPrefs();
  platform::CallLater(0, [this] { delete this; });
}
