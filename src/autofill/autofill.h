#pragma once
// Login detection and autofill.

#include <string>

namespace Autofill {

// The page script that follows the focused login field.
std::string FocusScript();

// The page script that puts a user name and a password into the page's login
// fields: the first visible, enabled, editable password field, and the last
// text, e-mail or phone field before it (without one: the first such field
// marked as a user name, else the first). Empty values leave their field as
// it is. It answers "u", "p", "up" or "". It checks no host: it runs only
// inside the fill guard.
std::string FillScript(const std::string& user, const std::string& pass);

}  // namespace Autofill
