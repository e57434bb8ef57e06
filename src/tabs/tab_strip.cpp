/*
 * Turns canvas events into changes of the strip's state and into commands for the window, the host
 * and the tab list. Bind routes the events here; handlers that need the layout take a fresh
 * Geometry, and the rules in TabStripMouse say what a press, drag or wheel turn means. A drag is
 * armed by MouseDown, started and carried on by MouseDrag and cleared by MouseUp, which share the
 * drag_ fields. The loading ring is a chain of one-shot timers guarded by spin_running_. Handlers
 * do not draw: they change fields and invalidate the canvas, and Paint copies the state into a
 * scene.
 */
#include "tabs/tab_strip.h"

#include <utility>
#include <vector>

#include "core/own_page.h"
#include "platform/canvas.h"
#include "platform/graphics.h"
#include "platform/input.h"
#include "platform/popup_menu.h"
#include "tab/browser_tab.h"
#include "tab/favicons.h"
#include "tabs/split_panes.h"
#include "tabs/tab_overview.h"
#include "tabs/tab_spinner.h"
#include "tabs/tab_strip_mouse.h"
#include "tabs/tab_strip_paint.h"
#include "tabs/tab_title.h"

namespace {

constexpr int kPadBesideButtons = 78;
constexpr int kPad = 6;

}  // namespace

// The handlers capture a bare this, so the strip must live as long as the canvas can call them.
// The press and wheel handlers also hand their bool result back to the canvas.
void TabStrip::Bind() {
  canvas_.OnPaint = [this](platform::Graphics& g) { Paint(g); };
  canvas_.OnMouseDown = [this](const platform::MouseEvent& e) { return MouseDown(e); };
  canvas_.OnMouseDrag = [this](const platform::MouseEvent& e) { MouseDrag(e); };
  canvas_.OnMouseUp = [this](const platform::MouseEvent& e) { MouseUp(e); };
  canvas_.OnMouseMove = [this](const platform::MouseEvent& e) { MouseMove(e); };
  canvas_.OnMouseExit = [this] { MouseExit(); };
  canvas_.OnMouseWheel = [this](const platform::WheelEvent& e) { return MouseWheel(e); };
}

// ---- geometry ----

int TabStrip::Pad() const { return host_.OwnTitleBar() && !host_.FullScreen() ? kPadBesideButtons : kPad; }

// Returns a snapshot by value, which does not follow later changes to the tabs, the width or
// first_; code that moves tabs has to call this again. first_ goes in unclamped, since
// TabStripGeometry holds it in range where it uses it.
TabStripGeometry TabStrip::Geometry() const {
  const int count = tabs_.Count();
  std::vector<bool> pinned;
  pinned.reserve(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) pinned.push_back(tabs_.At(i)->State().Pinned());
  return TabStripGeometry(canvas_.Frame().width, Pad(), std::move(pinned), first_);
}

std::string TabStrip::PartAt(int x, int y) const { return Geometry().PartAt(x, y, canvas_.Frame().height); }

void TabStrip::Scroll(int delta) {
  const TabStripGeometry strip = Geometry();
  if (!strip.Overflowing()) return;
  first_ = strip.ScrolledFirst(delta);
  canvas_.Invalidate();
}

// Sets the scroll field without asking for a repaint, unlike Scroll.
void TabStrip::Reveal(int index) { first_ = Geometry().RevealedFirst(index); }

void TabStrip::RepaintTab(int index) {
  // A dragged tab is painted away from its cell.
  if (drag_active_ || index < 0 || index >= tabs_.Count()) {
    canvas_.Invalidate();
    return;
  }
  const TabStripGeometry strip = Geometry();
  // A tab scrolled out of view has no cell on the canvas, so nothing is invalidated for it.
  if (strip.TabVisible(index)) canvas_.Invalidate({strip.TabX(index), 0, strip.TabW(index), canvas_.Frame().height});
}

// ---- painting ----

void TabStrip::Paint(platform::Graphics& g) {
  // The loop below adds the tabs in strip order, so that scene.tabs[i] and index i of this
  // geometry mean the same tab.
  TabStripPaint::Scene scene{Geometry()};
  scene.height = canvas_.Frame().height;
  for (int i = 0; i < tabs_.Count(); ++i) {
    const BrowserTab* tab = tabs_.At(i);
    TabStripPaint::Tab shown;
    shown.title = window_.TabTitle(tab);
    shown.url = tab->State().PageURL();
    shown.own_page = OwnPage::IsNewTab(tab->State().PageURL());
    shown.pinned = tab->State().Pinned();
    shown.sleeping = tab->State().Sleeping();
    shown.speaking = host_.Speaking(*tab);
    shown.loading = tab->State().IsLoading();
    shown.shown_progress = tab->ShownProgress();
    shown.group_color = static_cast<int>(tab->State().GroupColor());
    shown.split = split_.Active() && split_.IsPane(tab->State());
    scene.tabs.push_back(std::move(shown));
  }
  scene.current = tabs_.CurrentIndex();
  scene.is_private = window_.PrivateWindow();
  scene.hover = hover_;
  scene.level = level_;
  scene.drag_active = drag_active_;
  scene.drag_index = drag_index_;
  scene.drag_x = drag_x_;
  TabStripPaint::Paint(g, scene);
}

