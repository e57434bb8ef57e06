/*
 * A submitted login passes through two stages in SaveState. ReadCapture takes it from the tab
 * after a load, and EvaluateCapture later consumes it and compares it with what the vault knows to
 * choose a card mode. Show then keeps the login with the card until Hide clears the password. A
 * click to save works on copies, because the card is hidden before the vault's prompt, and success
 * brings the card back as a short confirmation. The card has no timer of its own: OnShown must
 * wake a poll that calls Watch.
 */
#include "autofill/save_card.h"

#include <algorithm>
#include <optional>

#include "autofill/account_menu.h"
#include "autofill/capture.h"
#include "core/host_key.h"
#include "core/loc.h"
#include "core/site_lists.h"
#include "core/text.h"
#include "passwords/password_page.h"
#include "passwords/password_window.h"
#include "passwords/save_popover.h"
#include "platform/canvas.h"
#include "platform/crypto.h"
#include "platform/dialogs.h"
#include "platform/graphics.h"
#include "platform/loop.h"
#include "tab/browser_tab.h"
#include "theme/theme_palette.h"
#include "vault/vault.h"

namespace {

constexpr std::int64_t kShownMicros = 90000000;
constexpr std::int64_t kDoneMicros = 2000000;
constexpr double kBackRadius = 13;  // corner arcs 26 wide

double NowMs() { return platform::WallSeconds() * 1000; }

}  // namespace

SaveCard::SaveCard(LoginHost& host, const WindowBasics& window, LoginControls controls)
    : host_(host), window_(window), c_(controls) {}

void SaveCard::Bind() {
  c_.save_back.OnPaint = [this](platform::Graphics& g) { BackPaint(g); };
  c_.save_panel.OnPaint = [this](platform::Graphics& g) { PanelPaint(g); };
  // The offsets undo the panel's margins, 16 at the left and 4 above, so that hits are measured
  // from the card's own corner, where PanelPaint draws it.
  c_.save_panel.OnMouseDown = [this](const platform::MouseEvent& e) {
    Clicked(SavePopover::HitAt(e.x - 16, e.y - 4, s_.SaveMode));
    return true;
  };
  c_.save_panel.OnMouseMove = [this](const platform::MouseEvent& e) {
    SetHover(SavePopover::HitAt(e.x - 16, e.y - 4, s_.SaveMode));
  };
  c_.save_panel.OnMouseExit = [this] { SetHover(-1); };
}

void SaveCard::ReadCapture(BrowserTab& tab) {
  SaveState& f = s_;
  // A waiting login is dropped at each load read here, even when it came from another tab: there
  // is room for one.
  f.CaptureRaw.Clear();
  f.CaptureTab = nullptr;
  if (!AccountMenu::FillablePage(tab.State().PageURL()) || tab.LoginCapture().empty()) return;
  // The login waits for a page of the site it was submitted on, as it would in
  // that site's own storage.
  const std::optional<Capture::Record> record = Capture::Parse(tab.LoginCapture().view());
  // On another origin the login stays with the tab, so a later page of its own site can still take
  // it. A record that cannot be parsed is taken here and dropped in EvaluateCapture.
  if (record && !Text::EqualsNoCase(Capture::OriginOf(record->page), Capture::OriginOf(tab.State().PageURL()))) return;
  f.CaptureRaw = tab.TakeLoginCapture();  // the tab keeps no copy
  f.CaptureTab = &tab;
  f.CaptureURL = tab.State().PageURL();
}

void SaveCard::EvaluateCapture(BrowserTab& tab) {
  SaveState& f = s_;
  if (f.CaptureRaw.empty() || f.CaptureTab != &tab) return;
  // The login leaves the state before the checks, so each refusal below drops it for good instead
  // of leaving it for a later call.
  const platform::crypto::Secret raw = std::move(f.CaptureRaw);
  if (window_.PrivateWindow() || host_.CurrentTab() != &tab || tab.HasLoginForm()) return;
  const std::optional<Capture::Record> record = Capture::Parse(raw.view());
  if (!record) return;
  Capture::Facts facts;
  facts.host = Vault::HostOfURL(f.CaptureURL);
  facts.now_ms = NowMs();
  facts.never_save = !facts.host.empty() && Settings::NeverSaveHas(facts.host);
  facts.vault_exists = Vault::Exists();
  facts.index_loaded = Vault::KnownLoaded();
  if (facts.index_loaded && !facts.host.empty()) {
    std::vector<std::string> hosts, users;
    Vault::KnownMatches(facts.host, hosts, users);
    // A login counts as known only when host and user match at the same position of the two lists;
    // the shorter list sets the limit.
    for (std::size_t i = 0; i < hosts.size() && i < users.size(); ++i)
      if (Text::EqualsNoCase(hosts[i], facts.host) && Text::EqualsNoCase(users[i], record->user))
        facts.known = true;
  }
  facts.vault_open = Vault::IsActive();
  // The stored password is compared only if the vault is already open; offering a card does not
  // raise the unlock prompt.
  if (facts.known && facts.vault_open) {
    const int index = Vault::FindExact(facts.host, record->user);
    facts.entry_found = index >= 0;
    if (facts.entry_found) facts.stored_pass = Vault::PassAt(index);
  }
  const std::string mode = Capture::Decide(*record, facts);
  if (mode.empty()) return;
  Show(mode, facts.host, record->user, record->pass, Capture::OriginOf(f.CaptureURL));
}

