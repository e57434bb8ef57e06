// The start page, the private start page, the QR page, the password form and manager as
// WebKit shows them: in either look every text reads on its ground (pictures of
// both looks when DORV_SHOTS names a folder).
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "core/loc.h"
#include "core/page_file.h"
#include "core/settings.h"
#include "core/settings_language.h"
#include "devtools/qr_page.h"
#include "newtab/new_tab_page.h"
#include "passwords/password_form_page.h"
#include "passwords/password_page.h"
#include "platform/appearance.h"
#include "platform/files.h"
#include "platform/picture.h"
#include "platform/snapshot.h"
#include "privacy/private_mode.h"
#include "support/colours.h"
#include "support/page_contrast.h"
#include "support/page_view.h"
#include "support/profile_stores.h"

namespace {

using platform::NavigationRequest;
using platform::PolicyDecision;

class OwnPagesLookTest : public testsupport::PageViewTest {
 protected:
  OwnPagesLookTest() : PageViewTest({800, 600}) {}
  void SetUp() override {
    PageViewTest::SetUp();
    if (HasFatalFailure()) return;
    web_->OnNavigation = [](const NavigationRequest& r) {
      return r.url.rfind("file:", 0) == 0 || r.url.rfind("about:", 0) == 0 ? PolicyDecision::Allow : PolicyDecision::Cancel;
    };
  }
  void TearDown() override {
    platform::SetAppLook(platform::AppLook::Light);
    Loc::testing::Reset();
    testsupport::Favs().Clear();
    PageViewTest::TearDown();
  }
};

std::string StartPage() {
  NewTabPage::Inputs inputs;
  inputs.engine_name = "Loupe";
  inputs.engine_url = "https://search.test/?q=";
  return PageFile::Write(NewTabPage::kFileName,
                         NewTabPage::Fill(NewTabPage::Template(), testsupport::Favs(), inputs));
}

TEST_F(OwnPagesLookTest, EveryTextReadsInEitherLook) {
  testsupport::Favs().Add("Un", "https://one.test/", "");
  testsupport::Favs().Add("Deux", "https://two.test/", "");
  struct Page {
    const char* name;
    std::function<std::string()> address;  // the page written, its file's address
    const char* then;                       // a script run once it is shown
    std::size_t at_least;                   // texts measured
  };
  const std::vector<Page> pages = {
      {"start", StartPage, "1", 4u},
      {"start-sheet", StartPage, "cz.click();1", 12u},
      {"private",
       [] { return PageFile::Write("rezuvid_prive.html", PrivateMode::NewTabPageHTML("https://search.test/")); },
       "1", 3u},
      {"qr", [] { return QRPage::WritePage("https://shop.test/a", "Boutique", false); }, "1", 4u},
      {"qr-copied", [] { return QRPage::WritePage("https://shop.test/a", "Boutique", false); },
       "document.getElementById('copy').click();1", 4u},
      {"passwordform", [] { return PasswordPage::WriteFormPage(PasswordPage::kFormFileName); },
       "document.getElementById('err').textContent='Le site est requis.';1", 8u},
      // The password manager with nothing chosen: its lists, its add button, the empty detail and the vault line.
      {"passwords", [] { return PasswordPage::WriteWindowPage(); }, "1", 8u},
  };
  platform::Color last_corner = platform::Color::RGB(128, 128, 128);
  for (const bool dark : {false, true})
    for (const char* lang : {"fr", "en"})
      for (const Page& page : pages) {
        const std::string what = std::string(lang) + "-" + page.name + (dark ? "-dark" : "-light");
        SCOPED_TRACE(what);
        Loc::testing::Reset();
        Loc::testing::SetPreferredLanguages({});
        Settings::Language().AppLanguage = lang;
        platform::SetAppLook(dark ? platform::AppLook::Dark : platform::AppLook::Light);
        const std::string url = page.address();
        ASSERT_FALSE(url.empty());
        LoadURL(url);
        ASSERT_TRUE(WaitUntil([&] {
          return Js("String(matchMedia('(prefers-color-scheme: dark)').matches)") == (dark ? "true" : "false");
        }));
        Js(page.then);
        ASSERT_TRUE(WaitUntil([&] { return Js("String(" + testsupport::PageSettledScript() + ")") == "true"; }));
        // An animation told finished can still leave its last frame's fade in the
        // computed style for a moment: the texts are read once they all show.
        std::string lines;
        EXPECT_TRUE(WaitUntil([&] {
          lines = Js(testsupport::PageContrastScript());
          return testsupport::PageTexts(lines).size() >= page.at_least;
        }));
        testsupport::ExpectPageTextsRead(lines, page.at_least);
        // A picture to look at when DORV_SHOTS names a folder.
        if (const char* folder = std::getenv("DORV_SHOTS")) {
          // Drawn once the corner is neither the grey between pages nor the last page's (the sheet
          // opens over the start page's own corner).
          const platform::Color grey = platform::Color::RGB(128, 128, 128);
          const bool same_ground = std::string(page.then) != "1";
          EXPECT_TRUE(WaitUntil([&] {
            const platform::Picture shot = platform::SnapshotContent(*window_);
            return !shot.IsEmpty() && !testsupport::Near(shot.PixelAt(4, 4), grey, 1) &&
                   (same_ground || !testsupport::Near(shot.PixelAt(4, 4), last_corner, 1));
          }));
          last_corner = platform::SnapshotContent(*window_).PixelAt(4, 4);
          platform::files::WriteFileAtomic(std::string(folder) + "/" + what + ".png",
                                           platform::SnapshotContent(*window_).EncodePNG());
        }
        LoadHTML("<body style='background:#808080'>", "about:blank");  // the next page's picture is its own
      }
}

}  // namespace
