#include "support/update_feed.h"

#include <archive.h>
#include <archive_entry.h>
#include <openssl/evp.h>
#include <openssl/x509.h>

#include <fstream>
#include <stdexcept>

#include "platform/crypto.h"
#include "support/loopback_server.h"
#include "support/temp_home.h"

namespace testsupport {

namespace fs = std::filesystem;

struct TestSigningKey::Key {
  EVP_PKEY* pkey = nullptr;
};

TestSigningKey::TestSigningKey() : key_(std::make_unique<Key>()) {
  key_->pkey = EVP_EC_gen("P-256");
  if (!key_->pkey) throw std::runtime_error("no test key");
}

TestSigningKey::~TestSigningKey() { EVP_PKEY_free(key_->pkey); }

std::string TestSigningKey::PublicHex() const {
  unsigned char* der = nullptr;
  const int length = i2d_PUBKEY(key_->pkey, &der);
  std::string bytes(reinterpret_cast<char*>(der), static_cast<std::size_t>(length));
  OPENSSL_free(der);
  return platform::crypto::HexEncode(bytes);
}

std::string TestSigningKey::SignBase64(const std::string& data) const {
  EVP_MD_CTX* ctx = EVP_MD_CTX_new();
  std::size_t length = 0;
  EVP_DigestSignInit(ctx, nullptr, EVP_sha256(), nullptr, key_->pkey);
  EVP_DigestSign(ctx, nullptr, &length, reinterpret_cast<const unsigned char*>(data.data()), data.size());
  std::string signature(length, '\0');
  EVP_DigestSign(ctx, reinterpret_cast<unsigned char*>(signature.data()), &length,
                 reinterpret_cast<const unsigned char*>(data.data()), data.size());
  EVP_MD_CTX_free(ctx);
  signature.resize(length);
  return platform::crypto::Base64Encode(signature);
}

std::string MakePackage(const std::vector<PackageEntry>& entries, bool tar) {
  std::string out;
  struct archive* writer = archive_write_new();
  if (tar) {
    archive_write_set_format_pax_restricted(writer);
    archive_write_add_filter_gzip(writer);
  } else {
    archive_write_set_format_zip(writer);
  }
  archive_write_open(
      writer, &out, nullptr,
      [](struct archive*, void* client, const void* buffer, size_t length) -> la_ssize_t {
        static_cast<std::string*>(client)->append(static_cast<const char*>(buffer), length);
        return static_cast<la_ssize_t>(length);
      },
      nullptr);
  for (const PackageEntry& e : entries) {
    struct archive_entry* entry = archive_entry_new();
    archive_entry_set_pathname(entry, e.name.c_str());
    switch (e.kind) {
      case PackageEntry::File:
        archive_entry_set_filetype(entry, AE_IFREG);
        archive_entry_set_size(entry, static_cast<la_int64_t>(e.content.size()));
        break;
      case PackageEntry::Folder:
        archive_entry_set_filetype(entry, AE_IFDIR);
        break;
      case PackageEntry::Symlink:
        archive_entry_set_filetype(entry, AE_IFLNK);
        archive_entry_set_symlink(entry, e.target.c_str());
        break;
      case PackageEntry::Hardlink:
        archive_entry_set_filetype(entry, AE_IFREG);
        archive_entry_set_hardlink(entry, e.target.c_str());
        break;
      case PackageEntry::Device:
        archive_entry_set_filetype(entry, AE_IFCHR);
        archive_entry_set_rdev(entry, 0x0103);
        break;
    }
    archive_entry_set_perm(entry, static_cast<mode_t>(e.mode));
    archive_write_header(writer, entry);
    if (e.kind == PackageEntry::File && !e.content.empty())
      archive_write_data(writer, e.content.data(), e.content.size());
    archive_entry_free(entry);
  }
  archive_write_close(writer);
  archive_write_free(writer);
  return out;
}

std::string VersionScript(const std::string& identifier, const std::string& version) {
  return "#!/bin/sh\necho '" + identifier + " " + version + "'\n";
}

std::string GoodPackage(const std::string& version, const std::string& answers_version) {
  const std::string top = "dorv-web-" + version;
  return MakePackage({
      {PackageEntry::Folder, top + "/", "", "", 0755},
      {PackageEntry::File, top + "/dorv-web",
       VersionScript("rir.ivevodu.vov", answers_version.empty() ? version : answers_version), "", 0755},
      {PackageEntry::File, top + "/README", "notes\n", "", 0644},
  });
}

std::string PublishUpdate(LoopbackServer& feed, const TestSigningKey& key, const std::string& version,
                          const std::string& package) {
  const std::string base = "https://localhost:" + std::to_string(feed.Port());
  feed.Route("/pkg.zip", {.content_type = "application/zip", .body = package});
  const std::string manifest = R"({"version":")" + version + R"(","url":")" + base + R"(/pkg.zip","sha256":")" +
                               platform::crypto::HashHex(platform::crypto::Digest::Sha256, package) +
                               R"(","size":)" + std::to_string(package.size()) + "}";
  feed.Route("/rezuvid/update.json", {.content_type = "application/json", .body = manifest});
  feed.Route("/rezuvid/update.json.sig", {.content_type = "text/plain", .body = key.SignBase64(manifest)});
  return base + "/rezuvid/update.json";
}

void MakeUserInstall(const fs::path& root, const std::string& version) {
  const fs::path folder = root / "versions" / version;
  fs::create_directories(folder);
  WriteText(folder / "dorv-web", VersionScript("rir.ivevodu.vov", version));
  fs::permissions(folder / "dorv-web", fs::perms(0755));
  fs::create_symlink(fs::path("versions") / version, root / "current");
  WriteText(root / ".dorv-web-install", "");
}

}  // namespace testsupport
