#include "commands/page_bars.h"

#include <array>

#include "platform/canvas.h"
#include "platform/push_button.h"
#include "platform/text_field.h"
#include "tabs/tab_layout.h"

namespace {

std::array<platform::View*, 4> FindViews(const PageBarControls& c) {
  return {&c.find_field, &c.find_prev, &c.find_next, &c.find_close};
}

}  // namespace

bool PageBars::SetPdfShown(bool shown) {
  if (pdf_shown_ == shown) return false;
  pdf_shown_ = shown;
  return true;
}

void PageBars::SetFindShown(bool shown) {
  find_shown_ = shown;
  for (platform::View* view : FindViews(c_)) view->SetVisible(shown);
}

std::string PageBars::FindText() const { return c_.find_field.Text(); }

void PageBars::FocusFind() {
  c_.find_field.GrabFocus();
  c_.find_field.SelectAll();
}

void PageBars::Place(const TabLayout::Bars& bars, int width) {
  c_.pdf_bar.SetFrame({0, bars.pdf_bar_top, width, c_.pdf_bar.Frame().height});
  c_.pdf_bar.SetVisible(bars.pdf_bar_visible);
  for (platform::View* view : FindViews(c_)) {
    platform::Rect frame = view->Frame();
    frame.y = view == &c_.find_field ? bars.find_field_top : bars.find_button_top;
    view->SetFrame(frame);
  }
}
