#include "prefs/prefs_window.h"

#include <algorithm>
#include <cmath>

#include "core/loc.h"
#include "core/main_windows.h"
#include "core/numbers.h"
#include "core/script_literal.h"
#include "core/settings.h"
#include "core/settings_browsing.h"
#include "core/settings_downloads.h"
#include "core/settings_privacy.h"
#include "core/settings_sync.h"
#include "core/settings_table.h"
#include "core/site_lists.h"
#include "core/text.h"
#include "favorites/favorites_store.h"
#include "platform/dialogs.h"
#include "platform/loop.h"
#include "platform/timeline.h"
#include "platform/window_style.h"
#include "prefs/default_browser.h"
#include "prefs/prefs_page.h"
#include "prefs/prefs_view.h"
#include "privacy_ui/site_data_page.h"
#include "siteperms/notifier.h"
#include "siteperms/site_perm_store.h"
#include "sync/fav_sync.h"
#include "sync/hist_sync.h"
#include "sync/notes_sync.h"
#include "sync/set_sync.h"
#include "tab/typed_address.h"
#include "theme/theme.h"
#include "vault/vault.h"

std::function<void(PrefsWindow&)> PrefsWindow::OpenSiteData = [](PrefsWindow& beside) {
  SiteDataPage::Show(beside.Frame());
};

namespace {

std::string JS(std::string_view text) { return Js::BreaksEscapedInPage(text); }

// What the page made ahead reads at its start.
constexpr const char* kOutOfSightScript = "window.dorvOutOfSight=1;";

// The engines the page offers, as they are stored.
const char* const kEngines[] = {"Bing", "Google", "DuckDuckGo", "Ecosia"};

}  // namespace

PrefsWindow::PrefsWindow(FavoritesStore& favorites)
    : PageWindow({.title = "Préférences",
                  .width = kWidth,
                  .height = kHeight,
                  .document = true,
                  .min_width = kWidth,
                  .min_height = kHeight}),
      favorites_(favorites) {
  // The window sets its own height; the user does not resize it.
  SetMaximumSize(kWidth, kHeight);
}

PrefsWindow* PrefsWindow::Make(FavoritesStore& favorites, const platform::WebView* related) {
  return Make(favorites, related, false);
}

PrefsWindow* PrefsWindow::Make(FavoritesStore& favorites, const platform::WebView* related, bool ahead) {
  auto* window = new PrefsWindow(favorites);
  window->mAhead = ahead;
  window->ReadDesktop(false);
  auto view = std::make_unique<PrefsView>(related);
  view->Owner = window;
  window->Open(std::move(view));
  // Its size is its own: neither minimised from its title bar nor zoomed.
  platform::WindowStyle::ShowCloseButton(window);
  window->PlaceDragStrip(window->DragStrip, kStripHeight);
  window->CenterOnMainScreen();
  return window;
}

PrefsWindow* PrefsWindow::MakeAndShow(FavoritesStore& favorites) {
  PrefsWindow* window = Make(favorites);
  window->Show();
  return window;
}

PrefsWindow* PrefsWindow::MakeAhead(FavoritesStore& favorites, const Ahead& ahead) {
  PrefsWindow* window = Make(favorites, ahead.related, true);
  window->CurrentPageURL = ahead.current_url;
  window->mOwner = ahead.owner;
  PrefsPage::Ahead = window;
  // Its first pane shows whole at once, without the rows' entrance, which a hidden page holds at its
  // start (its picture would show them missing).
  window->View()->AddUserScript(kOutOfSightScript, false);
  if (ahead.park_in) {
    // Undrawn, so that the engine holds no drawing of it meanwhile; it shows at once from a picture
    // of its page, taken once its height is in, until its page has drawn.
    window->ParkView(*ahead.park_in, ahead.park_x, kHeight, PageWindow::Parked::Undrawn);
  }
  return window;
}

