// The main window's tab strip: its geometry from the window's tabs, its
// painting, the mouse on it, scrolling, the all-tabs menu, the hover fade and
// the loading ring's tick.
#include <algorithm>
#include <utility>

#include "devtools/read_aloud.h"
#include "platform/graphics.h"
#include "platform/loop.h"
#include "platform/popup_menu.h"
#include "tab/browser_tab.h"
#include "tab/favicons.h"
#include "tabs/split_view.h"
#include "tabs/tab_spinner.h"
#include "tabs/tab_strip_mouse.h"
#include "tabs/tab_strip_paint.h"
#include "window/main_window.h"
#include "window/window_parts.h"

namespace {

constexpr int kPadBesideButtons = 78;
constexpr int kPad = 6;

}  // namespace

// ---- geometry ----

int MainWindow::TabPad() const { return TitleBarApplied && !IsFullscreen() ? kPadBesideButtons : kPad; }

TabStripGeometry MainWindow::StripGeometry() const {
  std::vector<bool> pinned;
  pinned.reserve(Tabs.size());
  for (const auto& tab : Tabs) pinned.push_back(tab->Pinned);
  return TabStripGeometry(TabBar.Frame().width, TabPad(), std::move(pinned), TabFirst);
}

bool MainWindow::Overflowing() const { return StripGeometry().Overflowing(); }
int MainWindow::RegionLeft() const { return StripGeometry().RegionLeft(); }
int MainWindow::RegionRight() const { return StripGeometry().RegionRight(); }
int MainWindow::VisibleCount() const { return StripGeometry().VisibleCount(); }
int MainWindow::EffFirst() const { return StripGeometry().EffFirst(); }
int MainWindow::TabWidth() const { return StripGeometry().TabWidth(); }
int MainWindow::TabX(int index) const { return StripGeometry().TabX(index); }
int MainWindow::TabW(int index) const { return StripGeometry().TabW(index); }
bool MainWindow::TabVisible(int index) const { return StripGeometry().TabVisible(index); }
int MainWindow::TabSlotAt(int x) const { return StripGeometry().TabSlotAt(x); }
int MainWindow::PlusX() const { return StripGeometry().PlusX(); }

std::string MainWindow::TabPartAt(int x, int y) const {
  return StripGeometry().PartAt(x, y, TabBar.Frame().height);
}

void MainWindow::ScrollTabs(int delta) {
  const TabStripGeometry strip = StripGeometry();
  if (!strip.Overflowing()) return;
  TabFirst = strip.ScrolledFirst(delta);
  TabBar.Invalidate();
}

void MainWindow::RevealTab(int index) { TabFirst = StripGeometry().RevealedFirst(index); }

// ---- painting ----

void MainWindow::TabBar_Paint(platform::Graphics& g) {
  const SplitView& split_view = parts_->Split();
  const bool split = split_view.Active();
  TabStripPaint::Scene scene{StripGeometry()};
  scene.height = TabBar.Frame().height;
  for (const auto& t : Tabs) {
    const BrowserTab* tab = t.get();
    TabStripPaint::Tab shown;
    shown.title = TabTitle(tab);
    shown.url = tab->PageURL;
    shown.own_page = IsNewTab(tab->PageURL);
    shown.pinned = tab->Pinned;
    shown.sleeping = tab->Sleeping;
    shown.speaking = ReadAloud::IsSpeakingTab(tab);
    shown.loading = tab->IsLoading;
    shown.shown_progress = tab->ShownProgress;
    shown.group_color = static_cast<int>(tab->GroupColor);
    shown.split = split && split_view.IsPane(*tab);
    scene.tabs.push_back(std::move(shown));
  }
  scene.current = CurrentIndex;
  scene.is_private = IsPrivate;
  scene.hover = TabHoverPart;
  scene.level = TabLevel;
  scene.drag_active = TabDragActive;
  scene.drag_index = TabDragIndex;
  scene.drag_x = TabDragX;
  TabStripPaint::Paint(g, scene);
}

void MainWindow::PaintTabArrow(platform::Graphics& g, int x, const std::string& part, bool enabled) {
  TabStripPaint::PaintArrow(g, x, part, enabled, TabHoverPart, TabLevel);
}

// ---- the all-tabs menu ----

void MainWindow::ShowAllTabsMenu() {
  std::vector<platform::popup::Item> items;
  for (std::size_t i = 0; i < Tabs.size(); ++i) {
    const BrowserTab* tab = Tabs[i].get();
    platform::popup::Item item;
    item.caption = TabStripMouse::ListCaption(TabTitle(tab), tab->GroupName);
    item.tag = TabStripMouse::ListTag(static_cast<int>(i));
    item.checked = static_cast<int>(i) == CurrentIndex;
    item.icon = Favicons::MenuIcon(tab->PageURL);
    items.push_back(std::move(item));
  }
  // The menu belongs to the strip: it cannot answer once the window is gone.
  platform::popup::Show(TabBar, items, [this](const std::string& tag) {
    const int index = TabStripMouse::ListIndexOf(tag);
    if (index >= 0 && !WindowClosed) SelectTab(index);
  });
}

