#include "platform/appearance.h"

#include <gio/gio.h>
#include <gtk/gtk.h>

#include <algorithm>
#include <charconv>
#include <cmath>

#include "platform/guard.h"
#include "platform/loop.h"
#include "platform/native.h"

namespace platform {
namespace {

constexpr int kPortalTimeoutMs = 500;
constexpr std::int64_t kPortalQuietMicros = 60 * G_USEC_PER_SEC;

// ---- the portal ----

// Read wraps the value in one more variant than ReadOne; unwrap them all.
std::optional<std::uint32_t> SchemeFromReply(GVariant* reply) {
  GVariant* value = g_variant_get_child_value(reply, 0);
  while (value && g_variant_is_of_type(value, G_VARIANT_TYPE_VARIANT)) {
    GVariant* inner = g_variant_get_variant(value);
    g_variant_unref(value);
    value = inner;
  }
  std::optional<std::uint32_t> scheme;
  if (value && g_variant_is_of_type(value, G_VARIANT_TYPE_UINT32)) scheme = g_variant_get_uint32(value);
  if (value) g_variant_unref(value);
  return scheme;
}

std::optional<std::uint32_t> ReadPortal() {
  static std::int64_t quiet_until = 0;
  if (g_get_monotonic_time() < quiet_until) return std::nullopt;

  GError* error = nullptr;
  GDBusConnection* bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, &error);
  if (!bus) {
    g_clear_error(&error);
    return std::nullopt;
  }
  auto call = [&](const char* method) {
    return g_dbus_connection_call_sync(
        bus, "org.freedesktop.portal.Desktop", "/org/freedesktop/portal/desktop",
        "org.freedesktop.portal.Settings", method,
        g_variant_new("(ss)", "org.freedesktop.appearance", "color-scheme"), G_VARIANT_TYPE("(v)"),
        G_DBUS_CALL_FLAGS_NO_AUTO_START, kPortalTimeoutMs, nullptr, &error);
  };
  // Portals before version 2 (Debian 12's among them) only have the older Read.
  static bool has_read_one = true;
  GVariant* reply = has_read_one ? call("ReadOne") : nullptr;
  if (has_read_one && !reply && g_error_matches(error, G_DBUS_ERROR, G_DBUS_ERROR_UNKNOWN_METHOD)) {
    has_read_one = false;
    g_clear_error(&error);
  }
  if (!has_read_one) reply = call("Read");
  std::optional<std::uint32_t> scheme;
  if (reply) {
    scheme = SchemeFromReply(reply);
    g_variant_unref(reply);
  } else {
    if (g_error_matches(error, G_IO_ERROR, G_IO_ERROR_TIMED_OUT))
      quiet_until = g_get_monotonic_time() + kPortalQuietMicros;
    g_clear_error(&error);
  }
  g_object_unref(bus);
  return scheme;
}

// ---- GSettings ----

// Made once and kept for the run: GSettings aborts on a schema or key that
// is not installed, so both are looked up before it is made.
GSettings* InterfaceSettings() {
  static GSettings* settings = []() -> GSettings* {
    GSettingsSchemaSource* source = g_settings_schema_source_get_default();
    if (!source) return nullptr;
    GSettingsSchema* schema = g_settings_schema_source_lookup(source, "org.gnome.desktop.interface", TRUE);
    if (!schema) return nullptr;
    GSettings* made = nullptr;
    if (g_settings_schema_has_key(schema, "color-scheme"))
      made = g_settings_new_full(schema, nullptr, nullptr);
    g_settings_schema_unref(schema);
    return made;
  }();
  return settings;
}

std::optional<std::string> ReadGSettings() {
  GSettings* settings = InterfaceSettings();
  if (!settings) return std::nullopt;
  gchar* text = g_settings_get_string(settings, "color-scheme");
  std::string value = text ? text : "";
  g_free(text);
  return value;
}

// ---- state ----

struct State {
  testing::SystemLookSources sources{ReadPortal, ReadGSettings};
  AppLook look = AppLook::System;
  bool draws_dark = false;
  bool watching_displays = false;
  std::function<void()> look_changed;
  bool watching_look = false;
};

State& S() {
  static State* state = new State;  // kept for the run: no teardown order to get wrong
  return *state;
}

void PushToToolkit();

// The look chosen before the toolkit opened its display reaches it as soon as
// the display opens (on the next turn, once the toolkit has finished starting).
void WatchForDisplay() {
  if (S().watching_displays) return;
  S().watching_displays = true;
  g_signal_connect(gdk_display_manager_get(), "display-opened",
                   G_CALLBACK(+[](GdkDisplayManager*, GdkDisplay*, gpointer) {
                     Guard("display opened", [] { CallLater(0, PushToToolkit); });
                   }),
                   nullptr);
}

void PushToToolkit() {
  if (!gdk_display_get_default()) {
    WatchForDisplay();
    return;
  }
  GtkSettings* settings = gtk_settings_get_default();
  if (!settings) return;
  gboolean now = FALSE;
  g_object_get(settings, "gtk-application-prefer-dark-theme", &now, nullptr);
  if (static_cast<bool>(now) != S().draws_dark)
    g_object_set(settings, "gtk-application-prefer-dark-theme", S().draws_dark ? TRUE : FALSE, nullptr);
}

void SetDrawsDark(bool dark) {
  S().draws_dark = dark;
  PushToToolkit();
}

// ---- the desktop's changes ----

void TellLookChanged() {
  if (S().look_changed) Guard("desktop look changed", [] { S().look_changed(); });
}

void WatchPortalSignal() {
  GError* error = nullptr;
  // The session's connection is shared and kept for the run, and the subscription with it.
  GDBusConnection* bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, &error);
  if (!bus) {
    g_clear_error(&error);
    return;
  }
  g_dbus_connection_signal_subscribe(
      bus, "org.freedesktop.portal.Desktop", "org.freedesktop.portal.Settings", "SettingChanged",
      "/org/freedesktop/portal/desktop", "org.freedesktop.appearance", G_DBUS_SIGNAL_FLAGS_NONE,
      [](GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar*, GVariant* parameters, gpointer) {
        if (!g_variant_is_of_type(parameters, G_VARIANT_TYPE("(ssv)"))) return;
        const gchar* key = nullptr;
        g_variant_get_child(parameters, 1, "&s", &key);
        if (key && g_strcmp0(key, "color-scheme") == 0) TellLookChanged();
      },
      nullptr, nullptr);
}

