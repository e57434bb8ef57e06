// The address field used with real keys and clicks: typing and Return, inline
// completion, the suggestion card walked by the arrows and clicked, Escape,
// searches, and the painted address of the idle field.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "addressbar/omnibox.h"
#include "addressbar/search_services.h"
#include "core/loc.h"
#include "core/settings_browsing.h"
#include "core/settings_language.h"
#include "core/settings_look.h"
#include "favorites/favorites_store.h"
#include "platform/graphics.h"
#include "platform/picture.h"
#include "platform/pointer_input.h"
#include "platform/snapshot.h"
#include "platform/webview.h"
#include "support/main_window_probe.h"
#include "support/colours.h"
#include "support/profile_stores.h"
#include "tab/habits.h"
#include "theme/theme.h"
#include "theme/theme_palette.h"
#include "window/input_window_fixture.h"

namespace {

using testinput::ClickAt;
using testinput::Xdo;

class AddressBarInputTest : public testsupport::InputWindowFixture {
 protected:
  void SetUp() override {
    InputWindowFixture::SetUp();
    if (HasFatalFailure()) return;
    Settings::Browsing().SuggestEnabled = false;
    Settings::Browsing().EngineName = "DuckDuckGo";
    Settings::Look().ThemeMode = "light";
    Theme::Refresh();
    Omnibox::testing::Reset();
    Habits::testing::Reset();
    window_ = OpenAt({"a"}, {60, 40, 1100, 700});
    // Two favorites for the card; set after the window read the settings.
    testsupport::Favs().SetRows({"Cerise bleue", "Cerise rouge"}, {server_.URL("/b"), server_.URL("/c")}, {"", ""});
  }
  void TearDown() override {
    Omnibox::testing::Reset();
    Habits::testing::Reset();
    InputWindowFixture::TearDown();
  }

  // Ctrl+L on the window in front: the field takes the focus with its text selected.
  void FocusField() {
    ASSERT_TRUE(WaitUntil([&] {
      if (!window_->IsActive()) window_->Present();
      return window_->IsActive();
    }));
    ASSERT_TRUE(Xdo({"key", "ctrl+l"}));
    ASSERT_TRUE(WaitUntil([&] { return MainWindowProbe::Controls(*window_).AddressField.HasFocus() && Address().Focused(); }));
  }
  static bool Type(const std::string& text) { return Xdo({"type", "--delay", "40", text}); }
  static bool Key(const std::string& key) { return Xdo({"key", key}); }
  bool Shows(const std::string& url) {
    BrowserTab* tab = window_->CurrentTab();
    return tab && tab->State().PageURL() == url && !tab->State().IsLoading();
  }
  bool FieldIs(const std::string& text) {
    return WaitUntil([&] { return MainWindowProbe::Address(*window_).Text() == text; });
  }
  bool CardShown() { return MainWindowProbe::Address(*window_).CardShown(); }
  AddressBar& Address() { return MainWindowProbe::Address(*window_); }
  // Turns the loop a moment: only for checks that something does NOT happen.
  static void Settle(int ms) {
    WaitUntil([] { return false; }, ms);
  }
  std::string Local(const std::string& path) { return "localhost:" + std::to_string(server_.Port()) + path; }
  // Keeps a picture of the window when DORV_SHOTS names a folder.
  void Keep(const std::string& name) {
    const char* folder = std::getenv("DORV_SHOTS");
    if (!folder) return;
    Settle(500);  // the screen is drawn on a later turn of the loop
    std::ofstream(std::string(folder) + "/" + name + ".png", std::ios::binary)
        << platform::SnapshotContent(*window_).EncodePNG();
  }