// ---- mouse ----

bool MainWindow::TabBar_MouseDown(const platform::MouseEvent& e) {
  using TabStripMouse::PressKind;
  const TabStripGeometry strip = StripGeometry();
  // Only the secondary button is contextual here: Ctrl and the primary
  // button is no context click on this desktop.
  const TabStripMouse::Press press = TabStripMouse::PressAt(strip, e.x, e.button == 3);
  switch (press.kind) {
    case PressKind::Overview: OpenTabOverview(); break;
    case PressKind::ScrollBack: ScrollTabs(-press.step); break;
    case PressKind::ScrollOn: ScrollTabs(press.step); break;
    case PressKind::List: ShowAllTabsMenu(); break;
    case PressKind::TabMenu: ShowTabMenu(press.index); break;
    case PressKind::Close: CloseTab(press.index); break;
    case PressKind::Select: {
      const int x0 = strip.TabX(press.index);
      SelectTab(press.index);
      TabDragIndex = press.index;
      TabDragActive = false;
      TabDragStartX = e.x;
      TabDragStartY = e.y;
      TabDragOffset = e.x - x0;
      TabDragX = x0;
      break;
    }
    case PressKind::Plus: NewTab(""); break;
    case PressKind::Blank: {
      if (!TitleBarApplied) break;
      const std::int64_t now = platform::MonotonicMicros();
      if (TabStripMouse::IsDoublePress(now, LastBlankClick)) {
        LastBlankClick = 0;
        ToggleMaximized();
      } else {
        LastBlankClick = now;
        BeginMoveDrag();
      }
      break;
    }
  }
  return true;
}

void MainWindow::TabBar_MouseDrag(const platform::MouseEvent& e) {
  if (TabDragIndex < 0 || TabDragIndex >= static_cast<int>(Tabs.size())) return;
  if (!TabDragActive) {
    if (!TabStripMouse::DragStarts(e.x - TabDragStartX, e.y - TabDragStartY)) return;
    TabDragActive = true;
  }
  TabDragX = e.x - TabDragOffset;
  if (TabStripMouse::Reorders(e.y, TabBar.Frame().height)) {
    const int target = StripGeometry().ReorderTarget(TabDragIndex, e.x);
    if (target != TabDragIndex) {
      auto moving = std::move(Tabs[static_cast<std::size_t>(TabDragIndex)]);
      Tabs.erase(Tabs.begin() + TabDragIndex);
      Tabs.insert(Tabs.begin() + target, std::move(moving));
      TabDragIndex = target;
      CurrentIndex = target;
    }
  }
  TabBar.Invalidate();
}

void MainWindow::TabBar_MouseUp(const platform::MouseEvent& e) {
  const bool was_active = TabDragActive;
  const int index = TabDragIndex;
  TabDragActive = false;
  TabDragIndex = -1;
  const platform::Rect strip = TabBar.Frame();
  if (was_active && index >= 0 && index < static_cast<int>(Tabs.size()) &&
      TabStripMouse::TearsOff(e.x, e.y, strip.width, strip.height)) {
    MoveTabOut(index, e.x, e.y);
    return;
  }
  TabBar.Invalidate();
}

void MainWindow::TabBar_MouseMove(const platform::MouseEvent& e) {
  const std::string part = TabPartAt(e.x, e.y);
  if (part == TabHoverPart) return;
  TabHoverPart = part;
  TabLevel = 0;
  if (!part.empty()) StartHoverAnim();
  TabBar.Invalidate();
}

void MainWindow::TabBar_MouseExit() {
  if (TabHoverPart.empty()) return;
  TabHoverPart.clear();
  TabBar.Invalidate();
}

bool MainWindow::TabBar_MouseWheel(const platform::WheelEvent& e) {
  if (!Overflowing()) return false;
  const TabStripMouse::WheelResult turn = TabStripMouse::WheelTurn(TabWheelAcc, e.delta_x, e.delta_y);
  TabWheelAcc = turn.travel;
  if (turn.scroll != 0) ScrollTabs(turn.scroll);
  return true;
}

// ---- loading ring ----

bool MainWindow::AnyTabLoading() const {
  return std::any_of(Tabs.begin(), Tabs.end(), [](const auto& tab) { return tab->IsLoading; });
}

void MainWindow::UpdateSpinner() {
  if (SpinRunning || WindowClosed) return;
  if (!AnyTabLoading()) return;
  SpinRunning = true;
  spin_timer_.Start(TabSpinner::kTickMs, [this] { SpinTick(); });
}

void MainWindow::SpinTick() {
  SpinRunning = false;
  if (WindowClosed) return;
  if (!AnyTabLoading()) {
    for (const auto& tab : Tabs) tab->ShownProgress = 0;
    TabBar.Invalidate();
    return;
  }
  for (const auto& tab : Tabs)
    tab->ShownProgress = TabSpinner::NextShown(tab->IsLoading, tab->Progress, tab->ShownProgress);
  if (WindowIsKey()) TabBar.Invalidate();
  SpinRunning = true;
  spin_timer_.Start(TabSpinner::kTickMs, [this] { SpinTick(); });
}
