// The error pages as WebKit shows them in each look: they turn dark with the
// other own pages, and every text reads on its ground.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "core/loc.h"
#include "core/settings.h"
#include "core/settings_language.h"
#include "platform/appearance.h"
#include "platform/files.h"
#include "platform/picture.h"
#include "platform/snapshot.h"
#include "support/colours.h"
#include "support/page_contrast.h"
#include "support/page_view.h"
#include "tab/error_page.h"

namespace {

// Takes two kinds of error page, in French and English, through the light look and then the dark
// one, eight passes in a single view. Each pass sets language and look before it builds the HTML,
// waits until the page reports that look and has settled, and only then reads its colours. Look
// and language live outside the fixture, so TearDown puts both back, even after an ASSERT has left
// the test midway.
class ErrorPageLookTest : public testsupport::PageViewTest {
 protected:
  ErrorPageLookTest() : PageViewTest({800, 600}) {}
  void TearDown() override {
    platform::SetAppLook(platform::AppLook::Light);
    Loc::testing::Reset();
    PageViewTest::TearDown();
  }
};

TEST_F(ErrorPageLookTest, TheErrorPagesFollowTheLookAndTheirTextsRead) {
  struct Case {
    const char* lang;
    bool certificate;
  };
  for (const bool dark : {false, true})
    for (const Case c : {Case{"fr", false}, Case{"en", false}, Case{"fr", true}, Case{"en", true}}) {
      const std::string what = std::string(c.lang) + (c.certificate ? " certificate" : " error") +
                               (dark ? " dark" : " light");
      SCOPED_TRACE(what);
      Loc::testing::Reset();
      Loc::testing::SetPreferredLanguages({});
      Settings::Language().AppLanguage = c.lang;
      platform::SetAppLook(dark ? platform::AppLook::Dark : platform::AppLook::Light);
      const std::string url = "https://shop.test/";
      LoadHTML(c.certificate ? ErrorPage::CertificateHtml(url, "Expired.")
                             : ErrorPage::Html(url, "https://search.test/"),
               url);
      // Js answers with text, hence the comparison with "true" and "false". A timeout here ends
      // the whole test, not just this pass.
      ASSERT_TRUE(WaitUntil([&] {
        return Js("matchMedia('(prefers-color-scheme: dark)').matches") == (dark ? "true" : "false");
      }));
      ASSERT_TRUE(WaitUntil([&] { return Js(testsupport::PageSettledScript()) == "true"; }));
      const std::string ground = Js("getComputedStyle(document.body).backgroundColor");
      EXPECT_EQ(ground, dark ? "rgb(30, 31, 34)" : "rgb(247, 248, 250)");
      testsupport::ExpectPageTextsRead(Js(testsupport::PageContrastScript()), 4u);
      // A picture to look at when DORV_SHOTS names a folder.
      if (const char* folder = std::getenv("DORV_SHOTS")) {
        const platform::Color painted = dark ? platform::Color::RGB(30, 31, 34) : platform::Color::RGB(247, 248, 250);
        // The picture can lag behind the styles read above, so wait until a pixel near the corner
        // has the ground's colour.
        EXPECT_TRUE(WaitUntil([&] {
          const platform::Picture shot = platform::SnapshotContent(*window_);
          return !shot.IsEmpty() && testsupport::Near(shot.PixelAt(4, 4), painted, 1);
        }));
        // The pass names the file, as in "fr certificate dark.png", so no pass overwrites
        // another's.
        platform::files::WriteFileAtomic(std::string(folder) + "/" + what + ".png",
                                         platform::SnapshotContent(*window_).EncodePNG());
      }
      // This grey is 128 in each channel, far from both grounds, so a leftover picture cannot
      // satisfy the next pass's pixel check.
      LoadHTML("<body style='background:#808080'>", "about:blank");  // the next page's picture is its own
    }
}

}  // namespace
