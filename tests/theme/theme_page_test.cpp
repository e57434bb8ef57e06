// Internal pages in a real web view: the dark rules that Theme::Style puts in
// take effect when the look is dark, and the guard keeps the native context
// menu to editing and copying.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "core/loc.h"
#include "core/settings_look.h"
#include "platform/appearance.h"
#include "platform/files.h"
#include "platform/webview.h"
#include "platform/window.h"
#include "support/display.h"
#include "theme/theme.h"
#include "theme/theme_style.h"

namespace {

// The tests measure .day, whose #666666 is the light value below. The paragraph p and the field f
// serve the guard's test as plain text and as something editable.
const char kHistoryPage[] =
    "<!doctype html><html lang=\"fr\"><head><meta charset=\"utf-8\"><style>\n"
    "body{background:#f5f5f7;color:#1d1d1f}\n"
    ".day{color:#666666}\n"
    "</style></head><body><div class=\"day\">Aujourd'hui</div><p id=\"p\">texte</p><input "
    "id=\"f\"></body></html>";

// Written just as getComputedStyle returns colours, spaces included, because they are compared as
// text. The dark one appears nowhere in the page and can only come from the rules Theme::Style
// adds.
const char kLightDay[] = "rgb(102, 102, 102)";
const char kDarkDay[] = "rgb(161, 161, 165)";

class ThemePageTest : public testsupport::DisplayTest {
 protected:
  void SetUp() override {
    DisplayTest::SetUp();
    // A fatal failure in the base SetUp leaves only that function, so without this check the
    // set-up would go on with no display.
    if (HasFatalFailure()) return;
    Loc::testing::Reset();
    Loc::testing::SetPreferredLanguages({"fr-FR"});
    // The source reads desktopDark_ each time it is asked, so a test turns the desktop dark by
    // setting the field. It holds this fixture's address, which is why TearDown puts the real
    // source back.
    platform::testing::SetSystemLookSources(
        {[this]() -> std::optional<std::uint32_t> { return desktopDark_ ? 1u : 0u; }, {}});
  }

  void TearDown() override {
    // The view goes before the window it was placed in, and both before the display closes.
    web_.reset();
    window_.reset();
    platform::testing::UseRealSystemLook();
    Loc::testing::Reset();
    DisplayTest::TearDown();
  }

  // Builds the page as an internal page is built and shows it from its file.
  void Open(const std::string& word) {
    window_ = std::make_unique<platform::Window>();
    web_ = std::make_unique<platform::WebView>();
    web_->PlaceIn(*window_, {0, 0, 800, 600});
    window_->Show();
    bool finished = false;
    web_->OnLoadFinished = [&] { finished = true; };
    auto file = platform::files::TempFolder() / ("rezuvid_" + word + ".html");
    ASSERT_TRUE(platform::files::WriteFileAtomic(file, Theme::Style(kHistoryPage, word)));
    web_->LoadURL("file://" + file.string());
    ASSERT_TRUE(WaitUntil([&] { return finished; }));
    // The callback refers to the local flag above, so it must not stay on the view once this
    // function returns.
    web_->OnLoadFinished = nullptr;
  }

  // The answer arrives through a callback, so this keeps waiting until it is there. Results come
  // back as text, a boolean as "true" or "false"; a failed script fails the test and shows its
  // error.
  std::string Run(const std::string& script) {
    std::optional<platform::ScriptResult> result;
    web_->RunScript(script, [&](const platform::ScriptResult& r) { result = r; });
    EXPECT_TRUE(WaitUntil([&] { return result.has_value(); })) << script;
    EXPECT_TRUE(result && result->ok) << script << ": " << (result ? result->error : "");
    return result ? result->text : "";
  }

  std::string DayColour() { return Run("getComputedStyle(document.querySelector('.day')).color"); }

  // The page eases its colours over 0.25 s: wait for the end value.
  bool DayColourBecomes(const std::string& colour) {
    // Keeps the last colour read, so that a failure can tell where the easing stopped.
    std::string seen;
    bool ok = WaitUntil([&] { return (seen = DayColour()) == colour; });
    EXPECT_TRUE(ok) << "the day heading stayed " << seen << ", not " << colour;
    return ok;
  }

