#pragma once
// The About box: the program's icon, its name, version, copyright and rights
// lines, centred one under the other in a small window with a see-through
// title bar. Each "about" command makes a new one, shown without a parent and
// without modality; Escape, Return, Enter or the close button closes it. The
// window owns itself and goes on a later turn of the loop after it closes.

#include "platform/canvas.h"
#include "platform/label.h"
#include "platform/picture.h"
#include "platform/window.h"

class AboutWindow : public platform::Window {
 public:
  // Makes a new About box and shows it; each call makes another one.
  static AboutWindow* MakeAndShow();

  // The maker's copyright line, the same in every language.
  static constexpr const char* kCopyright = "© 2026 Dorv Web";

  platform::Picture IconPicture;  // empty when the icon could not be made
  platform::Canvas IconCanvas;
  platform::Label NameLabel;
  platform::Label VersionLabel;
  platform::Label CopyLabel;
  platform::Label RightsLabel;

  bool Event_KeyDown(const platform::KeyEvent& key) override;

 private:
  AboutWindow();
  void Event_Opening();
  void Event_Closed() override;
  void IconCanvas_Paint(platform::Graphics& g);
};
