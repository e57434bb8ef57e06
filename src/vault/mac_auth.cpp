/*
 * Asks for the session password through a dialog supplied from outside and slows down repeated
 * guesses. Verify leads to PasswordFallback, which runs the dialog and turns its answer into 0 or
 * 1. CheckPassword is the separate step that tests a typed password and keeps the count of
 * failures. That count lives in a small file, read before a check and again once the system has
 * answered, then written back.
 */
#include "vault/mac_auth.h"

#include "core/loc.h"
#include "core/numbers.h"
#include "core/settings.h"
#include "platform/files.h"
#include "platform/loop.h"
#include "platform/user_auth.h"

namespace MacAuth {

std::string Detail;
std::string LastMethod;

namespace {

namespace files = platform::files;

// The failures in a row and the moment of the last one, as "count stamp".
constexpr const char* kFailFile = "authentification_echecs.txt";
constexpr std::uintmax_t kMaxFailFile = 256;

// last is in wall-clock seconds and matters only once count has reached 3.
struct Failures {
  long long count = 0;
  double last = 0;
};

std::function<int(const std::string&)>& VerifyHook() {
  static std::function<int(const std::string&)> hook;
  return hook;
}

std::function<bool(const std::string&)>& PasswordPrompt() {
  static std::function<bool(const std::string&)> prompt;
  return prompt;
}

std::filesystem::path FailPath() { return Settings::DataFolder() / kFailFile; }

// Read anew for every check: another run of the program may have failed since.
Failures LoadFailures() {
  files::ReadResult file = files::ReadFile(FailPath(), kMaxFailFile);
  // An unreadable file, or one without a space, counts as no failures.
  if (!file.ok()) return {};
  const std::size_t space = file.data.find(' ');
  if (space == std::string::npos) return {};
  Failures f;
  f.count = Numbers::WholePart64(Numbers::Val(file.data.substr(0, space)));
  f.last = Numbers::Val(file.data.substr(space + 1));
  if (f.count < 0) f.count = 0;
  return f;
}

void SaveFailures(const Failures& f) {
  files::WriteFileAtomic(FailPath(),
                         Numbers::Str(static_cast<std::int64_t>(f.count)) + " " + Numbers::Str(f.last),
                         {.private_mode = true});
}

}  // namespace

int Verify(const std::string& reason) {
  Detail.clear();
  LastMethod = Loc::T("mot de passe de la session");
  if (VerifyHook()) return VerifyHook()(reason);
  // No password could ever be accepted: say why instead of asking in vain.
  if (platform::user_auth::RealUserName().empty()) {
    Detail = "uid " + std::to_string(platform::user_auth::RealUid());
    return 2;
  }
  return PasswordFallback(reason);
}

int PasswordFallback(const std::string& reason) {
  // With no dialog set the function object is empty; it is tested before the call, which would
  // otherwise throw.
  const std::function<bool(const std::string&)>& prompt = PasswordPrompt();
  return prompt && prompt(reason) ? 0 : 1;
}

void SetPasswordPrompt(std::function<bool(const std::string& reason)> prompt) {
  PasswordPrompt() = std::move(prompt);
}

void CheckPassword(const std::string& password, std::function<void(bool)> done) {
  const double now = platform::WallSeconds();
  const Failures before = LoadFailures();
  // After 3 failures the wait is 5 s, after 5 it is 15 s: a third failure stamped 100 refuses
  // checks until 105.
  if (before.count >= 3 && now - before.last < 5.0 * double(before.count - 2)) return done(false);
  if (password.empty() || platform::user_auth::RealUserName().empty()) return done(false);
  platform::user_auth::CheckPasswordOffLoop(password, [now, done = std::move(done)](bool accepted) {
    // Loaded again because other checks may have ended while the system was working; the count
    // from before could be out of date.
    Failures f = LoadFailures();
    if (accepted) {
      f.count = 0;
    } else {
      ++f.count;
      // The wait runs from the moment the check was asked for, not from its answer.
      f.last = now;
    }
    SaveFailures(f);
    done(accepted);
  });
}

namespace testing {
void Reset() {
  Detail.clear();
  LastMethod.clear();
}
void SetVerifyHook(std::function<int(const std::string&)> hook) { VerifyHook() = std::move(hook); }
}  // namespace testing

}  // namespace MacAuth
