#pragma once
// A plain window built from the main window's design, on a screen of its own
// larger than the design so that the whole window can be read back.

#include <memory>
#include <string>

#include "platform/window.h"
#include "support/display.h"
#include "window/main_window_design.h"

namespace testsupport {

class DesignWindowTest : public DisplayTest {
 protected:
  DesignWindowTest() : DisplayTest("1400x1000x24") {}

  void SetUp() override {
    DisplayTest::SetUp();
    window_ = std::make_unique<platform::Window>();
    window_->Move(0, 0);
    design_ = std::make_unique<MainWindowDesign>(*window_);
  }
  void TearDown() override {
    design_.reset();
    window_.reset();
    DisplayTest::TearDown();
  }

  std::unique_ptr<platform::Window> window_;
  std::unique_ptr<MainWindowDesign> design_;
};

}  // namespace testsupport