bool PrefsWindow::ShowMadeAhead(const FavoritesStore& favorites, const std::string& current_url) {
  if (mClosed || !mAhead) return false;
  // Written again as it would be now, with what it was written with: any setting, the look or
  // the language changed since, or another store, and it goes; another page to use is told to
  // the page once its script has run.
  const bool current = !mWrittenURL.empty() && &favorites == &favorites_ &&
                       (mPageReady || current_url == CurrentPageURL) &&
                       PrefsPage::PageText(CurrentPageURL, mWrittenGlass, mWrittenDesktop) == mWrittenText;
  if (!current) {
    Discard();
    return false;
  }
  mAhead = false;
  mPicture.Cancel();
  View()->RemoveUserScript(kOutOfSightScript);
  mWrittenText.clear();
  if (PrefsPage::Ahead == this) PrefsPage::Ahead = nullptr;
  BecomeCurrent();
  if (current_url != CurrentPageURL) {
    CurrentPageURL = current_url;
    CallHook("dorvCur", JS(current_url));
  }
  UnparkView(DragStrip, kStripHeight, mHeight);
  // The desktop's default may have changed meanwhile: read again, the page told if it did.
  ReadDesktop(false);
  CenterOnMainScreen();  // on the screens of this moment
  platform::timeline::Note("page: made ahead shown");
  View()->NoteNextDraw("page: view drawn after showing");
  Show();
  return true;
}

void PrefsWindow::Discard() {
  if (mAhead && !mClosed) Close();
}

void PrefsWindow::Show() { Present(); }

bool PrefsWindow::Event_KeyDown(const platform::KeyEvent& key) {
  if (key.key != "Escape" || key.modifiers != platform::Modifiers{}) return false;
  RequestClose();
  return true;
}

PrefsView* PrefsWindow::View() { return static_cast<PrefsView*>(PageWindow::View()); }

void PrefsWindow::Opened() {
  if (!mAhead) BecomeCurrent();
}

void PrefsWindow::BecomeCurrent() {
  PrefsPage::Current = this;
  // The status lines follow every run, the background ones too.
  Sync::SetRunEnded([] {
    if (PrefsPage::Current) PrefsPage::Current->PushSync();
  });
}

void PrefsWindow::Closing() {
  mClosed = true;
  *mAlive = false;
  if (PrefsPage::Ahead == this) PrefsPage::Ahead = nullptr;
  // Never shown: nothing was changed from it, nobody is told.
  if (mAhead) return;
  if (PrefsPage::Current == this) PrefsPage::Current = nullptr;
  Sync::SetRunEnded(nullptr);
  Settings::Save();
  Settings::NotifyFavoritesChanged();
  Settings::NotifyDevChanged();
  Settings::NotifyAppearanceChanged();
  for (std::size_t i = 0; i < MainWindows::Count(); ++i)
    if (MainWindowHooks* window = MainWindows::At(i)) window->ApplyPrefs();
}

std::string PrefsWindow::WritePage(bool glass) {
  mPageReady = false;
  mWrittenWithDesktop = mDesktop.has_value();
  std::string text = PrefsPage::PageText(CurrentPageURL, glass, mDesktop);
  mWrittenURL = PrefsPage::WriteText(text);
  if (mAhead) {
    mWrittenText = std::move(text);
    mWrittenGlass = glass;
    mWrittenDesktop = mDesktop;
  }
  return mWrittenURL;
}

void PrefsWindow::DeletePage() {
  // The file is one for all: a window made ahead leaves the one a shown window loads.
  if (PrefsPage::Current && PrefsPage::Current != this) return;
  PrefsPage::DeletePage();
}

// ---- answers to the page ----

void PrefsWindow::Toast(const std::string& text) { CallHook("dorvToast", JS(text)); }

