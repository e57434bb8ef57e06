#pragma once
// The About box.

class AboutWindow {
 public:
  // Makes a new About box and shows it; each call makes another one.
  static void MakeAndShow();
};
