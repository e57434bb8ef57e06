#include "platform/content_layout.h"

#include <algorithm>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/guard.h"

namespace platform::content_layout {
namespace {

constexpr const char* kKeeperKey = "platform-content-keeper";
constexpr const char* kMaximumKey = "platform-content-maximum";

struct Keeper {
  bool allocated = false;  // the layout has had a real allocation
};

Keeper* KeeperOf(GtkLayout* layout) {
  return static_cast<Keeper*>(g_object_get_data(G_OBJECT(layout), kKeeperKey));
}

// Raises the input and drawing windows inside the layout so that their
// order follows the order in which the views were placed.
void Restack(GtkLayout* layout) {
  GdkWindow* bin = gtk_layout_get_bin_window(layout);
  if (!bin) return;
  std::unordered_map<GtkWidget*, int> place;
  GList* children = gtk_container_get_children(GTK_CONTAINER(layout));
  int n = 0;
  for (GList* c = children; c; c = c->next) place[GTK_WIDGET(c->data)] = n++;
  g_list_free(children);

  std::vector<std::pair<int, GdkWindow*>> windows;  // bottom first
  GList* stacked = gdk_window_peek_children(bin);   // top first
  for (GList* l = g_list_last(stacked); l; l = l->prev) {
    auto* window = static_cast<GdkWindow*>(l->data);
    gpointer user = nullptr;
    gdk_window_get_user_data(window, &user);
    GtkWidget* owner = user && GTK_IS_WIDGET(user) ? GTK_WIDGET(user) : nullptr;
    while (owner && gtk_widget_get_parent(owner) != GTK_WIDGET(layout)) owner = gtk_widget_get_parent(owner);
    auto found = owner ? place.find(owner) : place.end();
    windows.emplace_back(found == place.end() ? -1 : found->second, window);
  }
  auto by_place = [](const auto& a, const auto& b) { return a.first < b.first; };
  if (std::is_sorted(windows.begin(), windows.end(), by_place)) return;
  std::stable_sort(windows.begin(), windows.end(), by_place);
  for (const auto& entry : windows) gdk_window_raise(entry.second);
}

// GTK draws the children without a window of their own (fields, buttons)
// over those with one (canvases, web views) whatever their order: draw them
// all in placing order instead, so that what lies above is drawn last.
gboolean OnDraw(GtkWidget* widget, cairo_t* cr, gpointer) {
  GtkLayout* layout = GTK_LAYOUT(widget);
  GdkWindow* bin = gtk_layout_get_bin_window(layout);
  if (!bin || !gtk_cairo_should_draw_window(cr, bin)) return FALSE;
  Guard("content layout: draw", [&] {
    GList* children = gtk_container_get_children(GTK_CONTAINER(layout));
    for (GList* c = children; c; c = c->next)
      gtk_container_propagate_draw(GTK_CONTAINER(layout), GTK_WIDGET(c->data), cr);
    g_list_free(children);
  });
  return TRUE;
}

void OnChildMapped(GtkWidget*, gpointer layout) {
  Guard("content layout: restack", [&] { Restack(GTK_LAYOUT(layout)); });
}

void OnChildRemoved(GtkContainer* layout, GtkWidget* child, gpointer) {
  g_signal_handlers_disconnect_by_func(child, reinterpret_cast<gpointer>(OnChildMapped), layout);
}

void OnAllocated(GtkWidget* layout, GdkRectangle* area, gpointer) {
  Guard("content layout: anchors", [&] {
    // The first real allocation comes before the layout is realized.
    if (Keeper* keeper = KeeperOf(GTK_LAYOUT(layout));
        keeper && (gtk_widget_get_realized(layout) || area->width > 1 || area->height > 1))
      keeper->allocated = true;
    Size size{area->width, area->height};
    GList* children = gtk_container_get_children(GTK_CONTAINER(layout));
    for (GList* c = children; c; c = c->next) {
      GtkWidget* child = GTK_WIDGET(c->data);
      View* view = ViewAccess::ViewOf(child);
      if (!view || !ViewAccess::FollowContent(*view, size)) continue;
      // The layout has placed its children already: give this one its new
      // place in the same pass rather than a frame later.
      Rect f = view->Frame();
      GtkRequisition request;
      gtk_widget_get_preferred_size(child, &request, nullptr);
      GtkAllocation allocation{f.x, f.y, std::max(f.width, request.width),
                               std::max(f.height, request.height)};
      if (gtk_widget_get_visible(child)) gtk_widget_size_allocate(child, &allocation);
    }
    g_list_free(children);
  });
}

Keeper* Ensure(GtkLayout* layout) {
  if (Keeper* keeper = KeeperOf(layout)) return keeper;
  auto* keeper = new Keeper;
  keeper->allocated = gtk_widget_get_realized(GTK_WIDGET(layout));
  g_object_set_data_full(G_OBJECT(layout), kKeeperKey, keeper,
                         [](gpointer p) { delete static_cast<Keeper*>(p); });
  g_signal_connect(layout, "size-allocate", G_CALLBACK(OnAllocated), nullptr);
  g_signal_connect(layout, "draw", G_CALLBACK(OnDraw), nullptr);
  g_signal_connect(layout, "remove", G_CALLBACK(OnChildRemoved), nullptr);
  return keeper;
}

}  // namespace

void Track(GtkLayout* layout, GtkWidget* widget) {
  Ensure(layout);
  g_signal_connect_after(widget, "map", G_CALLBACK(OnChildMapped), layout);
}

Size CurrentSize(GtkLayout* layout) {
  Keeper* keeper = KeeperOf(layout);
  if (keeper ? keeper->allocated : gtk_widget_get_realized(GTK_WIDGET(layout)))
    return {gtk_widget_get_allocated_width(GTK_WIDGET(layout)),
            gtk_widget_get_allocated_height(GTK_WIDGET(layout))};
  // Not shown yet: the size asked of the window is the size it will open at.
  GtkWidget* top = gtk_widget_get_toplevel(GTK_WIDGET(layout));
  Size size;
  if (!GTK_IS_WINDOW(top)) return size;
  // Read from what was asked, within the content's minimum and the window's maximum, as the
  // toolkit holds it. Its own answer lays the whole window out and asks the X server for the
  // work area twice each time: hundreds of round trips while a window's views are placed.
  if (!gtk_widget_get_mapped(top)) {
    gtk_window_get_default_size(GTK_WINDOW(top), &size.width, &size.height);
    if (size.width > 0 && size.height > 0) {
      int least_width = -1, least_height = -1;
      gtk_widget_get_size_request(GTK_WIDGET(layout), &least_width, &least_height);
      size.width = std::max(size.width, least_width);
      size.height = std::max(size.height, least_height);
      if (const auto* most = static_cast<const Size*>(g_object_get_data(G_OBJECT(top), kMaximumKey))) {
        size.width = std::min(size.width, most->width);
        size.height = std::min(size.height, most->height);
      }
      return size;
    }
  }
  gtk_window_get_size(GTK_WINDOW(top), &size.width, &size.height);
  return size;
}

void NoteMaximumSize(GtkWindow* window, int width, int height) {
  g_object_set_data_full(G_OBJECT(window), kMaximumKey, new Size{width, height},
                         [](gpointer p) { delete static_cast<Size*>(p); });
}

}  // namespace platform::content_layout
