#pragma once
// Whether a command item is enabled, read from a window's state at the moment
// the menu bar is used: the rule of the command's row in the registry, or the
// rule of its prefix. A tag no rule names is enabled.

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace CommandRules {

// What the rules read of a window and its current tab.
struct Facts {
  bool has_tab = false;       // the window has a current tab
  std::string url;            // its address
  bool web_page = false;      // it shows a page that is neither empty nor one of the program's own
  bool is_pdf = false;
  bool is_loading = false;
  bool can_go_back = false;
  bool can_go_forward = false;
  bool is_favorite = false;   // its address is a favorite
  int security = 0;           // 1 https, 2 http (the failed address on the error page), 0 otherwise
  std::function<bool()> zelto_installed;  // asked only for "openzelto"
  bool is_private = false;
  std::string app_mode_id;    // the web app of a web-app window
  int responsive_w = 0;       // 0 while responsive mode is off
  bool split_active = false;
  std::size_t closed_tabs = 0;  // addresses that can be reopened
  std::size_t tab_count = 0;
  std::size_t history_count = 0;
};

bool IsEnabled(std::string_view tag, const Facts& facts);

}  // namespace CommandRules
