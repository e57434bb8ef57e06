#pragma once
// Platform-internal: style rules of one widget's own (font size, colours),
// each kind of rule replaceable. Only src/platform/*.cpp include this header.

#include <gtk/gtk.h>

#include <string>

#include "platform/color.h"

namespace platform {

// Replaces the widget's rules named slot by css (a whole style sheet that
// names the widget's node, "entry { ... }"); empty css removes them. They
// rank above the theme and below later recolouring.
void SetWidgetStyle(GtkWidget* widget, const char* slot, const std::string& css);
// "rgba(r,g,b,a)" with a point as the decimal mark whatever the locale.
std::string CssColor(Color color);
// "13.00px", locale-independent.
std::string CssPixels(double size);

}  // namespace platform
