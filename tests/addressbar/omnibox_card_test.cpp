// The suggestion card's rows: which fit, which a point hits, and the keyboard walk.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "addressbar/omnibox.h"
#include "addressbar/omnibox_fixture.h"
#include "platform/graphics.h"
#include "platform/picture.h"
#include "support/french_test.h"
#include "support/painted_texts.h"
#include "support/profile_stores.h"
#include "theme/theme.h"
#include "theme/theme_palette.h"

namespace {

using Omnibox::kFavorite;
using Omnibox::kHeader;
using Omnibox::kPastSearch;
using Omnibox::kRemote;
using Omnibox::kTopSite;
using Omnibox::kVisited;

// Tests the card's geometry and keyboard selection on a bare model: rows are put in directly, with
// no typed text or ranking involved. gtest builds a new fixture, and so a new model_, for each
// test; the resets before and after are for what Omnibox holds outside the model.
class OmniboxCardTest : public ::testing::Test {
 protected:
  void SetUp() override { Omnibox::testing::Reset(); }
  void TearDown() override { Omnibox::testing::Reset(); }

  // Rows of these kinds, each filled with "fill<index>".
  void SetRows(const std::vector<int>& kinds) {
    model_.Rows.clear();
    for (std::size_t i = 0; i < kinds.size(); ++i) {
      // Headers get an empty fill, as they offer nothing to put in the field. The other rows carry
      // their index in theirs, so a test can tell from the text which row was chosen.
      const bool header = kinds[i] == kHeader;
      model_.AddRow(kinds[i], "row" + std::to_string(i), "", header ? "" : "fill" + std::to_string(i), "");
    }
  }
  std::vector<int> Kinds() {
    std::vector<int> kinds;
    for (const Omnibox::Row& row : model_.Rows) kinds.push_back(row.kind);
    return kinds;
  }

