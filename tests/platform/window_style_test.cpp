// Window and view styling on real windows: the card, our own title bar, child
// cards, opacity and stacking. The screen is read back, so on a display of the
// test's own.
#include "platform/window_style.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "platform/canvas.h"
#include "platform/graphics.h"
#include "platform/snapshot.h"
#include "platform/webview.h"
#include "platform/window.h"
#include "platform/window_controls.h"
#include "support/colours.h"
#include "support/comma_locale.h"
#include "support/display.h"

namespace {

namespace WindowStyle = platform::WindowStyle;
using platform::Color;
using platform::Rect;
using platform::Size;

class WindowStyleTest : public testsupport::DisplayTest {
 protected:
  WindowStyleTest() : DisplayTest("1200x900x24") {}
  // Shown at this size and holding the focus (lit window buttons).
  void ShowAt(platform::Window& w, const Rect& frame) {
    w.SetFrame(frame);
    w.Show();
    ASSERT_TRUE(WaitUntil([&] {
      if (!w.IsActive()) w.Present();
      return w.IsActive() && w.ContentSize() == Size{frame.width, frame.height};
    }));
  }
  // The window's pixels once cond holds for them.
  platform::Picture ShotWhen(platform::Window& w, const std::function<bool(const platform::Picture&)>& cond) {
    platform::Picture shot;
    EXPECT_TRUE(WaitUntil([&] {
      shot = platform::SnapshotContent(w);
      return !shot.IsEmpty() && cond(shot);
    }));
    return shot;
  }
  static void Keep(const platform::Picture& shot, const std::string& name) {
    if (const char* folder = std::getenv("DORV_STYLE_SHOT"))  // for a look by eye
      std::ofstream(std::string(folder) + "/" + name + ".png", std::ios::binary) << shot.EncodePNG();
  }
  static bool Near(Color a, Color b, int by = 3) { return testsupport::Near(a, b, by, true); }
};

constexpr Color kBackdrop = Color::Hex(0xF6F6F8, 247);

TEST_F(WindowStyleTest, AbsentWindowsAndViewsAreAccepted) {
  EXPECT_FALSE(WindowStyle::Apply(nullptr, true));
  EXPECT_FALSE(WindowStyle::IsMinimized(nullptr));
  EXPECT_FALSE(WindowStyle::IsZoomed(nullptr));
  EXPECT_EQ(WindowStyle::NativeWindow(nullptr), nullptr);
  EXPECT_EQ(WindowStyle::NativeView(nullptr), nullptr);
  EXPECT_EQ(WindowStyle::Alpha(nullptr), 1.0);
  EXPECT_FALSE(WindowStyle::MakeWebViewTransparent(nullptr));
  WindowStyle::StyleCard(nullptr);
  WindowStyle::ShowCloseButton(nullptr);
  WindowStyle::SetMovableByBackground(nullptr, true);
  WindowStyle::SetAlpha(nullptr, 0.5);
  WindowStyle::StartDrag(nullptr);
  WindowStyle::ToggleZoom(nullptr);
  WindowStyle::SetViewHidden(nullptr, true);
  WindowStyle::BringToFront(nullptr);
  WindowStyle::SendBelow(nullptr, nullptr);
  platform::Window w;
  WindowStyle::AttachCard(&w, nullptr);
  WindowStyle::AttachCard(nullptr, &w);
  // Outside the handling of a press there is nothing to drag with.
  WindowStyle::StartDrag(&w);
  EXPECT_NE(WindowStyle::NativeWindow(&w), nullptr);
}

TEST_F(WindowStyleTest, ACardIsAClearWindowWithRoundedCornersOverItsBackdropWithoutButtons) {
  platform::Window card;
  WindowStyle::StyleCard(&card);
  platform::Canvas badge;  // content lies above the backdrop
  badge.OnPaint = [](platform::Graphics& g) {
    g.SetColor(Color::Hex(0x2E6EE6));
    g.FillRect(0, 0, g.Width(), g.Height());
  };
  badge.PlaceIn(card, {200, 20, 60, 40});
  platform::WebView page;  // a page without a background of its own lets the backdrop through
  EXPECT_TRUE(WindowStyle::MakeWebViewTransparent(&page));
  page.PlaceIn(card, {0, 120, 360, 100});
  page.LoadHTML("<!doctype html><p style='margin:0;color:#000'>x</p>", "http://127.0.0.1/");
  ShowAt(card, {80, 60, 360, 220});
  EXPECT_EQ(card.Frame(), (Rect{80, 60, 360, 220}));

  // Drawn once the page shows its text; around the text, the backdrop.
  auto page_text = [](const platform::Picture& p) {
    for (int y = 120; y < 145; ++y)
      for (int x = 0; x < 20; ++x)
        if (p.PixelAt(x, y).Red() < 100) return true;
    return false;
  };
  platform::Picture shot = ShotWhen(card, [&](const platform::Picture& p) {
    return p.PixelAt(230, 40) == Color::Hex(0x2E6EE6) && page_text(p);
  });
  EXPECT_TRUE(Near(shot.PixelAt(300, 200), kBackdrop));
  EXPECT_TRUE(Near(shot.PixelAt(100, 130), kBackdrop));
  Keep(shot, "card");
  // The corners are clear; the backdrop fills the rest, the hairline at its edge.
  for (auto [x, y] : std::vector<std::pair<int, int>>{{0, 0}, {1, 1}, {359, 0}, {0, 219}, {359, 219}})
    EXPECT_EQ(shot.PixelAt(x, y).Opacity(), 0) << x << "," << y;
  EXPECT_TRUE(Near(shot.PixelAt(180, 100), kBackdrop));
  EXPECT_TRUE(Near(shot.PixelAt(20, 110), kBackdrop));
  const Color edge = shot.PixelAt(180, 0);
  EXPECT_GT(edge.Opacity(), 240);
  EXPECT_LT(edge.Red(), kBackdrop.Red() - 10);
  // No window button in the corner.
  EXPECT_TRUE(Near(shot.PixelAt(20, 20), kBackdrop));

  // The close button alone comes back.
  WindowStyle::ShowCloseButton(&card);
  shot = ShotWhen(
      card, [](const platform::Picture& p) { return Near(p.PixelAt(20, 20), Color::Hex(0xFF5F57), 8); });
  EXPECT_TRUE(Near(shot.PixelAt(40, 20), kBackdrop));
  EXPECT_TRUE(Near(shot.PixelAt(60, 20), kBackdrop));
}

TEST_F(WindowStyleTest, OurTitleBarHasItsButtonsAndTheStandardOneComesBackAtOnce) {
  platform::Window w;
  w.SetBackgroundColor(Color::Hex(0xDDE3EA));
  EXPECT_TRUE(WindowStyle::Apply(&w, true));
  ShowAt(w, {60, 50, 480, 320});
  EXPECT_EQ(w.Frame(), (Rect{60, 50, 480, 320}));
  platform::Picture shot = ShotWhen(
      w, [](const platform::Picture& p) { return Near(p.PixelAt(20, 20), Color::Hex(0xFF5F57), 8); });
  Keep(shot, "own_titlebar");
  EXPECT_TRUE(Near(shot.PixelAt(40, 20), Color::Hex(0xFEBC2E), 8));
  EXPECT_TRUE(Near(shot.PixelAt(60, 20), Color::Hex(0x28C840), 8));
  EXPECT_TRUE(Near(shot.PixelAt(80, 20), Color::Hex(0xDDE3EA)));  // past the buttons, the content

  // The standard title bar takes its room from the content; ours gives it back.
  EXPECT_TRUE(WindowStyle::Apply(&w, false));
  ASSERT_TRUE(WaitUntil([&] { return w.ContentSize().height < 320; }));
  EXPECT_LE(w.ContentSize().width, 480);  // without a compositor the toolkit adds a narrow frame
  shot =
      ShotWhen(w, [](const platform::Picture& p) { return Near(p.PixelAt(20, 20), Color::Hex(0xDDE3EA)); });
  EXPECT_TRUE(WindowStyle::Apply(&w, true));
  ASSERT_TRUE(WaitUntil([&] { return w.ContentSize() == Size{480, 320}; }));
  ShotWhen(w, [](const platform::Picture& p) { return Near(p.PixelAt(20, 20), Color::Hex(0xFF5F57), 8); });

  // A window that went on the screen with the system's title bar keeps it.
  platform::Window plain;
  ShowAt(plain, {600, 50, 300, 200});
  EXPECT_FALSE(WindowStyle::Apply(&plain, true));
  EXPECT_TRUE(WindowStyle::Apply(&plain, false));
  EXPECT_EQ(plain.ContentSize(), (Size{300, 200}));
}

// The toolkit reads the colour's style with a point before the fraction, whatever the locale.
TEST_F(WindowStyleTest, TheBackgroundColourShowsUnderACommaLocale) {
  testsupport::CommaLocale locale(::testing::TempDir());
  ASSERT_FALSE(locale.Name().empty()) << "no locale with a decimal comma";
  platform::Window w;
  w.SetBackgroundColor(Color::Hex(0x3A7D5C));
  ShowAt(w, {60, 50, 300, 200});
  ShotWhen(w, [](const platform::Picture& p) { return Near(p.PixelAt(150, 100), Color::Hex(0x3A7D5C)); });
}

TEST_F(WindowStyleTest, AnAttachedCardMovesWithItsParent) {
  platform::Window parent, other, card;
  WindowStyle::StyleCard(&card);
  ShowAt(parent, {100, 100, 400, 300});
  ShowAt(other, {700, 100, 300, 200});
  ShowAt(card, {150, 160, 200, 100});
  WindowStyle::AttachCard(&card, &parent);
  parent.Move(220, 140);
  ASSERT_TRUE(WaitUntil([&] { return card.Frame().x == 270 && card.Frame().y == 200; }))
      << card.Frame().x << "," << card.Frame().y;

  // Attached elsewhere, it no longer follows the first parent.
  WindowStyle::AttachCard(&card, &other);
  parent.Move(100, 100);
  other.Move(650, 120);
  ASSERT_TRUE(WaitUntil([&] { return card.Frame().x == 220 && card.Frame().y == 220; }))
      << card.Frame().x << "," << card.Frame().y;
  ASSERT_TRUE(WaitUntil([&] { return parent.Frame().x == 100; }));
  EXPECT_EQ(card.Frame().x, 220);
}

TEST_F(WindowStyleTest, OpacityStaysBetweenZeroAndOne) {
  platform::Window w;
  struct Case {
    double asked, kept;
  };
  for (const Case& c : {Case{0.5, 0.5}, Case{0, 0}, Case{-1, 0}, Case{2, 1}, Case{1, 1}}) {
    WindowStyle::SetAlpha(&w, c.asked);
    EXPECT_NEAR(WindowStyle::Alpha(&w), c.kept, 1 / 255.0) << c.asked;  // kept as a byte
  }
}

TEST_F(WindowStyleTest, ViewsGoDirectlyBelowAnotherOrAboveAll) {
  platform::Window w, elsewhere;
  platform::Canvas a, b, c, d, stranger;
  std::vector<std::pair<platform::View*, std::string>> names = {{&a, "a"}, {&b, "b"}, {&c, "c"}, {&d, "d"}};
  for (auto& [view, name] : names) view->PlaceIn(w, {0, 0, 50, 50});
  stranger.PlaceIn(elsewhere, {0, 0, 50, 50});
  auto order = [&] {
    std::string text;
    for (const platform::ControlHandle& h : platform::ControlsOf(w))
      for (auto& [view, name] : names)
        if (&h.view() == view) text += name;
    return text;
  };
  auto handle = [](platform::View& v) { return WindowStyle::NativeView(&v); };
  ASSERT_EQ(order(), "abcd");
  WindowStyle::SendBelow(handle(d), handle(b));
  EXPECT_EQ(order(), "adbc");
  WindowStyle::SendBelow(handle(d), handle(b));  // already there
  EXPECT_EQ(order(), "adbc");
  WindowStyle::SendBelow(handle(c), handle(a));
  EXPECT_EQ(order(), "cadb");
  WindowStyle::BringToFront(handle(a));
  EXPECT_EQ(order(), "cdba");
  WindowStyle::BringToFront(handle(a));  // already topmost
  EXPECT_EQ(order(), "cdba");
  // Not beside the reference, or the reference itself: nothing moves.
  WindowStyle::SendBelow(handle(stranger), handle(b));
  WindowStyle::SendBelow(handle(b), handle(b));
  EXPECT_EQ(order(), "cdba");
  EXPECT_TRUE(stranger.IsPlaced());

  WindowStyle::SetViewHidden(handle(b), true);
  EXPECT_FALSE(b.IsVisible());
  WindowStyle::SetViewHidden(handle(b), false);
  EXPECT_TRUE(b.IsVisible());
}

}  // namespace
