#pragma once
// The save-password card: a login submitted in a page comes back after the
// next page of its site has loaded; when it is new or changed, the card at the
// window's top right offers to save it in the vault.

#include <cstdint>
#include <memory>
#include <string>

#include "autofill/login_host.h"

namespace platform {
class Graphics;
}

class SaveCard {
 public:
  SaveCard(LoginHost& host, LoginControls controls);
  // Hands the card's canvases their events.
  void Bind();

  // After a load: takes the login the tab's page handed over, when the loaded
  // page is of the same origin (https or localhost only).
  void ReadCapture(BrowserTab& tab);
  // At the late check: decides and shows the card, at most once per login.
  void EvaluateCapture(BrowserTab& tab);
  void Show(const std::string& mode, const std::string& host, const std::string& user,
            const std::string& pass, const std::string& url);
  void Place();
  void Hide();
  // On each tick of the focus poll: closes the card on a tab change, after
  // 90 s, and 2 s after the confirmation.
  void Watch();
  void Clicked(int hit);

 private:
  void BackPaint(platform::Graphics& g);
  void PanelPaint(platform::Graphics& g);
  // The part under the pointer, -1 for none; the card redraws only on a change.
  void SetHover(int hit);

  LoginHost& host_;
  LoginControls c_;
  std::shared_ptr<char> alive_ = std::make_shared<char>();
};
