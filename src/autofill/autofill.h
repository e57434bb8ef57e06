#pragma once
// Login detection and autofill: the page scripts. They all run in a script
// world of their own, in the main frame: the page sees neither their values
// nor their messages, and cannot forge them.

#include <string>
#include <string_view>

namespace Autofill {

// The script world of the login scripts, and the handler through which they
// hand a submitted login to the program.
inline constexpr const char* kWorld = "dorv-login";
inline constexpr const char* kHandler = "dorvLogin";

// Has every tab watch for logins from now on: the focus script in kWorld, and
// each login handed over kept by the tab, stamped with the program's clock.
void WatchTabs();

// Answers "1" when the page shows a visible, enabled password field or a
// field marked as a user name, else "0".
std::string CheckScript();

// Follows the focused login field (the world's global __dorvAF: kind "u" or
// "p", the field's box in the viewport and a counter raised at each new
// focusing, joined by ","; empty when no login field has the focus), and
// posts a submitted login to kHandler as the JSON text of {u, p, c, t, o}:
// user name, password, 1 for a form of two or more password fields, the time
// in ms since 1970 and the page's address. Only https pages and http pages of
// this machine post (AccountMenu::kFillableLocationJs). Installs itself once per document.
std::string FocusScript();

// What the focus script keeps: the focus record, or "".
std::string FocusReadScript();

// The page script that puts a user name and a password into the page's login
// fields: the first visible, enabled, editable password field, and the last
// text, e-mail or phone field before it (without one: the first such field
// marked as a user name, else the first). Empty values leave their field as
// it is. It answers "u", "p", "up" or "". It checks no host: it runs only
// inside the fill guard.
std::string FillScript(const std::string& user, std::string_view pass);

// Submits the form of the filled password field 450 ms later: a click on its
// submit button, else Enter key events (then requestSubmit 400 ms after).
// It checks no host either.
std::string SubmitScript();

}  // namespace Autofill
