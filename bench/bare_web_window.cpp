// A bare WebKitGTK window showing one address: what one tab of the browser is
// measured against (bench/one_tab_memory, bench/on_screen). Nothing but a window
// and a web view. With $DORV_TIMELINE naming a file it notes its start-up steps
// there under the names the browser uses, so that the two line up step by step.

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <charconv>
#include <cstdio>
#include <cstdlib>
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
