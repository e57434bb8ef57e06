#pragma once
// The password manager's page: the vault's entries as page data (never a
// password or a note), written into the private temporary folder for the
// manager window to load.

#include <string>

class PasswordWindow;

namespace PasswordPage {

inline constexpr const char* kFileName = "rezuvid_motsdepasse.html";

// The open password manager window, or null: there is never more than one.
extern PasswordWindow* Current;

// A script array of one record per entry, trash included, in vault order:
// {id:'…',t:'…',u:'…',h:'…',n:'…',d:…} (id, title, address, host, user name,
// trash time in milliseconds, 0 when live).
std::string DataJS();
// The page, translated and themed, with its data placeholder.
std::string Template();
// Writes the page, with the entries while the vault is open ("[]" else);
// returns its address, also when the file could not be written.
std::string WriteWindowPage();
// Deletes the page file; any failure is ignored.
void DeleteTempPage();

}  // namespace PasswordPage
