#pragma once
// Fixtures of the updater's tests: a signing key of the test's own, update
// packages built entry by entry (the odd and the hostile ones too), and a
// throw-away user-local install root.

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace testsupport {

class LoopbackServer;

// A P-256 key pair made for one test.
class TestSigningKey {
 public:
  TestSigningKey();
  ~TestSigningKey();
  TestSigningKey(const TestSigningKey&) = delete;
  TestSigningKey& operator=(const TestSigningKey&) = delete;

  // The public half as 182 hex digits (DER SubjectPublicKeyInfo).
  std::string PublicHex() const;
  // A DER signature over data's SHA-256 digest, in Base64 on one line.
  std::string SignBase64(const std::string& data) const;

 private:
  struct Key;
  std::unique_ptr<Key> key_;
};

struct PackageEntry {
  enum Kind { File, Folder, Symlink, Hardlink, Device };
  Kind kind = File;
  std::string name;
  std::string content;  // a file's bytes
  std::string target;   // a link's target
  int mode = 0644;
};

// A zip (or, with tar, a gzip-compressed tar) holding the entries in order.
std::string MakePackage(const std::vector<PackageEntry>& entries, bool tar = false);
// A program that answers --version with "<identifier> <version>".
std::string VersionScript(const std::string& identifier, const std::string& version);
// The usual package of a version: a top folder with its program.
std::string GoodPackage(const std::string& version, const std::string& answers_version = "");

// Publishes the package as that version on an https feed: "/pkg.zip", and the
// manifest naming its address, digest and size, signed with key. Answers the
// manifest's address.
std::string PublishUpdate(LoopbackServer& feed, const TestSigningKey& key, const std::string& version,
                          const std::string& package);

// <root>/versions/<version>/dorv-web, current -> versions/<version>, the marker.
void MakeUserInstall(const std::filesystem::path& root, const std::string& version);

}  // namespace testsupport
