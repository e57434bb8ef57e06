#pragma once
// The rules by which a main window's chrome follows its current tab: the
// window title, the address field's text, the tooltips of the security icon
// and the star, and where the web content begins. Pure functions of what the
// tab shows, so that they hold for any window.

#include <optional>
#include <string>

namespace ChromeRules {

// What the chrome reads of the current tab.
struct TabView {
  std::string page_url;
  std::string page_title;
  std::string error_for_url;  // the failed address while the error page stands in for it
  std::string target_url;     // the address being loaded
  bool loading = false;
};

// "<tab title> — Dorv Web", or "<web app> — <tab title>" in a web-app window
// (the tab's title as tabs/tab_title.h gives it).
std::string WindowTitle(const std::string& app_name, const std::string& tab_title);
// The text the address field is to show, or nothing when it keeps its text.
std::optional<std::string> AddressText(const TabView& tab, const std::string& field_text);
// opener: the host of the page that opened a blank tab (state 3).
std::string SecurityTooltip(int state, const std::string& opener = "");
std::string StarTooltip(const std::string& page_url, bool favorite);
// The top of the web content: the chrome band (78, 108 with the favorites
// bar), the PDF bar (34) and the find bar (32); only the find bar in a web-app window.
int ContentTop(bool web_app, bool fav_bar, bool pdf_bar, bool find_bar);

}  // namespace ChromeRules
