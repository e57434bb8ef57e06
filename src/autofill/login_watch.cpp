/*
 * Two asynchronous chains share FillState and both ask the page through scripts. A load runs a
 * form check at once and a second one after a delay, and that second one also hands the submitted
 * login to the save card. The poll reads the focused field, turns the answer into a card placement
 * and lets a click start a vault unlock and a fill. Answers and modal prompts can outlast the tab
 * or the window, so the code after them tests the alive_ token, the tab's life token or the
 * current tab again before it goes on. The poll is a chain of one-shot timers guarded by
 * FillPollOn, and once it ends only Wake starts it again.
 */
#include "autofill/login_watch.h"

#include <algorithm>
#include <vector>

#include "autofill/account_menu.h"
#include "autofill/autofill.h"
#include "autofill/card_place.h"
#include "autofill/save_card.h"
#include "core/host_key.h"
#include "core/loc.h"
#include "core/text.h"
#include "passwords/fill_popover.h"
#include "platform/canvas.h"
#include "platform/dialogs.h"
#include "platform/graphics.h"
#include "platform/popup_menu.h"
#include "platform/webview.h"
#include "tab/browser_tab.h"
#include "theme/theme_palette.h"
#include "vault/vault.h"

namespace {

constexpr int kLoginRecheckMs = 1600;
constexpr int kFillPollFirstMs = 350;
constexpr int kPollLoginMs = 350;
constexpr int kPollMs = 900;
constexpr int kPollAwayMs = 1000;
// Five seconds: after that PollFocusOnce starts a new read although the previous one has not
// answered.
constexpr std::int64_t kReadLimitMicros = 5000000;  // a page that never answers frees the poll
constexpr std::int64_t kPressGuardMicros = 500000;
// The minute covers the time a modal prompt or menu may stay up after a click; FillClicked cuts it
// down to kQuietMicros once the request returns.
constexpr std::int64_t kDismissMicros = 60000000;
constexpr std::int64_t kQuietMicros = 2500000;
constexpr double kBackRadius = 13;  // corner arcs 26 wide

}  // namespace

// The panel's visibility stands for both canvases. They are raised only when the card appears, the
// background first so that the panel ends up above it; a card already shown is just repainted.
void ShowCard(platform::Canvas& back, platform::Canvas& panel) {
  if (!panel.IsVisible()) {
    back.SetVisible(true);
    back.BringToFront();
    panel.SetVisible(true);
    panel.BringToFront();
  }
  back.Invalidate();
  panel.Invalidate();
}

void HideCard(platform::Canvas& back, platform::Canvas& panel) {
  if (panel.IsVisible()) panel.SetVisible(false);
  if (back.IsVisible()) back.SetVisible(false);
}

LoginWatch::LoginWatch(LoginHost& host, const WindowBasics& window, LoginControls controls, SaveCard& save)
    : host_(host), window_(window), c_(controls), save_(save) {
  // A save card shown gives the poll its watch to keep (it hides the card later).
  save_.OnShown = [this, alive = std::weak_ptr<char>(alive_)] {
    // The save card is held by reference and may outlive this object, so its callback tests the
    // token before it touches the watch.
    if (!alive.expired()) Wake();
  };
}

void LoginWatch::Bind() {
  c_.fill_back.OnPaint = [this](platform::Graphics& g) { BackPaint(g); };
  c_.fill_panel.OnPaint = [this](platform::Graphics& g) { PanelPaint(g); };
  c_.fill_panel.OnMouseDown = [this](const platform::MouseEvent& e) { return PanelDown(e.y); };
  // The card's content starts 4 below the canvas top, as PanelPaint draws it, so the pointer is
  // shifted by the same 4 before the row is looked up. PanelDown does likewise.
  c_.fill_panel.OnMouseMove = [this](const platform::MouseEvent& e) {
    SetHover(FillPopover::RowAt(e.y - 4, s_.FillRows));
  };
  c_.fill_panel.OnMouseExit = [this] { SetHover(-1); };
  c_.fill_panel.OnMouseWheel = [this](const platform::WheelEvent& e) { return PanelWheel(e.delta_y); };
}

