#pragma once
// The fixed design every main window is built from: the window's own design
// values and its 43 named controls, made in one order (back to front) while the
// window object is built. Run-time code moves, resizes, shows and hides these
// controls but never makes or removes one; the tabs' web views are added later
// and lie above them.

#include <string>
#include <vector>

#include "platform/canvas.h"
#include "platform/push_button.h"
#include "platform/text_field.h"
#include "platform/view.h"

namespace platform {
class Window;
}

class MainWindowDesign {
 public:
  // Gives the window its design values (1100 x 760, 640 x 400 at least, the
  // title "Dorv Web") and places the 43 controls in it in design order, each
  // with its place, anchors, visibility, texts and tooltip.
  explicit MainWindowDesign(platform::Window& window);
  MainWindowDesign(const MainWindowDesign&) = delete;
  MainWindowDesign& operator=(const MainWindowDesign&) = delete;

  // ---- the chrome band ----
  platform::Canvas GlassHost;
  platform::Canvas ToolbarLayer;
  platform::Canvas TabBar;
  platform::Canvas BackButton;
  platform::Canvas ForwardButton;
  platform::Canvas HomeButton;
  platform::Canvas SecurityIcon;
  platform::TextField AddressField;
  platform::Canvas AddressDisplay;
  platform::Canvas KeyButton;
  platform::Canvas ReaderButton;
  platform::Canvas ZeltoButton;
  platform::Canvas PdfPrevButton;
  platform::Canvas PdfSaveButton;
  platform::Canvas ReloadButton;
  platform::Canvas FavStar;
  platform::Canvas FavHub;
  platform::Canvas DownloadsIcon;
  platform::Canvas MoreButton;
  platform::Canvas PwdButton;
  platform::Canvas ZoomOutButton;
  platform::Canvas ZoomInButton;
  platform::Canvas ShareButton;
  platform::Canvas PrintButton;
  platform::Canvas InspButton;
  platform::Canvas CaptureButton;
  platform::Canvas NoteButton;
  platform::Canvas DarkButton;
  platform::Canvas ToolOverflow;
  platform::Canvas FavBar;

  // ---- the overlays ----
  platform::Canvas PdfBar;
  platform::TextField FindField;
  platform::PushButton FindPrevButton;
  platform::PushButton FindNextButton;
  platform::PushButton FindCloseButton;
  platform::Canvas TourLayer;
  platform::Canvas PrivateVeil;
  platform::Canvas SaveBack;
  platform::Canvas SavePanel;
  platform::Canvas FillBack;
  platform::Canvas FillPanel;
  platform::Canvas SuggestBack;
  platform::Canvas SuggestPanel;
  platform::Canvas StatusBox;
  platform::Canvas NoticeBox;

  struct Control {
    const char* name;
    platform::View* view;
  };
  // The 43 controls in design order, back to front.
  std::vector<Control> DesignedControls();
  // The control of that name, or null.
  platform::View* DesignedControl(const std::string& name);
};
