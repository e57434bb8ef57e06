#include "vault/mac_auth.h"

#include "core/loc.h"
#include "passwords/password_prompt_window.h"
#include "platform/loop.h"
#include "platform/user_auth.h"

namespace MacAuth {

std::string Detail;
std::string LastMethod;

namespace {
long long mFails = 0;
double mLastFail = 0;
}  // namespace

int Verify(const std::string& reason) {
  Detail.clear();
  LastMethod = Loc::T("mot de passe de la session");
  return PasswordFallback(reason);
}

int PasswordFallback(const std::string& reason) {
  PasswordPromptWindow prompt;
  prompt.Setup(reason);
  prompt.ShowModal();
  return prompt.Accepted ? 0 : 1;
}

bool CheckPassword(const std::string& password) {
  const double now = platform::WallSeconds();
  if (mFails >= 3 && now - mLastFail < 5.0 * double(mFails - 2)) return false;
  if (password.empty() || platform::user_auth::RealUserName().empty()) return false;
  if (platform::user_auth::CheckPassword(password)) {
    mFails = 0;
    return true;
  }
  ++mFails;
  mLastFail = now;
  return false;
}

}  // namespace MacAuth