// ---- after a load ----

void LoginWatch::PageLoaded(TabState& state) {
  // The state is resolved to a tab through its number, so a load reported for a tab that is no
  // longer in this window ends here.
  BrowserTab* loaded = host_.TabById(state.Id);
  if (!loaded) return;
  BrowserTab& tab = *loaded;
  CheckLoginForm(tab);
  save_.ReadCapture(tab);
  // A later load within the delay replaces the tab: every pending recheck then looks at the last one.
  SetCheckTab(tab);
  Later(kLoginRecheckMs, [this] { RecheckLoginForm(); });
  Wake();
}

void LoginWatch::Wake() {
  // Closing is tested first, so that StartPolling does not mark a poll as running that no timer
  // would carry. When the poll already runs, nothing is armed and there stays one chain of passes.
  if (window_.IsClosing() || !StartPolling()) return;
  poll_timer_.Start(kFillPollFirstMs, [this] { PollFocus(); });
}

void LoginWatch::Later(int delay_ms, std::function<void()> work) {
  // The weak token is tested before window_ is read, because the call may come due after this
  // object has been destroyed.
  platform::CallLater(delay_ms, [this, alive = std::weak_ptr<char>(alive_), work = std::move(work)] {
    if (alive.expired() || window_.IsClosing()) return;
    work();
  });
}

// ---- login form detection ----

void LoginWatch::Check(BrowserTab& tab, std::function<void()> then) {
  // The prefix lets both http and https pages through, so the key tool can light up on a plain
  // http page too; AutofillRun refuses the fill there. Pages of other schemes, and tabs without a
  // view, are marked as having no form without being asked, and the continuation still runs at
  // once.
  if (!Text::StartsWithNoCase(tab.State().PageURL(), "http") || !tab.HasView()) {
    tab.LoginFormFound(false);
    if (host_.CurrentTab() == &tab) host_.SetKeyOn(false);
    if (then) then();
    return;
  }
  std::weak_ptr<char> alive = alive_;
  std::weak_ptr<const void> life = tab.LifeToken();
  // The count taken now is compared when the answer comes: if another page has begun in the tab,
  // the answer describes the old one and is dropped, along with the continuation.
  const std::int64_t document = tab.BeginCount();
  BrowserTab* target = &tab;
  tab.Web().RunScriptIn(Autofill::kWorld, Autofill::CheckScript(),
                        [this, alive, life, document, target, then](const platform::ScriptResult& r) {
                          if (alive.expired() || life.expired() || window_.IsClosing()) return;
                          // Moved to another window, or another page began meanwhile.
                          if (!host_.HasTab(target) || target->BeginCount() != document) return;
                          // A script that failed counts as "no form", so an earlier positive
                          // answer does not linger.
                          const bool found = r.ok && r.text == "1";
                          target->LoginFormFound(found);
                          if (found) target->Web().RunScriptIn(Autofill::kWorld, Autofill::FocusScript());
                          // The tab's own flag is set even in the background, but the key tool
                          // belongs to the window and follows only the tab on show.
                          if (host_.CurrentTab() == target) host_.SetKeyOn(found);
                          if (then) then();
                        });
}

void LoginWatch::CheckLoginForm(BrowserTab& tab) { Check(tab, {}); }

void LoginWatch::RecheckLoginForm() {
  BrowserTab* tab = s_.LoginCheckTab;
  if (window_.IsClosing() || !tab || !host_.HasTab(tab)) return;
  // With a form already found there is no need to ask again. The call still matters:
  // EvaluateCapture takes the waiting login out of its state and, because of the form, shows no
  // card.
  if (tab->HasLoginForm()) {
    save_.EvaluateCapture(*tab);
    return;
  }
  std::weak_ptr<char> alive = alive_;
  // The capture is judged only after this second answer, since a form that the page added after
  // its load would otherwise be missed and the login taken for accepted.
  Check(*tab, [this, alive, tab] {
    if (!alive.expired() && host_.HasTab(tab)) save_.EvaluateCapture(*tab);
  });
}

