#include "pages/page_window.h"

#include <utility>

#include "core/loc_window.h"
#include "platform/crypto.h"
#include "platform/loop.h"
#include "platform/screens.h"
#include "platform/timeline.h"
#include "platform/window_style.h"

namespace {
constexpr int kLoadDelayMs = 1;
}

PageWindow::PageWindow(const Shape& shape) : mShape(shape) {
  SetTitle(shape.title);
  Resize(shape.width, shape.height);
  if (shape.document) {
    SetMinimumSize(shape.min_width, shape.min_height);
    return;
  }
  // Not resizable: the smallest and largest size are its own.
  SetMinimumSize(shape.width, shape.height);
  SetMaximumSize(shape.width, shape.height);
}

PageWindow::~PageWindow() = default;

void PageWindow::After(int ms, std::function<void()> fn) {
  platform::CallLater(ms, [life = std::weak_ptr<PageWindow*>(life_), fn = std::move(fn)] {
    if (life.lock()) fn();
  });
}

void PageWindow::Open(std::unique_ptr<PageView> view) {
  platform::timeline::Note("page: window opening");
  Loc::Window(*this);
  Opened();
  if (mShape.document)
    platform::WindowStyle::Apply(this, true);
  else
    platform::WindowStyle::StyleCard(this);
  mView = std::move(view);
  mView->SetAnchors({true, true, true, true});
  mView->PlaceIn(*this, {0, 0, mShape.width, mShape.height});
  // A card's page is glass over its backdrop. A document's page is opaque, but until it has drawn
  // its view shows the window beneath rather than the engine's white, which flashes in the dark look.
  const bool clear = platform::WindowStyle::MakeWebViewTransparent(mView.get());
  if (!mShape.document) mGlass = clear;
  Later(kLoadDelayMs, &PageWindow::LoadPage);
}

void PageWindow::ParkView(platform::Window& in, int x, int height, Parked how) {
  mView->SetAnchors({true, true, false, false});
  mView->PlaceIn(in, {x, 0, mShape.width, height});
  // Hidden once it has its place there: a view never set up in a shown window can give no picture of its page.
  if (how == Parked::Undrawn) mView->SetVisible(false);
  mParked = true;
}

void PageWindow::UnparkView(platform::Canvas& strip, int strip_height, int height) {
  if (!std::exchange(mParked, false)) return;
  mView->SetAnchors({true, true, true, true});
  mView->PlaceIn(*this, {0, 0, mShape.width, height});
  // Shown only once in its own window: shown where it waited, in a window on the screen, the engine
  // would set it up to draw there, and at once again here.
  mView->SetVisible(true);
  PlaceDragStrip(strip, strip_height);  // back over the view
}

void PageWindow::ParkedHeight(int height) {
  if (!mParked) return;
  platform::Rect frame = mView->Frame();
  if (frame.height == height) return;
  frame.height = height;
  // A hidden view takes its new size only while shown: shown within this turn alone, it draws nothing.
  const bool hidden = !mView->IsVisible();
  if (hidden) mView->SetVisible(true);
  mView->SetFrame(frame);
  if (hidden) mView->SetVisible(false);
}

void PageWindow::PlaceDragStrip(platform::Canvas& strip, int height) {
  strip.SetOpaque(false);
  strip.SetAnchors({true, true, true, false});
  strip.PlaceIn(*this, {0, 0, mShape.width, height});
  strip.OnMouseDown = [this](const platform::MouseEvent&) {
    platform::WindowStyle::StartDrag(this);
    return true;
  };
  platform::WindowStyle::BringToFront(platform::WindowStyle::NativeView(&strip));
}

void PageWindow::CenterOnMainScreen() {
  if (const std::vector<platform::Screen> screens = platform::Screens(); !screens.empty()) {
    const platform::Rect area = screens.front().work_area;
    Move(area.x + (area.width - mShape.width) / 2, area.y + (area.height - mShape.height) / 2);
  }
}

void PageWindow::LoadPage() {
  if (mClosed || !mView) return;
  platform::timeline::Note("page: writing");
  const std::string url = WritePage(mGlass);
  if (url.empty()) return;  // never an older copy of the page
  platform::timeline::Note("page: written");
  mView->LoadURL(url);
  if (mShape.ready_ms > 0) Later(mShape.ready_ms, &PageWindow::FocusPage);
}

void PageWindow::FocusPage() {
  if (mClosed || !mView) return;
  mShownLongEnough = true;
  mView->GrabFocus();
}

void PageWindow::Command(const std::string& url) {
  if (!mClosed) mQueue.Push(url);
}

void PageWindow::RunQueued(const CommandQueue::Entry& entry) {
  if (mClosed) return;
  if (const std::optional<PageCommand::Command> command = PageCommand::Decode(entry.url))
    RunCommand(*command);
}

void PageWindow::CallHook(const std::string& hook, const std::string& arguments) {
  if (mClosed || !mView) return;
  // The arguments may carry a password or a note: the script is wiped once handed over.
  std::string script = hook + "(" + arguments + ");";
  mView->RunScript(script);
  platform::crypto::Wipe(script);
}

void PageWindow::Event_Deactivated() {
  if (mShownLongEnough && !mHeldOpen && !mClosed && !mShape.document) Close();
}

void PageWindow::Event_Closed() {
  mClosed = true;
  mQueue.Clear();
  // Out of the window it waits in, which may go before this one does.
  if (std::exchange(mParked, false) && mView) mView->RemoveFromWindow();
  Closing();
  DeletePage();
  platform::CallLater(0, [this] { delete this; });
}