void WatchGSettingsSignal() {
  GSettings* settings = InterfaceSettings();
  if (!settings) return;
  g_signal_connect(settings, "changed::color-scheme",
                   G_CALLBACK(+[](GSettings*, const gchar*, gpointer) { TellLookChanged(); }), nullptr);
  // GSettings tells only of keys read since a handler was connected.
  g_free(g_settings_get_string(settings, "color-scheme"));
}

// ---- recolouring ----

Color FromGdk(const GdkRGBA& c) {
  auto byte = [](double unit) { return static_cast<int>(std::lround(std::clamp(unit, 0.0, 1.0) * 255.0)); };
  return Color::RGB(byte(c.red), byte(c.green), byte(c.blue), 255 - byte(c.alpha));
}

// "rgba(r,g,b,a)" with a point as the decimal mark whatever the locale.
std::string CssColour(Color c) {
  char alpha[32];
  auto end = std::to_chars(alpha, alpha + sizeof alpha, ToRGBA(c).alpha, std::chars_format::fixed, 4).ptr;
  return "rgba(" + std::to_string(c.Red()) + "," + std::to_string(c.Green()) + "," +
         std::to_string(c.Blue()) + "," + std::string(alpha, end) + ")";
}

Color TextColourOf(GtkWidget* widget) {
  GtkStyleContext* style = gtk_widget_get_style_context(widget);
  GdkRGBA rgba{};
  gtk_style_context_get_color(style, gtk_style_context_get_state(style), &rgba);
  return FromGdk(rgba);
}

// A provider of the widget's own, above the theme's and the application's
// rules; a later recolouring reloads it.
void RestyleWidget(GtkWidget* widget, const std::string& css) {
  auto* provider = static_cast<GtkCssProvider*>(g_object_get_data(G_OBJECT(widget), "dorv-recolour"));
  if (!provider) {
    provider = gtk_css_provider_new();
    gtk_style_context_add_provider(gtk_widget_get_style_context(widget), GTK_STYLE_PROVIDER(provider),
                                   GTK_STYLE_PROVIDER_PRIORITY_APPLICATION + 1);
    g_object_set_data_full(G_OBJECT(widget), "dorv-recolour", provider, g_object_unref);
  }
  gtk_css_provider_load_from_data(provider, css.c_str(), -1, nullptr);
}

