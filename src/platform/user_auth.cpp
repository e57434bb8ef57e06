#include "platform/user_auth.h"

#include <pwd.h>
#include <security/pam_appl.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "platform/crypto.h"
#include "platform/off_loop.h"
#include "platform/shared_library.h"

namespace platform::user_auth {
namespace {

// The stack that logs the user in on a console: present on every system,
// and the one screen lockers lean on for the same question.
constexpr const char* kService = "login";

struct PamStack {
  std::string folder, service;
};

PamStack& TestStack() {
  static PamStack stack;
  return stack;
}

std::function<bool(const std::string&, const std::string&)>& CheckHook() {
  static std::function<bool(const std::string&, const std::string&)> hook;
  return hook;
}

void FreeReplies(pam_response* replies, int count) {
  for (int i = 0; i < count; ++i) {
    if (!replies[i].resp) continue;
    explicit_bzero(replies[i].resp, std::strlen(replies[i].resp));
    std::free(replies[i].resp);
  }
  std::free(replies);
}

// Answers the password questions with the password; informative messages
// need no answer; any other question (a user name, a token) has none here.
int Converse(int count, const pam_message** messages, pam_response** out, void* data) noexcept {
  if (count <= 0 || count > PAM_MAX_NUM_MSG || !out) return PAM_CONV_ERR;
  const char* password = static_cast<const char*>(data);
  auto* replies = static_cast<pam_response*>(std::calloc(std::size_t(count), sizeof(pam_response)));
  if (!replies) return PAM_BUF_ERR;
  for (int i = 0; i < count; ++i) {
    switch (messages[i]->msg_style) {
      case PAM_PROMPT_ECHO_OFF:
        replies[i].resp = strdup(password);
        if (!replies[i].resp) {
          FreeReplies(replies, count);
          return PAM_BUF_ERR;
        }
        break;
      case PAM_ERROR_MSG:
      case PAM_TEXT_INFO:
        break;
      default:
        FreeReplies(replies, count);
        return PAM_CONV_ERR;
    }
  }
  *out = replies;
  return PAM_SUCCESS;
}

// Opened at the first check: the library and the few it pulls in cost every
// start their loading otherwise.
struct Pam {
  decltype(&pam_start) start;
  decltype(&pam_start_confdir) start_confdir;  // only a test's own stack needs it
  decltype(&pam_authenticate) authenticate;
  decltype(&pam_acct_mgmt) acct_mgmt;
  decltype(&pam_end) end;
};

const Pam* PamFunctions() {
  return LoadFunctions<Pam>("libpam.so.0", [](const SharedLibrary& library, Pam& f) {
    library.FindAsLinked("pam_start_confdir", f.start_confdir);
    return library.FindAsLinked("pam_start", f.start) && library.FindAsLinked("pam_authenticate", f.authenticate) &&
           library.FindAsLinked("pam_acct_mgmt", f.acct_mgmt) && library.FindAsLinked("pam_end", f.end);
  });
}

}  // namespace

std::string RealUserName() {
  long size = sysconf(_SC_GETPW_R_SIZE_MAX);
  std::vector<char> buffer(size > 0 ? std::size_t(size) : 16384);
  passwd entry{};
  passwd* found = nullptr;
  if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || !found || !found->pw_name)
    return "";
  return found->pw_name;
}

unsigned RealUid() { return static_cast<unsigned>(getuid()); }

bool CheckPassword(const std::string& password) {
  const std::string user = RealUserName();
  if (user.empty() || password.empty()) return false;
  if (CheckHook()) return CheckHook()(user, password);
  const Pam* pam = PamFunctions();
  if (!pam) return false;
  pam_conv conversation{&Converse, const_cast<char*>(password.c_str())};
  pam_handle_t* handle = nullptr;
  const PamStack& stack = TestStack();
  if (!stack.folder.empty() && !pam->start_confdir) return false;
  const int started = stack.folder.empty()
                          ? pam->start(kService, user.c_str(), &conversation, &handle)
                          : pam->start_confdir(stack.service.c_str(), user.c_str(), &conversation,
                                               stack.folder.c_str(), &handle);
  if (started != PAM_SUCCESS) return false;
  int status = pam->authenticate(handle, PAM_SILENT | PAM_DISALLOW_NULL_AUTHTOK);
  // The right password of an account that has expired, is locked or may not
  // log in now opens nothing: the account's own rules have the last word.
  if (status == PAM_SUCCESS) status = pam->acct_mgmt(handle, PAM_SILENT | PAM_DISALLOW_NULL_AUTHTOK);
  pam->end(handle, status);
  return status == PAM_SUCCESS;
}

void CheckPasswordOffLoop(const std::string& password, std::function<void(bool)> done) {
  auto held = std::make_shared<crypto::Secret>(password);
  RunOffLoop<bool>(
      [held] {
        std::string plain = held->str();
        const bool accepted = CheckPassword(plain);
        crypto::Wipe(plain);
        held->Clear();
        return accepted;
      },
      std::move(done));
}

namespace testing {
void SetPamStack(const std::string& folder, const std::string& service) {
  TestStack() = {folder, service};
}

void SetCheckHook(std::function<bool(const std::string&, const std::string&)> hook) {
  CheckHook() = std::move(hook);
}
}  // namespace testing

}  // namespace platform::user_auth
