/*
 * Stores, reads, replaces and deletes secrets in the real keyring of the session, so it needs a
 * running secret service. Every item sits under a service name made for this run, and the test
 * removes its items as it goes.
 */
#include "platform/keychain.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <string>

namespace {

namespace keychain = platform::keychain;

// Tests run in parallel against one keyring: each run uses a service of its own.
std::string UniqueService() {
  // The process id separates parallel runs, and the clock separates calls within one process.
  auto now = std::chrono::steady_clock::now().time_since_epoch().count();
  return "DorvTest-" + std::to_string(getpid()) + "-" + std::to_string(now);
}

TEST(KeychainTest, RoundTripAgainstTheSecretService) {
  const std::string service = UniqueService();
  std::string error;

  ASSERT_TRUE(keychain::Store(service, "alice", "first secret", &error)) << error;
  auto found = keychain::Lookup(service, "alice", &error);
  ASSERT_TRUE(found.has_value()) << error;
  EXPECT_EQ(*found, "first secret");

  // Storing again replaces; secrets come back byte for byte, case and all.
  const std::string tricky = std::string("Pa55\0wörd ", 11) + "ÉTÉ\n";
  // The explicit length of 11 bytes, with ö counting as two, carries the text past its embedded
  // zero byte; without it the string would stop after Pa55.
  ASSERT_TRUE(keychain::Store(service, "alice", tricky, &error)) << error;
  EXPECT_EQ(keychain::Lookup(service, "alice", &error), tricky);

  // Service and account both pick the item.
  ASSERT_TRUE(keychain::Store(service, "bob", "bob's", &error)) << error;
  ASSERT_TRUE(keychain::Store(service + "-other", "alice", "elsewhere", &error)) << error;
  EXPECT_EQ(keychain::Lookup(service, "bob", &error), "bob's");
  EXPECT_EQ(keychain::Lookup(service, "alice", &error), tricky);
  EXPECT_EQ(keychain::Lookup(service, "ALICE", &error), std::nullopt);

  ASSERT_TRUE(keychain::Delete(service, "alice", &error)) << error;
  // Filled beforehand to show that a lookup clears an old message.
  error = "stale";
  EXPECT_EQ(keychain::Lookup(service, "alice", &error), std::nullopt);
  EXPECT_EQ(error, "") << "a missing item is not an error";
  EXPECT_TRUE(keychain::Delete(service, "alice", &error)) << "deleting a missing item leaves none: " << error;
  EXPECT_EQ(keychain::Lookup(service, "bob", &error), "bob's");
  EXPECT_EQ(keychain::Lookup(service + "-other", "alice", &error), "elsewhere");

  // The keyring outlives the process, so leftovers would pile up.
  keychain::Delete(service, "bob");
  keychain::Delete(service + "-other", "alice");
}

}  // namespace
