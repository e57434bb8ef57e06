#pragma once
// The preferences window.

class PrefsWindow {
 public:
  // Makes a preferences window and shows it.
  static PrefsWindow* MakeAndShow();
  void Show();
};

namespace PrefsPage {
// The open preferences window, or null.
extern PrefsWindow* Current;
}  // namespace PrefsPage
