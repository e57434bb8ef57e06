#pragma once
// The save-password card: a login submitted in a page comes back after the
// next page of its site has loaded; when it is new or changed, the card at the
// window's top right offers to save it in the vault.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "autofill/login_host.h"
#include "core/window_basics.h"
#include "platform/crypto.h"

namespace platform {
class Graphics;
}

// The login on its way to the card and the card itself.
struct SaveState {
  platform::crypto::Secret CaptureRaw;  // the login a page handed over, until the late check
  BrowserTab* CaptureTab = nullptr;
  std::string CaptureURL;
  std::string SaveMode;  // "new", "update" or "done"; empty while hidden
  std::string SaveHost;
  std::string SaveUser;
  platform::crypto::Secret SavePass;  // cleared when the card hides
  std::string SaveURL;
  BrowserTab* SaveTab = nullptr;
  int SaveHover = -1;
  std::int64_t SaveShownAt = 0;
};

class SaveCard {
 public:
  SaveCard(LoginHost& host, const WindowBasics& window, LoginControls controls);
  // Hands the card's canvases their events.
  void Bind();

  // After a load: takes the login the tab's page handed over, when the loaded
  // page is of the same origin (https or this machine only).
  void ReadCapture(BrowserTab& tab);
  // At the late check: decides and shows the card, at most once per login.
  void EvaluateCapture(BrowserTab& tab);
  void Show(const std::string& mode, const std::string& host, const std::string& user,
            const platform::crypto::Secret& pass, const std::string& url);
  // Told each time the card shows (the login watch's poll then hides it in time).
  std::function<void()> OnShown;
  void Place();
  void Hide();
  // On each tick of the focus poll: closes the card on a tab change, after
  // 90 s, and 2 s after the confirmation.
  void Watch();
  void Clicked(int hit);
  // A closed tab: the card and the waiting login let go of it.
  void ForgetTab(const BrowserTab* tab);
  const SaveState& State() const { return s_; }

 private:
  void BackPaint(platform::Graphics& g);
  void PanelPaint(platform::Graphics& g);
  // The part under the pointer, -1 for none; the card redraws only on a change.
  void SetHover(int hit);

  LoginHost& host_;
  const WindowBasics& window_;
  LoginControls c_;
  SaveState s_;
  std::shared_ptr<char> alive_ = std::make_shared<char>();
};
