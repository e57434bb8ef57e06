#include "passwords/fill_popover.h"

#include <cmath>

#include "platform/graphics.h"

namespace FillPopover {

int PanelWidth() { return 340; }

int PanelHeight(int rows) { return rows * 56 + 65; }

int RowAt(double y, int rows) {
  (void)y;
  (void)rows;
  return -1;
}

void Draw(platform::Graphics& g, double x, double y, double w, double h, bool glass,
          const std::vector<std::string>& users, const std::vector<std::string>& hosts, bool expanded,
          const std::string& host, int rows, int hover, int top, int total) {
  (void)g, (void)x, (void)y, (void)w, (void)h, (void)glass, (void)users, (void)hosts, (void)expanded;
  (void)host, (void)rows, (void)hover, (void)top, (void)total;
}

std::string Fit(const platform::Graphics& g, const std::string& text, double max_width) {
  (void)g, (void)max_width;
  return text;
}

void Arc(platform::Graphics& g, double cx, double cy, double r, double a0, double a1) {
  (void)g, (void)cx, (void)cy, (void)r, (void)a0, (void)a1;
}

void DrawFingerprint(platform::Graphics& g, double cx, double cy, platform::Color colour) {
  (void)g, (void)cx, (void)cy, (void)colour;
}

void DrawBack(platform::Graphics& g, double x, double y, double w, double h, bool glass) {
  (void)g, (void)x, (void)y, (void)w, (void)h, (void)glass;
}

}  // namespace FillPopover
