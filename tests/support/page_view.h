#pragma once
// A web view alone in a window of its own, for tests of pages and page scripts.

#include <memory>
#include <string>

#include "platform/geometry.h"
#include "platform/webview.h"
#include "platform/window.h"
#include "support/display.h"

namespace testsupport {

class PageViewTest : public DisplayTest {
 protected:
  // own_screen: as for DisplayTest, for a page that needs the input focus.
  explicit PageViewTest(platform::Size size = {800, 600}, const char* own_screen = nullptr)
      : DisplayTest(own_screen), size_(size) {}

  void SetUp() override {
    DisplayTest::SetUp();
    if (HasFatalFailure()) return;
    window_ = std::make_unique<platform::Window>();
    web_ = std::make_unique<platform::WebView>();
    web_->PlaceIn(*window_, {0, 0, size_.width, size_.height});
    web_->OnLoadFinished = [this] { ++loads_; };
    window_->Show();
  }

  void TearDown() override {
    web_.reset();
    window_.reset();
    DisplayTest::TearDown();
  }

  // Load and wait until that load has finished.
  void LoadURL(const std::string& url) {
    const int before = loads_;
    web_->LoadURL(url);
    ASSERT_TRUE(WaitUntil([&] { return loads_ > before; })) << "no load finished for " << url;
  }
  void LoadHTML(const std::string& html, const std::string& base) {
    const int before = loads_;
    web_->LoadHTML(html, base);
    ASSERT_TRUE(WaitUntil([&] { return loads_ > before; })) << "no load finished for " << base;
  }

  std::string Js(const std::string& script) { return RunScriptText(*web_, script); }

  std::unique_ptr<platform::Window> window_;
  std::unique_ptr<platform::WebView> web_;
  int loads_ = 0;

 private:
  platform::Size size_;
};

}  // namespace testsupport
