#include "devtools/share_tools.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "core/loc.h"
#include "platform/canvas.h"
#include "platform/clipboard.h"
#include "platform/popup_menu.h"
#include "platform/window.h"
#include "support/display.h"

namespace {

TEST(ShareToolsTest, TheMailCarriesTheWholeAddressAsItsBody) {
  EXPECT_EQ(ShareTools::MailtoFor("https://x.org/a b?q=1&r=é#top"),
            "mailto:?body=https%3A%2F%2Fx.org%2Fa%20b%3Fq%3D1%26r%3D%C3%A9%23top");
  const auto with_mail = ShareTools::PickerItems("Courrier"), without = ShareTools::PickerItems("");
  ASSERT_EQ(with_mail.size(), 2u);
  EXPECT_EQ(with_mail[0].tag, "copy");
  EXPECT_EQ(with_mail[1].tag, "mail");
  EXPECT_EQ(with_mail[1].caption, "Courrier");
  ASSERT_EQ(without.size(), 1u);
  EXPECT_EQ(without[0].tag, "copy");
}

class ShareToolsViewTest : public testsupport::DisplayTest {};

TEST_F(ShareToolsViewTest, CopyPutsTheAddressOnTheClipboardAndOddAddressesShowNothing) {
  platform::Window window;
  platform::Canvas anchor;
  anchor.PlaceIn(window, {10, 10, 34, 30});
  window.Show();
  std::vector<std::string> shown;
  platform::popup::testing::SetHook([&](const std::vector<platform::popup::Item>& items) {
    shown.push_back(items.front().caption);
    return std::make_optional<std::string>("copy");
  });
  for (const char* odd : {"", "about:blank", "javascript:alert(1)"}) ShareTools::ShowPicker(odd, anchor);
  EXPECT_TRUE(shown.empty());
  ShareTools::ShowPicker("https://x.org/«a»", anchor);
  platform::popup::testing::SetHook(nullptr);
  EXPECT_EQ(shown, (std::vector<std::string>{Loc::T("Copier le lien")}));
  EXPECT_EQ(platform::clipboard::testing::Text(), "https://x.org/«a»");
}

}  // namespace
