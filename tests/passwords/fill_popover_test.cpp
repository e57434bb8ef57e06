// The autofill card: its height, which row a point hits, how texts are cut,
// and its painting in both modes and both looks.
#include "passwords/fill_popover.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "platform/graphics.h"
#include "platform/picture.h"
#include "support/colours.h"
#include "support/french_test.h"
#include "theme/theme.h"

namespace {

using platform::Color;
using platform::Picture;
using testsupport::Near;

std::string Hex(Color c) {
  char text[8];
  std::snprintf(text, sizeof text, "#%02X%02X%02X", c.Red(), c.Green(), c.Blue());
  return text;
}

// The card as the window paints it: on a canvas 32 wider and 28 taller, at (16, 4).
struct Card {
  std::vector<std::string> users, hosts;
  bool expanded = false;
  std::string host = "compte.exemple.fr";
  int rows = 0, hover = -1, top = 0, total = 0;
  double mix = 0;

  Picture Paint(const std::string& name) const {
    Theme::testing::SetMix(mix);
    Picture p(FillPopover::PanelWidth() + 32, FillPopover::PanelHeight(rows) + 28);
    p.Paint([&](platform::Graphics& g) {
      FillPopover::Draw(g, 16, 4, p.Width() - 32, p.Height() - 28, users, hosts, expanded, host, rows,
                        hover, top, total);
    });
    Theme::testing::SetMix(0);
    std::ofstream(std::string(DORV_BINARY_DIR) + "/" + name, std::ios::binary) << p.EncodePNG();
    return p;
  }
};

// A point of visible row j left of its icon: the row's fill, or the panel.
Color RowFill(const Picture& p, int j) { return p.PixelAt(16 + 12, 4 + 8 + 56 * j + 28); }

class FillPopoverTest : public testsupport::FrenchTest {
 protected:
  void TearDown() override {
    Theme::testing::SetMix(0);
    FrenchTest::TearDown();
  }
  static Card Accounts(int count) {
    Card card;
    for (int i = 0; i < count; ++i) {
      card.users.push_back(i == 1 ? "" : "utilisateur" + std::to_string(i) + "@exemple.fr");
      card.hosts.push_back(i % 2 ? "exemple.fr" : "compte.exemple.fr");
    }
    card.total = count;
    card.rows = std::min(count, 4);
    return card;
  }
};

TEST_F(FillPopoverTest, HeightGrowsByARowOfFiftySixOverTheClosingLine) {
  EXPECT_EQ(FillPopover::PanelWidth(), 340);
  for (int rows = 0; rows <= 7; ++rows) EXPECT_EQ(FillPopover::PanelHeight(rows), 65 + 56 * rows) << rows;
}

TEST_F(FillPopoverTest, RowAtFindsRowsAndTheClosingLineButNotTheGaps) {
  struct Case {
    double y;
    int rows, row;
  };
  const Case cases[] = {
      {-5, 3, -1},   {7.9, 3, -1},  {8, 3, 0},     {63.9, 3, 0},  {64, 3, 1},   {175.9, 3, 2},
      {176, 3, -1},  {184.9, 3, -1}, {185, 3, 3},  {224.9, 3, 3}, {225, 3, -1}, {400, 3, -1},
      // No rows: only the closing line's band answers, with 0.
      {8, 0, -1},    {16.9, 0, -1}, {17, 0, 0},    {56.9, 0, 0},  {57, 0, -1},
      {8 + 56 * 6 - 0.1, 6, 5}, {17 + 56 * 6, 6, 6},
  };
  for (const Case& c : cases) EXPECT_EQ(FillPopover::RowAt(c.y, c.rows), c.row) << c.y << " of " << c.rows;
}

TEST_F(FillPopoverTest, FitKeepsWhatFitsAndCutsTheRestWithAnEllipsis) {
  Picture p(10, 10);
  p.Paint([](platform::Graphics& g) {
    g.SetFont(platform::Font{"", 14.5, false, false});
    const std::string name = "jean-baptiste.de-la-fontaine-des-eaux@courriel.exemple.fr";
    const double whole = g.TextWidth(name);
    EXPECT_EQ(FillPopover::Fit(g, name, whole), name);  // exactly as wide: whole
    const std::string cut = FillPopover::Fit(g, name, 212);
    ASSERT_TRUE(cut.ends_with("\u2026")) << cut;
    const std::string head = cut.substr(0, cut.size() - 3);
    EXPECT_TRUE(name.starts_with(head));
    EXPECT_LE(g.TextWidth(cut), 212);
    EXPECT_GT(g.TextWidth(name.substr(0, head.size() + 1) + "\u2026"), 212);  // the longest head that fits
    // One character wider than the room stays, with the ellipsis.
    EXPECT_EQ(FillPopover::Fit(g, "\u00c9t\u00e9", 1), "\u00c9\u2026");
    // A page's absurdly long name is cut without measuring all of it.
    const std::string huge(200000, 'w');
    EXPECT_LE(g.TextWidth(FillPopover::Fit(g, huge, 212)), 212);
  });
}

TEST_F(FillPopoverTest, ACompactCardPaintsEveryRowBlueTheHoveredOneDarker) {
  Card card = Accounts(3);
  card.hover = 1;
  const Picture light = card.Paint("fill_card_compact_light.png");
  EXPECT_TRUE(Near(RowFill(light, 0), Color::Hex(0x3478F6))) << Hex(RowFill(light, 0));
  EXPECT_TRUE(Near(RowFill(light, 1), Color::Hex(0x2F6FE0))) << Hex(RowFill(light, 1));
  EXPECT_TRUE(Near(RowFill(light, 2), Color::Hex(0x3478F6))) << Hex(RowFill(light, 2));
  card.mix = 1;
  card.hover = -1;
  const Picture dark = card.Paint("fill_card_compact_dark.png");
  EXPECT_TRUE(Near(RowFill(dark, 1), Color::Hex(0x3F86F2))) << Hex(RowFill(dark, 1));
  // Between the separator and the closing line: the dark panel.
  EXPECT_TRUE(Near(dark.PixelAt(200, 4 + 14 + 56 * 3), Color::Hex(0x2A2B31)));
  // The fingerprint is drawn in white on each row.
  int white = 0;
  for (int y = 4 + 8 + 10; y < 4 + 8 + 46; ++y)
    for (int x = 16 + 340 - 50; x < 16 + 340 - 16; ++x)
      white += Near(dark.PixelAt(x, y), Color::Hex(0xFFFFFF), 40);
  EXPECT_GT(white, 10);
}

TEST_F(FillPopoverTest, AnExpandedCardFillsOnlyTheHoveredRowAndShowsWhereItIsScrolled) {
  Card card = Accounts(8);
  card.expanded = true;
  card.top = 4;  // scrolled to the end: the thumb is at the bottom of the rows
  card.hover = 0;
  const Picture light = card.Paint("fill_card_expanded_light.png");
  EXPECT_TRUE(Near(RowFill(light, 0), Color::Hex(0x3478F6))) << Hex(RowFill(light, 0));
  EXPECT_TRUE(Near(RowFill(light, 1), Color::Hex(0xFAFAFC))) << Hex(RowFill(light, 1));
  // The thumb: half the rows' height, ending at the last row's bottom.
  const int thumb_x = 16 + 340 - 7;
  const Color panel = Color::Hex(0xFAFAFC);
  EXPECT_TRUE(Near(light.PixelAt(thumb_x, 4 + 8 + 112 - 4), panel));
  EXPECT_FALSE(Near(light.PixelAt(thumb_x, 4 + 8 + 112 + 4), panel, 20));
  EXPECT_FALSE(Near(light.PixelAt(thumb_x, 4 + 8 + 224 - 4), panel, 20));
  // One row of a hundred: the thumb keeps a length of 24 that the eye can find.
  Card many = Accounts(100);
  many.expanded = true;
  many.rows = 1;
  const Picture one = many.Paint("fill_card_one_of_many.png");
  EXPECT_FALSE(Near(one.PixelAt(thumb_x, 4 + 8 + 20), panel, 20));
  EXPECT_TRUE(Near(one.PixelAt(thumb_x, 4 + 8 + 28), panel));

  card.mix = 1;
  card.hover = card.rows;  // the closing line
  const Picture dark = card.Paint("fill_card_expanded_dark.png");
  EXPECT_TRUE(Near(RowFill(dark, 2), Color::Hex(0x2A2B31))) << Hex(RowFill(dark, 2));
  // The closing line's band: the panel washed lighter.
  const Color band = dark.PixelAt(16 + 12, 4 + 17 + 224 + 20);
  EXPECT_GT(band.Red(), 0x2A + 8) << Hex(band);
}

TEST_F(FillPopoverTest, LongNamesAreCutBeforeTheRowsRightPart) {
  Card card;
  card.users = {std::string(120, 'M')};
  card.hosts = {"un.tres.long.sous.domaine.de.connexion.pour.les.comptes.exemple.fr"};
  card.host = card.hosts[0];
  card.rows = card.total = 1;
  card.expanded = true;
  const Picture p = card.Paint("fill_card_long_names.png");
  const Color panel = Color::Hex(0xFAFAFC);
  // Titles and hosts end 58 before the card's right edge.
  for (int y = 4 + 8 + 8; y < 4 + 8 + 48; ++y)
    for (int x = 16 + 340 - 54; x < 16 + 340 - 10; ++x)
      ASSERT_TRUE(Near(p.PixelAt(x, y), panel)) << x << ',' << y << ' ' << Hex(p.PixelAt(x, y));
  // The compact closing line names the host and ends 20 before the edge.
  card.expanded = false;
  const Picture compact = card.Paint("fill_card_long_host.png");
  const int line_top = 4 + 17 + 56;
  int inked = 0;
  for (int y = line_top + 8; y < line_top + 32; ++y) {
    for (int x = 16 + 340 - 19; x < 16 + 340 - 10; ++x)
      ASSERT_TRUE(Near(compact.PixelAt(x, y), panel)) << x << ',' << y;
    for (int x = 16 + 20; x < 16 + 320; ++x) inked += !Near(compact.PixelAt(x, y), panel, 60);
  }
  EXPECT_GT(inked, 200);  // the line's text is there
}

}  // namespace