void LoginWatch::SetCheckTab(BrowserTab& tab) { s_.LoginCheckTab = &tab; }

// LoginCheckTab is a plain pointer, so it must be dropped here before the tab goes away.
void LoginWatch::ForgetTab(const BrowserTab* tab) {
  if (s_.LoginCheckTab == tab) s_.LoginCheckTab = nullptr;
  save_.ForgetTab(tab);
}

// ---- the focus poll ----

bool LoginWatch::StartPolling() {
  if (s_.FillPollOn) return false;
  s_.FillPollOn = true;
  return true;
}

void LoginWatch::PollFocus() {
  // StopPolling only clears the flag; a pass already armed still comes due and ends here without
  // arming another.
  if (window_.IsClosing() || !s_.FillPollOn) return;
  // The save card is watched before the key test, so its time limits also run while the window is
  // in the background.
  save_.Watch();
  const bool key = window_.WindowIsKey();
  if (key) PollFocusOnce();
  BrowserTab* tab = host_.CurrentTab();
  // The flag must be cleared when the chain stops, or StartPolling would believe it still runs and
  // Wake would do nothing.
  if (!HasWork(tab)) {
    s_.FillPollOn = false;
    return;
  }
  // The next pass comes after 1000 ms in a window without the keyboard, 350 ms on a page with a
  // login form, and 900 ms when only the reader or a card keeps the poll going.
  poll_timer_.Start(!key ? kPollAwayMs : tab && tab->HasLoginForm() ? kPollLoginMs : kPollMs, [this] { PollFocus(); });
}

bool LoginWatch::HasWork(const BrowserTab* tab) const {
  return (tab && (tab->HasLoginForm() || tab->ReaderActive())) || c_.fill_panel.IsVisible() ||
         c_.save_panel.IsVisible();
}

bool LoginWatch::MayShow(BrowserTab* tab) {
  if (!tab || window_.IsClosing()) return false;
  // The field's position goes into the placement as the page gave it, with no zoom factor, so the
  // card shows only at a zoom of exactly 1.
  if (!tab->HasLoginForm() || host_.AddressFocused() || host_.SuggestShown() || tab->ZoomLevel() != 1.0)
    return false;
  if (platform::MonotonicMicros() < s_.FillQuietUntil) return false;
  return AccountMenu::FillablePage(tab->State().PageURL());
}

void LoginWatch::PollFocusOnce() {
  BrowserTab* tab = host_.CurrentTab();
  // The reader is synced before the card's conditions are tested, because a reader page usually
  // meets none of them and would return below.
  if (tab && tab->ReaderActive()) host_.SyncReaderState();
  if (!MayShow(tab) || !tab->HasView()) {
    HideFill();
    return;
  }
  // One read at a time: a slow page skips passes instead of piling them up.
  const std::int64_t now = platform::MonotonicMicros();
  // The token in reading_ expires with its tab, so closing a slow tab frees the poll at once;
  // otherwise the read is given up after the limit.
  if (!reading_.expired() && now - read_started_ < kReadLimitMicros) return;
  std::weak_ptr<const void> life = tab->LifeToken();
  reading_ = life;
  read_started_ = now;
  std::weak_ptr<char> alive = alive_;
  tab->Web().RunScriptIn(Autofill::kWorld, Autofill::FocusReadScript(),
                         [this, alive, life, tab](const platform::ScriptResult& r) {
                           if (alive.expired()) return;
                           reading_.reset();
                           if (life.expired()) return;
                           // The page answered late: only for the tab still shown, on the same terms.
                           if (host_.CurrentTab() != tab || !MayShow(tab)) {
                             HideFill();
                             return;
                           }
                           ShowFor(*tab, r.ok ? r.text : "");
                         });
}