void Recolour(GtkWidget* widget, TextControl kind,
              const std::function<TextControlColours(TextControl, Color)>& recolour) {
  // A label's own colour is its design; the toolkit's dark look (or an
  // earlier recolouring) would otherwise be taken for it and turned again.
  Color designed;
  if (kind == TextControl::Label)
    designed = Color(GPOINTER_TO_UINT(g_object_get_data(G_OBJECT(widget), kDesignedColourKey)));
  else
    designed = TextColourOf(widget);
  TextControlColours colours = recolour(kind, designed);
  std::string rules = "color:" + CssColour(colours.text) + ";";
  if (colours.background)
    rules += "background-color:" + CssColour(*colours.background) + ";background-image:none;";
  switch (kind) {
    case TextControl::Label:
      RestyleWidget(widget, "label{" + rules + "}");
      break;
    case TextControl::Field:
      RestyleWidget(widget, "entry{" + rules + "}");
      break;
    case TextControl::Area:
      RestyleWidget(widget, "textview,textview text{" + rules + "}");
      break;
  }
}

}  // namespace

void RecolourTextControls(Window& window,
                          const std::function<TextControlColours(TextControl, Color)>& recolour) {
  GList* children = gtk_container_get_children(GTK_CONTAINER(NativeAccess::ContentOf(window)));
  // Each child keeps a reference of ours while the walk runs, so an exception
  // thrown from recolour can end it without leaking the list.
  g_list_foreach(
      children, [](gpointer w, gpointer) { g_object_ref(w); }, nullptr);
  struct Release {
    GList* list;
    ~Release() { g_list_free_full(list, g_object_unref); }
  } release{children};
  for (GList* item = children; item; item = item->next) {
    GtkWidget* widget = GTK_WIDGET(item->data);
    if (GTK_IS_SCROLLED_WINDOW(widget)) {
      GtkWidget* inner = gtk_bin_get_child(GTK_BIN(widget));
      if (inner && GTK_IS_VIEWPORT(inner)) inner = gtk_bin_get_child(GTK_BIN(inner));
      if (inner && GTK_IS_TEXT_VIEW(inner)) Recolour(inner, TextControl::Area, recolour);
    } else if (GTK_IS_TEXT_VIEW(widget)) {
      Recolour(widget, TextControl::Area, recolour);
    } else if (GTK_IS_ENTRY(widget)) {
      Recolour(widget, TextControl::Field, recolour);
    } else if (GTK_IS_LABEL(widget)) {
      Recolour(widget, TextControl::Label, recolour);
    }
  }
}

bool SystemPrefersDark() {
  const auto& sources = S().sources;
  bool dark = false;
  std::optional<std::uint32_t> scheme = sources.portal ? sources.portal() : std::nullopt;
  if (scheme) {
    dark = *scheme == 1;
  } else if (auto text = sources.gsettings ? sources.gsettings() : std::nullopt) {
    dark = *text == "prefer-dark";
  }
  if (S().look == AppLook::System) SetDrawsDark(dark);
  return dark;
}

void WatchSystemLook(std::function<void()> changed) {
  S().look_changed = std::move(changed);
  if (S().watching_look) return;
  S().watching_look = true;
  WatchPortalSignal();
  WatchGSettingsSignal();
}

void SetAppLook(AppLook look) {
  S().look = look;
  if (look == AppLook::System)
    SystemPrefersDark();
  else
    SetDrawsDark(look == AppLook::Dark);
}

AppLook CurrentAppLook() { return S().look; }

bool AppDrawsDark() { return S().draws_dark; }

namespace testing {

std::vector<LabelColours> LabelsOf(Window& window) {
  std::vector<LabelColours> labels;
  GtkStyleContext* back = gtk_widget_get_style_context(GTK_WIDGET(NativeAccess::WindowOf(window)));
  GdkRGBA* rgba = nullptr;
  gtk_style_context_get(back, gtk_style_context_get_state(back), "background-color", &rgba, nullptr);
  const Color background = rgba ? FromGdk(*rgba) : Color::Hex(0xFFFFFF);
  if (rgba) gdk_rgba_free(rgba);
  GList* children = gtk_container_get_children(GTK_CONTAINER(NativeAccess::ContentOf(window)));
  for (GList* item = children; item; item = item->next)
    if (GTK_IS_LABEL(item->data))
      labels.push_back({gtk_label_get_text(GTK_LABEL(item->data)), TextColourOf(GTK_WIDGET(item->data)), background});
  g_list_free(children);
  return labels;
}


void SetSystemLookSources(SystemLookSources sources) { S().sources = std::move(sources); }

void UseRealSystemLook() { S().sources = {ReadPortal, ReadGSettings}; }

void TellSystemLookChanged() { TellLookChanged(); }

}  // namespace testing

}  // namespace platform
