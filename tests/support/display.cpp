#include "support/display.h"

#include <cstdlib>
#include <string>

#include "platform/loop.h"
#include "platform/toolkit.h"
#include "platform/webview.h"
#include "platform/pointer_input.h"
#include "support/private_display.h"

namespace testsupport {

void DisplayTest::SetUp() {
  // The GL shader cache would be written into the throw-away home while it is removed.
  setenv("MESA_SHADER_CACHE_DISABLE", "true", 1);
  std::string error;
  if (own_screen_ && !UsePrivateDisplay(&error, own_screen_)) GTEST_FAIL() << error;
  if (!platform::InitToolkitForTests(&error))
    GTEST_FAIL() << "This test needs an X display (" << error << "); run it through scripts/run-tests.";
}

void DisplayTest::TearDown() {
  // Lets closed windows and finished loads settle before the home goes away.
  platform::DrainPendingEvents();
}

bool DisplayTest::WaitUntil(const std::function<bool()>& done, int timeout_ms) {
  return platform::RunLoopUntil(done, timeout_ms);
}

std::string DisplayTest::RunScriptText(platform::WebView& web, const std::string& script) {
  bool done = false;
  std::string text;
  web.RunScript(script, [&](const platform::ScriptResult& r) {
    text = r.ok ? r.text : "error: " + r.error;
    done = true;
  });
  EXPECT_TRUE(WaitUntil([&] { return done; })) << script;
  return text;
}

bool DisplayTest::ClickElement(platform::WebView& web, const std::string& selector) {
  const std::string r =
      RunScriptText(web, "var b=document.querySelector(\"" + selector + "\").getBoundingClientRect();"
                         "Math.round(b.left+b.width/2)+' '+Math.round(b.top+b.height/2)");
  const std::size_t space = r.find(' ');
  if (space == std::string::npos) return false;
  return testinput::ClickAt(web, std::stoi(r.substr(0, space)), std::stoi(r.substr(space + 1)));
}

}  // namespace testsupport
