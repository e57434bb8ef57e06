#pragma once
// Proof that the person at the keyboard is the user of the session, before
// the vault opens. Here the only way is the session password, asked by the
// password dialog and checked by the system (platform::user_auth) off the
// main loop.

#include <functional>
#include <string>

namespace MacAuth {

// Why the other ways could not be used during the last Verify; empty here,
// as there are no others.
extern std::string Detail;
// The way that decided the last Verify.
extern std::string LastMethod;

// 0 verified, 1 refused or cancelled, 2 unavailable (the real uid has no
// account to check a password against; Detail says so). Returns once the
// dialog has closed.
int Verify(const std::string& reason);
// The password dialog with the reason: 0 when a password was accepted, else 1
// (also when no dialog has been set).
int PasswordFallback(const std::string& reason);
// The dialog that asks for the session password, set at start-up by the
// passwords component: it returns once closed, true when a password was accepted.
void SetPasswordPrompt(std::function<bool(const std::string& reason)> prompt);
// Checks the session password; done gets the answer on the main loop, or at
// once when the system is not asked. After three failures in a row every
// check within 5 s x (failures - 2) of the last failure fails unasked and
// uncounted; an empty password fails uncounted; an accepted one resets the
// count. The count and the time of the last failure are kept in the data
// folder, so that starting the program again does not reset them.
void CheckPassword(const std::string& password, std::function<void(bool accepted)> done);

namespace testing {
// Forgets the texts of the last Verify, as at the start of a run (the
// failures are the data folder's).
void Reset();
// While set, Verify gives the hook's answer to the reason and shows nothing.
void SetVerifyHook(std::function<int(const std::string& reason)> hook);
}  // namespace testing

}  // namespace MacAuth
