#include "passwords/save_popover.h"

#include "core/text.h"
#include "passwords/fill_popover.h"
#include "platform/graphics.h"

namespace SavePopover {

int CardWidth() { return 360; }

int CardHeight(const std::string& mode) { return Text::EqualsNoCase(mode, "done") ? 70 : 148; }

int HitAt(double x, double y, const std::string& mode) {
  (void)x, (void)y, (void)mode;
  return kNothing;
}

void Draw(platform::Graphics& g, double x, double y, double w, double h, bool glass, const std::string& mode,
          const std::string& host, const std::string& user, int hover) {
  (void)g, (void)x, (void)y, (void)w, (void)h, (void)glass, (void)mode, (void)host, (void)user, (void)hover;
}

std::string Fit(const platform::Graphics& g, const std::string& text, double max_width) {
  return FillPopover::Fit(g, text, max_width);
}

void Centered(platform::Graphics& g, const std::string& text, double left, double width, double baseline) {
  (void)g, (void)text, (void)left, (void)width, (void)baseline;
}

}  // namespace SavePopover
