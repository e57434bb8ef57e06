#pragma once
// The two bars under the toolbar that serve the page shown: the PDF bar,
// asked for while the current tab shows a PDF, and the find bar, a field and
// its three buttons with the counter painted over the bottom of the page.
// Each knows whether it shows; the window places the content below them
// (tabs/tab_layout). The page itself marks the matches; the find bar only
// follows the steps it asked for (find_steps).

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "commands/find_steps.h"
#include "core/window_basics.h"
#include "platform/canvas.h"
#include "platform/geometry.h"
#include "platform/loop.h"

namespace platform {
class Graphics;
class PushButton;
class TextField;
class Window;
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

// What the find bar needs of its window: the current tab's page.
class PageFindHost {
 public:
  virtual ~PageFindHost() = default;
  virtual bool HasTab() = 0;
  // Who the current tab is, to tell a search of another tab (expired: none).
  virtual std::weak_ptr<const void> TabToken() = 0;
  // The current tab's address: a search of another document is no longer current.
  virtual std::string TabURL() = 0;
  // Searches the current tab's page afresh for text; counted gets the number
  // of matches once the page has counted them. typing: more keys may follow.
  virtual void FindStart(const std::string& text, bool typing, std::function<void(int)> counted) = 0;
  virtual void FindStep(bool backwards) = 0;
  // Takes the marks off the current tab's page.
  virtual void FindClear() = 0;
  // Where the current tab's page lies in the window (empty without a tab).
  virtual platform::Rect PageFrame() = 0;
  // Paints the current tab's page again where the counter has left it.
  virtual void RepaintPage() {}
};

class PageBars {
 public:
  explicit PageBars(PageBarControls controls) : c_(controls) {}
  // Finding: the window lays its content out again as the find bar shows or hides.
  PageBars(PageBarControls controls, PageFindHost& host, WindowBasics& window)
      : c_(controls), host_(&host), window_(&window) {}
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
  // The page has moved or changed size: the counter follows its bottom.
  void PageMoved();

  // ---- finding, with a host ----
  // Hands the controls their events and puts the counter into window.
  void Bind(platform::Window& window);
  // Shows the bar, focused with its text selected, and searches again; or
  // hides it and takes the marks off the page (the text stays).
  void ShowFind(bool show);
  // Searches for the field's text, or takes the marks off when it is empty.
  void FindLive();
  // The next (previous) match; a fresh search when the text or the tab changed.
  void FindInPage(bool backwards);
  // The page's count of the matches of the latest search.
  void FindCounted(int total);
  // After a change of the current tab or its page: the counter of a search
  // made elsewhere goes (the next step searches afresh).
  void FollowTab();
  const FindSteps::State& Steps() const { return steps_; }
  // The counter's text while it shows, else "".
  std::string CounterShown() const;
  // Whether the counter is shaking ("no result").
  bool CounterShaking() const { return shake_start_ >= 0; }
  platform::Canvas& Counter() { return counter_; }
  void PaintCounter(platform::Graphics& g);

  void FindField_TextChanged() {
    reselect_ = false;
    FindLive();
  }
  // Return and Enter step (back with Shift), Escape hides; true when used.
  bool FindField_KeyDown(const std::string& key, bool shift);

 private:
  void FreshSearch(const std::string& text);
  bool SearchIsCurrent();
  void SetCounterShown(bool shown);
  void PlaceCounter();
  void ShakeTick();

  PageBarControls c_;
  PageFindHost* host_ = nullptr;
  WindowBasics* window_ = nullptr;  // set with host_
  bool pdf_shown_ = false;
  bool find_shown_ = false;
  // The latest search: its text, its tab and which of its answers counts.
  std::string searched_;
  std::weak_ptr<const void> searched_tab_;
  std::string searched_url_;
  int generation_ = 0;
  FindSteps::State steps_;
  // The bar was shown again over its text: select it once the page has answered.
  bool reselect_ = false;
  std::shared_ptr<char> alive_ = std::make_shared<char>();
  platform::Canvas counter_;
  bool counter_shown_ = false;
  std::string counter_text_;
  std::int64_t shake_start_ = -1;
  platform::OneShotTimer shake_timer_;
};
