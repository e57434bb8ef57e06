#pragma once
// The password check of the person at the keyboard: the account of the real
// uid (never $USER), verified by PAM. Tests stand in for PAM with a hook, so
// that no real password is ever needed.

#include <functional>
#include <string>

namespace platform::user_auth {

// The login name of the real uid; empty when the system has no entry for it.
std::string RealUserName();

// Whether password is the current password of RealUserName(); false for an
// empty password or user. Blocks while PAM works: a wrong password may be held
// back a few seconds by PAM itself.
bool CheckPassword(const std::string& password);

namespace testing {
// While set, CheckPassword asks the hook, with the real uid's name, instead of PAM.
void SetCheckHook(std::function<bool(const std::string& user, const std::string& password)> hook);
}  // namespace testing

}  // namespace platform::user_auth
