#pragma once
// What a new main window is asked to be, handed by whoever opens it.

#include <string>

struct WindowOptions {
  std::string app;        // a web app's id: the window shows that web app; "" for a browser window
  bool is_private = false;
  std::string first_url;  // an address handed over from outside the window, its first tab; "" for none
};