void PrefsWindow::PushSync() {
  if (mClosed) return;
  auto pair = [](bool on, const std::string& info) { return PrefsPage::B(on) + "," + JS(info); };
  // One script, so the page never shows some syncs updated and others not.
  CallHook("dorvSync", pair(Settings::SyncChoices().SyncFavs, FavSync::Info()) + ");dorvVault(" +
                           pair(Settings::SyncChoices().SyncVault, Vault::SyncInfo()) + ");dorvHist(" +
                           pair(Settings::SyncChoices().SyncHist, HistSync::Info()) + ");dorvPrefSync(" +
                           pair(Settings::SyncChoices().SyncPrefs, SetSync::Info()) + ");dorvNotesSync(" +
                           pair(Settings::SyncChoices().SyncNotes, NotesSync::Info()));
}

void PrefsWindow::PushDefault() {
  if (!mClosed) ReadDesktop(true);
}

void PrefsWindow::ReadDesktop(bool only_default) {
  DefaultBrowser::ReadLater([this, only_default, alive = std::weak_ptr<bool>(mAlive)](DefaultBrowser::Desktop desktop) {
    if (const auto on = alive.lock(); !on || !*on) return;
    // Read again as a window made ahead shows: the page hears of it only when it changed.
    const bool same = mDesktop && mWrittenWithDesktop && mDesktop->shown == desktop.shown &&
                      DefaultBrowser::BrowsersJS(mDesktop->browsers) == DefaultBrowser::BrowsersJS(desktop.browsers);
    mDesktop = std::move(desktop);
    if (only_default)
      CallHook("dorvDefault", JS(mDesktop->shown));
    else if (mPageReady && !same)
      PushBrowsers();
  });
}

void PrefsWindow::PushBrowsers() {
  if (mClosed || !mDesktop) return;
  mWrittenWithDesktop = true;
  CallHook("dorvBrowsers", DefaultBrowser::BrowsersJS(mDesktop->browsers) + "," + JS(mDesktop->shown));
}

// ---- height ----

int PrefsWindow::TargetHeight(int requested) {
  return requested < kMinHeight ? 0 : std::min(requested, kMaxHeight);
}

int PrefsWindow::StepHeight(int from, int target, int step) {
  const double t = std::min(1.0, double(step) / kSteps);
  const double eased = 1 - std::pow(1 - t, 3);
  return int(std::lround(from + (target - from) * eased));
}

void PrefsWindow::AnimateTo(int height, bool first) {
  if (TargetHeight(height) == 0) return;
  mTarget = TargetHeight(height);
  if (first || !IsVisible()) {
    SetHeight(mTarget);
    return;
  }
  mFrom = mHeight;
  mStep = 0;
  if (mAnimating) return;  // the running chain goes on towards the new target
  mAnimating = true;
  After(kStepMs, [this] { AnimStep(); });
}

void PrefsWindow::SetHeight(int height) {
  // Kept here: the toolkit tells the new size only once the window manager has answered.
  mHeight = height;
  ParkedHeight(height);
  // The least and the most the same: the user can neither resize nor maximise it.
  SetMinimumSize(kWidth, height);
  SetMaximumSize(kWidth, height);
  Resize(kWidth, height);
}

void PrefsWindow::AnimStep() {
  if (mClosed) return;
  ++mStep;
  SetHeight(StepHeight(mFrom, mTarget, mStep));
  if (mStep < kSteps)
    After(kStepMs, [this] { AnimStep(); });
  else
    mAnimating = false;
}

void PrefsWindow::RefreshOpenPages() {
  for (std::size_t i = 0; i < MainWindows::Count(); ++i)
    if (MainWindowHooks* window = MainWindows::At(i)) window->RefreshSitePerms();
}

// ---- commands ----

bool PrefsWindow::Confirm(const std::string& message, const std::string& explanation, const std::string& action) {
  return platform::dialogs::Ask({Loc::T(message), explanation, {Loc::T(action), Loc::T("Annuler")}}, this) == 0;
}

