/*
 * Checks the main window's built controls against a table giving each one's kind, frame, anchors,
 * visibility and texts, listed back to front. The first test compares the table with both the
 * window's real stacking and the design's own list. The others then resize the window to see the
 * anchors at work, translate its texts into English, and read pixels back to see what is really
 * drawn. A control added, moved or restacked in the design needs the same change in the table, and
 * in the widened frames if it is listed there.
 */
#include "window/main_window_design.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "core/loc.h"
#include "core/loc_window.h"
#include "core/settings_language.h"
#include "platform/graphics.h"
#include "platform/loop.h"
#include "platform/snapshot.h"
#include "platform/window.h"
#include "platform/window_controls.h"
#include "window/design_window.h"

namespace {

using platform::ControlKind;
using platform::Rect;

// Frames are compared as text so that a failure prints them readably: {13, 45, 34, 30} gives
// "13,45 34x30".
std::string Text(const Rect& r) {
  return std::to_string(r.x) + "," + std::to_string(r.y) + " " + std::to_string(r.width) + "x" +
         std::to_string(r.height);
}

// The letters come in the fixed order left, top, right, bottom, so the table must spell its
// anchors that way: "LTR" can match, "TLR" cannot.
std::string Sides(const platform::AnchorSides& a) {
  return std::string(a.left ? "L" : "") + (a.top ? "T" : "") + (a.right ? "R" : "") + (a.bottom ? "B" : "");
}

// One row of the table. The frame is the one at the design size of 1100x760, hidden controls
// included, and the texts are the French ones, before any translation.
struct Expected {
  const char* name;
  ControlKind kind;
  Rect frame;
  const char* anchors;
  bool shown;
  const char* tooltip;
  const char* text;  // hint or caption
};

constexpr ControlKind C = ControlKind::Canvas;
constexpr ControlKind F = ControlKind::TextField;
constexpr ControlKind B = ControlKind::PushButton;

// The design, back to front.
const std::vector<Expected> kDesign = {
    {"GlassHost", C, {0, 0, 1100, 108}, "LTR", true, "", ""},
    {"ToolbarLayer", C, {0, 0, 1100, 78}, "LTR", true, "", ""},
    {"TabBar", C, {0, 0, 1100, 40}, "LTR", true, "", ""},
    {"BackButton", C, {13, 45, 34, 30}, "LT", true, "", ""},
    {"ForwardButton", C, {51, 45, 34, 30}, "LT", true, "", ""},
    {"HomeButton", C, {96, 45, 32, 30}, "LT", true, "", ""},
    {"SecurityIcon", C, {143, 46, 28, 28}, "LT", true, "", ""},
    {"AddressField", F, {174, 51, 730, 18}, "LTR", true, "", "Rechercher ou entrer une adresse web"},
    {"AddressDisplay", C, {174, 46, 730, 28}, "LTR", true, "", ""},
    {"KeyButton", C, {872, 45, 30, 30}, "TR", false, "Remplir le mot de passe", ""},
    {"ReaderButton", C, {872, 45, 30, 30}, "TR", false, "Mode lecture", ""},
    {"ZeltoButton", C, {872, 45, 30, 30}, "TR", false, "Ouvrir dans Dorv Zelto", ""},
    {"PdfPrevButton", C, {872, 45, 30, 30}, "TR", false, "Ouvrir dans Aperçu", ""},
    {"PdfSaveButton", C, {872, 45, 30, 30}, "TR", false, "Télécharger le PDF", ""},
    {"ReloadButton", C, {908, 45, 30, 30}, "TR", true, "", ""},
    {"FavStar", C, {938, 45, 30, 30}, "TR", true, "", ""},
    {"FavHub", C, {984, 45, 34, 30}, "TR", true, "", ""},
    {"DownloadsIcon", C, {1018, 45, 34, 30}, "TR", true, "", ""},
    {"MoreButton", C, {1052, 45, 34, 30}, "TR", true, "", ""},
    {"PwdButton", C, {0, 45, 30, 30}, "TR", false, "Fenêtre des mots de passe", ""},
    {"ZoomOutButton", C, {0, 45, 34, 30}, "TR", false, "Réduire la taille du texte", ""},
    {"ZoomInButton", C, {0, 45, 34, 30}, "TR", false, "Agrandir la taille du texte", ""},
    {"ShareButton", C, {0, 45, 34, 30}, "TR", false, "Partager", ""},
    {"PrintButton", C, {0, 45, 34, 30}, "TR", false, "Imprimer", ""},
    {"InspButton", C, {0, 45, 34, 30}, "TR", false, "Inspecteur web", ""},
    {"CaptureButton", C, {0, 45, 34, 30}, "TR", false, "Capturer la page", ""},
    {"NoteButton", C, {0, 45, 34, 30}, "TR", false, "Surligner et noter", ""},
    {"DarkButton", C, {0, 45, 34, 30}, "TR", false, "Activer/désactiver le mode sombre", ""},
    {"ToolOverflow", C, {0, 45, 32, 30}, "TR", false, "Autres outils", ""},
    {"FavBar", C, {0, 78, 1100, 28}, "LTR", true, "", ""},
    {"PdfBar", C, {0, 78, 1100, 32}, "LTR", false, "", ""},
    {"FindField", F, {8, 82, 280, 26}, "LT", false, "", "Rechercher dans la page"},
    {"FindPrevButton", B, {296, 81, 32, 28}, "LT", false, "Précédent", "▲"},
    {"FindNextButton", B, {332, 81, 32, 28}, "LT", false, "Suivant", "▼"},
    {"FindCloseButton", B, {368, 81, 32, 28}, "LT", false, "Fermer la recherche", "✕"},
    {"TourLayer", C, {0, 0, 1100, 108}, "LTR", false, "", ""},
    {"PrivateVeil", C, {0, 0, 1100, 760}, "LTRB", false, "", ""},
    {"SaveBack", C, {136, 74, 360, 148}, "LT", false, "", ""},
    {"SavePanel", C, {120, 70, 392, 176}, "LT", false, "", ""},
    {"FillBack", C, {136, 74, 340, 121}, "LT", false, "", ""},
    {"FillPanel", C, {120, 70, 372, 149}, "LT", false, "", ""},
    {"SuggestBack", C, {136, 74, 728, 272}, "LTR", false, "", ""},
    {"SuggestPanel", C, {120, 70, 760, 300}, "LTR", false, "", ""},
    {"StatusBox", C, {8, 726, 200, 26}, "LB", false, "", ""},
    {"NoticeBox", C, {300, 24, 500, 40}, "LT", false, "", ""},
};

class MainWindowDesignTest : public testsupport::DesignWindowTest {
 protected:
  // Shows the window and waits for its content to reach the given size; false means that it did
  // not get there in time.
  bool ShowAt(platform::Size size) {
    window_->Show();
    return WaitUntil([&] { return window_->ContentSize() == size; });
  }
  // Finds a control by its designed name, which must match to the letter case, and names it in the
  // failure if there is none.
  platform::View& Control(const std::string& name) {
    platform::View* view = design_->DesignedControl(name);
    EXPECT_NE(view, nullptr) << name;
    return *view;
  }
};

TEST_F(MainWindowDesignTest, EveryControlIsBuiltAsDesignedAndStackedInDesignOrder) {
  EXPECT_EQ(window_->Title(), "Dorv Web");

  // The window holds the 45 controls and nothing else, back to front in design order.
  auto placed = platform::ControlsOf(*window_);
  auto listed = design_->DesignedControls();
  // Both counts are asserted before the loop, which uses one index for the three lists. An extra
  // control in the window fails here too.
  ASSERT_EQ(placed.size(), kDesign.size());
  ASSERT_EQ(listed.size(), kDesign.size());
  for (std::size_t i = 0; i < kDesign.size(); ++i) {
    const Expected& e = kDesign[i];
    SCOPED_TRACE(e.name);
    EXPECT_EQ(listed[i].name, std::string(e.name));
    EXPECT_EQ(listed[i].view, design_->DesignedControl(e.name));
    // Compares addresses: the view at this depth in the window must be the very object the design
    // lists there. It stops the test, as after one shift the remaining rows would be checked
    // against the wrong controls.
    ASSERT_EQ(&placed[i].view(), listed[i].view) << "out of design order";
    const platform::ControlHandle& c = placed[i];
    EXPECT_EQ(c.Kind(), e.kind);
    EXPECT_EQ(Text(c.view().Frame()), Text(e.frame));
    EXPECT_EQ(Sides(c.view().Anchors()), e.anchors);
    EXPECT_EQ(c.view().IsVisible(), e.shown);
    EXPECT_TRUE(c.view().IsEnabled());
    EXPECT_EQ(c.Tooltip(), e.tooltip);
    EXPECT_EQ(c.FixedText(), e.text);
    // Opacity is a property of canvases, so fields and buttons are passed over. The address
    // display alone is opaque, because it lies over the address field and has to hide its hint.
    if (auto* canvas = dynamic_cast<platform::Canvas*>(&c.view())) {
      EXPECT_EQ(canvas->IsOpaque(), e.name == std::string("AddressDisplay"));
    }
  }
  EXPECT_EQ(design_->DesignedControl("Glasshost"), nullptr);  // names compare exactly
  EXPECT_EQ(design_->DesignedControl("TabBar"), &design_->TabBar);
  EXPECT_EQ(design_->AddressField.Text(), "");
  EXPECT_EQ(design_->FindField.Text(), "");
}

TEST_F(MainWindowDesignTest, WideningBeforeAnyLayoutFollowsTheAnchorsAndTheWindowKeepsItsMinimum) {
  ASSERT_TRUE(ShowAt({1100, 760}));
  // The window grows by 200 across and 140 down. A control anchored left and right widens
  // (AddressField 730 to 930), one anchored right only moves (ReloadButton 908 to 1108), and one
  // anchored at the bottom goes down (StatusBox 726 to 866). Hidden controls follow as well:
  // ToolOverflow goes from 0 to 200.
  window_->Resize(1300, 900);
  ASSERT_TRUE(WaitUntil([&] { return window_->ContentSize() == platform::Size{1300, 900}; }));
  const std::vector<std::pair<const char*, Rect>> widened = {
      {"GlassHost", {0, 0, 1300, 108}},     {"ToolbarLayer", {0, 0, 1300, 78}},
      {"TabBar", {0, 0, 1300, 40}},         {"FavBar", {0, 78, 1300, 28}},
      {"AddressField", {174, 51, 930, 18}}, {"AddressDisplay", {174, 46, 930, 28}},
      {"ReloadButton", {1108, 45, 30, 30}}, {"MoreButton", {1252, 45, 34, 30}},
      {"BackButton", {13, 45, 34, 30}},     {"SecurityIcon", {143, 46, 28, 28}},
      {"KeyButton", {1072, 45, 30, 30}},    {"ToolOverflow", {200, 45, 32, 30}},
      {"PdfBar", {0, 78, 1300, 32}},        {"FindCloseButton", {368, 81, 32, 28}},
      {"TourLayer", {0, 0, 1300, 108}},     {"PrivateVeil", {0, 0, 1300, 900}},
      {"SaveBack", {136, 74, 360, 148}},    {"SavePanel", {120, 70, 392, 176}},
      {"FillBack", {136, 74, 340, 121}},    {"FillPanel", {120, 70, 372, 149}},
      {"SuggestBack", {136, 74, 928, 272}}, {"SuggestPanel", {120, 70, 960, 300}},
      {"StatusBox", {8, 866, 200, 26}},
  };
  for (const auto& [name, frame] : widened) EXPECT_EQ(Text(Control(name).Frame()), Text(frame)) << name;

  // Asks for less than the minimum in both directions; the content must stop at 640x400.
  window_->Resize(300, 200);
  ASSERT_TRUE(WaitUntil([&] {
    return window_->ContentSize() == platform::Size{640, 400};
  })) << window_->ContentSize().width
      << "x" << window_->ContentSize().height;
  EXPECT_EQ(Text(design_->PrivateVeil.Frame()), "0,0 640x400");
  // Narrower than the design by 1100 - 640 = 460, so the button's left edge is at 908 - 460 = 448.
  EXPECT_EQ(Text(design_->ReloadButton.Frame()), "448,45 30x30");
}

TEST_F(MainWindowDesignTest, InEnglishTheDesignedTextsAreTranslatedAndEmptyTooltipsStayEmpty) {
  Loc::testing::Reset();
  Settings::Language().AppLanguage = "en";
  // Translates the texts in the controls themselves, so they remain English after the reset that
  // follows.
  Loc::Window(*window_);
  Loc::testing::Reset();

  EXPECT_EQ(design_->ToolOverflow.Tooltip(), "More tools");
  EXPECT_EQ(design_->FindCloseButton.Tooltip(), "Close search");
  EXPECT_EQ(design_->AddressField.Placeholder(), "Search or enter a web address");
  for (const Expected& e : kDesign) {
    platform::ControlHandle c(Control(e.name));
    SCOPED_TRACE(e.name);
    // True when the designed tooltip has at least one character.
    if (*e.tooltip) {
      // Differing from the French and not being empty is enough to show that a translation was
      // found, without an English copy of the whole table here. A new tooltip whose English is
      // spelled like the French would fail this check.
      EXPECT_NE(c.Tooltip(), e.tooltip);
      EXPECT_FALSE(c.Tooltip().empty());
    } else {
      // An empty text must not be looked up and come back as something else.
      EXPECT_EQ(c.Tooltip(), "");
    }
    if (e.kind == ControlKind::TextField) {
      EXPECT_NE(c.FixedText(), e.text);
      EXPECT_FALSE(c.FixedText().empty());
    }
    if (e.kind == ControlKind::PushButton) {
      EXPECT_EQ(c.FixedText(), e.text);  // no entry for the signs
    }
  }
}

TEST_F(MainWindowDesignTest, TheChromeShowsAtItsPlaceWithTheDisplayCoveringTheFieldsHint) {
  constexpr auto kGrey = platform::Color::Hex(0x808080);
  // Gives the chrome band a known colour, so that the pixels read below tell the band from the
  // page area and from the white display.
  design_->GlassHost.OnPaint = [&](platform::Graphics& g) {
    g.SetColor(kGrey);
    g.FillRect(0, 0, g.Width(), g.Height());
  };
  // The address field has not the focus, so it would show its hint.
  design_->FindField.SetVisible(true);
  ASSERT_TRUE(ShowAt({1100, 760}));
  design_->FindField.GrabFocus();
  auto shot = [&] { return platform::SnapshotContent(*window_); };
  // This point is inside the band and left of the back button, where no shown control has anything
  // of its own to draw. Once it is grey, the window has been painted.
  ASSERT_TRUE(WaitUntil([&] { return shot().PixelAt(5, 70) == kGrey; }));
  // The condition never holds, so the loop runs for the whole time given and a hint drawn late
  // would still be caught by the picture.
  platform::RunLoopUntil([] { return false; }, 300);  // a look for ink that must not show
  // Without this variable no picture is written. The folder it names must exist, as the stream
  // does not create it.
  if (const char* folder = std::getenv("DORV_DESIGN_SHOT"))  // for a look by eye
    std::ofstream(std::string(folder) + "/main_window_design.png", std::ios::binary) << shot().EncodePNG();

  // Ink (the hint's text) within the address field's place.
  auto inked = [&](const platform::Picture& p) {
    int n = 0;
    // The bounds are the address field's designed frame, 174,51 730x18, so x stops at 903 and y at
    // 68. The band's grey has a red of 128 and counts as ink too: a count of 0 also proves that
    // the display hides the band.
    for (int y = 51; y < 69; ++y)
      for (int x = 174; x < 904; ++x)
        if (p.PixelAt(x, y).Red() < 200) ++n;
    return n;
  };
  platform::Picture before = shot();
  EXPECT_EQ(before.PixelAt(500, 60), platform::Color::Hex(0xFFFFFF));  // the opaque display, blank
  EXPECT_EQ(inked(before), 0) << "the field's hint shows through the display";
  // The last pixel of a band 1100 wide and 108 high; the row below it must already be another
  // colour.
  EXPECT_EQ(before.PixelAt(1099, 107), kGrey);  // the chrome band, full width
  EXPECT_NE(before.PixelAt(500, 108), kGrey);   // and no lower
  EXPECT_NE(before.PixelAt(500, 400), kGrey);

  // Without the display the field shows its hint, centred in the capsule.
  design_->AddressDisplay.SetVisible(false);
  // The repaint comes on a later turn, so pictures are taken until the text is there.
  ASSERT_TRUE(WaitUntil([&] { return inked(shot()) > 50; }));
  platform::Picture after = shot();
  // Both ends start beyond the opposite side, so the first ink found sets them both.
  int left = 1100, right = 0;
  for (int y = 51; y < 69; ++y)
    for (int x = 174; x < 904; ++x)
      if (after.PixelAt(x, y).Red() < 200) left = std::min(left, x), right = std::max(right, x);
  // The field's middle is 174 + 365 = 539, so the ink's middle may lie from 533 to 545.
  EXPECT_NEAR((left + right) / 2, 174 + 730 / 2, 6) << left << ".." << right;
}

}  // namespace
