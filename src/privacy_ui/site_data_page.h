#pragma once
// The site data page: the sites that keep data in the program's lasting web
// data, filtered by name, with the removal of one site's data or of all of
// it. The page is written into the private temporary folder when its window
// loads it and deleted when the window closes; at most one window shows it.

#include <optional>
#include <string>

#include "pages/page_command.h"
#include "platform/geometry.h"

class SiteDataWindow;

namespace SiteDataPage {

inline constexpr const char* kFileName = "rezuvid_donnees.html";

// The open site data window, or null.
extern SiteDataWindow* Current;

// The open window comes to the front; otherwise a new one opens, 80 to the
// right of and 60 below the opener's top left corner when one is given, else
// centred on the first screen.
void Show(std::optional<platform::Rect> opener = std::nullopt);

// The page, styled and translated, its glass flag unfilled.
std::string Template();
// Writes the page; its address, "" when it could not be written.
std::string WritePage(bool glass);
void DeletePage();

// What one of the page's commands asks.
struct Request {
  enum Kind { None, Close, Remove, RemoveAll } kind = None;
  int index = -1;    // "del": the row's index, -1 without one
  std::string name;  // "del": the name the row showed
};
Request Read(const PageCommand::Command& command);

}  // namespace SiteDataPage
