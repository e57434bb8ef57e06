#pragma once
// The preferences page: its state object made from the settings, the page
// file written from the template with it, and the one preferences window.

#include <optional>
#include <string>

#include "prefs/default_browser.h"

class PrefsWindow;

namespace PrefsPage {

inline constexpr const char* kFileName = "rezuvid_reglages.html";

// The open preferences window, or null.
extern PrefsWindow* Current;
// The one made ahead and not shown yet, or null; never Current.
extern PrefsWindow* Ahead;
// The pane the next page opens on ("sync"); used by one build, then emptied.
extern std::string StartTab;

// "true" or "false".
std::string B(bool value);
// The page's state object: every setting the page shows, the desktop's
// browsers, the site rules and each sync's status line. current_url: the page
// the asking window showed ("" for none); glass: the view draws no background;
// desktop: the desktop's reading, when known (else browsers is null and the
// page waits for dorvBrowsers).
std::string StateJS(const std::string& current_url, bool glass,
                    const std::optional<DefaultBrowser::Desktop>& desktop = std::nullopt);
// The page translated and themed, with its "/*STATE*/" slot.
std::string Template();
// The page with a fresh state, as WritePage writes it.
std::string PageText(const std::string& current_url, bool glass,
                     const std::optional<DefaultBrowser::Desktop>& desktop = std::nullopt);
// Writes the page file with a fresh state; its address, or "" when it could
// not be written (nothing older is ever shown).
std::string WritePage(const std::string& current_url, bool glass,
                      const std::optional<DefaultBrowser::Desktop>& desktop = std::nullopt);
// Writes that page text; its address, or "".
std::string WriteText(const std::string& text);
void DeletePage();

}  // namespace PrefsPage
