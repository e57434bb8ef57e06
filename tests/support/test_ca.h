#pragma once
// A certificate authority of the tests' own, issuing server certificates as
// DER with the fields a test asks for.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace testsupport {

struct LeafOptions {
  std::string common_name = "shop.example";
  std::string organisation;        // none when empty
  std::vector<std::string> names;  // DNS entries; none when empty
  std::int64_t not_before = 0;     // seconds since 1970, UTC
  std::int64_t not_after = 0;
  std::string serial_hex = "1234";
  bool stray_signature = false;  // signed by a key that is not the authority's: a faulted chain
  bool self_signed = false;      // its own issuer, signed by its own key
};

class TestCA {
 public:
  TestCA();  // "Dorv Test CA", organisation "Dorv Test Authority", RSA 2048
  ~TestCA();
  TestCA(const TestCA&) = delete;
  TestCA& operator=(const TestCA&) = delete;

  std::string Issue(const LeafOptions& options) const;  // DER
  // Whether the authority's key signed the certificate, as a TLS layer checks the chain.
  bool Signed(const std::string& der) const;

 private:
  struct Keys;
  std::unique_ptr<Keys> keys_;
};

}  // namespace testsupport