// ---- the all-tabs menu ----

void TabStrip::ShowAllTabsMenu() {
  std::vector<platform::popup::Item> items;
  for (int i = 0; i < tabs_.Count(); ++i) {
    const BrowserTab* tab = tabs_.At(i);
    platform::popup::Item item;
    item.caption = TabStripMouse::ListCaption(window_.TabTitle(tab), tab->State().GroupName());
    // The index travels through the menu as text; the callback reads it back with ListIndexOf,
    // which gives -1 for a tag of any other form.
    item.tag = TabStripMouse::ListTag(i);
    item.checked = i == tabs_.CurrentIndex();
    item.icon = Favicons::MenuIcon(tab->State().PageURL());
    items.push_back(std::move(item));
  }
  // The menu belongs to the strip: it cannot answer once the window is gone.
  platform::popup::Show(canvas_, items, [this](const std::string& tag) {
    const int index = TabStripMouse::ListIndexOf(tag);
    if (index >= 0 && !window_.IsClosing()) window_.SelectTab(index);
  });
}

// ---- mouse ----

bool TabStrip::MouseDown(const platform::MouseEvent& e) {
  using TabStripMouse::PressKind;
  // A press may close or move the tab under the pointer: the tooltip waits for the next move.
  SetTip("");
  const TabStripGeometry strip = Geometry();
  // Only the secondary button is contextual here: Ctrl and the primary
  // button is no context click on this desktop.
  const TabStripMouse::Button button = e.button == 3   ? TabStripMouse::Button::Contextual
                                       : e.button == 2 ? TabStripMouse::Button::Middle
                                                       : TabStripMouse::Button::Primary;
  const TabStripMouse::Press press = TabStripMouse::PressAt(strip, e.x, button);
  switch (press.kind) {
    case PressKind::Overview: overview_.Open(); break;
    case PressKind::ScrollBack: Scroll(-press.step); break;
    case PressKind::ScrollOn: Scroll(press.step); break;
    case PressKind::List: ShowAllTabsMenu(); break;
    case PressKind::TabMenu: host_.ShowTabMenu(press.index); break;
    case PressKind::Close: window_.CloseTab(press.index); break;
    case PressKind::Select: {
      const int x0 = strip.TabX(press.index);
      window_.SelectTab(press.index);
      // Arms a drag that MouseDrag may start. The offset keeps the tab under the same point of the
      // pointer: for a tab at 156 pressed at 180 it is 24, so with the pointer at 300 the tab is
      // drawn at 276.
      drag_index_ = press.index;
      drag_active_ = false;
      drag_start_x_ = e.x;
      drag_start_y_ = e.y;
      drag_offset_ = e.x - x0;
      drag_x_ = x0;
      break;
    }
    case PressKind::Plus: window_.NewTab(""); break;
    case PressKind::Blank: {
      // Without an own title bar the empty strip is no handle for the window, and the press does
      // nothing.
      if (!host_.OwnTitleBar()) break;
      const std::int64_t now = platform::MonotonicMicros();
      if (TabStripMouse::IsDoublePress(now, last_blank_press_)) {
        // Forgetting the time makes a third quick press begin a new pair: it starts a window move
        // instead of zooming again.
        last_blank_press_ = 0;
        host_.ZoomWindow();
      } else {
        last_blank_press_ = now;
        host_.BeginWindowMove();
      }
      break;
    }
  }
  return true;
}

void TabStrip::MouseDrag(const platform::MouseEvent& e) {
  // -1 means that no tab is held; the upper bound covers a tab list that has shrunk since the
  // press.
  if (drag_index_ < 0 || drag_index_ >= tabs_.Count()) return;
  if (!drag_active_) {
    // The threshold counts only until the drag starts. After that the tab follows the pointer even
    // back to where it was pressed.
    if (!TabStripMouse::DragStarts(e.x - drag_start_x_, e.y - drag_start_y_)) return;
    drag_active_ = true;
  }
  drag_x_ = e.x - drag_offset_;
  if (TabStripMouse::Reorders(e.y, canvas_.Frame().height)) {
    // The geometry is taken anew for each event, since an earlier event of the same drag may have
    // reordered the tabs.
    const int target = Geometry().ReorderTarget(drag_index_, e.x);
    if (target != drag_index_) {
      // The dragged tab takes its new place and stays the current tab.
      tabs_.Move(drag_index_, target);
      tabs_.SetCurrent(target);
      // The index has to follow the moved tab, or the next drag event would act on the tab that
      // took its old place.
      drag_index_ = target;
    }
  }
  canvas_.Invalidate();
}