  // The look in force, the fade done.
  static bool Look(const std::string& mode) {
    Settings::Look().ThemeMode = mode;
    Theme::Refresh();
    return WaitUntil([&] { return Theme::FadeMix() == (mode == "dark" ? 1 : 0); });
  }
  // The page at url current and the field idle: the painted address covers it.
  bool IdleAt(const std::string& url) {
    window_->NavigateTo(url);
    if (!WaitUntil([&] { return Shows(url); })) return false;
    window_->CurrentTab()->Web().GrabFocus();
    return WaitUntil([&] {
      return !Address().Focused() && MainWindowProbe::Controls(*window_).AddressDisplay.IsVisible() &&
             MainWindowProbe::Address(*window_).Text() == url;
    });
  }
  // The painted address as the screen shows it, once the screen shows what the
  // display paints now: the screen is drawn on a later turn than the change.
  platform::Picture ShownAddress() {
    const platform::Rect d = MainWindowProbe::Controls(*window_).AddressDisplay.Frame();
    platform::Picture painted(d.width, d.height), part;
    painted.Paint([&](platform::Graphics& g) { MainWindowProbe::Controls(*window_).AddressDisplay.OnPaint(g); });
    EXPECT_TRUE(WaitUntil([&] {
      const platform::Picture shot = platform::SnapshotContent(*window_);
      part = platform::Picture(d.width, d.height);
      part.Paint([&](platform::Graphics& g) { g.DrawPicture(shot, -d.x, -d.y); });
      return Differing(part, painted) == 0;
    })) << "the screen never showed the display's painting: " << Differing(part, painted) << " pixels apart";
    return part;
  }
  static int Differing(const platform::Picture& a, const platform::Picture& b) {
    if (a.Width() != b.Width() || a.Height() != b.Height()) return a.Width() * a.Height() + 1;
    int differ = 0;
    for (int x = 0; x < a.Width(); ++x)
      for (int y = 0; y < a.Height(); ++y) differ += a.PixelAt(x, y) != b.PixelAt(x, y);
    return differ;
  }
  // The widths of texts in the painted address's font.
  static std::vector<double> Widths(const std::vector<std::string>& texts) {
    std::vector<double> widths;
    platform::Picture(1, 1).Paint([&](platform::Graphics& g) {
      platform::Font font;
      font.size = 13;
      g.SetFont(font);
      for (const std::string& t : texts) widths.push_back(g.TextWidth(t));
    });
    return widths;
  }
  // Of the columns from x0 to x1, the pixel that stands out most from the background.
  static platform::Color Strongest(const platform::Picture& p, int x0, int x1, platform::Color background) {
    platform::Color best = background;
    int most = -1;
    for (int x = std::max(0, x0); x < std::min(p.Width(), x1); ++x)
      for (int y = 0; y < p.Height(); ++y) {
        const platform::Color c = p.PixelAt(x, y);
        const int away = std::abs(c.Red() - background.Red()) + std::abs(c.Green() - background.Green()) +
                         std::abs(c.Blue() - background.Blue());
        if (away > most) most = away, best = c;
      }
    return best;
  }

