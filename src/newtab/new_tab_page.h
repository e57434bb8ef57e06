#pragma once
// The new-tab page: one file for every ordinary window, "rezuvid_newtab.html",
// written anew each time a tab is to show it.

#include <string>

namespace NewTabPage {

inline constexpr const char* kFileName = "rezuvid_newtab.html";

// The page translated and themed, its slots untouched.
std::string Template();
// Writes the page file; its address, "" when it could not be written.
std::string Write();

}  // namespace NewTabPage
