// Loaded into the browser by bench/on_screen (LD_PRELOAD): the program's
// session password check goes to a PAM stack of the benchmark's own, in the
// folder $DORV_BENCH_PAM_DIR, as the tests point it at theirs. Nothing of the
// machine's stack or accounts is used.

#include <security/pam_appl.h>

#include <cstdlib>

extern "C" int pam_start(const char* service, const char* user, const pam_conv* conversation, pam_handle_t** handle) {
  const char* folder = std::getenv("DORV_BENCH_PAM_DIR");
  if (!folder || !*folder) return PAM_SYSTEM_ERR;  // never the machine's own stack
  return pam_start_confdir(service, user, conversation, folder, handle);
}
