// The PDF and find bars: what each shows and where the window's layout puts them.
#include "commands/page_bars.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/loc.h"
#include "core/settings_language.h"
#include "platform/canvas.h"
#include "platform/push_button.h"
#include "platform/text_field.h"
#include "platform/window.h"
#include "support/display.h"
#include "support/stand_in_basics.h"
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

// The find bar on a stand-in window: what it asks of the page and what its
// counter says.
class StandInFindHost : public PageFindHost {
 public:
  bool HasTab() override { return has_tab; }
  std::weak_ptr<const void> TabToken() override { return tab; }
  std::string TabURL() override { return url; }
  void FindStart(const std::string& text, bool typing, std::function<void(int)> counted) override {
    calls.push_back((typing ? "start " : "start at once ") + text);
    pending.push_back(std::move(counted));
  }
  void FindStep(bool backwards) override { calls.push_back(backwards ? "prev" : "next"); }
  void FindClear() override { calls.push_back("clear"); }
  Rect PageFrame() override { return {0, 110, 1100, 590}; }
  void RepaintPage() override { ++repaints; }

  bool has_tab = true;
  std::shared_ptr<const void> tab = std::make_shared<int>(1);
  std::string url = "http://x.org/";
  std::vector<std::string> calls;
  std::vector<std::function<void(int)>> pending;
  int repaints = 0;
};

class PageFindTest : public PageBarsTest {
 protected:
  void SetUp() override {
    PageBarsTest::SetUp();
    Loc::testing::Reset();
    Loc::testing::SetPreferredLanguages({});
    Settings::Language().AppLanguage = "fr";
    basics_.did = [this](const std::string& op, const std::string&) {
      if (op == "layout") ++layouts_;
    };
    bars_ = std::make_unique<PageBars>(PageBarControls{c_->pdf, c_->field, c_->prev, c_->next, c_->close}, host_,
                                       basics_);
    bars_->Bind(c_->window);
  }
  void TearDown() override {
    bars_.reset();
    Loc::testing::Reset();
    PageBarsTest::TearDown();
  }
  std::vector<std::string> Calls() {
    std::vector<std::string> calls;
    calls.swap(host_.calls);
    return calls;
  }

  StandInFindHost host_;
  testsupport::StandInBasics basics_;
  int layouts_ = 0;
  std::unique_ptr<PageBars> bars_;
};

TEST_F(PageFindTest, TypingSearchesAfreshAndStepsFollowTheCount) {
  bars_->ShowFind(true);
  EXPECT_EQ(layouts_, 1);
  EXPECT_EQ(Calls(), std::vector<std::string>{"clear"});  // nothing to search: no marks
  c_->field.SetText("ete");      // the field's change handler searches
  EXPECT_EQ(Calls(), std::vector<std::string>{"start ete"});
  EXPECT_EQ(bars_->CounterShown(), "");  // until the page has counted
  host_.pending.back()(2);
  EXPECT_EQ(bars_->CounterShown(), "1 sur 2");
  EXPECT_TRUE(bars_->Counter().IsVisible());

  bars_->FindInPage(false);
  bars_->FindInPage(false);
  bars_->FindInPage(true);
  EXPECT_EQ(Calls(), (std::vector<std::string>{"next", "next", "prev"}));
  EXPECT_EQ(bars_->CounterShown(), "2 sur 2");

  // A newer search wins over a late count of an older one.
  c_->field.SetText("etes");
  c_->field.SetText("zz");
  host_.pending[1](5);
  EXPECT_EQ(bars_->CounterShown(), "2 sur 2");
  host_.pending[2](0);
  EXPECT_EQ(bars_->CounterShown(), "Aucun résultat");
  EXPECT_TRUE(bars_->CounterShaking());
  // The shake moves the counter over the page: the page paints again where it was.
  ASSERT_TRUE(WaitUntil([&] { return !bars_->CounterShaking(); }));
  EXPECT_GT(host_.repaints, 0);
  bars_->FindInPage(false);  // no matches: searched again, never stepped
  EXPECT_EQ(Calls(), (std::vector<std::string>{"start etes", "start zz", "start zz"}));

  // Another tab, or another page in it: the counter goes and a step searches afresh.
  host_.pending.back()(3);
  host_.url = "http://x.org/other";
  bars_->FollowTab();
  EXPECT_EQ(bars_->CounterShown(), "");
  bars_->FindInPage(false);
  host_.tab = std::make_shared<int>(2);
  bars_->FindInPage(false);
  EXPECT_EQ(Calls(), (std::vector<std::string>{"start zz", "start zz"}));

  c_->field.SetText("");
  EXPECT_EQ(Calls(), std::vector<std::string>{"clear"});
  EXPECT_FALSE(bars_->Counter().IsVisible());
  c_->field.SetText("zz");
  bars_->ShowFind(false);
  EXPECT_EQ(Calls(), (std::vector<std::string>{"start zz", "clear"}));
  EXPECT_EQ(c_->field.Text(), "zz");
  host_.pending.back()(4);  // too late: the bar has closed
  EXPECT_EQ(bars_->CounterShown(), "");
  // Showing again searches the text kept, in one search: the field is
  // selected again once the page answers.
  bars_->ShowFind(true);
  EXPECT_EQ(Calls(), std::vector<std::string>{"start at once zz"});
  c_->field.SetText("zza");  // typed on: keys may follow
  EXPECT_EQ(Calls(), std::vector<std::string>{"start zza"});
}

TEST_F(PageFindTest, TheFieldsKeysStepAndClose) {
  bars_->ShowFind(true);
  c_->field.SetText("a");
  host_.pending.back()(3);
  Calls();
  const struct {
    const char* key;
    bool shift, used;
    const char* call;
  } cases[] = {{"Return", false, true, "next"},   {"KP_Enter", false, true, "next"}, {"Return", true, true, "prev"},
               {"a", false, false, ""},            {"Escape", false, true, "clear"}};
  for (const auto& c : cases) {
    EXPECT_EQ(bars_->FindField_KeyDown(c.key, c.shift), c.used) << c.key;
    const std::vector<std::string> calls = Calls();
    EXPECT_EQ(calls.empty() ? "" : calls[0], c.call) << c.key;
  }
  EXPECT_FALSE(bars_->FindShown());
  // Without a tab nothing is asked of a page.
  host_.has_tab = false;
  bars_->ShowFind(true);
  bars_->FindInPage(false);
  bars_->ShowFind(false);
  EXPECT_TRUE(Calls().empty());
}

}  // namespace
