#include "updater/update_manifest.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "support/update_feed.h"

namespace {

TEST(UpdateManifest, KeyOKTakesExactly182HexDigits) {
  const std::string good(182, 'a');
  struct Case {
    std::string key;
    bool ok;
  } cases[] = {
      {good, true},
      {"  " + std::string(182, 'F') + "\n", true},
      {std::string(181, 'a'), false},
      {std::string(183, 'a'), false},
      {std::string(181, 'a') + "g", false},
      {std::string(90, 'a') + " " + std::string(91, 'a'), false},
      {"", false},
  };
  for (const Case& c : cases) EXPECT_EQ(Updater::KeyOK(c.key), c.ok) << c.key;
}

TEST(UpdateManifest, VersionsCompareAsNumbersPartByPart) {
  struct Case {
    const char* a;
    const char* b;
    bool newer;
  } cases[] = {
      {"1.0.10", "1.0.9", true}, {"1.0.10", "1.0.6", true}, {"2", "1.9.9", true},  {"1.0.06", "1.0.6", false},
      {"1.1", "1.1.0", false},   {"1.1.0", "1.1", false},   {"1.0.6", "1.0.6", false}, {"1.0.6.0", "1.0.6", false},
      {"1..7", "1.0.6", true},   {"", "0", false},          {"1.0.5", "1.0.6", false}, {"1.0.7-beta", "1.0.6", true},
  };
  for (const Case& c : cases) EXPECT_EQ(Updater::VersionNewer(c.a, c.b), c.newer) << c.a << " vs " << c.b;
}

TEST(UpdateManifest, MembersReadAsText) {
  const nlohmann::json doc = nlohmann::json::parse(R"({"s":"x","n":12,"b":true,"z":null,"o":{},"a":[1]})");
  EXPECT_EQ(Updater::SV(doc["s"]), "x");
  EXPECT_EQ(Updater::SV(doc["n"]), "12");
  EXPECT_EQ(Updater::SV(doc["b"]), "True");
  EXPECT_EQ(Updater::SV(doc["z"]), "");
  EXPECT_EQ(Updater::SV(doc["o"]), "");
  EXPECT_EQ(Updater::SV(doc["a"]), "");
}

TEST(UpdateManifest, ReadingTakesTheMembersAndRefusesWhatIsMissing) {
  struct Case {
    std::string text;
    std::string error;
  } cases[] = {
      {"[1]", "L'annonce de mise à jour est illisible."},
      {"{\"version\":", "L'annonce de mise à jour est illisible."},
      {"{not json}", "L'annonce de mise à jour est illisible."},
      {R"({"url":"https://a.test/p.zip"})", "L'annonce de mise à jour est incomplète."},
      {R"({"version":"  ","url":"https://a.test/p.zip"})", "L'annonce de mise à jour est incomplète."},
      {R"({"version":"1.0.7","url":"http://a.test/p.zip"})",
       "Le fichier de mise à jour n'est pas proposé en https:// : il est refusé par sécurité."},
  };
  for (const Case& c : cases) {
    const Updater::ManifestReading r = Updater::ReadManifest(c.text);
    EXPECT_FALSE(r.ok) << c.text;
    EXPECT_EQ(r.error, c.error) << c.text;
  }

  const Updater::ManifestReading r = Updater::ReadManifest(
      "\n {\"version\": 2, \"url\": \" HTTPS://a.test/p.zip \", \"sha256\": \"ABCdef\", \"date\": \"2025-03-14\","
      " \"size\": \"4096\", \"page\": \"http://a.test/\", \"notes\": [\"one\", \"\", \"  two  \"], \"minOS\": \"99\"}\n");
  ASSERT_TRUE(r.ok);
  EXPECT_EQ(r.manifest.version, "2");
  EXPECT_EQ(r.manifest.url, "HTTPS://a.test/p.zip");
  EXPECT_EQ(r.manifest.sha256, "abcdef");
  EXPECT_EQ(r.manifest.date, "2025-03-14");
  EXPECT_EQ(r.manifest.size, 4096);
  EXPECT_EQ(r.manifest.page, "http://a.test/");
  EXPECT_EQ(r.manifest.notes, (std::vector<std::string>{"one", "two"}));
}

TEST(UpdateManifest, NotesComeFromAnArrayOrTheFrenchArray) {
  struct Case {
    const char* notes;
    std::vector<std::string> lines;
  } cases[] = {
      {R"("plain")", {}},
      {R"({"en":["a"],"fr":["b","c"]})", {"b", "c"}},
      {R"({"en":["a"]})", {}},
      {R"({"fr":"b"})", {}},
      {R"([1, true, "x"])", {"1", "True", "x"}},
  };
  for (const Case& c : cases) {
    const auto r = Updater::ReadManifest(std::string(R"({"version":"1","url":"https://a.test/","notes":)") +
                                         c.notes + "}");
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.manifest.notes, c.lines) << c.notes;
    EXPECT_EQ(r.manifest.size, 0);
  }
}

TEST(UpdateManifest, SignatureHoldsOnlyForTheExactBytesUnderTheKey) {
  testsupport::TestSigningKey key;
  testsupport::TestSigningKey other;
  const std::string manifest = R"({"version":"1.0.7","url":"https://a.test/p.zip"})";
  const std::string signature = key.SignBase64(manifest);
  ASSERT_EQ(key.PublicHex().size(), 182u);

  std::string lines;  // Base64 broken into lines of 64, with CR LF
  for (std::size_t i = 0; i < signature.size(); i += 64) lines += signature.substr(i, 64) + "\r\n";
  std::string changed = manifest;
  changed[3] ^= 1;

  struct Case {
    const char* what;
    std::string key, manifest, signature;
    bool ok;
  } cases[] = {
      {"good", key.PublicHex(), manifest, signature, true},
      {"in lines", key.PublicHex(), manifest, lines, true},
      {"upper-case key", "  " + key.PublicHex() + " ", manifest, signature, true},
      {"a byte changed", key.PublicHex(), changed, signature, false},
      {"a trailing LF", key.PublicHex(), manifest + "\n", signature, false},
      {"another key", other.PublicHex(), manifest, signature, false},
      {"garbage", key.PublicHex(), manifest, "!!not base64!!", false},
      {"empty", key.PublicHex(), manifest, "", false},
      {"not a key", std::string(182, '0'), manifest, signature, false},
      {"another's signature", key.PublicHex(), manifest, other.SignBase64(manifest), false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Updater::VerifySignature(c.key, c.manifest, c.signature), c.ok) << c.what;
}

}  // namespace
