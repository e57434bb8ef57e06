#pragma once
// Files for page file inputs: the program's own open dialog answers what a
// page's input asks of its web view, one request at a time in the whole
// program. WebKit reads and types the chosen files itself.

#include <memory>

namespace platform {
class FileChooserRequest;
class Window;
}  // namespace platform

namespace FilePicker {

// A tab as the picker sees it; the tab implements it.
class Tab {
 public:
  // A press of a key or the left mouse button less than seconds ago, the
  // program active and the tab the current one of its window.
  virtual bool HasUserGesture(double seconds) const = 0;
  // The window the dialog stands over; null for none.
  virtual platform::Window* DialogParent() = 0;

 protected:
  ~Tab() = default;
};

// A file input of the tab's page asks for files. Cancelled without a recent
// gesture or while another request is open.
void Request(Tab& tab, std::shared_ptr<platform::FileChooserRequest> request);
// The tab goes away: its open request is answered no more.
void Forget(const Tab* tab);
// A request is open.
bool Busy();

}  // namespace FilePicker