void PrefsWindow::RunCommand(const PageCommand::Command& c) {
  if (c.Is("set")) {
    if (c.Has("k")) ApplySetting(c.Text("k"), c.Text("v"));
  } else if (c.Is("size")) {
    const bool first = c.Text("first") == "1";
    if (first) {
      platform::timeline::Note("page: first size");
      mPageReady = true;
      if (!mWrittenWithDesktop) PushBrowsers();
    }
    AnimateTo(c.Number("h", 0), first);
    // Each change of the page made ahead tells its height: its picture follows, once it has drawn it in.
    if (mAhead) mPicture.Start(kPictureAfterMs, [this] {
      if (mAhead && !mClosed) View()->TakeCover();
    });
  } else if (c.Is("usecurrent")) {
    if (CurrentPageURL.empty()) return;
    Settings::Browsing().HomeURL = CurrentPageURL;
    Settings::Save();
    CallHook("dorvHome", JS(CurrentPageURL));
  } else if (c.Is("folder")) {
    const std::optional<std::string> folder = platform::dialogs::ChooseFolder(this);
    if (!folder || mClosed) return;
    Settings::Downloads().DownloadFolderPath = *folder;
    Settings::Save();
    CallHook("dorvFolder", JS(*folder));
  } else if (c.Is("clearhist")) {
    // It erases every machine's history when history sync is on: asked first, as from the menu.
    if (!Confirm("Effacer tout l'historique ?", HistSync::ClearAllExplanation(), "Effacer"))
      return;
    Settings::History().Clear();
    Toast(Loc::T("Historique effacé."));
  } else if (c.Is("clearfavs")) {
    if (!Confirm("Supprimer tous les favoris ?", FavSync::DeleteAllExplanation(), "Supprimer")) return;
    favorites_.Clear();
    favorites_.Save();
    Settings::NotifyFavoritesChanged();
    Toast(Loc::T("Favoris supprimés."));
  } else if (c.Is("defbrowser")) {
    ChooseBrowser(c.Text("id"));
  } else if (c.Is("sitedata")) {
    if (OpenSiteData) OpenSiteData(*this);
  } else if (c.Is("permset")) {
    SitePerms::SetPerm(c.Text("h"), c.Text("k"), c.Text("v"));
    RefreshOpenPages();
  } else if (c.Is("permdel")) {
    SitePerms::SetPerm(c.Text("h"), c.Text("k"), "d");
    RefreshOpenPages();
  } else if (c.Is("permdef")) {
    SitePerms::SetDefault(c.Text("k"), c.Text("v"));
    RefreshOpenPages();
  } else if (c.Is("clearperms")) {
    SitePerms::ResetAll();
    RefreshOpenPages();
    CallHook("dorvPerms", "0");
  } else if (c.Is("clearzoom")) {
    Settings::ClearSiteZoom();
    CallHook("dorvZoomSites", "0");
  } else if (c.Is("nosavereset")) {
    Settings::Privacy().NeverSave.clear();
    Settings::Save();
    CallHook("dorvNoSave", "0");
  } else if (c.Is("syncnow")) {
    SyncNow();
  } else if (c.Is("openpasswords")) {
    for (std::size_t i = 0; i < MainWindows::Count(); ++i) {
      MainWindowHooks* window = MainWindows::At(i);
      if (window && !window->IsClosing()) {
        window->ShowPasswords();
        return;
      }
    }
  }
}

void PrefsWindow::SyncNow() {
  Toast(Loc::T("Synchronisation…"));
  // The user's own word: a run held back for the rows it would delete goes ahead.
  if (Settings::SyncChoices().SyncFavs) FavSync::Cycle().Run(true);
  if (Settings::SyncChoices().SyncHist) HistSync::Cycle().Run(true);
  if (Settings::SyncChoices().SyncPrefs) SetSync::Cycle().Run(true);
  if (Settings::SyncChoices().SyncNotes) NotesSync::Cycle().Run(true);
  PushSync();
  Toast(Loc::T("Synchronisation terminée."));
}

