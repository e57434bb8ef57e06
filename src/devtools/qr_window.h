#pragma once
// The QR code card: the address of a page as a QR code to scan with a phone,
// under the page's title and address, with buttons to copy the link and to
// close. At most one is open (QRPage::Current); it closes itself when another
// window becomes active.

#include <optional>
#include <string>

#include "devtools/qr_code.h"
#include "platform/canvas.h"
#include "platform/loop.h"
#include "platform/push_button.h"
#include "platform/window.h"

class QRWindow : public platform::Window {
 public:
  static constexpr int kWidth = 380;
  static constexpr int kHeight = 470;

  // Makes the card (its opening runs); set PageURL and PageTitle, then Show.
  // It owns itself and goes on a later turn of the loop after it closes.
  static QRWindow* Make();
  // Shows the card and brings it forward.
  void Show();

  std::string PageURL;    // encoded, shown under the title, copied by "Copier le lien"
  std::string PageTitle;  // shown above the address; the address when blank

  // The card's page commands: "copy" and "close" (letter case ignored); others do nothing.
  void RunCommand(const std::string& name);
  // True once "Copier le lien" was used: the hint reads "Lien copié.".
  bool Copied() const { return mCopied; }
  // The heading the card shows.
  std::string Heading() const;

 private:
  QRWindow();
  void Event_Opening();
  void Event_Deactivated() override;
  bool Event_KeyDown(const platform::KeyEvent& e) override;
  void Event_Closed() override;
  void Card_Paint(platform::Graphics& g);

  platform::Canvas Card;
  platform::PushButton CopyButton{"Copier le lien"};
  platform::PushButton CloseButton{"Fermer"};
  std::optional<QRCode::Matrix> mCode;
  std::string mCodeFor;  // the address mCode encodes
  bool mCopied = false;
  bool mShownLongEnough = false;
  platform::OneShotTimer mShownTimer;
};

namespace QRPage {
// The open QR card, or null.
extern QRWindow* Current;
}  // namespace QRPage