void LoginWatch::ShowFor(BrowserTab& tab, const std::string& record_text) {
  FillState& f = s_;
  const std::optional<CardPlace::FocusRecord> record = CardPlace::ParseRecord(record_text);
  if (!record) return HideFill();
  // The key names one focus on one page. A record with another counter gives another key, which
  // ends an earlier dismissal and collapses the card again.
  const std::string key = tab.State().PageURL() + "#" + record->counter;
  if (Text::EqualsNoCase(key, f.FillDismissKey) || !Vault::Exists()) return HideFill();
  const std::string host = Vault::HostOfURL(tab.State().PageURL());
  if (host.empty()) return HideFill();
  std::string user;
  const bool index = Vault::KnownLoaded();
  // Only a loaded index can prove that the site has no account. Without it the card still shows,
  // with whatever user KnownFor was not asked for left empty.
  if (index && Vault::KnownFor(host, user) == 0) return HideFill();
  f.FillUser = user;
  if (!Text::EqualsNoCase(key, f.FillKey)) {
    f.FillExpanded = false;
    f.FillTop = 0;
  }
  f.FillUsers.clear();
  f.FillHosts.clear();
  // No account has exactly this host although some match it, so there is no single account to
  // propose and the list opens directly.
  if (index && Vault::KnownExactCount(host) == 0) f.FillExpanded = true;
  if (f.FillExpanded && index) Vault::KnownMatches(host, f.FillHosts, f.FillUsers);
  // Collapsed, or expanded with no match to list: one row stands for the site itself, so the two
  // lists are not empty when the card is drawn.
  if (f.FillUsers.empty()) {
    f.FillExpanded = false;
    f.FillUsers = {user};
    f.FillHosts = {host};
  }
  f.FillTotal = std::max<int>(1, static_cast<int>(f.FillUsers.size()));

  const platform::Rect view = tab.Web().Frame();
  const platform::Size size = window_.ContentSize();
  const int content_top = window_.ContentTop();
  CardPlace::Input in;
  in.view_left = view.x;
  in.origin_top = view.y;
  in.content_top = content_top;
  in.window_width = size.width;
  in.window_height = size.height;
  in.field_x = record->x;
  in.field_y = record->y;
  in.field_height = record->height;
  in.total = f.FillTotal;
  in.expanded = f.FillExpanded;
  in.top = f.FillTop;
  const CardPlace::Placement place = CardPlace::Place(in);
  // The placement may settle on fewer rows or another first row than asked, so both are stored
  // back for drawing, clicks and the wheel.
  f.FillRows = place.rows;
  f.FillTop = place.top;

  const std::string stamp = key + "|" + record_text + "|" + std::to_string(size.width) + "x" +
                            std::to_string(size.height) + "|" + std::to_string(content_top) + "|" + user +
                            "|" +
                            (f.FillExpanded ? "1" : "0") + std::to_string(f.FillRows) + "|" +
                            std::to_string(f.FillTop);
  // An unchanged stamp leaves the card alone. Going on would set FillShownAt at each pass, 350 ms
  // apart, and the 500 ms press guard would then swallow each click.
  if (c_.fill_panel.IsVisible() && Text::EqualsNoCase(stamp, f.FillStamp)) return;
  f.FillStamp = stamp;
  f.FillShownAt = platform::MonotonicMicros();
  f.FillKey = key;
  f.FillHost = host;
  c_.fill_back.SetFrame(place.card);
  c_.fill_panel.SetFrame(place.panel);
  ShowCard(c_.fill_back, c_.fill_panel);
}

// The account lists, FillKey and FillHost stay as they are; FillClicked still reads the lists
// after hiding. Expansion and scroll are reset, so a caller that needs them must copy them first.
void LoginWatch::HideFill() {
  FillState& f = s_;
  HideCard(c_.fill_back, c_.fill_panel);
  f.FillStamp.clear();
  f.FillHoverRow = -1;
  f.FillExpanded = false;
  f.FillTop = 0;
}