  bool desktopDark_ = false;
  std::unique_ptr<platform::Window> window_;
  std::unique_ptr<platform::WebView> web_;
};

TEST_F(ThemePageTest, AnOpenPageFollowsEveryChangeOfLook) {
  Settings::Look().ThemeMode = "auto";
  Theme::Setup();
  Open("history");
  EXPECT_EQ(DayColour(), kLightDay);
  EXPECT_EQ(Run("matchMedia('(prefers-color-scheme: dark)').matches"), "false");

  desktopDark_ = true;  // the desktop turns dark; the watch sees it
  // Runs the watch's step by hand, so the test need not wait for its timer.
  Theme::WatchTick();
  EXPECT_TRUE(DayColourBecomes(kDarkDay));
  EXPECT_EQ(Run("matchMedia('(prefers-color-scheme: dark)').matches"), "true");
  // The page itself sets only a plain background colour, so a gradient proves that the dark rules
  // apply to the body too.
  EXPECT_NE(Run("getComputedStyle(document.body).backgroundImage").find("linear-gradient"),
            std::string::npos);

  // desktopDark_ is still true here, so turning light can only be the work of the setting.
  Settings::Look().ThemeMode = "light";  // the user's choice wins over the desktop
  Theme::Refresh();
  EXPECT_TRUE(DayColourBecomes(kLightDay));

  Settings::Look().ThemeMode = "dark";
  Theme::Refresh();
  EXPECT_TRUE(DayColourBecomes(kDarkDay));
}

TEST_F(ThemePageTest, APageOpenedInTheDarkLookIsDarkAndAnUnknownWordStaysLight) {
  Settings::Look().ThemeMode = "dark";
  Theme::Setup();
  Open("history");
  EXPECT_TRUE(DayColourBecomes(kDarkDay));
  // The look is still dark, but the page keeps its own colours when Theme::Style has no dark rules
  // for the word.
  Open("histories");  // no sheet for this word
  EXPECT_EQ(DayColour(), kLightDay);
}

// The look chosen while the toolkit has no display yet reaches it when it starts.
class ThemePageBeforeDisplayTest : public ThemePageTest {
 protected:
  // The order is the point of this fixture: the base SetUp opens the display, so the look has to
  // be chosen before calling it.
  void SetUp() override {
    Settings::Look().ThemeMode = "dark";
    Theme::Setup();
    ThemePageTest::SetUp();
  }
};

TEST_F(ThemePageBeforeDisplayTest, ALookChosenBeforeTheToolkitStartedStillReachesPages) {
  Open("history");
  EXPECT_TRUE(DayColourBecomes(kDarkDay));
}

TEST_F(ThemePageTest, TheGuardKeepsTheNativeMenuToEditingAndCopying) {
  Settings::Look().ThemeMode = "light";
  Theme::Setup();
  Open("history");
  // dispatchEvent returns after the handlers have run, so defaultPrevented already tells whether
  // the guard stopped the menu; that needs a cancelable event.
  const char* script = R"((function () {
    function menu(el) {
      var e = new MouseEvent('contextmenu', {bubbles: true, cancelable: true});
      el.dispatchEvent(e);
      return e.defaultPrevented ? 'none' : 'menu';
    }
    var p = document.getElementById('p'), field = document.getElementById('f');
    var out = [menu(p), menu(document.body), menu(field)];
    var area = document.body.appendChild(document.createElement('textarea'));
    var list = document.body.appendChild(document.createElement('select'));
    var editable = document.body.appendChild(document.createElement('div'));
    editable.contentEditable = 'true';
    out.push(menu(area), menu(list), menu(editable));
    getSelection().selectAllChildren(p);
    out.push(menu(p));
    return out.join(' ');
  })())";
  // In order: paragraph, body, input, textarea, select, editable div, then the paragraph again.
  // The same paragraph goes from "none" to "menu" once its text is selected, as there is then
  // something to copy.
  EXPECT_EQ(Run(script), "none none menu menu menu menu menu");
}

}  // namespace
