#pragma once
// The bar over a tab that shows a PDF: four labelled buttons (the desktop's
// viewer, Dorv Zelto, download, print) and the zoom group in the middle. It
// paints itself on its window's canvas, keeps the hit regions of its last
// paint, and hands a clicked button's command tag to the window.

#include <string>
#include <vector>

#include "core/window_basics.h"
#include "platform/color.h"

namespace platform {
class Graphics;
}  // namespace platform

// What the bar needs of its window.
class PdfBarHost {
 public:
  enum class Glyph { Preview, Zelto, Save };

  virtual ~PdfBarHost() = default;
  virtual bool HasTab() = 0;
  virtual std::string PageURL() = 0;   // the current tab's address
  virtual double ZoomLevel() = 0;      // the current tab's, 1 for 100 %
  virtual bool ZeltoInstalled() = 0;
  // The colour between the light and the dark look, as the theme mixes them now.
  virtual platform::Color Mix(platform::Color light, platform::Color dark) = 0;
  // A glyph of the size, centred on (x, y), in the colour.
  virtual void DrawGlyph(platform::Graphics& g, Glyph glyph, double x, double y, double size,
                         platform::Color colour) = 0;
  // A toolbar icon ("print", "zoomout", "zoomin") centred on (x, y), enabled.
  virtual void DrawToolIcon(platform::Graphics& g, const std::string& id, double x, double y) = 0;
  virtual void Repaint() = 0;
};

class PdfBar {
 public:
  // window: runs the command tag of the button pressed.
  PdfBar(PdfBarHost& host, WindowBasics& window) : host_(host), window_(window) {}
  PdfBar(const PdfBar&) = delete;
  PdfBar& operator=(const PdfBar&) = delete;

  // Draws the bar and rebuilds the hit regions.
  void Paint(platform::Graphics& g);
  // The button whose hit region holds x (from the bar's left), -1 for none.
  int PdfIndexAt(int x) const;
  // Records the pressed button; always claims the press.
  bool MouseDown(int x);
  void MouseUp(int x);
  void MouseMove(int x);
  void MouseExit();

  // Installed in every frame of a tab's view: in WebKit's PDF viewer it hides
  // the viewer's own toolbar (the bar stands for it) and takes the zoom that
  // ZoomScript sends, scaling the document from its page-width fit.
  static const char* ViewerScript();
  // Run in a PDF tab's page: the viewer shows the document at zoom times its
  // page width.
  static std::string ZoomScript(double zoom);

  int PdfHover = -1;
  int PdfDown = -1;
  // One entry per button, in button order, as last painted.
  std::vector<std::string> PdfTags;
  std::vector<double> PdfX;
  std::vector<double> PdfW;
  std::vector<bool> PdfOn;

 private:
  void Append(const std::string& tag, double x, double width, bool on);
  void Highlight(platform::Graphics& g, int index, double x, double width, double height);

  PdfBarHost& host_;
  WindowBasics& window_;
};
