// The feedback page as WebKit shows it in each look: a focused field wears the
// mode's accent border and halo, which the dark rules must not take away.
#include <gtest/gtest.h>

#include <string>

#include "cards/feedback_page.h"
#include "core/loc.h"
#include "core/settings_language.h"
#include "platform/appearance.h"
#include "support/page_contrast.h"
#include "support/page_view.h"

namespace {

class FeedbackPageLookTest : public testsupport::PageViewTest {
 protected:
  // A screen of its own: a field shows its focus only in the active window.
  FeedbackPageLookTest() : PageViewTest({560, 680}, "1000x800x24") {}
  void SetUp() override {
    PageViewTest::SetUp();
    if (HasFatalFailure()) return;
    Loc::testing::Reset();
    Settings::Language().AppLanguage = "fr";
    window_->Present();
    ASSERT_TRUE(WaitUntil([&] { return window_->IsActive(); }));
    web_->GrabFocus();
  }
  void TearDown() override {
    platform::SetAppLook(platform::AppLook::Light);
    FeedbackPage::StartMode = "bug";
    FeedbackPage::DeletePage();
    Loc::testing::Reset();
    PageViewTest::TearDown();
  }
  // The border colour and the shadow of a field, once it has the focus.
  std::string FocusedLook(const std::string& id) {
    return Js("var f=document.getElementById('" + id + "');f.focus();var s=getComputedStyle(f);"
              "(document.activeElement===f)+' '+s.borderTopColor+' '+s.boxShadow");
  }
};

TEST_F(FeedbackPageLookTest, AFocusedFieldWearsTheAccentInBothLooks) {
  struct Case {
    platform::AppLook look;
    std::string mode, look_of_focus;
  };
  const std::string bug = "true rgb(255, 106, 61) rgba(255, 106, 61, 0.12)";
  const std::string idea = "true rgb(138, 92, 246) rgba(110, 100, 246, 0.12)";
  for (const Case& c : {Case{platform::AppLook::Light, "bug", bug}, Case{platform::AppLook::Dark, "bug", bug},
                        Case{platform::AppLook::Dark, "idea", idea}}) {
    platform::SetAppLook(c.look);
    FeedbackPage::StartMode = c.mode;
    LoadURL(FeedbackPage::WritePage(false));
    const bool dark = c.look == platform::AppLook::Dark;
    ASSERT_TRUE(WaitUntil([&] { return Js("matchMedia('(prefers-color-scheme: dark)').matches") ==
                                       (dark ? "true" : "false"); }));
    // Every text reads on its ground in the dark look.
    if (dark) {
      ASSERT_TRUE(WaitUntil([&] { return Js(testsupport::PageSettledScript()) == "true"; }));
      testsupport::ExpectPageTextsRead(Js(testsupport::PageContrastScript()), 4u);
    }
    for (const std::string id : {"t", "d"}) {
      // The colours ease in: the look is read once it has settled.
      std::string seen;
      EXPECT_TRUE(WaitUntil([&] {
        seen = FocusedLook(id);
        return seen.rfind(c.look_of_focus, 0) == 0;
      })) << c.mode << (dark ? " dark " : " light ") << id << ": " << seen;
    }
  }
}

}  // namespace
