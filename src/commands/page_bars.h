#pragma once
// The two bars under the toolbar that serve the page shown: the PDF bar,
// asked for while the current tab shows a PDF, and the find bar, a field and
// its three buttons. Each knows whether it shows; the window places the
// content below them (tabs/tab_layout) and runs the searches (page_tools).

#include <string>

namespace platform {
class Canvas;
class PushButton;
class TextField;
}  // namespace platform
namespace TabLayout {
struct Bars;
}  // namespace TabLayout

// The window's controls that the bars are made of.
struct PageBarControls {
  platform::Canvas& pdf_bar;
  platform::TextField& find_field;
  platform::PushButton& find_prev;
  platform::PushButton& find_next;
  platform::PushButton& find_close;
};

class PageBars {
 public:
  explicit PageBars(PageBarControls controls) : c_(controls) {}
  PageBars(const PageBars&) = delete;
  PageBars& operator=(const PageBars&) = delete;

  bool PdfShown() const { return pdf_shown_; }
  // True when it changed: the window lays its content out again.
  bool SetPdfShown(bool shown);

  bool FindShown() const { return find_shown_; }
  // Shows or hides the field and its buttons.
  void SetFindShown(bool shown);
  std::string FindText() const;
  // The field takes the keyboard with its text selected.
  void FocusFind();

  // Puts the bars where the window's layout has them, across width.
  void Place(const TabLayout::Bars& bars, int width);

 private:
  PageBarControls c_;
  bool pdf_shown_ = false;
  bool find_shown_ = false;
};
