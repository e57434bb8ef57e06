// The PDF bar painted offscreen on a stand-in window: where its buttons lie
// in French and in English, which are enabled, what a click runs, and its
// look in light and dark.
#include "pageservices/pdf_bar.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "core/settings_language.h"
#include "platform/graphics.h"
#include "platform/picture.h"
#include "support/french_test.h"
#include "support/stand_in_basics.h"
#include "support/temp_home.h"
#include "theme/icons.h"
#include "theme/theme.h"

namespace {

using platform::Color;

// Plays the bar's host with plain fields that a test sets before painting, and records what the
// bar asks for: commands in ran, repaints as a count.
class StandInPdfHost : public PdfBarHost, public testsupport::StandInBasics {
 public:
  StandInPdfHost() {
    did = [this](const std::string& op, const std::string& tag) {
      // Only menu operations are kept, by their tag, so ran lists the commands that clicks have
      // run.
      if (op == "menu") ran.push_back(tag);
    };
  }
  bool HasTab() override { return has_tab; }
  std::string PageURL() override { return url; }
  double ZoomLevel() override { return zoom; }
  bool ZeltoInstalled() override { return zelto; }
  // Gives one of the two colours unblended, so that painted pixels can be compared exactly.
  Color Mix(Color light, Color dark) override { return is_dark ? dark : light; }
  void DrawGlyph(platform::Graphics& g, Glyph glyph, double x, double y, double size, Color colour) override {
    if (glyph == Glyph::Preview) Icons::DrawPreviewGlyph(g, x, y, size, colour);
    if (glyph == Glyph::Zelto) Icons::DrawZeltoGlyph(g, x, y, size, colour);
    if (glyph == Glyph::Save) Icons::DrawSaveGlyph(g, x, y, size, colour);
  }
  void DrawToolIcon(platform::Graphics& g, const std::string& id, double x, double y) override {
    Icons::DrawToolIconAt(g, id, x, y, true, false);
  }
  void Repaint() override { ++repaints; }

  bool has_tab = true;
  std::string url = "https://x.org/rapport.pdf";
  double zoom = 1.0;
  bool zelto = true;
  bool is_dark = false;
  std::vector<std::string> ran;
  int repaints = 0;
};

class PdfBarTest : public testsupport::FrenchTest {
 protected:
  // The tests read the bar's positions, tags and enabled flags after painting, so they paint again
  // after each change to the host, the language or the width.
  platform::Picture Paint(int width = 1100) {
    platform::Picture picture(width, 32);
    picture.Paint([&](platform::Graphics& g) { bar_.Paint(g); });
    return picture;
  }
  // Measures in the 12-pixel font that the expected button widths are based on.
  static double LabelWidth(const std::string& label) {
    return platform::MeasureText(label, platform::Font{"", 12, false, false}).width;
  }
  void English() {
    Settings::Language().AppLanguage = "en";
    Loc::testing::Reset();
  }

