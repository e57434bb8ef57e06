#pragma once
// Proof that the person at the keyboard is the user of the session, before
// the vault opens. Here the only way is the session password, asked by the
// password dialog and checked by the system (platform::user_auth).

#include <string>

namespace MacAuth {

// Why the other ways could not be used during the last Verify; empty here,
// as there are no others.
extern std::string Detail;
// The way that decided the last Verify.
extern std::string LastMethod;

// 0 verified, 1 refused or cancelled. Blocks while the dialog is up.
int Verify(const std::string& reason);
// The password dialog with the reason: 0 when a password was accepted, else 1.
int PasswordFallback(const std::string& reason);
// Checks the session password. After three failures in a row every check
// within 5 s x (failures - 2) of the last failure fails at once, unasked and
// uncounted; an empty password fails uncounted; an accepted one resets the count.
bool CheckPassword(const std::string& password);

}  // namespace MacAuth