void PrefsWindow::SyncSwitch(const std::string& key, bool on) {
  if (Text::EqualsNoCase(key, "syncfavs")) {
    Settings::SyncChoices().SyncFavs = on;
    Settings::Save();
    if (on) {
      Toast(Loc::T("Synchronisation des favoris…"));
      FavSync::Cycle().Run();
    }
  } else if (Text::EqualsNoCase(key, "syncprefs")) {
    Settings::SyncChoices().SyncPrefs = on;
    Settings::Save();
    if (on) {
      Toast(Loc::T("Synchronisation des réglages…"));
      SetSync::Cycle().Run();
      // The page is written again from the settings as the sync left them.
      PrefsPage::StartTab = "sync";
      LoadPage();
    } else {
      SetSync::Cycle().Forget();
    }
  } else if (Text::EqualsNoCase(key, "syncnotes")) {
    Settings::SyncChoices().SyncNotes = on;
    Settings::Save();
    if (on) {
      Toast(Loc::T("Synchronisation des surlignages…"));
      NotesSync::Cycle().Run();
    } else {
      NotesSync::Cycle().Forget();
    }
  } else if (Text::EqualsNoCase(key, "synchist")) {
    Settings::SyncChoices().SyncHist = on;
    Settings::Save();
    if (on) {
      Toast(Loc::T("Synchronisation de l'historique…"));
      HistSync::Cycle().Run();
    } else {
      HistSync::Cycle().Forget();
    }
  } else {
    Settings::SyncChoices().SyncVault = on;
    Settings::Save();
    if (on) Toast(Loc::T("Activée : elle démarre à la prochaine ouverture du coffre."));
  }
  PushSync();
}

void PrefsWindow::ApplySetting(const std::string& key, const std::string& value) {
  for (const char* sync : kSyncSwitches)
    if (Text::EqualsNoCase(key, sync)) return SyncSwitch(key, value == "1");
  StoreSetting(key, value);
}

bool PrefsWindow::StoreSetting(const std::string& key, const std::string& value) {
  if (const Settings::Setting* row = Settings::FindSwitch(key)) {
    bool& setting = Settings::Flag(*row);
    setting = value == "1";
    if (setting && &setting == &Settings::Downloads().NotifyDownloads) Notifier::RequestPermission();
    if (row->applied) row->applied();
    Settings::Save();
    if (row->notify) row->notify();
    return true;
  }
  // The page's choices are read by the table's rules, as another machine's values are; the page
  // calls the lock delay "lock".
  const std::string_view row_key = Text::EqualsNoCase(key, "lock") ? "vaultlock" : std::string_view(key);
  for (const char* chosen : {"startup", "ua", "theme", "tabsleepmin", "vaultlock"}) {
    if (!Text::EqualsNoCase(row_key, chosen)) continue;
    const Settings::Setting& row = *Settings::Find(chosen);
    Settings::Read(row, value, row.received);
    Settings::Save();
    if (Text::EqualsNoCase(row_key, "theme")) Theme::Refresh();
    return true;
  }
  if (Text::EqualsNoCase(key, "home")) {
    Settings::Browsing().HomeURL = TypedAddress::HomePage(value);
  } else if (Text::EqualsNoCase(key, "engine")) {
    for (const char* engine : kEngines)
      if (value == engine) Settings::Browsing().EngineName = value;
  } else if (Text::EqualsNoCase(key, "zoom")) {
    const double percent = Numbers::Val(value);
    if (percent >= 30 && percent <= 300) Settings::Browsing().DefaultZoom = percent / 100;
  } else {
    return false;
  }
  Settings::Save();
  return true;
}

void PrefsWindow::ChooseBrowser(const std::string& id) {
  if (id.empty()) return;
  // The page is outside input: only a browser it was offered may be chosen.
  const std::string listed = DefaultBrowser::ListedID(id);
  if (listed.empty()) return;
  const int code = DefaultBrowser::SetTo(listed);
  if (code != 0) Toast(Loc::T("macOS n'a pas accepté la demande (code ") + Numbers::Str(code) + ").");
  After(kDefaultPushMs, [this] { PushDefault(); });
}