void TabStrip::MouseUp(const platform::MouseEvent& e) {
  // The fields are copied and then cleared before anything else, so the drag ends whatever the
  // release means and MoveTabOut runs with no drag in progress.
  const bool was_active = drag_active_;
  const int index = drag_index_;
  drag_active_ = false;
  drag_index_ = -1;
  const platform::Rect strip = canvas_.Frame();
  if (was_active && index >= 0 && index < tabs_.Count() &&
      TabStripMouse::TearsOff(e.x, e.y, strip.width, strip.height)) {
    host_.MoveTabOut(index, e.x, e.y);
    return;
  }
  canvas_.Invalidate();
}

void TabStrip::MouseMove(const platform::MouseEvent& e) {
  const std::string part = PartAt(e.x, e.y);
  // A tab's title is cut to its cell: its tooltip, after the desktop's delay, tells it whole.
  const int index = part.starts_with("tab:") || part.starts_with("close:") ? Geometry().BodyAt(e.x) : -1;
  // Off the tabs index is -1, and the lookup has to give null for it so that the tooltip is
  // cleared.
  const BrowserTab* tab = tabs_.At(index);
  SetTip(tab ? TabTitles::Tooltip(window_.TabTitle(tab), tab->State().PageURL()) : "");
  // Moves within one part stop here, so they do not restart its fade.
  if (part == hover_) return;
  hover_ = part;
  // The level drops to 0 before the clock is started, so the highlight of the new part fades in
  // from nothing.
  level_ = 0;
  if (!part.empty()) fade_.StartHoverAnim();
  canvas_.Invalidate();
}

void TabStrip::MouseExit() {
  SetTip("");
  if (hover_.empty()) return;
  hover_.clear();
  canvas_.Invalidate();
}

void TabStrip::SetTip(const std::string& text) {
  if (text == tip_) return;
  tip_ = text;
  canvas_.SetTooltip(text);
}

bool TabStrip::MouseWheel(const platform::WheelEvent& e) {
  // A strip that fits has nowhere to scroll, so the event is reported as not handled.
  if (!Geometry().Overflowing()) return false;
  const TabStripMouse::WheelResult turn = TabStripMouse::WheelTurn(wheel_travel_, e.delta_x, e.delta_y);
  wheel_travel_ = turn.travel;
  if (turn.scroll != 0) Scroll(turn.scroll);
  return true;
}

// ---- loading ring ----

bool TabStrip::AnyTabLoading() const {
  for (int i = 0; i < tabs_.Count(); ++i)
    if (tabs_.At(i)->State().IsLoading()) return true;
  return false;
}

void TabStrip::UpdateSpinner() {
  // One chain serves all tabs: a tick looks at every tab, so a load that begins while the chain
  // runs is picked up without a second timer.
  if (spin_running_ || window_.IsClosing()) return;
  if (!AnyTabLoading()) return;
  spin_running_ = true;
  spin_timer_.Start(TabSpinner::kTickMs, [this] { SpinTick(); });
}

void TabStrip::SpinTick() {
  // The timer that led here has fired, so the flag is down until the chain is armed again below.
  // When no tab loads it stays down, and UpdateSpinner can start a new chain later.
  spin_running_ = false;
  if (window_.IsClosing()) return;
  const int count = tabs_.Count();
  const bool loading = AnyTabLoading();
  // Only the rings that moved are painted again: a load's other news repaint their own tab.
  for (int i = 0; i < count; ++i) {
    BrowserTab* tab = tabs_.At(i);
    const double shown = tab->ShownProgress();
    // Once no tab loads, every shown progress goes back to 0 in this last tick.
    tab->ShowProgressAt(loading ? TabSpinner::NextShown(tab->State().IsLoading(), tab->State().Progress(), shown) : 0);
    // In a window that is not key the value moves on without a repaint; the last tick's reset is
    // painted in any window.
    if (tab->ShownProgress() != shown && (!loading || window_.WindowIsKey())) RepaintTab(i);
  }
  if (!loading) return;
  spin_running_ = true;
  spin_timer_.Start(TabSpinner::kTickMs, [this] { SpinTick(); });
}