void SaveCard::Show(const std::string& mode, const std::string& host, const std::string& user,
                    const platform::crypto::Secret& pass, const std::string& url) {
  SaveState& f = s_;
  f.SaveMode = mode;
  f.SaveHost = host;
  f.SaveUser = user;
  f.SavePass = pass;
  f.SaveURL = url;
  // The card belongs to the tab on show now, and Watch closes it as soon as another one is
  // current.
  f.SaveTab = host_.CurrentTab();
  f.SaveHover = -1;
  f.SaveShownAt = platform::MonotonicMicros();
  Place();
  ShowCard(c_.save_back, c_.save_panel);
  // This comes last, when the card is visible: the poll it wakes treats a visible save panel as
  // work and so keeps calling Watch.
  if (OnShown) OnShown();
}

void SaveCard::Place() {
  const std::string& mode = s_.SaveMode;
  const int w = SavePopover::CardWidth();
  const int h = SavePopover::CardHeight(mode);
  // The card sits 14 from the right edge but not closer than 8 to the left one. A card 300 wide
  // gets x = 686 in a window 1000 wide, and 8 instead of -4 in one 310 wide.
  const int x = std::max(8, window_.ContentSize().width - w - 14);
  const int top = host_.AddressBottom();
  c_.save_back.SetFrame({x, top + 8, w, h});
  c_.save_panel.SetFrame({x - 16, top + 4, w + 32, h + 28});
}

void SaveCard::Hide() {
  SaveState& f = s_;
  HideCard(c_.save_back, c_.save_panel);
  f.SavePass.Clear();
  // An empty mode also makes Clicked ignore a press that arrives after the card has gone.
  f.SaveMode.clear();
  f.SaveHover = -1;
}

void SaveCard::Watch() {
  SaveState& f = s_;
  if (!c_.save_panel.IsVisible()) return;
  const std::int64_t shown_for = platform::MonotonicMicros() - f.SaveShownAt;
  // After ForgetTab the stored tab is null, so the card closes here once another tab is current.
  // The time limits are noticed only at a poll pass, so the card may stay a little longer than
  // they say.
  if (host_.CurrentTab() != f.SaveTab || shown_for > kShownMicros ||
      (Text::EqualsNoCase(f.SaveMode, "done") && shown_for > kDoneMicros))
    Hide();
}

void SaveCard::Clicked(int hit) {
  SaveState& f = s_;
  if (hit < 0 || f.SaveMode.empty() || Text::EqualsNoCase(f.SaveMode, "done")) return;
  if (hit == 0) return Hide();
  if (hit == 2) {
    Settings::NeverSaveAdd(f.SaveHost);
    return Hide();
  }
  // Hit 0 and hit 2 have returned above, so this is the save. Host, user, address and password are
  // copied first, because Hide clears the password the card holds.
  const std::string host = f.SaveHost, user = f.SaveUser, url = f.SaveURL;
  platform::crypto::Secret pass = f.SavePass;
  Hide();
  std::weak_ptr<char> alive = alive_;
  const Vault::Opened result = Vault::Unlock(Loc::T("enregistrer ce mot de passe"));
  // The window may have gone while the prompt was up; the login is dropped then.
  if (alive.expired() || result == Vault::Opened::kCancelled || window_.IsClosing()) return;
  if (result != Vault::Opened::kOpen) return host_.ShowVaultError(result);
  const int index = Vault::FindExact(host, user);
  // An existing entry gets the new password but keeps its title, address, notes and one-time code,
  // which Update is given back unchanged. A new entry counts as saved when Add returns an index of
  // 0 or more.
  const bool saved = index >= 0 ? Vault::Update(index, Vault::TitleAt(index), Vault::URLAt(index), user,
                                                pass.view(), Vault::NotesAt(index).view(), Vault::OTPAt(index).view())
                                : Vault::Add(host, url, user, pass.view(), "", "") >= 0;
  pass.Clear();
  if (!saved) {
    const std::string refusal = Vault::SaveRefusal();
    platform::dialogs::Ask({Loc::T("Le mot de passe n'a pas pu être enregistré."),
                            refusal.empty() ? Loc::T("Le coffre n'a pas pu être écrit sur le disque.") : refusal,
                            {"OK"}},
                           host_.DialogParent());
    return;
  }
  // A password window that is already open is given the changed data, or it would go on showing
  // the old list.
  if (PasswordWindow* open = PasswordPage::Current) open->PushData();
  // The confirmation carries no password. Show also restarts the card's clock, so the two seconds
  // count from here.
  Show("done", host, user, {}, url);
}

void SaveCard::ForgetTab(const BrowserTab* tab) {
  // Without its tab the waiting login can no longer pass the test in EvaluateCapture, so it brings
  // up no card.
  if (s_.CaptureTab == tab) s_.CaptureTab = nullptr;
  if (s_.SaveTab == tab) s_.SaveTab = nullptr;
}

void SaveCard::BackPaint(platform::Graphics& g) {
  g.SetColor(Theme::Panel());
  g.FillRoundRect(0, 0, g.Width(), g.Height(), kBackRadius);
}

void SaveCard::PanelPaint(platform::Graphics& g) {
  SaveState& f = s_;
  SavePopover::Draw(g, 16, 4, g.Width() - 32, g.Height() - 28, f.SaveMode,
                    f.SaveHost, f.SaveUser, f.SaveHover);
}

void SaveCard::SetHover(int hit) {
  SaveState& f = s_;
  if (hit == f.SaveHover) return;
  f.SaveHover = hit;
  c_.save_panel.Invalidate();
}
