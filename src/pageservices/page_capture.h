#pragma once
// Capture of a page to a picture or a PDF: the visible area or the whole page,
// one capture at a time. A preparation script hides advertising in the page
// for the capture only, and answers with the page's size ("capready"); the
// view is then captured, and the page is put back as it was.

#include <optional>
#include <string>
#include <utility>

namespace platform {
class WebView;
class Window;
}  // namespace platform

namespace PageCapture {

// A tab as the capture sees it; the tab implements it.
class Tab {
 public:
  // The tab's web view, made now if it has none yet.
  virtual platform::WebView& Web() = 0;
  // The window that the tab's dialogs stand over; null for none.
  virtual platform::Window* DialogParent() = 0;

 protected:
  ~Tab() = default;
};

// Asks where to save ("Capture" or the cleaned title, ".png"; a name ending
// ".pdf" gives a PDF) and starts capturing the whole page or the visible area.
// Nothing while a capture runs or without a tab.
void Start(Tab* tab, bool full, const std::string& title);
// The page is laid out for a capture: payload is the width, ",", the height.
void Ready(Tab& tab, const std::string& payload);
// The tab goes away: a capture of it ends by its time-out and touches it no more.
void Forget(const Tab* tab);
// A capture is running.
bool Busy();

// The base of the suggested file name: "/", ":", backslashes, line breaks and
// tabs as "-", trimmed, at most 80 characters (trimmed again).
std::string CleanName(const std::string& title);
// The file a chosen name is saved as: the name itself when it ends in ".png"
// or ".pdf" (any case), else the name with ".png", made unique with " (1)"...
// when a file of that name exists (the chooser asked only about the name chosen).
std::string TargetPath(const std::string& chosen);
// The width and height of a "capready" payload; nothing when malformed or below 1.
std::optional<std::pair<double, double>> ParseSize(const std::string& payload);
// The script that prepares the page and answers with its size.
std::string PrepareScript(bool full);

// The failure texts, keys of the translation tables: the page gave no picture, or the
// picture could not be written into the folder "{1}".
inline constexpr const char* kFailed =
    "La capture n'a pas abouti. Essayez de nouveau une fois la page entièrement chargée.";
inline constexpr const char* kNotWritable =
    "La capture n'a pas pu être enregistrée : vous n'avez pas le droit d'écrire dans le dossier « {1} ».";
inline constexpr const char* kNoFolder =
    "La capture n'a pas pu être enregistrée : le dossier « {1} » n'existe pas.";
inline constexpr const char* kNoSpace =
    "La capture n'a pas pu être enregistrée : le disque du dossier « {1} » est plein.";

}  // namespace PageCapture