// ---- the card ----

void LoginWatch::BackPaint(platform::Graphics& g) {
  g.SetColor(Theme::Panel());
  g.FillRoundRect(0, 0, g.Width(), g.Height(), kBackRadius);
}

void LoginWatch::PanelPaint(platform::Graphics& g) {
  FillState& f = s_;
  // The margins leave room for the shadow: 16 on each side, 4 above and 24 below. A canvas 332
  // wide thus draws content 300 wide.
  FillPopover::Draw(g, 16, 4, g.Width() - 32, g.Height() - 28, f.FillUsers, f.FillHosts, f.FillExpanded, f.FillHost,
                    f.FillRows, f.FillHoverRow, f.FillTop, f.FillTotal);
}

bool LoginWatch::PanelDown(int y) {
  FillState& f = s_;
  // A press that lands as the card appears or moves under the pointer is not meant for it.
  if (platform::MonotonicMicros() - f.FillShownAt < kPressGuardMicros) return true;
  const int row = FillPopover::RowAt(y - 4, f.FillRows);
  if (row >= 0) FillClicked(row);
  return true;
}

void LoginWatch::SetHover(int row) {
  FillState& f = s_;
  if (row == f.FillHoverRow) return;
  f.FillHoverRow = row;
  c_.fill_panel.Invalidate();
}

bool LoginWatch::PanelWheel(double dy) {
  FillState& f = s_;
  if (!f.FillExpanded || f.FillRows >= f.FillTotal) return true;
  // Fractions add up between events: three moves of 0.4 make 1.2, which scrolls one row and keeps
  // 0.2. At either end of the list whole steps are used up without effect, so they do not delay a
  // turn back. With 8 accounts and 5 rows, FillTop stays between 0 and 3.
  f.FillWheel += dy;
  bool changed = false;
  for (; f.FillWheel >= 1; f.FillWheel -= 1)
    if (f.FillTop < f.FillTotal - f.FillRows) {
      ++f.FillTop;
      changed = true;
    }
  for (; f.FillWheel <= -1; f.FillWheel += 1)
    if (f.FillTop > 0) {
      --f.FillTop;
      changed = true;
    }
  if (changed) {
    // The empty stamp makes the next poll pass place the card again with the new first row, which
    // also starts the press guard anew.
    f.FillStamp.clear();
    c_.fill_panel.Invalidate();
  }
  return true;
}

// ---- filling ----

void LoginWatch::FillClicked(int row) {
  FillState& f = s_;
  std::weak_ptr<char> alive = alive_;
  if (f.FillExpanded) {
    // The row counts from the first visible account: with FillTop 2, row 1 is account 3. The user
    // and host are copied before HideFill sets FillTop back to 0. A row outside the visible
    // accounts, such as the footer, opens the passwords instead.
    const int at = f.FillTop + row;
    const bool account = row >= 0 && row < f.FillRows && at < static_cast<int>(f.FillUsers.size()) &&
                         at < static_cast<int>(f.FillHosts.size());
    const std::string user = account ? f.FillUsers[static_cast<std::size_t>(at)] : "";
    const std::string host = account ? f.FillHosts[static_cast<std::size_t>(at)] : "";
    // The key keeps the card away from this same field even after the quiet time has run out.
    f.FillDismissKey = f.FillKey;
    HideFill();
    f.FillQuietUntil = platform::MonotonicMicros() + kDismissMicros;
    if (account) {
      f.FillPickHost = host;
      f.FillPickUser = user;
      AutofillRun(3);
    } else {
      host_.ShowPasswords();
    }
  } else {
    if (row == 1 && Vault::KnownLoaded()) {
      // Expanding goes through a normal pass, which fills the lists and places the taller card. If
      // a read is already under way, its answer does this instead, as ShowFor looks at the flag
      // only then.
      f.FillExpanded = true;
      f.FillStamp.clear();
      PollFocusOnce();
      return;
    }
    f.FillDismissKey = f.FillKey;
    HideFill();
    f.FillQuietUntil = platform::MonotonicMicros() + kDismissMicros;
    if (row == 0) {
      f.FillPickUser = f.FillUsers.empty() ? "" : f.FillUsers.front();
      f.FillPickHost = f.FillHosts.empty() ? "" : f.FillHosts.front();
      AutofillRun(1);
    } else {
      AutofillRun(2);
    }
  }
  // The request may have closed the window (its prompt and menu are modal).
  if (!alive.expired()) s_.FillQuietUntil = platform::MonotonicMicros() + kQuietMicros;
}