  Omnibox::Model model_{testsupport::Favs()};
};

TEST_F(OmniboxCardTest, PanelHeightDropsRowsThatDoNotFitAndNeverEndsOnAHeader) {
  const std::vector<int> card = {kTopSite, kHeader, kPastSearch, kPastSearch, kHeader,
                                 kVisited, kVisited, kFavorite,   kVisited};
  struct Case {
    std::vector<int> rows;
    int max;
    int height;
    std::vector<int> kept;
  };
  // The heights follow from 16 of padding plus the rows: 56 for a top site, 32 for a header, 48
  // for a past search, visited page or favorite, 40 for a remote one. The whole card is 16 + 56 +
  // 32 + 96 + 32 + 192 = 424. At 240, dropping the local rows leaves 232, which fits, but the
  // header now last goes too: 200. At 230 that header no longer fits anyway.
  const Case cases[] = {
      {card, 1000, 424, card},
      {card, 300, 280, {kTopSite, kHeader, kPastSearch, kPastSearch, kHeader, kVisited}},
      // The four local rows go in the loop, the header then left last after it.
      {card, 240, 200, {kTopSite, kHeader, kPastSearch, kPastSearch}},
      {card, 230, 200, {kTopSite, kHeader, kPastSearch, kPastSearch}},
      // The first row always stays, even when it alone is too tall.
      {{kTopSite}, 40, 72, {kTopSite}},
      {{kHeader, kVisited}, 60, 16, {}},
      {{kRemote, kRemote}, 70, 56, {kRemote}},
  };
  for (const Case& c : cases) {
    // PanelHeight removes rows from the model itself, so each case fills it anew.
    SetRows(c.rows);
    EXPECT_EQ(model_.PanelHeight(c.max), c.height) << c.max;
    EXPECT_EQ(Kinds(), c.kept) << c.max;
  }
}

TEST_F(OmniboxCardTest, PanelHeightForgetsASelectionThatWasDropped) {
  SetRows({kTopSite, kVisited, kVisited});
  // Index 2 is the row about to be dropped; kept, it would point past the end of Rows.
  model_.Sel = 2;
  model_.PanelHeight(130);  // 16 + 56 + 48: the last row goes
  EXPECT_EQ(model_.Sel, -1);
  model_.Sel = 1;
  model_.PanelHeight(130);
  EXPECT_EQ(model_.Sel, 1);
}

TEST_F(OmniboxCardTest, RowAtYHitsRowsButNotThePaddingHeadersOrBelow) {
  SetRows({kTopSite, kHeader, kRemote, kVisited});  // rows from 8: 56, 32, 40, 48
  struct Case {
    double y;
    int row;
  };
  // Each row owns its top edge but not its bottom one: 63.9 is still row 0, while 64 already
  // belongs to the header, which gives -1 like the padding.
  for (const Case& c : {Case{-3, -1}, Case{0, -1}, Case{7.9, -1}, Case{8, 0}, Case{63.9, 0}, Case{64, -1},
                        Case{95, -1}, Case{96, 2}, Case{135, 2}, Case{136, 3}, Case{183.9, 3}, Case{184, -1}})
    EXPECT_EQ(model_.RowAtY(c.y), c.row) << c.y;
}

TEST_F(OmniboxCardTest, HoverReportsOnlyAChange) {
  SetRows({kTopSite, kVisited});
  EXPECT_TRUE(model_.SetHover(1));
  EXPECT_FALSE(model_.SetHover(1));
  EXPECT_TRUE(model_.SetHover(-1));
  EXPECT_FALSE(model_.SetHover(-1));
}

TEST_F(OmniboxCardTest, ArrowsCycleThroughTheRowsAndTheTypedText) {
  testsupport::StandInOwner owner;
  SetRows({kTopSite, kHeader, kPastSearch, kHeader, kVisited});
  model_.Owner = &owner;
  model_.TypedRaw = "Typed ";
  struct Step {
    int delta;
    int sel;
    const char* shown;
  };
  // The typed text acts as one more stop, at -1, between the last row and the first, in both
  // directions. Headers 1 and 3 are stepped over, and the text comes back with its trailing space.
  const Step walk[] = {{1, 0, "fill0"},  {1, 2, "fill2"},  {1, 4, "fill4"},  {1, -1, "Typed "},
                       {-1, 4, "fill4"}, {-1, 2, "fill2"}, {-1, 0, "fill0"}, {-1, -1, "Typed "}};
  for (const Step& s : walk) {
    model_.Move(s.delta);
    EXPECT_EQ(model_.Sel, s.sel);
    // back() on an empty vector is undefined, so the test must stop here if nothing was reported.
    ASSERT_FALSE(owner.Selections.empty());
    EXPECT_EQ(owner.Selections.back(), s.shown);
  }
  EXPECT_TRUE(model_.UserMoved);
  // The local owner is destroyed before model_, a fixture member, so the model must let go of it
  // first.
  model_.Owner = nullptr;
}

TEST_F(OmniboxCardTest, ArrowsOverHeadersAloneChangeNothing) {
  testsupport::StandInOwner owner;
  SetRows({kHeader, kHeader});
  model_.Owner = &owner;
  model_.Move(1);
  model_.Move(-1);
  EXPECT_EQ(model_.Sel, -1);
  EXPECT_TRUE(owner.Selections.empty());
  EXPECT_FALSE(model_.UserMoved);
  model_.Owner = nullptr;
}

// The card's headers and its rows' lines read on the card in both looks.
TEST_F(OmniboxCardTest, HeadersAndRowsReadInBothLooks) {
  // Icon requests end in an empty callback, so the pictures depend on the texts alone.
  Omnibox::RequestIcon = [](const std::string&) {};
  model_.Rows.clear();
  model_.AddRow(kHeader, "Favoris et historique", "", "", "");
  model_.AddRow(kFavorite, "Red shoes shop", "https://red.test/shoes", "red.test/shoes", "");
  model_.AddRow(kVisited, "Red boots", "https://red.test/boots", "red.test/boots", "");
  model_.AddRow(kHeader, "Suggestions", "", "", "");
  model_.AddRow(kRemote, "red wine", "", "", "");
  for (const double mix : {0.0, 1.0}) {
    Theme::testing::SetMix(mix);
    const testsupport::MeasuredPicture shown = testsupport::Measured([&] {
      platform::Picture picture(520, 400);
      picture.Paint([&](platform::Graphics& g) {
        g.SetColor(Theme::Panel());
        g.FillRect(0, 0, 520, 400);
        model_.Draw(g, 0, 0, 520, 400);
      });
      return picture;
    });
    testsupport::ExpectTextsRead(shown.texts, mix > 0.5 ? "dark" : "light", 5);
  }
  // The mix is shared by the whole theme and would carry over into later tests.
  Theme::testing::SetMix(0);
}

TEST_F(OmniboxCardTest, FitCutsATooLongTextButKeepsItsFirstCharacter) {
  platform::Picture picture(10, 10);
  picture.Paint([](platform::Graphics& g) {
    const std::string title = "\u00e9t\u00e9 \u00e0 la montagne, bien loin de la ville";
    EXPECT_EQ(Omnibox::Fit(g, title, 10000), title);
    const double width = g.TextWidth(title) / 2;
    const std::string cut = Omnibox::Fit(g, title, width);
    ASSERT_TRUE(cut.ends_with("\u2026"));
    // The ellipsis takes three bytes in UTF-8; the assertion above guarantees they are there to
    // remove.
    const std::string head = cut.substr(0, cut.size() - 3);
    EXPECT_TRUE(title.starts_with(head));
    EXPECT_LE(g.TextWidth(cut), width);
    // One character more would not fit.
    std::size_t next = head.size() + 1;
    while (next < title.size() && (static_cast<unsigned char>(title[next]) & 0xC0) == 0x80) ++next;
    // The loop moved next past continuation bytes, so a character is never split: after "ét", 3
    // bytes, it goes from 4 to 5 to take in both bytes of "é".
    EXPECT_GT(g.TextWidth(title.substr(0, next) + "\u2026"), width);
    EXPECT_EQ(Omnibox::Fit(g, title, 1), "\u00e9\u2026");
  });
}

}  // namespace
