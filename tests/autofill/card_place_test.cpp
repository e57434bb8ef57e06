// Where the autofill card goes for a focused login field.
#include "autofill/card_place.h"

#include <gtest/gtest.h>

#include <optional>

#include "support/comma_locale.h"

namespace {

// A field whose top lies field_top below the window's top (the page starts at
// the window's content top, 78), in a window of width by height.
CardPlace::Input Field(int field_top, int field_height, int total, int width = 1000, int height = 900) {
  CardPlace::Input in;
  in.view_left = 0;
  in.origin_top = 78;
  in.content_top = 78;
  in.window_width = width;
  in.window_height = height;
  in.field_x = 100;
  in.field_y = field_top - 78;
  in.field_height = field_height;
  in.total = total;
  return in;
}

TEST(CardPlaceTest, BelowWhenTheRowsFitElseAboveElseTheRoomierSideWithAtLeastOneRow) {
  const struct {
    const char* what;
    CardPlace::Input in;
    bool below;
    int rows;
    platform::Rect card;
  } cases[] = {
      // Field bottom at 500: 386 below, 5 rows would fit; 3 wanted open 6 under the field.
      {"3 accounts below", Field(464, 36, 3), true, 3, {100, 506, 340, 233}},
      // Room for 3 rows below and 7 above: 6 of 9 open above the field.
      {"9 accounts above", Field(548, 30, 9, 1000, 832), false, 6, {100, 141, 340, 401}},
      // Room for 2 below and 4 above: neither holds 6, the roomier side above takes 4.
      {"roomier above", Field(400, 30, 9, 1000, 644), false, 4, {100, 105, 340, 289}},
      // Room for 2 below and 1 above: below with 2, the list scrolls.
      {"roomier below", Field(218, 30, 9, 1000, 442), true, 2, {100, 254, 340, 177}},
      // Room for none on either side: one row below, kept 8 above the bottom.
      {"no room", Field(150, 30, 4, 1000, 300), true, 1, {100, 171, 340, 121}},
      // Above the field would put it above the content top: the content top wins.
      {"content top wins", Field(100, 30, 1, 1000, 150), false, 1, {100, 78, 340, 121}},
      // Near the right edge: 12 inside it; on a narrow window 8 from the left.
      {"right edge", [] {
         auto in = Field(200, 30, 1);
         in.field_x = 900;
         return in;
       }(), true, 1, {648, 236, 340, 121}},
      {"narrow", Field(200, 30, 1, 300), true, 1, {8, 236, 340, 121}},
  };
  for (const auto& c : cases) {
    const CardPlace::Placement p = CardPlace::Place(c.in);
    EXPECT_EQ(p.below, c.below) << c.what;
    EXPECT_EQ(p.rows, c.rows) << c.what;
    EXPECT_EQ(p.card, c.card) << c.what;
    // The content canvas surrounds the card with room for its shadow.
    const platform::Rect panel{c.card.x - 16, c.card.y - 4, c.card.width + 32, c.card.height + 28};
    EXPECT_EQ(p.panel, panel) << c.what;
  }
}

TEST(CardPlaceTest, TheScrollPositionStaysInsideTheListAndOnlyAnExpandedCardScrolls) {
  CardPlace::Input in = Field(218, 30, 9, 1000, 442);  // 2 rows of 9
  in.top = 8;
  EXPECT_EQ(CardPlace::Place(in).top, 0);
  in.expanded = true;
  EXPECT_EQ(CardPlace::Place(in).top, 7);
  in.top = -3;
  EXPECT_EQ(CardPlace::Place(in).top, 0);
}

TEST(CardPlaceTest, AFocusRecordNeedsSixFields) {
  const auto record = CardPlace::ParseRecord("u,312.7,220,280,36,4");
  ASSERT_TRUE(record);
  EXPECT_EQ(record->kind, "u");
  EXPECT_EQ(record->x, 312);
  EXPECT_EQ(record->y, 220);
  EXPECT_EQ(record->height, 36);
  EXPECT_EQ(record->counter, "4");
  EXPECT_FALSE(CardPlace::ParseRecord(""));
  EXPECT_FALSE(CardPlace::ParseRecord("u,1,2,3,4"));
  EXPECT_EQ(CardPlace::ParseRecord("p,x,-5,1e99,2,1")->x, 0);
}

// The page writes its numbers as scripts do (a point, an exponent for the
// tiny ones), whatever the locale's decimal mark.
TEST(CardPlaceTest, AFocusRecordReadsThePagesNumbersUnderACommaLocale) {
  testsupport::CommaLocale locale(::testing::TempDir());
  ASSERT_FALSE(locale.Name().empty()) << "no locale with a decimal comma";
  const auto record = CardPlace::ParseRecord("u,312.7,2.5e-7,280,36.5,4");
  ASSERT_TRUE(record);
  EXPECT_EQ(record->x, 312);
  EXPECT_EQ(record->y, 0);
  EXPECT_EQ(record->width, 280);
  EXPECT_EQ(record->height, 36);
}

}  // namespace
