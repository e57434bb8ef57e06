/*
 * Runs one small job through each library-backed feature three times: with its library present,
 * hidden by soname, and present again. The job must succeed, fail through its ordinary return
 * value, then succeed once more, so a missing library costs one feature and not the process. The
 * inputs are built once, before any library is hidden.
 */
#include "platform/shared_library.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "devtools/qr_code.h"
#include "platform/archive.h"
#include "platform/pdf_document.h"
#include "platform/picture.h"
#include "platform/plist.h"
#include "support/update_feed.h"

namespace {

TEST(SharedLibrary, AMissingLibraryIsAFailureOfTheFeatureThatNeedsIt) {
  const std::filesystem::path pdf = std::filesystem::path(testing::TempDir()) / "one-page.pdf";
  // The temporary stream closes at the end of this statement, so the whole page is on disk before
  // Open reads it.
  std::ofstream(pdf, std::ios::binary) << platform::EncodePdfPage(platform::Picture(4, 4));
  const std::string xml =
      "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>URL</key><string>https://a.test/</string></dict>"
      "</plist>";
  const std::string package = testsupport::MakePackage({{testsupport::PackageEntry::File, "a", "x"}});
  struct Case {
    const char* soname;
    std::function<bool()> works;
  } cases[] = {
      {"libpoppler-glib.so.8", [&] { return platform::PdfDocument::Open(pdf.string()).has_value(); }},
      {"libplist-2.0.so.3", [&] { return platform::plist::DictionaryString(xml, "URL").has_value(); }},
      {"libplist-2.0.so.3",
       [&] {
         // The reason must be empty exactly when the read succeeds; this is checked in the hidden
         // state too.
         std::string why;
         const bool read = platform::plist::ToJSON(xml, &why).has_value();
         EXPECT_EQ(read, why.empty()) << why;
         return read;
       }},
      {"libarchive.so.13", [&] { return platform::archive::Inspect(package).ok(); }},
      {"libqrencode.so.4", [] { return QRCode::Encode("https://a.test/").has_value(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.soname);
    EXPECT_TRUE(c.works());
    platform::HideLibraryForTests(c.soname, true);
    EXPECT_FALSE(c.works());
    // Put back before the next row, since two rows share the libplist soname and each starts by
    // expecting success.
    platform::HideLibraryForTests(c.soname, false);
    EXPECT_TRUE(c.works());
  }
  EXPECT_FALSE(platform::SharedLibrary::Open("libdorv-no-such-library.so.0"));
}

}  // namespace