  MainWindow* window_ = nullptr;
};

TEST_F(AddressBarInputTest, TypedAddressLoadsOnReturnAndTheIdleFieldShowsItPainted) {
  FocusField();
  ASSERT_TRUE(Type(Local("/b")));
  ASSERT_TRUE(FieldIs(Local("/b")));
  EXPECT_TRUE(Address().Editing());
  ASSERT_TRUE(Key("Return"));
  const std::string b = "http://" + Local("/b");
  ASSERT_TRUE(WaitUntil([&] { return Shows(b); }));
  // The page took the focus: the painted address covers the field, with the plain-http lock.
  EXPECT_TRUE(WaitUntil([&] { return !Address().Focused() && MainWindowProbe::Controls(*window_).AddressDisplay.IsVisible(); }));
  EXPECT_EQ(MainWindowProbe::Address(*window_).Text(), b);
  EXPECT_EQ(MainWindowProbe::Address(*window_).SecurityState(), 2);
  EXPECT_FALSE(CardShown());
  Keep("idle");
  // A click on the painted address hands the field the focus. Shown again, the painted
  // address has its place on the screen only after the toolkit's next layout pass.
  ASSERT_TRUE(WaitUntil([&] { return testinput::OnScreen(MainWindowProbe::Controls(*window_).AddressDisplay); }));
  ASSERT_TRUE(ClickAt(MainWindowProbe::Controls(*window_).AddressDisplay, 40, 14));
  EXPECT_TRUE(WaitUntil([&] {
    return MainWindowProbe::Controls(*window_).AddressField.HasFocus() && !MainWindowProbe::Controls(*window_).AddressDisplay.IsVisible();
  }));
}

TEST_F(AddressBarInputTest, KnownHostCompletesInlineAndBackspaceTakesTheTailAway) {
  Habits::Add("http://localhost/", 30);
  FocusField();
  ASSERT_TRUE(Type("loc"));
  ASSERT_TRUE(FieldIs("localhost"));
  // The tail is selected: the next letter types over it and completes again.
  ASSERT_TRUE(Type("a"));
  ASSERT_TRUE(FieldIs("localhost"));
  ASSERT_TRUE(Key("BackSpace"));
  ASSERT_TRUE(FieldIs("loca"));
  Settle(300);
  EXPECT_EQ(MainWindowProbe::Address(*window_).Text(), "loca") << "a deletion never completes again";
  ASSERT_TRUE(Type("l"));
  ASSERT_TRUE(FieldIs("localhost"));
  // Accepting the completion and going on to an address of the server.
  ASSERT_TRUE(Key("End"));
  ASSERT_TRUE(Type(":" + std::to_string(server_.Port()) + "/c"));
  ASSERT_TRUE(Key("Return"));
  EXPECT_TRUE(WaitUntil([&] { return Shows("http://" + Local("/c")); }));
}

TEST_F(AddressBarInputTest, ArrowsWalkTheCardAndReturnOpensTheChosenRow) {
  FocusField();
  ASSERT_TRUE(Type("Cerise"));
  ASSERT_TRUE(WaitUntil([&] { return CardShown() && Address().Suggestions().RowCount() == 3; }));
  Keep("card-light");
  // Down to each row, down again back to the typed text, up to the last row.
  const std::pair<const char*, std::string> walk[] = {{"Down", server_.URL("/b")},
                                                      {"Down", server_.URL("/c")},
                                                      {"Down", "Cerise"},
                                                      {"Up", server_.URL("/c")}};
  for (const auto& [key, shown] : walk) {
    ASSERT_TRUE(Key(key));
    EXPECT_TRUE(FieldIs(shown)) << key << " " << shown;
    EXPECT_TRUE(CardShown());
  }
  ASSERT_TRUE(Key("Return"));
  EXPECT_TRUE(WaitUntil([&] { return Shows(server_.URL("/c")); }));
  EXPECT_FALSE(CardShown());
}

TEST_F(AddressBarInputTest, AClickOnARowOpensItAndAClickOnTheHeaderDoesNothing) {
  FocusField();
  ASSERT_TRUE(Type("Cerise"));
  ASSERT_TRUE(WaitUntil([&] { return CardShown() && Address().Suggestions().RowCount() == 3; }));
  // The panel's card begins 4 px down; inside it the header spans 8..40, the rows 48 px each after it.
  ASSERT_TRUE(ClickAt(MainWindowProbe::Controls(*window_).SuggestPanel, 120, 4 + 20));
  Settle(300);
  EXPECT_TRUE(CardShown());
  EXPECT_TRUE(Shows(server_.URL("/a")));
  ASSERT_TRUE(ClickAt(MainWindowProbe::Controls(*window_).SuggestPanel, 120, 4 + 40 + 48 + 20));
  EXPECT_TRUE(WaitUntil([&] { return Shows(server_.URL("/c")); }));
  EXPECT_FALSE(CardShown());
}

TEST_F(AddressBarInputTest, EscapeRestoresTheAddressAndKeepsTheFocus) {
  FocusField();
  ASSERT_TRUE(Type("Cerise"));
  ASSERT_TRUE(WaitUntil([&] { return CardShown(); }));
  ASSERT_TRUE(Key("Escape"));
  EXPECT_TRUE(FieldIs(server_.URL("/a")));
  EXPECT_FALSE(CardShown());
  EXPECT_FALSE(Address().Editing());
  EXPECT_TRUE(MainWindowProbe::Controls(*window_).AddressField.HasFocus());
}

TEST_F(AddressBarInputTest, TextThatIsNoAddressSearchesWithTheChosenEngine) {
  // The engine's host reaches the test's server.
  platform::WebContext::Shared().UseProxy(server_.URL(""));
  FocusField();
  ASSERT_TRUE(Type("chats noirs"));
  ASSERT_TRUE(Key("KP_Enter"));
  EXPECT_TRUE(WaitUntil([&] {
    BrowserTab* tab = window_->CurrentTab();
    return tab && tab->Navigation().Target() == "https://duckduckgo.com/?q=chats%20noirs";
  }));
  platform::WebContext::Shared().UseProxy("");
}

TEST_F(AddressBarInputTest, CardOverThePageInTheDarkLook) {
  Settings::Look().ThemeMode = "dark";
  Theme::Refresh();
  ASSERT_TRUE(WaitUntil([] { return Theme::FadeMix() >= 1; }));
  FocusField();
  ASSERT_TRUE(Type("Cerise"));
  ASSERT_TRUE(WaitUntil([&] { return CardShown() && Address().Suggestions().RowCount() == 3; }));
  ASSERT_TRUE(Key("Down"));
  ASSERT_TRUE(FieldIs(server_.URL("/b")));
  // The selected row's blue shows on the card, right of its texts, once the screen is drawn.
  const platform::Rect panel = MainWindowProbe::Controls(*window_).SuggestPanel.Frame();
  platform::Color row;
  EXPECT_TRUE(WaitUntil([&] {
    row = platform::SnapshotContent(*window_).PixelAt(panel.x + panel.width - 40, panel.y + 4 + 40 + 24);
    return row.Blue() > row.Red() + 100;
  })) << row.Red() << "," << row.Green() << "," << row.Blue();
  Keep("card-dark");
}

TEST_F(AddressBarInputTest, ANewProfileGetsTheEnginesSuggestionsWhenNothingLocalMatches) {
  Loc::testing::Reset();
  Settings::Language().AppLanguage = "en";
  testsupport::Favs().Clear();
  Settings::Browsing().SuggestEnabled = true;
  SearchServices::DuckDuckGoSuggest = server_.URL("");
  testsupport::Response reply;
  reply.content_type = "application/json";
  reply.body = R"(["red shoes",["red shoes","red shoes women","red shoes men"]])";
  server_.Route("/ac/", reply);
  for (const char* look : {"light", "dark"}) {
    ASSERT_TRUE(Look(look));
    FocusField();
    ASSERT_TRUE(Type("red shoes"));
    EXPECT_TRUE(WaitUntil([&] {
      const Omnibox::Model& card = Address().Suggestions();
      return CardShown() && card.RowCount() == 4 && card.Rows[1].kind == Omnibox::kRemote;
    })) << look << ": " << server_.RequestCount("/ac/") << " requests";
    EXPECT_GE(server_.RequestCount("/ac/"), 1u);
    Keep(std::string("card-remote-") + look);
    ASSERT_TRUE(Key("Escape"));
    ASSERT_TRUE(WaitUntil([&] { return !CardShown(); }));
  }
  SearchServices::Reset();
}

TEST_F(AddressBarInputTest, TheIdleAddressShowsTheSchemeAndRestMutedAndTheDomainInInkInBothLooks) {
  const std::string port = ":" + std::to_string(server_.Port()) + "/b";
  const std::string url = "http://localhost" + port;
  for (const char* look : {"light", "dark"}) {
    ASSERT_TRUE(Look(look));
    ASSERT_TRUE(IdleAt(url)) << look;
    const platform::Picture shown = ShownAddress();
    const platform::Color capsule = Theme::Capsule(), ink = Theme::Ink();
    const platform::Color muted = Theme::P(platform::Color::Hex(0x8A8A92), platform::Color::Hex(0x9C9CA6));
    // Where each part stands: centred, as the display lays it out.
    const auto w = Widths({"http://", "localhost", port});
    const int x = static_cast<int>(std::max(8.0, (shown.Width() - (w[0] + w[1] + w[2])) / 2));
    const int scheme_end = x + static_cast<int>(w[0]), domain_end = scheme_end + static_cast<int>(w[1]);
    EXPECT_TRUE(testsupport::Near(shown.PixelAt(1, 1), capsule)) << look;
    EXPECT_TRUE(testsupport::Near(Strongest(shown, x, scheme_end - 2, capsule), muted, 24)) << look;
    EXPECT_TRUE(testsupport::Near(Strongest(shown, scheme_end + 2, domain_end - 2, capsule), ink, 24)) << look;
    EXPECT_TRUE(testsupport::Near(Strongest(shown, domain_end + 2, shown.Width(), capsule), muted, 24)) << look;
    EXPECT_TRUE(testsupport::Near(Strongest(shown, 0, x - 2, capsule), capsule)) << look;
    Keep(std::string("idle-") + look);
  }
}

TEST_F(AddressBarInputTest, UserInformationBeforeTheHostIsNeverShown) {
  ASSERT_TRUE(Look("light"));
  const std::string port = ":" + std::to_string(server_.Port());
  ASSERT_TRUE(IdleAt("http://localhost" + port + "/b"));
  const platform::Picture real = ShownAddress();
  // The page of the real host reached through an address that names another site first.
  ASSERT_TRUE(IdleAt("http://www.bank.com@localhost" + port + "/b"));
  const platform::Picture spoof = ShownAddress();
  EXPECT_EQ(Differing(spoof, real), 0) << "the address shows more than the real host";
  Keep("spoof");
}

}  // namespace
