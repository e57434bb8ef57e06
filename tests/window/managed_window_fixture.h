#pragma once
// Real main windows on a display of the test's own under a window manager,
// for tests that type and click as a user does and read the screen back:
// nothing of other tests' windows covers theirs or takes their focus.

#include <string>

#include "core/settings_look.h"
#include "support/window_manager.h"
#include "window/main_window_fixture.h"

namespace testsupport {

class ManagedWindowFixture : public MainWindowFixture {
 protected:
  void SetUp() override {
    std::string error;
    ASSERT_TRUE(UseManagedDisplay(&error, "1400x1000x24")) << error;
    MainWindowFixture::SetUp();
    if (HasFatalFailure()) return;
    Settings::Look().ShowFavBar = false;
  }
};

}  // namespace testsupport
