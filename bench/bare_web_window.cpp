// A bare WebKitGTK window showing one address: what one tab of the browser is
// measured against (bench/one_tab_memory, bench/on_screen). Nothing but a window
// and a web view. With $DORV_TIMELINE naming a file it notes its start-up steps
// there under the names the browser uses, so that the two line up step by step.
// With $DORV_BARE_FIND set, a search field above the view runs WebKit's find
// controller on each change of its text (Ctrl+F focuses it, an empty field
// takes the marks away): the engine's own find, typed as in the browser's bar.

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

namespace {

void Note(const char* step) {
  static std::FILE* file = [] {
    const char* path = std::getenv("DORV_TIMELINE");
    return path && *path ? std::fopen(path, "a") : nullptr;
  }();
  if (!file) return;
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  // With a point before the fraction whatever the locale, as the browser notes its steps.
  char ms[32];
  const double at = now.tv_sec * 1e3 + now.tv_nsec / 1e6;
  const char* end = std::to_chars(ms, ms + sizeof ms, at, std::chars_format::fixed, 3).ptr;
  std::fprintf(file, "%.*s %s\n", static_cast<int>(end - ms), ms, step);
  std::fflush(file);
}

// $DORV_BARE_FIND may give the most matches marked, as the browser's max_matches.
unsigned MaxMatches() {
  static const unsigned max = [] {
    const char* text = std::getenv("DORV_BARE_FIND");
    unsigned n = 0;
    const auto [end, error] = std::from_chars(text, text + std::strlen(text), n);
    return error == std::errc() && n > 0 ? n : 2500u;
  }();
  return max;
}

void AddFind(GtkWidget* window, GtkWidget* view) {
  GtkWidget* box = gtk_box_new(GTK_ORIENTATION_VERTICAL, 0);
  GtkWidget* field = gtk_search_entry_new();
  gtk_box_pack_start(GTK_BOX(box), field, FALSE, FALSE, 0);
  gtk_box_pack_start(GTK_BOX(box), view, TRUE, TRUE, 0);
  gtk_container_add(GTK_CONTAINER(window), box);
  WebKitFindController* finder = webkit_web_view_get_find_controller(WEBKIT_WEB_VIEW(view));
  // "changed", not "search-changed": a search entry holds the latter back a while.
  g_signal_connect(field, "changed", G_CALLBACK(+[](GtkEditable* e, gpointer f) {
                     auto* finder = static_cast<WebKitFindController*>(f);
                     const char* text = gtk_entry_get_text(GTK_ENTRY(e));
                     if (!*text) return webkit_find_controller_search_finish(finder);
                     const guint32 options = WEBKIT_FIND_OPTIONS_CASE_INSENSITIVE | WEBKIT_FIND_OPTIONS_WRAP_AROUND;
                     webkit_find_controller_search(finder, text, options, MaxMatches());
                   }),
                   finder);
  GtkAccelGroup* keys = gtk_accel_group_new();
  auto focus = +[](GtkAccelGroup*, GObject*, guint, GdkModifierType, gpointer f) -> gboolean {
    gtk_widget_grab_focus(static_cast<GtkWidget*>(f));
    return TRUE;
  };
  gtk_accel_group_connect(keys, GDK_KEY_f, GDK_CONTROL_MASK, GtkAccelFlags(0),
                          g_cclosure_new(G_CALLBACK(focus), field, nullptr));
  gtk_window_add_accel_group(GTK_WINDOW(window), keys);
}

}  // namespace

int main(int argc, char** argv) {
  Note("start: main");
  gtk_init(&argc, &argv);
  Note("start: toolkit up");
  if (argc < 2) {
    g_printerr("usage: %s ADDRESS\n", argv[0]);
    return 2;
  }
  GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_window_set_default_size(GTK_WINDOW(window), 1100, 760);
  // The default context, made apart only so that its making is noted as the browser notes its own.
  WebKitWebContext* context = webkit_web_context_get_default();
  Note("start: web context made");
  GtkWidget* view = webkit_web_view_new_with_context(context);
  Note("start: first view made");
  if (std::getenv("DORV_BARE_FIND"))
    AddFind(window, view);
  else
    gtk_container_add(GTK_CONTAINER(window), view);
  // The window takes the page's title, so that a watcher sees the page is there.
  g_signal_connect(view, "notify::title", G_CALLBACK(+[](GObject* v, GParamSpec*, gpointer w) {
                     const char* title = webkit_web_view_get_title(WEBKIT_WEB_VIEW(v));
                     gtk_window_set_title(GTK_WINDOW(w), title ? title : "");
                     if (title && *title) Note("start: page titled");
                   }),
                   window);
  // Drawn since the commit: the browser notes its view's next draw after the commit too.
  static bool committed = false;
  g_signal_connect(view, "load-changed", G_CALLBACK(+[](WebKitWebView*, WebKitLoadEvent event, gpointer) {
                     if (event == WEBKIT_LOAD_COMMITTED) {
                       Note("start: load committed");
                       committed = true;
                     }
                     if (event == WEBKIT_LOAD_FINISHED) Note("start: load finished");
                   }),
                   nullptr);
  g_signal_connect(view, "draw", G_CALLBACK(+[](GtkWidget*, cairo_t*, gpointer) -> gboolean {
                     static bool first = true;
                     static bool after_commit = true;
                     if (first) Note("start: view first drawn");
                     first = false;
                     if (committed && after_commit) {
                       Note("start: view drawn after commit");
                       after_commit = false;
                     }
                     return FALSE;
                   }),
                   nullptr);
  g_signal_connect(window, "destroy", G_CALLBACK(gtk_main_quit), nullptr);
  webkit_web_view_load_uri(WEBKIT_WEB_VIEW(view), argv[1]);
  Note("start: first load started");
  gtk_widget_show_all(window);
  Note("start: window shown");
  gtk_main();
  return 0;
}
