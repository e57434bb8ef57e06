#pragma once
// The window's login watch: after each load it asks the page for a login
// form (the key tool follows the answer), and a poll follows the focused login
// field of the current page to show the autofill card under it. A click on the
// card fills the page through the window's guarded fill. The poll runs only
// while it has something to follow: a login form or the reader view in the
// current tab, or a card shown; else it ends until a load or Wake.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "autofill/login_host.h"
#include "core/window_basics.h"
#include "platform/loop.h"
#include "tab/load_follower.h"

class SaveCard;
namespace platform {
class Graphics;
struct MouseEvent;
struct WheelEvent;
}  // namespace platform

// The autofill card and the watch behind it.
struct FillState {
  bool FillPollOn = false;
  BrowserTab* LoginCheckTab = nullptr;  // the last loaded tab, for the late check
  std::string FillStamp;                // what the shown card was placed for
  std::string FillKey;
  std::string FillDismissKey;
  std::string FillHost;
  std::int64_t FillShownAt = 0;
  std::string FillUser;
  int FillHoverRow = -1;  // the card row under the mouse
  std::int64_t FillQuietUntil = 0;
  bool FillExpanded = false;
  int FillRows = 1;
  int FillTop = 0;
  int FillTotal = 1;
  double FillWheel = 0;
  std::vector<std::string> FillUsers;
  std::vector<std::string> FillHosts;
  std::string FillPickHost;
  std::string FillPickUser;
};

class LoginWatch final : public LoadFollower {
 public:
  LoginWatch(LoginHost& host, const WindowBasics& window, LoginControls controls, SaveCard& save);
  void Bind();

  // After a load: the form check and the capture now, the late check of the
  // last loaded tab 1.6 s later and, unless the poll runs, its first pass
  // 350 ms later. Nothing that comes due runs once the window closes.
  void PageLoaded(TabState& tab) override;
  // The poll may have work again (the current tab shows a login form, the
  // reader opened, a card showed): its first pass 350 ms later, unless it runs.
  void Wake();

  // A closed tab: neither the watch nor the save card goes on naming it.
  void ForgetTab(const BrowserTab* tab);
  void StopPolling() { s_.FillPollOn = false; }
  void PollFocusOnce();
  void HideFill();
  // A click on a row of the card (rows: its footer line).
  void FillClicked(int row);
  // A fill request: 0 the key tool, 1 the collapsed card's account, 2 its
  // footer without the known-host index, 3 an account of the expanded card.
  void AutofillRun(int kind);
  const FillState& State() const { return s_; }

 private:
  // Asks the page whether it shows a login form; the answer lands in the
  // tab's HasLoginForm (and the key tool, for the current tab) when it comes.
  void CheckLoginForm(BrowserTab& tab);
  // 1.6 s after a load: the late check of the last loaded tab, then the capture.
  void RecheckLoginForm();
  // The tab the late check looks at: the last one loaded.
  void SetCheckTab(BrowserTab& tab);
  // Marks the poll as running; false when it ran already (the caller arms its first pass).
  bool StartPolling();
  // One pass of the poll; it starts the next one itself while it has work.
  void PollFocus();
  bool HasWork(const BrowserTab* tab) const;
  // Runs work later unless the watch has gone or its window begun closing by then.
  void Later(int delay_ms, std::function<void()> work);
  void Check(BrowserTab& tab, std::function<void()> then);
  // Whether the card may show for the current tab, before the page is asked.
  bool MayShow(BrowserTab* tab);
  void ShowFor(BrowserTab& tab, const std::string& record);
  void BackPaint(platform::Graphics& g);
  void PanelPaint(platform::Graphics& g);
  bool PanelDown(int y);
  // The row under the pointer, -1 for none; the card redraws only on a change.
  void SetHover(int row);
  bool PanelWheel(double dy);

  LoginHost& host_;
  const WindowBasics& window_;
  LoginControls c_;
  SaveCard& save_;
  FillState s_;
  platform::OneShotTimer poll_timer_;
  // The focus read under way (its tab's token) and when it began: one at a time.
  std::weak_ptr<const void> reading_;
  std::int64_t read_started_ = 0;
  std::shared_ptr<char> alive_ = std::make_shared<char>();
};
