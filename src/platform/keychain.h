#pragma once
// Generic passwords in the desktop keyring (Secret Service), found by service
// and account. Calls wait for the keyring, as the design's keychain did.
// Secrets never reach a log or an error text.

#include <optional>
#include <string>

namespace platform::keychain {

// Stores secret for (service, account), replacing any earlier one.
bool Store(const std::string& service, const std::string& account, const std::string& secret,
           std::string* error = nullptr);

// The secret for (service, account); nullopt when there is none or the
// keyring failed (error is set only then).
std::optional<std::string> Lookup(const std::string& service, const std::string& account,
                                  std::string* error = nullptr);

// Deletes the secret; true when none is left (also when there was none).
bool Delete(const std::string& service, const std::string& account, std::string* error = nullptr);

// What became of a lookup or an add, for callers that must tell a missing
// item from a keyring that cannot be used.
enum class Status {
  Ok,
  NotFound,   // no such item
  Duplicate,  // Add: an item exists already and was left as it was
  NoService,  // no Secret Service on the session bus, or no session bus
  Refused,    // the keyring is locked, or the user dismissed its prompt
  Failed,     // any other error of the keyring
};

// Find: the secret into secret (left empty unless Ok).
Status Find(const std::string& service, const std::string& account, std::string& secret);
// Add-only store: an existing item is neither replaced nor updated.
Status Add(const std::string& service, const std::string& account, const std::string& secret);

namespace testing {
// While on, every call works on items held in this process's memory instead
// of the Secret Service; turning it on or off forgets them.
void UseMemory(bool on);
// With the memory keyring, a status other than Ok is the outcome of every Find and Add.
void FailWith(Status status);
}  // namespace testing

}  // namespace platform::keychain
