// The preferences under real keys and clicks: Ctrl+, opens one window, panes
// change by click and by the arrow keys, and a typed home address reaches
// the settings in one change once typing stops.
#include <gtest/gtest.h>

#include "core/settings_browsing.h"
#include "platform/loop.h"
#include "platform/pointer_input.h"
#include "prefs/prefs_view.h"
#include "prefs/prefs_window.h"
#include "window/main_window_fixture.h"

namespace {

using testinput::Xdo;

class PrefsKeysTest : public testsupport::MainWindowFixture {
 protected:
  PrefsKeysTest() : MainWindowFixture(true, "1600x1000x24") {}
  void SetUp() override {
    MainWindowFixture::SetUp();
    if (HasFatalFailure()) return;
    server_.Route("/a", testsupport::ColouredPage("Alpha", "#fff"));
  }
  void TearDown() override {
    if (PrefsPage::Current) PrefsPage::Current->Close();
    clock_.Advance(10);
    MainWindowFixture::TearDown();
  }
  bool Keys(const std::string& keys) { return Xdo({"key", "--clearmodifiers", keys}); }
  // In front with the keyboard focus (there is no window manager to give it).
  bool Active(platform::Window& window) {
    window.Present();
    if (!WaitUntil([&] { return window.IsVisible() && window.ContentSize().width > 1; })) return false;
    platform::RunLoopUntil([] { return false; }, 50);
    window.Present();
    return WaitUntil([&] { return window.IsActive(); });
  }
  std::string Page(const std::string& script) { return RunScriptText(*PrefsPage::Current->View(), script); }
  // Runs the commands the page sends until the pane shown is id.
  bool Shown(const std::string& id) {
    return WaitUntil([&] {
      while (PrefsPage::Current && PrefsPage::Current->Waiting() > 0) clock_.Advance(1);
      return Page("cur") == id && Page("busy") == "false";
    });
  }
  // A window on page "a" in front, and the preferences Ctrl+comma opens from it, their page loaded.
  void OpenByKeys(MainWindow*& window, PrefsWindow*& prefs) {
    window = Open(server_.URL("/a"));
    WaitLoaded(window, server_.URL("/a"));
    ASSERT_TRUE(Active(*window));
    ASSERT_TRUE(Keys("ctrl+comma"));
    ASSERT_TRUE(WaitUntil([] { return PrefsPage::Current != nullptr; }));
    prefs = PrefsPage::Current;
    clock_.Advance(1);
    ASSERT_TRUE(WaitUntil([&] { return Page("typeof dorvSync") == "function"; }));
    ASSERT_TRUE(Shown("general"));
  }
};

TEST_F(PrefsKeysTest, CtrlCommaOpensOneWindowWhosePanesFollowClicksArrowsAndTyping) {
  MainWindow* window = nullptr;
  PrefsWindow* prefs = nullptr;
  ASSERT_NO_FATAL_FAILURE(OpenByKeys(window, prefs));
  ASSERT_TRUE(Active(*window));
  ASSERT_TRUE(Keys("ctrl+comma"));
  ASSERT_TRUE(WaitUntil([&] { return prefs->IsActive(); }));
  EXPECT_EQ(PrefsPage::Current, prefs);

  // Every pane by the arrow keys, then back by clicks on the pane buttons.
  ASSERT_TRUE(ClickElement(*prefs->View(), "#title"));
  const std::vector<std::string> panes = {"general", "look", "down", "priv", "sites", "pass", "sync", "adv"};
  for (std::size_t i = 1; i < panes.size(); ++i) {
    ASSERT_TRUE(Keys("Right"));
    ASSERT_TRUE(Shown(panes[i])) << panes[i];
  }
  ASSERT_TRUE(Keys("Right"));  // at the end nothing happens
  ASSERT_TRUE(Shown("adv"));
  for (auto at = panes.rbegin() + 1; at != panes.rend(); ++at) {
    ASSERT_TRUE(ClickElement(*prefs->View(), ".tab[data-p='" + *at + "']"));
    ASSERT_TRUE(Shown(*at)) << *at;
  }

  // Typing: one change, 450 ms after the last key, with the whole address.
  ASSERT_EQ(Page("window.sent=[];var send=cmd;cmd=function(n,p){if(n=='set')sent.push(p[1][1]);send(n,p)};1"), "1");
  ASSERT_TRUE(ClickElement(*prefs->View(), "#home"));
  ASSERT_TRUE(WaitUntil([&] { return Page("document.activeElement.id") == "home"; }));
  ASSERT_TRUE(Xdo({"type", "--delay", "40", "maison.test"}));
  ASSERT_TRUE(WaitUntil([&] { return Page("sent.length") != "0"; }));
  EXPECT_EQ(Page("sent.join('|')"), "maison.test");
  ASSERT_TRUE(WaitUntil([&] {
    while (prefs->Waiting() > 0) clock_.Advance(1);
    return Settings::Browsing().HomeURL == "http://maison.test/";  // stored as the address field loads it
  }));
}

// Escape closes the window as Ctrl+W does, also while a text field has the focus.
TEST_F(PrefsKeysTest, EscapeClosesTheWindowAlsoFromItsAddressField) {
  MainWindow* window = nullptr;
  PrefsWindow* prefs = nullptr;
  ASSERT_NO_FATAL_FAILURE(OpenByKeys(window, prefs));
  const std::weak_ptr<char> alive = prefs->LifeToken();
  ASSERT_TRUE(Active(*window));
  ASSERT_TRUE(Keys("ctrl+comma"));  // brings it to the front with the focus
  ASSERT_TRUE(WaitUntil([&] { return prefs->IsActive(); }));
  ASSERT_TRUE(ClickElement(*prefs->View(), "#home"));
  ASSERT_TRUE(WaitUntil([&] { return Page("document.activeElement.id") == "home"; }));

  ASSERT_TRUE(Keys("Escape"));
  ASSERT_TRUE(WaitUntil([&] {
    clock_.Advance(1);
    return alive.expired() || prefs->IsClosed();
  }));
  EXPECT_EQ(PrefsPage::Current, nullptr);
}

}  // namespace
