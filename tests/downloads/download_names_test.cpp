// The names downloads are saved under, and the tests on addresses.
#include <gtest/gtest.h>

#include <string>

#include "downloads/download_manager.h"
#include "support/temp_home.h"

namespace {

namespace DM = DownloadManager;

TEST(DownloadNamesTest, CleanNamesLoseSeparatorsHiddenCharactersAndLeadingDots) {
  const struct {
    std::string in, out;
  } cases[] = {
      {"a/b\\c:d.txt", "a-b-c-d.txt"},
      {"  ..profile", "profile"},
      {". .bashrc", "bashrc"},
      {" . \u200B. .config.txt", "config.txt"},
      {"...", ""},
      {"\u200Bx\u202E.pdf\uFEFF", "x.pdf"},
      {"a\tb\x7f\xC2\x85.txt", "ab.txt"},
      {"  r\u00e9sum\u00e9.pdf  ", "r\u00e9sum\u00e9.pdf"},
  };
  // The input is printed on failure, since several rows differ only in characters that do not show
  // in the expected name.
  for (const auto& c : cases) EXPECT_EQ(DM::CleanFileName(c.in), c.out) << c.in;
}

TEST(DownloadNamesTest, LongNamesKeepAShortExtensionWithinTheCharacterAndByteLimits) {
  // With a short extension the base is cut to 170 characters and the extension put back: 200
  // letters plus ".pdf" give 174 characters.
  EXPECT_EQ(DM::CleanFileName(std::string(200, 'a') + ".pdf"), std::string(170, 'a') + ".pdf");
  // Twelve letters after the dot are too many to count as an extension worth keeping. The
  // 200-character name is cut plainly at 180, which falls inside the 187 leading letters, so the
  // dot goes too.
  const std::string long_extension = std::string(187, 'a') + "." + std::string(12, 'b');
  EXPECT_EQ(DM::CleanFileName(long_extension), long_extension.substr(0, 180));
  EXPECT_EQ(DM::CleanFileName(std::string(200, 'a')), std::string(180, 'a'));

  // 180 two-byte letters are 360 bytes: the name is cut on a letter's edge so
  // that its ".rezuvid.part" and numbered forms fit the system's 255 bytes.
  std::string letters;
  // Each letter takes two bytes in UTF-8, so the string is 400 bytes long for 200 characters.
  for (int i = 0; i < 200; ++i) letters += "\u00e9";
  for (const std::string& name : {letters, letters + ".pdf"}) {
    std::string clean = DM::CleanFileName(name);
    // The longest suffix tried here is 19 bytes, so the cleaned name may take 236 at most.
    EXPECT_LE(clean.size() + std::string(" (999).rezuvid.part").size(), 255u) << clean.size();
    // Guards against cutting too much: a limit of 180 bytes instead of 180 characters would fail
    // here.
    EXPECT_GT(clean.size(), 200u);
    // Without an extension find gives npos and substr keeps the whole name, so one line serves
    // both inputs.
    const std::string letters_left = clean.substr(0, clean.find('.'));
    EXPECT_EQ(letters_left.size() % 2, 0u) << "cut inside a letter";
  }
  const std::string with_extension = DM::CleanFileName(letters + ".pdf");
  EXPECT_EQ(with_extension.substr(with_extension.size() - 4), ".pdf");
}

// UniqueFile looks at what is on disk, so the test writes a file before each question that should
// get a number. The number goes up until a free name is found, and a name that is free already
// comes back unchanged.
TEST(DownloadNamesTest, UniqueFilesNumberTheBaseBeforeTheLastExtension) {
  testsupport::TempHome home;
  const auto folder = home.Root() / "dl";
  testsupport::WriteText(folder / "report.pdf", "x");
  EXPECT_EQ(DM::UniqueFile(folder, "report.pdf"), folder / "report (1).pdf");
  testsupport::WriteText(folder / "report (1).pdf", "x");
  EXPECT_EQ(DM::UniqueFile(folder, "report.pdf"), folder / "report (2).pdf");
  EXPECT_EQ(DM::UniqueFile(folder, "free.txt"), folder / "free.txt");

  // Only the last dot splits the name, and a leading dot does not count: "archive.tar.gz" is
  // numbered before ".gz", while ".profile" gets its number at the end. A trailing dot is kept
  // after the number.
  const struct {
    const char* taken;
    const char* next;
  } cases[] = {{"archive.tar.gz", "archive.tar (1).gz"},
               {".profile", ".profile (1)"},
               {"README", "README (1)"},
               {"name.", "name (1)."}};
  for (const auto& c : cases) {
    testsupport::WriteText(folder / c.taken, "x");
    EXPECT_EQ(DM::UniqueFile(folder, c.taken), folder / c.next) << c.taken;
  }
  // With no folder there is no path to offer, and the result is empty rather than a bare file
  // name.
  EXPECT_TRUE(DM::UniqueFile({}, "a.txt").empty());
}

// The query and fragment are left out and the last part of the path is decoded before it is
// cleaned, so "a%2Fb.txt" gives "a-b.txt" and not "b.txt". A path ending in a slash gives the
// fixed fallback name, and an address without a path gives its host.
TEST(DownloadNamesTest, NamesFromAddressesAndDispositions) {
  const struct {
    const char* url;
    const char* name;
  } urls[] = {
      {"https://x.org/dir/My%20File.pdf?a=1#top", "My File.pdf"},
      {"https://x.org/dir/", "telechargement"},
      {"https://x.org", "x.org"},
      {"https://x.org/a%2Fb.txt", "a-b.txt"},
  };
  for (const auto& c : urls) EXPECT_EQ(DM::FileNameFromURL(c.url), c.name) << c.url;

  // The filename* form wins over filename whichever comes first. Separators become dashes but
  // leading dots stay, as in "..-etc-x-y", which differs from what CleanFileName gives. An empty
  // result means the header names no file.
  const struct {
    const char* header;
    const char* name;
  } dispositions[] = {
      {"attachment; filename=\"r.pdf\"", "r.pdf"},
      {"attachment; filename*=UTF-8''na%C3%AFve.txt", "na\u00efve.txt"},
      {"attachment; filename=\"plain.txt\"; filename*=UTF-8''wide.txt", "wide.txt"},
      {"attachment; filename*=UTF-8''wide.txt; filename=plain.txt", "wide.txt"},
      {"attachment; FILENAME=A.PDF", "A.PDF"},
      {"attachment; filename=\"../etc/x:y\"", "..-etc-x-y"},
      {"inline", ""},
      {"attachment; filename=\"\"", ""},
      {"", ""},
  };
  for (const auto& c : dispositions) EXPECT_EQ(DM::FileNameFromDisposition(c.header), c.name) << c.header;
}

// Case, outer spaces and parameters after the semicolon do not matter to the match. A generic or
// empty type gives no extension.
TEST(DownloadNamesTest, ExtensionsOfContentTypes) {
  EXPECT_EQ(DM::ExtensionForType("Application/PDF; charset=binary"), "pdf");
  EXPECT_EQ(DM::ExtensionForType(" application/x-zip "), "zip");
  EXPECT_EQ(DM::ExtensionForType("application/vnd.openxmlformats-officedocument.spreadsheetml.sheet"),
            "xlsx");
  EXPECT_EQ(DM::ExtensionForType("application/octet-stream"), "");
  EXPECT_EQ(DM::ExtensionForType(""), "");
}

TEST(DownloadDetectionTest, AddressesThatLookLikeOrMightBeDownloads) {
  // No row expects both answers to be true: an extension at the end of the path or host makes an
  // address look like a download, while a hint in the query or path only makes it a possible one.
  // The sign-in rows get neither, although "download" is in their paths.
  const struct {
    const char* url;
    bool looks, might;
  } cases[] = {
      {"https://x.org/setup.DMG?v=2#top", true, false},
      {"ftp://x.org/setup.dmg", false, false},
      {"https://x.org/", false, false},
      {"https://x.org/a.tar.gz", true, false},
      {"https://files.zip", true, false},
      {"https://files.com", false, false},
      {"https://x.org/page?file=report.pdf", false, true},
      {"https://x.org/download/latest", false, true},
      {"https://login.x.org/download", false, false},
      {"https://x.org/oauth/download", false, false},
      {"https://x.org/authors/download", false, false},
      {"https://paid.x.org/download", false, false},
      {"https://github.com/o/r/releases/tag/v1", false, true},
      {"http://x.org/fichier?id=3", false, true},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(DM::LooksLikeDownload(c.url), c.looks) << c.url;
    EXPECT_EQ(DM::MightBeDownload(c.url), c.might) << c.url;
  }
}

TEST(DownloadDetectionTest, SignInAddressesByHostOrPath) {
  // A scheme is not required and case is ignored. The query counts as well: "a?next=/login" is a
  // sign-in address though its own path is only "/a".
  const struct {
    const char* url;
    bool auth;
  } cases[] = {
      {"accounts.x.org/x", true},
      {"https://SSO.corp.example/", true},
      {"https://corp.okta.com/app", true},
      {"https://x.org/SAML2/post", true},
      {"https://x.org/a?next=/login", true},
      {"https://x.org/files/report", false},
      {"https://x.org", false},
  };
  for (const auto& c : cases) EXPECT_EQ(DM::IsAuthURL(c.url), c.auth) << c.url;
}

}  // namespace
