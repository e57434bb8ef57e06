#pragma once
// A card window that shows one of the program's pages in a web view filling
// it. 1 ms after opening it writes its page and loads it; the page's commands
// wait in its queue and run one at a time, in the order sent. A ready timer
// gives the page the keyboard; once it has run, losing the focus closes the
// window. A document window instead is resizable down to its smallest size,
// has our own title bar (the page runs under it) and stays open when it loses
// the focus. Closing deletes the page file, and commands or timers still pending
// then do nothing. The window owns itself and goes on a later turn of the
// loop after it closes.

#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "pages/command_queue.h"
#include "pages/page_command.h"
#include "pages/page_view.h"
#include "platform/canvas.h"
#include "platform/window.h"

class PageWindow : public platform::Window {
 public:
  ~PageWindow() override;

  // The view's entry point: queues a page command; it runs 1 ms later.
  void Command(const std::string& url);
  PageView* View() { return mView.get(); }
  // Commands taken and not yet run.
  std::size_t Waiting() const { return mQueue.Size(); }

 protected:
  struct Shape {
    std::string title;  // translated at opening
    int width = 0;
    int height = 0;
    int ready_ms = 0;  // the ready timer after the load starts
    bool document = false;
    int min_width = 0, min_height = 0;  // a document window's smallest size
  };
  explicit PageWindow(const Shape& shape);

  // Runs the opening: the title translated, Opened, the card look, the view
  // in place and made see-through when it can be, the load 1 ms later.
  void Open(std::unique_ptr<PageView> view);
  // A document window's drag strip: a see-through canvas over the page's top
  // band of that height, which serves as the title bar and moves the window.
  void PlaceDragStrip(platform::Canvas& strip, int height);
  // How a view parked out of sight draws meanwhile: its first frame waiting for the screen, its
  // drawing set up; or not at all, hidden, so that the engine holds no drawing for it (it draws the
  // page when it shows).
  enum class Parked { FirstFrameWaits, Undrawn };
  // A window made ahead: its view waits in another shown window, out of sight at x there, where a
  // view of an unshown window renders nothing.
  void ParkView(platform::Window& in, int x, int height, Parked how);
  // The view comes back from there, that high, under the drag strip; nothing when it is not parked.
  void UnparkView(platform::Canvas& strip, int strip_height, int height);
  // While parked, its view takes the height it will come back at, so that a picture of it fits then.
  void ParkedHeight(int height);
  // First shown centred on the main screen.
  void CenterOnMainScreen();
  // Answers the page through one of its hooks: "hook(arguments);".
  void CallHook(const std::string& hook, const std::string& arguments);

  // Writes the page; its address, "" when it could not be written.
  virtual std::string WritePage(bool glass) = 0;
  virtual void DeletePage() = 0;
  // One decoded command of the page.
  virtual void RunCommand(const PageCommand::Command& command) = 0;
  // The window became (Opened) or stops being (Closing) its page's one window.
  virtual void Opened() {}
  virtual void Closing() {}

  // Writes the page anew and loads it (nothing once closed).
  void LoadPage();
  // Runs fn ms later unless the window is gone by then.
  void After(int ms, std::function<void()> fn);
  // While held, losing the focus leaves the window open (a question of its
  // own takes the focus); gives the earlier state.
  bool HoldOpen(bool on) { return std::exchange(mHeldOpen, on); }

 private:
  void FocusPage();
  void RunQueued(const CommandQueue::Entry& entry);
  void Event_Deactivated() override;
  void Event_Closed() override;
  void Later(int ms, void (PageWindow::*fn)()) {
    After(ms, [this, fn] { (this->*fn)(); });
  }

  Shape mShape;
  std::unique_ptr<PageView> mView;
  bool mClosed = false;
  bool mGlass = false;
  bool mShownLongEnough = false;
  bool mHeldOpen = false;
  bool mParked = false;  // its view waits in another window
  CommandQueue mQueue{[this](const CommandQueue::Entry& entry) { RunQueued(entry); }};
  std::shared_ptr<PageWindow*> life_ = std::make_shared<PageWindow*>(this);
};
