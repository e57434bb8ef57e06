/*
 * Runs a fixed-size card that edits the camera, microphone and location rules of one host. Make
 * builds it; Setup then fills the three lists from the store and only at its end lets changes
 * through. From there each selection goes to Changed, which stores it and re-applies the rules to
 * the tab, provided a main window still holds that tab. Closing ends with the object deleting
 * itself, so a pointer from Make must not be used after that.
 */
#include "siteperms_ui/site_perm_window.h"

#include "core/loc.h"
#include "core/loc_window.h"
#include "core/main_windows.h"
#include "platform/loop.h"
#include "siteperms/site_perm_store.h"
#include "siteperms/site_perms.h"
#include "tab/browser_tab.h"
#include "theme/theme_style.h"

namespace {

const platform::Color kInk = platform::Color::Hex(0x000000);
const platform::Color kNoteInk = platform::Color::Hex(0x6B6F78);

}  // namespace

SitePermWindow::SitePermWindow() {
  SetTitle("Réglages du site");
  Resize(kWidth, kHeight);
  SetMinimumSize(kWidth, kHeight);
  SetMaximumSize(kWidth, kHeight);
  HostLabel.SetBold(true);
  HostLabel.PlaceIn(*this, {20, 16, 380, 20});
  const struct {
    platform::Label& label;
    const char* caption;
    platform::ChoiceBox& popup;
    const char* kind;
    int top;
  } rows[] = {{CamLabel, "Caméra :", CamPopup, "c", 52},
              {MicLabel, "Microphone :", MicPopup, "m", 90},
              {LocLabel, "Localisation :", LocPopup, "l", 128}};
  for (const auto& row : rows) {
    row.label.SetText(row.caption);
    row.label.PlaceIn(*this, {20, row.top + 4, 110, 20});
    row.popup.PlaceIn(*this, {140, row.top, 260, 30});
    // The handler outlives the rows table, so it captures the address of the member list and its
    // own copy of kind, never the row.
    platform::ChoiceBox* popup = &row.popup;
    const std::string kind = row.kind;
    row.popup.OnChanged = [this, kind, popup] { Changed(kind, *popup); };
  }
  NoteLabel.SetText(
      "« Demander » : le site demande l’autorisation comme d’habitude. « Bloquer » : le site ne peut plus "
      "utiliser cette fonction.");
  NoteLabel.SetWrap(true);
  NoteLabel.PlaceIn(*this, {20, 166, 380, 48});
  DoneButton.SetCaption("Terminé");
  DoneButton.SetAnchors({false, false, true, true});
  DoneButton.PlaceIn(*this, {300, 228, 100, 28});
  DoneButton.OnClicked = [this] { Close(); };
  for (platform::Label* label : {&HostLabel, &CamLabel, &MicLabel, &LocLabel})
    label->SetTextColor(kInk);
  NoteLabel.SetTextColor(kNoteInk);
}

SitePermWindow* SitePermWindow::Make() {
  auto* window = new SitePermWindow();
  window->Event_Opening();
  return window;
}

void SitePermWindow::Event_Opening() {
  Loc::Window(*this);
  Theme::Adapt(*this);
}

// Anything but "n" shows as row 0, an empty letter included.
int SitePermWindow::RowOf(const std::string& letter) { return letter == "n" ? 1 : 0; }

std::string SitePermWindow::LetterOf(int row) { return row == 1 ? "n" : "a"; }

platform::ChoiceBox& SitePermWindow::PopupFor(const std::string& kind) {
  if (kind == "c") return CamPopup;
  if (kind == "m") return MicPopup;
  return LocPopup;
}

void SitePermWindow::Setup(const std::string& host, BrowserTab* tab) {
  mHost = host;
  mTab = tab;
  HostLabel.SetText(host);
  FillPopup(CamPopup, SitePerms::Perm(host, "c"));
  FillPopup(MicPopup, SitePerms::Perm(host, "m"));
  FillPopup(LocPopup, SitePerms::Perm(host, "l"));
  mReady = true;
}

// The order of the two Add calls is what RowOf and LetterOf rely on: swapping them would store "n"
// for "Demander".
void SitePermWindow::FillPopup(platform::ChoiceBox& popup, const std::string& letter) {
  popup.RemoveAll();
  popup.Add(Loc::T("Demander"));
  popup.Add(Loc::T("Bloquer"));
  popup.Select(RowOf(letter));
}

void SitePermWindow::Changed(const std::string& kind, platform::ChoiceBox& popup) {
  // Filling the lists selects rows too: nothing is stored before Setup ends.
  if (!mReady || popup.Selected() < 0) return;
  SitePerms::SetPerm(mHost, kind, LetterOf(popup.Selected()));
  // The choice is stored even when the tab has gone; only the update of the page is skipped.
  if (BrowserTab* tab = LiveTab()) SitePerms::Apply(tab->Permissions(), tab->State().PageURL());
}

// mTab may dangle, so it is only compared by address until a window that is not closing says it
// holds it.
BrowserTab* SitePermWindow::LiveTab() const {
  if (!mTab) return nullptr;
  for (std::size_t i = 0; i < MainWindows::Count(); ++i) {
    MainWindowHooks* window = MainWindows::At(i);
    if (!window->IsClosing() && window->HasTab(mTab)) return mTab;
  }
  return nullptr;
}

void SitePermWindow::Event_Closed() {
  mReady = false;
  // The close event still runs on this object, so deletion waits for a later turn of the loop.
  platform::CallLater(0, [this] { delete this; });
}

bool SitePermWindow::Event_KeyDown(const platform::KeyEvent& e) {
  if (e.key != "Return" && e.key != "KP_Enter" && e.key != "Escape") return false;
  Close();
  return true;
}
