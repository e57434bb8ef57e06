/*
 * Gives one widget CSS of its own through a provider for each slot, kept in the widget's object
 * data so that a later call for the same slot finds and replaces it.
 */
#include "platform/widget_style.h"

#include <charconv>

namespace platform {
namespace {

std::string Fixed(double v, int digits) {
  char buffer[64];
  auto end = std::to_chars(buffer, buffer + sizeof buffer, v, std::chars_format::fixed, digits).ptr;
  return std::string(buffer, end);
}

}  // namespace

void SetWidgetStyle(GtkWidget* widget, const char* slot, const std::string& css) {
  std::string key = std::string("platform-style-") + slot;
  GtkStyleContext* style = gtk_widget_get_style_context(widget);
  if (auto* old = static_cast<GtkStyleProvider*>(g_object_get_data(G_OBJECT(widget), key.c_str()))) {
    gtk_style_context_remove_provider(style, old);
    // Clearing the entry runs its g_object_unref, so the old provider must leave the style context
    // first, while the pointer is surely valid.
    g_object_set_data(G_OBJECT(widget), key.c_str(), nullptr);
  }
  // The old rules are already gone here, so empty css leaves the slot bare.
  if (css.empty()) return;
  GtkCssProvider* provider = gtk_css_provider_new();
  gtk_css_provider_load_from_data(provider, css.c_str(), -1, nullptr);
  gtk_style_context_add_provider(style, GTK_STYLE_PROVIDER(provider),
                                 GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
  // The widget's data holds our reference; the style context holds its own.
  g_object_set_data_full(G_OBJECT(widget), key.c_str(), provider, g_object_unref);
}

std::string CssColor(Color c) {
  return "rgba(" + std::to_string(c.Red()) + "," + std::to_string(c.Green()) + "," +
         std::to_string(c.Blue()) + "," + Fixed(ToRGBA(c).alpha, 4) + ")";
}

// Rounds to two decimals: 13.456 gives 13.46px.
std::string CssPixels(double size) { return Fixed(size, 2) + "px"; }

}  // namespace platform
