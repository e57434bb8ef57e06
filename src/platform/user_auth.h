#pragma once
// The password check of the person at the keyboard: the account of the real
// uid (never $USER), verified by PAM. PAM holds a wrong answer back a few
// seconds on purpose, so the check runs off the main loop. Tests stand in for
// PAM with a hook, or give PAM a stack of their own, so that no real password
// is ever needed.

#include <functional>
#include <string>

namespace platform::user_auth {

// The login name of the real uid; empty when the system has no entry for it.
std::string RealUserName();
unsigned RealUid();

// Whether password is the current password of RealUserName() and the account
// may be used now (not expired nor locked); false for an empty password or user. Blocks while PAM works: a wrong password may be held
// back a few seconds by PAM itself.
bool CheckPassword(const std::string& password);

// CheckPassword on a worker thread; done gets the answer on the main loop.
// The copy of the password that the worker holds is wiped when it is done.
void CheckPasswordOffLoop(const std::string& password, std::function<void(bool accepted)> done);

namespace testing {
// While set, CheckPassword asks the hook, with the real uid's name, instead of PAM.
void SetCheckHook(std::function<bool(const std::string& user, const std::string& password)> hook);
// While folder is not empty, PAM reads the stack of service from folder
// instead of the system's stack of the login service.
void SetPamStack(const std::string& folder, const std::string& service);
}  // namespace testing

}  // namespace platform::user_auth
