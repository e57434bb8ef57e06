// The PDF and find bars: what each shows and where the window's layout puts them.
#include "commands/page_bars.h"

#include <gtest/gtest.h>

#include <memory>

#include "platform/canvas.h"
#include "platform/push_button.h"
#include "platform/text_field.h"
#include "platform/window.h"
#include "support/display.h"
#include "tabs/tab_layout.h"

namespace {

using platform::Rect;

class PageBarsTest : public testsupport::DisplayTest {
 protected:
  // The controls need the toolkit, started by the fixture's set-up.
  struct Controls {
    platform::Window window;
    platform::Canvas pdf;
    platform::TextField field;
    platform::PushButton prev, next, close;
    PageBars bars{{pdf, field, prev, next, close}};
  };

  void SetUp() override {
    DisplayTest::SetUp();
    c_ = std::make_unique<Controls>();
    c_->window.Resize(1100, 700);
    // As the window's design has them: hidden until asked for.
    const std::pair<platform::View*, Rect> places[] = {{&c_->pdf, {0, 78, 1100, 32}},
                                                       {&c_->field, {8, 82, 280, 26}},
                                                       {&c_->prev, {296, 81, 32, 28}},
                                                       {&c_->next, {332, 81, 32, 28}},
                                                       {&c_->close, {368, 81, 32, 28}}};
    for (const auto& [view, frame] : places) {
      view->PlaceIn(c_->window, frame);
      view->SetVisible(false);
    }
  }
  bool FindControlsShown() {
    const bool shown = c_->field.IsVisible();
    EXPECT_EQ(c_->prev.IsVisible(), shown);
    EXPECT_EQ(c_->next.IsVisible(), shown);
    EXPECT_EQ(c_->close.IsVisible(), shown);
    return shown;
  }
  void TearDown() override {
    c_.reset();
    DisplayTest::TearDown();
  }

  std::unique_ptr<Controls> c_;
};

TEST_F(PageBarsTest, ThePdfFlagReportsOnlyAChangeAndTheFindBarShowsItsFourControls) {
  EXPECT_FALSE(c_->bars.SetPdfShown(false));
  EXPECT_TRUE(c_->bars.SetPdfShown(true));
  EXPECT_FALSE(c_->bars.SetPdfShown(true));
  EXPECT_TRUE(c_->bars.PdfShown());

  c_->bars.SetFindShown(true);
  EXPECT_TRUE(c_->bars.FindShown());
  EXPECT_TRUE(FindControlsShown());
  c_->field.SetText("ventes");
  EXPECT_EQ(c_->bars.FindText(), "ventes");
  c_->bars.SetFindShown(false);
  EXPECT_FALSE(c_->bars.FindShown());
  EXPECT_FALSE(FindControlsShown());
}

TEST_F(PageBarsTest, TheBarsGoWhereTheLayoutPutsThem) {
  TabLayout::Bars layout;
  layout.pdf_bar_top = 108;
  layout.pdf_bar_visible = true;
  layout.find_field_top = 146;
  layout.find_button_top = 145;
  c_->bars.Place(layout, 900);
  EXPECT_EQ(c_->pdf.Frame(), (Rect{0, 108, 900, 32}));
  EXPECT_TRUE(c_->pdf.IsVisible());
  // The find controls move down only.
  EXPECT_EQ(c_->field.Frame(), (Rect{8, 146, 280, 26}));
  EXPECT_EQ(c_->prev.Frame(), (Rect{296, 145, 32, 28}));
  EXPECT_EQ(c_->close.Frame(), (Rect{368, 145, 32, 28}));
  layout.pdf_bar_visible = false;
  c_->bars.Place(layout, 900);
  EXPECT_FALSE(c_->pdf.IsVisible());
}

}  // namespace
