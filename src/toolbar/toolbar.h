#pragma once
// The toolbar row of a main window: it places the tools and the address
// capsule (ToolbarLayout), paints the tools and the plates behind them, runs
// the hover fade that the tools and the tab strip share, and turns presses
// into the window's commands. It keeps the hover and press of its tools, the
// page-dependent tools' flags and the row of its last layout; it reaches the
// window through ToolbarHost.

#include <map>
#include <string>
#include <vector>

#include "core/window_basics.h"
#include "platform/loop.h"
#include "platform/popup_menu.h"
#include "toolbar/hover_fade.h"

namespace platform {
class Canvas;
class Graphics;
struct MouseEvent;
}  // namespace platform

// What the tools show of the window's current tab.
struct ToolPageState {
  bool has_tab = false;
  bool loading = false;
  bool on_page = false;    // a real page: not empty, not one of the program's own
  bool favorite = false;   // that page is a favorite
  bool reader_on = false;  // the reader view is open
  bool can_back = false;
  bool can_forward = false;
};

class ToolbarFavorites {  // the favorites commands of the star and favorites tools
 public:
  virtual void ToggleFavorite() = 0;
  virtual void ShowFavoritesMenu() = 0;

 protected:
  ~ToolbarFavorites() = default;
};

// What the toolbar needs of its window besides its basics: once the window
// closes, the row lays nothing out and its deferred work does nothing; the row
// is as wide as the content area; a tool's command tag runs on the window.
class ToolbarHost {
 public:
  // The address capsule is drawn with its focus ring.
  virtual bool AddressFocused() = 0;
  // The control of a tool id ("back" ... "overflow", "key", "reader",
  // "security", "zelto", "pdfprev", "pdfsave"), or null.
  virtual platform::Canvas* ToolCanvas(const std::string& id) = 0;
  // The background canvas under the row, or null.
  virtual platform::Canvas* LayerCanvas() = 0;
  // Gives the address field and display their left edge and width.
  virtual void PlaceAddress(int left, int width) = 0;
  virtual void RepaintStrip() = 0;
  virtual ToolPageState PageNow() = 0;

  // ---- the commands the tools run ----
  virtual void ToolAction(const std::string& id) = 0;
  virtual void ShowDownloadsFlyout() = 0;
  virtual void ShowMoreMenu() = 0;
  virtual void AutofillClicked() = 0;
  virtual void ShowNoteMenu() = 0;
  virtual void ToggleDarkMode() = 0;
  virtual void ToggleReader() = 0;
  virtual void ShowToolbarEditor() = 0;

 protected:
  ~ToolbarHost() = default;
};

class Toolbar final : public HoverFadeClock {
 public:
  Toolbar(ToolbarHost& host, WindowBasics& window, ToolbarFavorites& favorites);
  Toolbar(const Toolbar&) = delete;
  Toolbar& operator=(const Toolbar&) = delete;

  // Sets every tool canvas's paint and mouse handlers, and the layer's.
  void BindCanvases();

  // Places every control from the configured list, the width and the capsule flags.
  void Layout();

  // ---- the page-dependent tools in the capsule ----
  bool KeyOn() const { return key_on_; }
  bool ReaderVis() const { return reader_vis_; }
  // True when the flag changed: the row must be laid out again.
  bool SetKeyOn(bool on);
  bool SetReaderVis(bool shown);
  // The page moved on: each tool whose look shows something of it (history, load, favorite, reader)
  // is painted again when that differs from what it was last painted with.
  void FollowPage();

  // What the last layout left: the plates behind the tools and the kinds taken out.
  struct Row {
    std::vector<int> cap_l;  // tool capsules
    std::vector<int> cap_w;
    std::vector<int> div_x;  // pair dividers
    std::vector<std::string> hidden;
    int addr_l = 136;  // the address capsule, also before the first layout
    int addr_w = 700;
  };
  const Row& LastRow() const { return row_; }

  // ---- hover fade, one clock for the tools and the tab strip ----
  void StartHoverAnim() override;
  // The tab strip whose level the clock raises too (and repaints), once it exists.
  void ShareHoverFade(HoverFadeStrip& strip) { strip_ = &strip; }
  void HoverTick();
  bool HoverPending() const { return timer_.Pending(); }
  // The tool under the mouse ("" for none; "security" for the address
  // capsule's icon), its level, and the tool held down.
  const std::string& Hover() const { return hover_; }
  double HoverLevel() const { return level_; }
  const std::string& Pressed() const { return pressed_; }

  // ---- a tool's mouse events (x, y in the tool's own coordinates) ----
  void MouseEnter(const std::string& id);
  void MouseExit(const std::string& id);
  bool MouseDown(const std::string& id);
  // width and height: the tool's size, to tell a release inside from one outside.
  void MouseUp(const std::string& id, int x, int y, int width, int height);

  // ---- commands ----
  // A tool id or item kind to its command; any other word does nothing.
  void RunToolItem(const std::string& id);
  // The entries of the overflow menu for the kinds taken out.
  static std::vector<platform::popup::Item> OverflowItems(const std::vector<std::string>& hidden);
  // The overflow menu at the pointer; the entry picked runs its tool.
  void ShowToolOverflow();
  // The context menu of the bare row; its entry opens the editor.
  void ShowToolbarMenu();
  // A press on the bare row: a secondary click shows the context menu and is handled.
  bool LayerMouseDown(const platform::MouseEvent& e);

  // ---- painting ----
  void PaintTool(platform::Graphics& g, const std::string& id, bool enabled, bool active);
  void PaintLayer(platform::Graphics& g);
  // The paint of a tool canvas by its id, with the enabled and active looks of its state.
  void PaintById(platform::Graphics& g, const std::string& id);

 private:
  void Repaint(const std::string& id);
  // What of the page the tool's look shows, as one number (0 for a tool that shows nothing of it).
  int PageLook(const std::string& id, const ToolPageState& page);
  ToolbarHost& host_;
  WindowBasics& window_;
  ToolbarFavorites& favorites_;
  HoverFadeStrip* strip_ = nullptr;
  platform::OneShotTimer timer_;
  std::string hover_;
  double level_ = 1.0;
  std::string pressed_;
  bool ticking_ = false;
  bool key_on_ = false;
  bool reader_vis_ = false;
  Row row_;
  std::map<std::string, int> painted_looks_;  // by tool id, as last painted
};
