// Every small window whose texts follow the look: in the dark look each of
// its labels stands out from the window's background as clearly as in the
// light one, whatever colour the toolkit's own dark look gives labels.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "cards/about_window.h"
#include "cards/text_prompt_window.h"
#include "devtools/dev_settings_window.h"
#include "favorites_ui/favorite_edit_window.h"
#include "platform/appearance.h"
#include "platform/loop.h"
#include "platform/snapshot.h"
#include "siteperms_ui/site_perm_window.h"
#include "support/colours.h"
#include "support/display.h"
#include "theme/theme.h"

namespace {

using testsupport::Contrast;

class AdaptedWindowsTest : public testsupport::DisplayTest {
 protected:
  void TearDown() override {
    Theme::testing::SetMix(0);
    platform::SetAppLook(platform::AppLook::Light);
    DisplayTest::TearDown();
  }
};

TEST_F(AdaptedWindowsTest, EveryLabelReadsAgainstItsWindowInBothLooks) {
  // Each window as it opens, translated and in the look of the moment; the
  // windows that own themselves close with Close().
  struct Case {
    const char* name;
    std::function<platform::Window*()> open;
  };
  std::vector<std::unique_ptr<platform::Window>> owned;
  auto own = [&](auto window) {
    auto* raw = window.get();
    owned.push_back(std::move(window));
    return raw;
  };
  const Case cases[] = {
      {"dev settings",
       [&] {
         auto* w = own(std::make_unique<DevSettingsWindow>());
         w->Event_Opening();
         return w;
       }},
      {"favorite edit",
       [&] {
         auto* w = own(std::make_unique<FavoriteEditWindow>());
         w->Event_Opening();
         return w;
       }},
      {"text prompt", [&] { return own(std::make_unique<TextPromptWindow>()); }},
      {"about", [] { return static_cast<platform::Window*>(AboutWindow::MakeAndShow()); }},
      {"site permissions", [] { return static_cast<platform::Window*>(SitePermWindow::Make()); }},
  };
  for (const bool dark : {false, true}) {
    platform::SetAppLook(dark ? platform::AppLook::Dark : platform::AppLook::Light);
    Theme::testing::SetMix(dark ? 1 : 0);
    platform::DrainPendingEvents();
    for (const Case& c : cases) {
      platform::Window* window = c.open();
      window->Show();
      platform::DrainPendingEvents();
      const auto labels = platform::testing::LabelsOf(*window);
      EXPECT_FALSE(labels.empty()) << c.name;
      for (const auto& label : labels)
        EXPECT_GE(Contrast(label.colour, label.background), 4.5)
            << c.name << (dark ? ", dark: " : ", light: ") << label.text << " #" << std::hex
            << (label.colour.value & 0xFFFFFF) << " on #" << (label.background.value & 0xFFFFFF);
      if (const char* folder = std::getenv("DORV_WINDOW_SHOT")) {  // for a look by eye
        platform::Picture shot;
        WaitUntil([&] { return !(shot = platform::SnapshotContent(*window)).IsEmpty(); });
        std::string name = c.name;
        std::replace(name.begin(), name.end(), ' ', '_');
        std::ofstream(std::string(folder) + "/" + name + (dark ? "_dark.png" : "_light.png"), std::ios::binary)
            << shot.EncodePNG();
      }
      window->Close();
      platform::DrainPendingEvents();
    }
    owned.clear();
  }
}

}  // namespace
