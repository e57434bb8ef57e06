// The developer tools under real keys: responsive mode on Ctrl+Shift+M gives
// the page a phone's size and identity on a grey surround in both looks; the
// source on Ctrl+Alt+U and the resources open as numbered text pages that the
// address field names; the reader bar sizes the text, changes colours and
// closes on Escape.
#include <gtest/gtest.h>

#include <string>

#include "core/own_page.h"
#include "core/settings_developer.h"
#include "core/settings_look.h"
#include "platform/pointer_input.h"
#include "platform/snapshot.h"
#include "support/colours.h"
#include "support/main_window_probe.h"
#include "theme/theme.h"
#include "theme/theme_palette.h"
#include "window/main_window_fixture.h"

namespace {

using testinput::Xdo;
using testsupport::Response;

class DevtoolsKeysTest : public testsupport::PrivateScreenWindowFixture {
 protected:
  using MainWindowFixture::Open;

  // The page carries one trap for each later check. The script file is 2 + 1534 = 1536 bytes, or
  // 1.5 KB, which the resources page must show rounded up as 2 Ko. The title holds an entity, and
  // the bold text holds an escaped tag that must come through the source page unchanged.
  void SetUp() override {
    PrivateScreenWindowFixture::SetUp();
    if (HasFatalFailure()) return;
    Settings::Developer().ShowDevMenu = true;
    Settings::Look().WinWidth = 1000;
    server_.Route("/big.js", Response{.content_type = "text/javascript", .body = "//" + std::string(1534, 'x')});
    server_.Route("/a", Response{.body = "<!doctype html><html><head><meta charset='utf-8'><title>A &amp; B"
                                         "</title><script src='/big.js'></script></head><body><article>"
                                         "<h1>Headline</h1><p>" +
                                         std::string(60, 'w') + " <b>&lt;script&gt;</b></p></article></body>"
                                         "</html>"});
  }
  // The look is shared by the whole process, so a test that ends in the dark look has to hand the
  // light one back to the next test.
  void TearDown() override {
    Settings::Look().ThemeMode = "light";
    Theme::Refresh();
    MainWindowFixture::TearDown();
  }
  bool Keys(const std::string& keys) { return Xdo({"key", "--clearmodifiers", keys}); }
  // Real keys go to whichever window is active, so tests call this before Keys. The request is
  // repeated at each poll, as a single Present may not be honoured at once.
  bool Active(platform::Window& window) {
    return WaitUntil([&] {
      if (!window.IsActive()) window.Present();
      return window.IsActive();
    });
  }
  // The tab is looked up at each call, so after a command opens or selects another tab the script
  // runs in that one.
  static std::string Page(MainWindow* window, const std::string& script) {
    return RunScriptText(window->CurrentTab()->Web(), script);
  }
  // FadeMix runs from 0 for light to 1 for dark on the test clock, so each poll has to advance it
  // by 16 ms. Waiting for the exact end value keeps half-mixed colours out of the checks that
  // follow.
  void Look(const char* look) {
    Settings::Look().ThemeMode = look;
    Theme::Refresh();
    const double want = std::string(look) == "dark" ? 1 : 0;
    ASSERT_TRUE(WaitUntil([&] {
      clock_.Advance(16);
      return Theme::FadeMix() == want;
    }));
  }
};

TEST_F(DevtoolsKeysTest, ResponsiveModeShowsAPhoneOnAGreySurround) {
  const std::string url = server_.URL("/a");
  MainWindow* window = Open(url);
  WaitLoaded(window, url);
  ASSERT_EQ(window->ContentSize().width, 1000);
  ASSERT_TRUE(Active(*window));
  BrowserTab* tab = window->CurrentTab();
  // Taken before the key is pressed: the page is already loaded, so IsLoading alone could not tell
  // the finished first load from the reload that responsive mode starts.
  const std::int64_t loads = tab->BeginCount();
  ASSERT_TRUE(Keys("ctrl+shift+m"));
  ASSERT_TRUE(WaitUntil([&] {
    return MainWindowProbe::ResponsiveW(*window) == 393 && tab->BeginCount() > loads && !tab->State().IsLoading();
  }));
  EXPECT_EQ(MainWindowProbe::ResponsiveKey(*window), "iphone15");
  // The phone is centred in the content: (1000 - 393) / 2 = 303.5, cut to 303.
  EXPECT_EQ(tab->Web().Frame().x, 303);
  EXPECT_EQ(tab->Web().Frame().width, 393);
  // The frame is only the window's side; innerWidth shows that the page itself was laid out at
  // that width.
  EXPECT_EQ(Page(window, "String(innerWidth)"), "393");
  EXPECT_NE(Page(window, "navigator.userAgent").find("iPhone"), std::string::npos);
  // The developer menu marks the kind and the identity.
  auto checked = [](platform::Menu* menu, const std::string& tag) {
    // Only the menu's own items are searched, not submenus. A null menu or an unknown tag counts
    // as not checked.
    for (std::size_t i = 0; menu && i < menu->Count(); ++i)
      if (menu->At(i)->Tag == tag) return menu->At(i)->Checked;
    return false;
  };
  EXPECT_TRUE(checked(window->Menus().Held().RwdBarMenu, "devrwd:iphone15"));
  EXPECT_TRUE(checked(window->Menus().Held().UABarMenu, "devua:iphone"));

  for (const auto& [look, colour] : {std::pair{"light", 0xD5D9E0u}, std::pair{"dark", 0x1E1F24u}}) {
    Look(look);
    const platform::Color want = platform::Color::Hex(colour);
    // The background is empty when responsive mode is off, so its presence is asserted before it
    // is dereferenced.
    ASSERT_TRUE(MainWindowProbe::OwnBackground(*window));
    EXPECT_TRUE(testsupport::Near(*MainWindowProbe::OwnBackground(*window), want)) << look;
    // The phone covers x from 303 to 696, so 150 and 850 fall on the surround, one on each side.
    const int y = window->ContentTop() + 200;
    platform::Picture shot;
    // Painting may lag behind the look, so a new snapshot is taken at each poll. The picture lives
    // outside the lambda so that a failure can print the last pixel seen.
    EXPECT_TRUE(WaitUntil([&] {
      shot = platform::SnapshotContent(*window);
      return testsupport::Near(shot.PixelAt(150, y), want, 6) && testsupport::Near(shot.PixelAt(850, y), want, 6);
    })) << look << " " << testsupport::Rgb(shot.PixelAt(150, y));
  }

  // Off again: the full width, the desktop identity, no surround.
  window->HandleMenu("devrwd:off");
  EXPECT_FALSE(MainWindowProbe::OwnBackground(*window));
  EXPECT_EQ(tab->Web().Frame().width, 1000);
  // Frame and background change at once, but the identity is only seen by a newly loaded page, so
  // the reload must end before the user agent is read.
  ASSERT_TRUE(WaitUntil([&] { return !tab->State().IsLoading() && Page(window, "String(innerWidth)") == "1000"; }));
  EXPECT_EQ(Page(window, "navigator.userAgent").find("iPhone"), std::string::npos);
}

TEST_F(DevtoolsKeysTest, SourceAndResourcesOpenAsNumberedTextPages) {
  const std::string url = server_.URL("/a");
  MainWindow* window = Open(url);
  WaitLoaded(window, url);
  ASSERT_TRUE(Active(*window));
  ASSERT_TRUE(Keys("ctrl+alt+u"));
  // The command opens its page in another tab, so the current tab is fetched again at each poll
  // and may be null meanwhile.
  auto shows = [&](MainWindow* w, const std::string& file) {
    return WaitUntil([&] {
      BrowserTab* t = w->CurrentTab();
      return t && t->State().PageURL() == OwnPage::FileURL(file) && !t->State().IsLoading();
    });
  };
  ASSERT_TRUE(shows(window, "rezuvid_source_1.html"));
  EXPECT_TRUE(WaitUntil([&] { return MainWindowProbe::Address(*window).Text() == "view-source:" + url; }));
  EXPECT_EQ(Page(window, "document.title"), "Code source — A & B");
  // textContent has already undone one level of escaping. Finding the entities still written out
  // proves that the source was escaped once more when put in the page.
  EXPECT_NE(Page(window, "document.body.textContent").find("<b>&lt;script&gt;</b>"), std::string::npos);
  // The source contains a script tag; a count of 0 shows that it stayed text and did not become an
  // element.
  EXPECT_EQ(Page(window, "String(document.scripts.length)"), "0");

  // The source page is now the current tab, so the article must be selected again for its
  // resources to be listed. The file gets number 2 because both kinds of page share one counter in
  // a window.
  window->SelectTab(0);
  window->HandleMenu("devresources");
  ASSERT_TRUE(shows(window, "rezuvid_ressources_2.html"));
  EXPECT_TRUE(WaitUntil([&] { return MainWindowProbe::Address(*window).Text() == "resources:" + url; }));
  // The site icon probes may follow.
  EXPECT_EQ(Page(window, "[].map.call(document.querySelectorAll('tr'), function(r){ return r.innerText })"
                         ".slice(0, 3).join('|')"),
            "Type\tTaille\tAdresse|document\t\t" + url + "|script\t2 Ko\t" + server_.URL("/big.js"));

  // Another window counts from 1 again and replaces the first window's source page.
  server_.Route("/c", testsupport::ColouredPage("Other", "#fff"));
  MainWindow* other = Open(server_.URL("/c"));
  WaitLoaded(other, server_.URL("/c"));
  other->HandleMenu("devsource");
  ASSERT_TRUE(shows(other, "rezuvid_source_1.html"));
  EXPECT_EQ(Page(other, "document.title"), "Code source — Other");
}

TEST_F(DevtoolsKeysTest, TheReaderBarSizesTheTextChangesColoursAndClosesOnEscape) {
  const std::string url = server_.URL("/a");
  MainWindow* window = Open(url);
  WaitLoaded(window, url);
  ASSERT_TRUE(Active(*window));
  window->HandleMenu("reader");
  ASSERT_TRUE(WaitUntil([&] { return Page(window, "String(!!window.__dorvReader)") == "true"; }));
  // This order gives the indexes used by press below: 0 and 1 for the size, 2 to 4 for the
  // colours.
  EXPECT_EQ(Page(window, "[].map.call(document.querySelectorAll('.rd-bar button'), function(b){ return "
                         "b.textContent }).join(' ')"),
            "A\u2212 A+ Clair Sépia Sombre Fermer");
  // The closing 1 gives the script a plain value to return.
  auto press = [&](int i, int times) {
    Page(window, "var b = document.querySelectorAll('.rd-bar button')[" + std::to_string(i) + "]; for (var i = 0; i < " +
                     std::to_string(times) + "; i++) b.click(); 1");
  };
  auto size = [&] { return Page(window, "getComputedStyle(document.querySelector('.rd-wrap')).fontSize"); };
  EXPECT_EQ(size(), "20px");
  // Ten clicks later cover the 20 px from 14 to 34, so an even step is at least 2 px. Four such
  // steps down from 20 would end at 12 or less, which makes 14 a lower limit.
  press(0, 4);
  EXPECT_EQ(size(), "14px");
  press(1, 10);
  EXPECT_EQ(size(), "34px");
  auto colours = [&] {
    return Page(window, "var s = getComputedStyle(document.getElementById('dorv-reader')); s.backgroundColor + "
                        "' ' + s.color");
  };
  // With the transition running, the computed style would give colours from the middle of the
  // fade.
  Page(window, "document.getElementById('dorv-reader').style.transition = 'none'; 1");
  press(3, 1);
  EXPECT_EQ(colours(), "rgb(244, 236, 216) rgb(74, 59, 39)");
  press(4, 1);
  EXPECT_EQ(colours(), "rgb(28, 28, 30) rgb(230, 230, 232)");
  press(2, 1);
  EXPECT_EQ(colours(), "rgb(251, 251, 253) rgb(29, 29, 31)");

  // The Escape key reaches the page's script only if the web view has the keyboard focus, not the
  // address field or another control.
  window->CurrentTab()->Web().GrabFocus();
  ASSERT_TRUE(WaitUntil([&] { return window->CurrentTab()->Web().HasFocus(); }));
  ASSERT_TRUE(Keys("Escape"));
  EXPECT_TRUE(WaitUntil([&] { return Page(window, "window.__dorvReader ? '1' : '0'") == "0"; }));
  EXPECT_EQ(Page(window, "String(!!document.getElementById('dorv-reader'))"), "false");
}

}  // namespace
