// The session password check asks PAM both whether the password is right and
// whether the account may be used now; stacks of the test's own stand in for
// the system's.
#include "platform/user_auth.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/shared_library.h"
#include "support/temp_home.h"

namespace {

namespace fs = std::filesystem;

// Both modules must sit in the same folder; one found here and the other elsewhere does not count.
// The list covers the multiarch, plain and lib64 layouts.
bool HasPamPermitAndDeny() {
  for (const char* dir : {"/lib/x86_64-linux-gnu/security", "/usr/lib/x86_64-linux-gnu/security",
                          "/lib/aarch64-linux-gnu/security", "/usr/lib/aarch64-linux-gnu/security",
                          "/lib/security", "/usr/lib/security", "/lib64/security", "/usr/lib64/security"})
    if (fs::exists(fs::path(dir) / "pam_permit.so") && fs::exists(fs::path(dir) / "pam_deny.so")) return true;
  return false;
}

TEST(UserAuthTest, AnAccountThatMayNotBeUsedIsRefusedWhateverThePassword) {
  if (!HasPamPermitAndDeny()) GTEST_SKIP() << "pam_permit.so and pam_deny.so (Debian: libpam-modules) are missing";
  testsupport::TempHome home;
  const fs::path stack = home.Root() / "pam";
  struct Case {
    const char* auth;
    const char* account;  // pam_deny stands for an expired or locked account
    bool accepted;
  };
  // The password is the same in every row, so only the modules decide. The second row is the
  // telling one: authentication passes and the account step alone must refuse.
  const Case cases[] = {
      {"pam_permit.so", "pam_permit.so", true},
      {"pam_permit.so", "pam_deny.so", false},
      {"pam_deny.so", "pam_permit.so", false},
  };
  for (const Case& c : cases) {
    // The service file is rewritten for each row under one name. Row two reads "auth required
    // pam_permit.so", then "account required pam_deny.so"; with "required", a failing module fails
    // its step.
    testsupport::WriteText(stack / "dorv-web-test", std::string("auth required ") + c.auth +
                                                        "\naccount required " + c.account + "\n");
    platform::user_auth::testing::SetPamStack(stack.string(), "dorv-web-test");
    EXPECT_EQ(platform::user_auth::CheckPassword("any password"), c.accepted) << c.auth << ", " << c.account;
  }
  platform::user_auth::testing::SetPamStack("", "");
}

TEST(UserAuthTest, WithoutItsLibraryNoPasswordIsAccepted) {
  if (!HasPamPermitAndDeny()) GTEST_SKIP() << "pam_permit.so and pam_deny.so (Debian: libpam-modules) are missing";
  testsupport::TempHome home;
  const fs::path stack = home.Root() / "pam";
  // Both steps permit, so a refusal below can only come from the hidden library.
  testsupport::WriteText(stack / "dorv-web-test", "auth required pam_permit.so\naccount required pam_permit.so\n");
  platform::user_auth::testing::SetPamStack(stack.string(), "dorv-web-test");
  platform::HideLibraryForTests("libpam.so.0", true);
  EXPECT_FALSE(platform::user_auth::CheckPassword("any password"));
  platform::HideLibraryForTests("libpam.so.0", false);
  // The same password and stack are accepted once the library is back, which shows that the stack
  // was good all along and that the earlier failure did not stick.
  EXPECT_TRUE(platform::user_auth::CheckPassword("any password"));
  platform::user_auth::testing::SetPamStack("", "");
}

}  // namespace