void LoginWatch::AutofillRun(int kind) {
  BrowserTab* tab = host_.CurrentTab();
  if (!tab) return;
  if (!AccountMenu::FillablePage(tab->State().PageURL())) {
    platform::dialogs::Ask(
        {Loc::T("Remplissage refusé sur cette page"),
         Loc::T("La page n'est pas sécurisée (http) : un mot de passe rempli ici pourrait être "
                "lu par d'autres. Les mots de passe ne se remplissent que sur des pages https."),
         {"OK"}},
        host_.DialogParent());
    return;
  }
  std::weak_ptr<char> alive = alive_;
  std::weak_ptr<const void> life = tab->LifeToken();
  // The unlock may run a modal prompt, so the tab, its page and the window are all looked at again
  // below, and the host is taken from the page shown afterwards.
  const Vault::Opened result = Vault::Unlock(Loc::T("remplir le mot de passe de ce site"));
  // The window or the tab may have gone while the prompt was up.
  if (alive.expired() || window_.IsClosing() || result == Vault::Opened::kCancelled) return;
  if (result != Vault::Opened::kOpen) {
    host_.ShowVaultError(result);
    return;
  }
  if (life.expired() || host_.CurrentTab() != tab) return;
  FillState& f = s_;
  const std::string host = Vault::HostOfURL(tab->State().PageURL());
  const std::vector<int> list = Vault::FindForHost(host);
  // An account of the expanded card is found again by user and host, because the card was filled
  // from the known index and not with vault positions. If the vault holds no such pair, nothing is
  // filled.
  if (kind == 3) {
    for (int i : list)
      if (Text::EqualsNoCase(Vault::UserAt(i), f.FillPickUser) &&
          Text::EqualsNoCase(Vault::HostAt(i), f.FillPickHost))
        return host_.FillCredential(tab, i, true);
    return;
  }
  std::vector<int> exact;
  for (int i : list)
    if (Text::EqualsNoCase(Vault::HostAt(i), host)) exact.push_back(i);
  // The picked user wins among the entries of exactly this host, and the first entry serves when
  // none matches. With no exact entry, the request falls through to the account menu.
  if (kind == 1 && !exact.empty()) {
    int pick = exact.front();
    if (!f.FillPickUser.empty())
      for (int i : exact)
        if (Text::EqualsNoCase(Vault::UserAt(i), f.FillPickUser)) {
          pick = i;
          break;
        }
    f.FillPickUser.clear();
    f.FillPickHost.clear();
    return host_.FillCredential(tab, pick, true);
  }
  // The key tool fills directly when DirectFill gives an index, and without submitting, unlike the
  // picks on the card. A negative result leads to the menu.
  if (kind == 0)
    if (const int only = AccountMenu::DirectFill(host, list); only >= 0)
      return host_.FillCredential(tab, only, false);
  // The choice may come after the window has begun closing, so it is tested like any other late
  // answer.
  const auto chosen = [this, alive](const std::string& tag) {
    if (!alive.expired() && !window_.IsClosing()) host_.HandleAutofillMenu(tag);
  };
  platform::popup::Show(host_.MenuAnchor(), AccountMenu::Items(host, list, kind == 2), chosen);
}
