#pragma once
// Light and dark: the desktop's preference, and the look that the application's
// own widgets draw in and that its pages see as prefers-color-scheme.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/color.h"

namespace platform {

class Window;

// Whether the desktop asks for the dark look. First the settings portal's
// org.freedesktop.appearance color-scheme (1 dark; 0, 2 and anything else
// light); when the portal does not answer, GSettings org.gnome.desktop.interface
// color-scheme ("prefer-dark" is dark), read only when that schema and key are
// installed; when neither answers, light.
// The portal is asked synchronously, never started on demand, with a time-out
// of 500 ms; after a time-out it is left alone for a minute, so a hung portal
// cannot stall the event loop at every reading.
// While the application follows the desktop (AppLook::System), each reading
// also carries the answer to the toolkit.
bool SystemPrefersDark();

// Calls changed whenever the desktop says its look changed: the settings
// portal's SettingChanged signal for org.freedesktop.appearance, and GSettings'
// change of org.gnome.desktop.interface color-scheme. Nothing is polled: with
// neither there, no change is ever told. The watch lasts for the run; a second
// call replaces the function.
void WatchSystemLook(std::function<void()> changed);

enum class AppLook { System, Light, Dark };

// Sets the look of the application's widgets and web views (GTK's
// gtk-application-prefer-dark-theme, which WebKit hands to pages as
// prefers-color-scheme). System follows the desktop: it reads it now and at
// each later SystemPrefersDark. Before the toolkit has a display the look is
// kept and applied when the display opens.
void SetAppLook(AppLook look);
AppLook CurrentAppLook();
// Whether the application is told to draw dark at present.
bool AppDrawsDark();

// ---- secondary windows ----

enum class TextControl { Label, Field, Area };  // label, one-line text field, multi-line text area

struct TextControlColours {
  std::optional<Color> background;  // none: keeps its own
  Color text;
};

// Walks the controls placed in the window, first to last, and gives each label,
// one-line text field and multi-line text area (also inside its scroller) the
// colours that recolour answers for it, given its designed text colour: the
// one a label was given (Label::SetTextColor), else black, whatever the
// toolkit's own look shows; the others' present one. Other
// controls, and the labels inside buttons, stay as they are. The colours are
// set once: they do not follow a later change of look. An exception from
// recolour ends the walk and passes on.
void RecolourTextControls(Window& window,
                          const std::function<TextControlColours(TextControl kind, Color text)>& recolour);

namespace testing {

// The text colour each label placed in the window shows, with the window's
// background colour, as the look draws them now.
struct LabelColours {
  std::string text;
  Color colour, background;
};
std::vector<LabelColours> LabelsOf(Window& window);

// Stand-ins for the two readers. portal: the color-scheme number, or nothing
// when the portal gives no answer; gsettings: the color-scheme text, or
// nothing when the schema or key is missing. An empty function stands for a
// reader that never answers.
struct SystemLookSources {
  std::function<std::optional<std::uint32_t>()> portal;
  std::function<std::optional<std::string>()> gsettings;
};
void SetSystemLookSources(SystemLookSources sources);
// Back to the desktop's own readers.
void UseRealSystemLook();
// Tells the watcher of WatchSystemLook a change, as the desktop's signals do.
void TellSystemLookChanged();

}  // namespace testing

}  // namespace platform