  StandInPdfHost host_;
  PdfBar bar_{host_, host_};
};

TEST_F(PdfBarTest, ButtonsFollowTheirLabelsAndTheHitTestFindsThem) {
  // French comes first because English() is not undone within the test.
  for (const bool english : {false, true}) {
    SCOPED_TRACE(english ? "en" : "fr");
    if (english) English();
    Paint(1400);
    // The viewer's button names this desktop's PDF viewer.
    const std::vector<std::string> labels = english ? std::vector<std::string>{"PDF Viewer", "Dorv Zelto", "Download", "Print"}
                                                    : std::vector<std::string>{"Visionneuse de PDF", "Dorv Zelto", "Télécharger", "Imprimer"};
    // The first four are the labelled buttons and the last two the zoom group; PdfX, PdfW and
    // PdfOn use the same indexes.
    ASSERT_EQ(bar_.PdfTags, (std::vector<std::string>{"openpreview", "openzelto", "savepdfdl", "print", "zoomout", "zoomin"}));
    // A button is 36 pixels, its label and 12 more, followed by a gap of 4. With a label 50 wide,
    // the first spans 12 to 110 and the next starts at 114.
    double x = 12;
    for (std::size_t i = 0; i < 4; ++i) {
      EXPECT_DOUBLE_EQ(bar_.PdfX[i], x) << labels[i];
      EXPECT_NEAR(bar_.PdfW[i], 36 + LabelWidth(labels[i]) + 12, 0.01) << labels[i];
      x += bar_.PdfW[i] + 4;
    }
    // Each region starts at its left edge and ends before its right one; the 4-pixel gaps hit nothing.
    const int first_end = static_cast<int>(12 + bar_.PdfW[0]);
    const struct {
      int x, index;
    } probes[] = {{0, -1}, {11, -1}, {12, 0}, {first_end - 1, 0}, {first_end + 1, -1},
                  {static_cast<int>(bar_.PdfX[1]), 1}, {static_cast<int>(bar_.PdfX[3]) + 1, 3}, {1399, -1}};
    for (const auto& p : probes) EXPECT_EQ(bar_.PdfIndexAt(p.x), p.index) << p.x;
    // The zoom group is centred: 30, the percentage, 16, 30.
    const double group = 30 + LabelWidth(english ? "100%" : "100 %") + 16 + 30;
    EXPECT_NEAR(bar_.PdfX[4], (1400 - group) / 2, 0.01);
    EXPECT_NEAR(bar_.PdfX[5], bar_.PdfX[4] + group - 30, 0.01);
    EXPECT_EQ(bar_.PdfIndexAt(static_cast<int>(bar_.PdfX[4]) + 1), 4);
    EXPECT_EQ(bar_.PdfIndexAt(static_cast<int>(bar_.PdfX[5]) + 29), 5);
  }
  // "Dorv Zelto" is never translated: the same width in both languages.
  EXPECT_NEAR(bar_.PdfW[1], 36 + LabelWidth("Dorv Zelto") + 12, 0.01);
}

TEST_F(PdfBarTest, ANarrowBarPutsTheZoomGroupTwentyPixelsAfterTheButtons) {
  Paint(300);
  // Centring would start the group before 112, over the buttons, which reach past 216 even without
  // their labels. It goes instead 20 pixels after the place where a fifth button would start.
  EXPECT_DOUBLE_EQ(bar_.PdfX[4], bar_.PdfX[3] + bar_.PdfW[3] + 4 + 20);
}

TEST_F(PdfBarTest, DisabledButtonsTakeNoHoverAndRunNothing) {
  host_.zelto = false;
  host_.url = "file:///tmp/a.pdf";
  Paint();
  // In tag order: without Zelto the second button is off, and a file address turns off the
  // download; printing and zooming stay on.
  EXPECT_EQ(bar_.PdfOn, (std::vector<bool>{true, false, false, true, true, true}));
  for (const int i : {1, 2}) {
    const int x = static_cast<int>(bar_.PdfX[static_cast<std::size_t>(i)]) + 5;
    bar_.MouseMove(x);
    // The press is still reported as taken on a disabled button; only the empty ran shows that it
    // had no effect.
    EXPECT_TRUE(bar_.MouseDown(x));
    bar_.MouseUp(x);
  }
  EXPECT_TRUE(host_.ran.empty());

  host_.has_tab = false;  // no tab: 100 % and no download
  // A web address again, so only the missing tab can be what disables the download. The zoom of 2
  // must be ignored too: the group is as wide as for 100 %, not 200 %.
  host_.url = "https://x.org/a.pdf";
  host_.zoom = 2;
  Paint(1400);
  EXPECT_FALSE(bar_.PdfOn[2]);
  EXPECT_NEAR(bar_.PdfX[4], (1400 - (30 + LabelWidth("100 %") + 16 + 30)) / 2, 0.01);
}

TEST_F(PdfBarTest, AClickRunsTheButtonWhereItBeganAndEnded) {
  Paint();
  const int preview = static_cast<int>(bar_.PdfX[0]) + 5, zoom_in = static_cast<int>(bar_.PdfX[5]) + 5;
  // A release over another button runs nothing, nor does a click 2 pixels before the second
  // button, which lies in the gap.
  const struct {
    int down, up;
    std::vector<std::string> ran;
  } cases[] = {{preview, preview, {"openpreview"}},
               {zoom_in, zoom_in, {"zoomin"}},
               {preview, zoom_in, {}},
               {static_cast<int>(bar_.PdfX[1]) - 2, static_cast<int>(bar_.PdfX[1]) - 2, {}}};
  for (const auto& c : cases) {
    host_.ran.clear();
    EXPECT_TRUE(bar_.MouseDown(c.down));
    // The pressed index is -1 for a press in the gap, and returns to -1 on every release here.
    EXPECT_EQ(bar_.PdfDown, bar_.PdfIndexAt(c.down));
    bar_.MouseUp(c.up);
    EXPECT_EQ(bar_.PdfDown, -1);
    EXPECT_EQ(host_.ran, c.ran) << c.down << " " << c.up;
  }
  // Hover changes repaint; the same button again does not.
  const int before = host_.repaints;
  bar_.MouseMove(preview);
  bar_.MouseMove(preview + 1);
  EXPECT_EQ(bar_.PdfHover, 0);
  EXPECT_EQ(host_.repaints, before + 1);
  bar_.MouseExit();
  EXPECT_EQ(bar_.PdfHover, -1);
}

TEST_F(PdfBarTest, ThePercentageFollowsTheZoom) {
  for (const double zoom : {1.1, 1.2, 0.3, 3.0}) {
    host_.zoom = zoom;
    Paint();
    // Adding a half before the cut rounds to the nearest whole: 1.1 gives 110.5, then "110 %". The
    // distance between the zoom buttons is the 30 of the first, this text and 16.
    const std::string text = std::to_string(static_cast<int>(zoom * 100 + 0.5)) + " %";
    EXPECT_NEAR(bar_.PdfX[5] - bar_.PdfX[4], 30 + LabelWidth(text) + 16, 0.01) << text;
  }
}

// The separator along the bottom, hover highlights and ink in each look.
TEST_F(PdfBarTest, BothLooksPaintTheirOwnColours) {
  const char* look_dir = std::getenv("DORV_LOOK_DIR");  // to look at the paintings
  for (const bool dark : {false, true}) {
    SCOPED_TRACE(dark ? "dark" : "light");
    host_.is_dark = dark;
    Theme::testing::SetMix(dark ? 1 : 0);  // the toolbar icons take the look in force
    // This first painting gives the button positions; the second shows the first button hovered
    // and pressed, set directly without mouse events.
    Paint();
    bar_.PdfHover = 0;
    bar_.PdfDown = 0;
    platform::Picture picture = Paint();
    // Row 31 is the last of the 32, where the separator lies.
    EXPECT_EQ(picture.PixelAt(500, 31), dark ? Color::Hex(0x3A3B42) : Color::Hex(0xE9E9EC));
    // Three pixels into the button, within its left padding, so the highlight is read and not the
    // label.
    EXPECT_EQ(picture.PixelAt(static_cast<int>(bar_.PdfX[0]) + 3, 6), dark ? Color::Hex(0x4A4D56) : Color::Hex(0xD3D8E0));
    // Left of the first button, which starts at 12.
    EXPECT_EQ(picture.PixelAt(5, 16).Opacity(), 0);  // no background of its own
    // Pictures are written only when the variable names a folder. They show zoom in hovered, over
    // a filled background because the bar paints none.
    if (look_dir) {
      bar_.PdfDown = -1;
      bar_.PdfHover = 5;
      platform::Picture shot(1100, 32);
      shot.Paint([&](platform::Graphics& g) {
        g.SetColor(dark ? Color::Hex(0x26272C) : Color::Hex(0xF3F3F6));
        g.FillRect(0, 0, 1100, 32);
        bar_.Paint(g);
      });
      testsupport::WriteText(std::string(look_dir) + (dark ? "/pdfbar-dark.png" : "/pdfbar-light.png"),
                             shot.EncodePNG());
    }
    // Cleared so that the next look's first painting starts with no button hovered or pressed.
    bar_.PdfHover = bar_.PdfDown = -1;
  }
  // The mix is shared by the whole program, so the light look is put back for later tests.
  Theme::testing::SetMix(0);
}

}  // namespace
