#pragma once
// The per-site permission card "Réglages du site": one choice per kind of
// request for one host (camera, microphone and location: ask or block).
// Notifications are decided where their pages ask. Every choice is stored at once and the
// page of the tab it was opened for follows it at once; there is no cancel.

#include <memory>
#include <string>

#include "platform/choice_box.h"
#include "platform/label.h"
#include "platform/push_button.h"
#include "platform/window.h"

class BrowserTab;

class SitePermWindow : public platform::Window {
 public:
  static constexpr int kWidth = 420;
  static constexpr int kHeight = 272;

  // Makes the card (its opening runs); the caller fills it with Setup, places
  // and shows it. It owns itself and goes on a later turn after it closes.
  static SitePermWindow* Make();
  // Fills the card for host and keeps tab to apply the rules to.
  void Setup(const std::string& host, BrowserTab* tab);

  // The list of choices of a kind ("c", "m", anything else: "l").
  platform::ChoiceBox& PopupFor(const std::string& kind);

  // The choice a stored letter shows: 0 ask, 1 block.
  static int RowOf(const std::string& letter);
  // The letter stored for a chosen row.
  static std::string LetterOf(int row);

 private:
  SitePermWindow();
  void Event_Opening();
  void Event_Closed() override;
  // Return and Escape close the card.
  bool Event_KeyDown(const platform::KeyEvent& e) override;
  void FillPopup(platform::ChoiceBox& popup, const std::string& letter);
  void Changed(const std::string& kind, platform::ChoiceBox& popup);
  // The tab kept by Setup while it is still open in a main window; else null.
  BrowserTab* LiveTab() const;

  platform::Label HostLabel;
  platform::Label CamLabel;
  platform::ChoiceBox CamPopup;
  platform::Label MicLabel;
  platform::ChoiceBox MicPopup;
  platform::Label LocLabel;
  platform::ChoiceBox LocPopup;
  platform::Label NoteLabel;
  platform::PushButton DoneButton;

  std::string mHost;
  BrowserTab* mTab = nullptr;
  bool mReady = false;
};
