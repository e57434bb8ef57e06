// Long menus of the toolkit filled in turns, and submenus made as their
// entries come into sight (menu_native.h).
#include <gtk/gtk.h>

#include <memory>
#include <utility>
#include <vector>

#include "platform/guard.h"
#include "platform/menu_native.h"

namespace platform::menu_native {

int submenus_made = 0;
int hidden_at_opening = 0;

namespace {

constexpr std::size_t kFirstEntries = 60;
constexpr std::size_t kEntriesPerTurn = 50;
// Past this many places a menu fills no more in idle turns: a toolkit menu
// lays out all its entries at each change, and one of 100,000 would hold the
// loop for minutes. What follows comes a screenful at a time as the user
// reaches its end.
constexpr std::size_t kPlacesInTurns = kMenuEntriesAtOnce;
constexpr const char* kRestKey = "dorv-menu-rest";
constexpr const char* kLaterKey = "dorv-menu-later";
constexpr const char* kPutAwayKey = "dorv-menu-put-away";
constexpr const char* kTrimKey = "dorv-menu-trim";

struct Rest {
  std::function<bool(std::size_t)> make;
  std::size_t count = 0;
  std::size_t next = 0;
  guint source = 0;
  // It shows a kept menu's entries again; what was still to come then goes on once they are shown.
  bool showing_again = false;
  std::unique_ptr<Rest> after;

  Rest() = default;
  Rest(const Rest&) = delete;
  Rest& operator=(const Rest&) = delete;
  ~Rest() {
    if (source) g_source_remove(source);
  }
};

Rest* RestOf(GtkWidget* menu) { return static_cast<Rest*>(g_object_get_data(G_OBJECT(menu), kRestKey)); }

void Drop(GtkWidget* menu) { g_object_set_data(G_OBJECT(menu), kRestKey, nullptr); }

// Takes the menu's rest away from it, its turns stopped.
std::unique_ptr<Rest> TakeRest(GtkWidget* menu) {
  std::unique_ptr<Rest> rest(static_cast<Rest*>(g_object_steal_data(G_OBJECT(menu), kRestKey)));
  if (rest && rest->source) g_source_remove(rest->source), rest->source = 0;
  return rest;
}

void WatchLast(GtkWidget* menu);
void Resume(GtkWidget* menu, std::unique_ptr<Rest> rest);

// Whether the rest is past what idle turns fill.
bool OnDemand(Rest* rest) { return rest->next >= kPlacesInTurns; }

// Makes up to count more entries; drops the rest once every place is made,
// and goes on with what it was put before.
void FillSome(GtkWidget* menu, std::size_t count) {
  Rest* rest = RestOf(menu);
  if (!rest) return;
  std::size_t made = 0;
  while (rest->next < rest->count && made < count)
    if (rest->make(rest->next++)) ++made;
  if (rest->next >= rest->count) {
    std::unique_ptr<Rest> after = std::move(rest->after);
    Drop(menu);
    if (after) Resume(menu, std::move(after));
  } else if (OnDemand(rest)) {
    WatchLast(menu);
  }
}

gboolean FillMore(gpointer menu) {
  Rest* rest = RestOf(GTK_WIDGET(menu));
  if (!rest) return G_SOURCE_REMOVE;
  Guard("menu filling", [&] { FillSome(GTK_WIDGET(menu), kEntriesPerTurn); });
  // Done, or dropped with its source, which is this one: another rest in its place has its own turns.
  if (RestOf(GTK_WIDGET(menu)) != rest) return G_SOURCE_REMOVE;
  if (!OnDemand(rest)) return G_SOURCE_CONTINUE;
  rest->source = 0;
  return G_SOURCE_REMOVE;
}

// The rest is the menu's again: in idle turns, or as the user reaches it.
void Resume(GtkWidget* menu, std::unique_ptr<Rest> rest) {
  Rest* held = rest.get();
  g_object_set_data_full(G_OBJECT(menu), kRestKey, rest.release(), [](gpointer p) { delete static_cast<Rest*>(p); });
  if (OnDemand(held))
    WatchLast(menu);
  else
    held->source = g_idle_add(FillMore, menu);
}

// A jump to the end, a page on or round from the first: the whole rest when
// idle turns would have made it, else what they would have and a screenful
// more, the jump landing on the last made.
void FillForJump(GtkWidget* menu) {
  Rest* rest = RestOf(menu);
  if (!rest) return;
  if (rest->count <= kPlacesInTurns)
    FillNow(menu);
  else
    FillSome(menu, kFirstEntries + (rest->next < kPlacesInTurns ? kPlacesInTurns - rest->next : 0));
}

// The last entry shown of a menu filled on demand: drawn in sight, it gets a
// screenful more after it on the next turn (not within the drawing). Each
// entry is watched until then.
constexpr const char* kWatchedKey = "dorv-menu-watched-last";

gboolean FillAfterDraw(gpointer data) {
  GtkWidget* menu = GTK_WIDGET(data);
  Guard("menu filling", [&] {
    if (Rest* rest = RestOf(menu)) {
      rest->source = 0;
      FillSome(menu, kFirstEntries);
    }
  });
  return G_SOURCE_REMOVE;
}

// Whether the entry stands in the part of its menu on the screen: a menu draws
// entries scrolled out of sight too. Its entries draw on a window that the
// menu moves up inside its view as it scrolls.
bool InSight(GtkWidget* entry) {
  GdkWindow* entries = gtk_widget_get_window(entry);
  GdkWindow* view = entries ? gdk_window_get_parent(entries) : nullptr;
  if (!view) return false;
  GtkAllocation at;
  gtk_widget_get_allocation(entry, &at);
  int x = 0, y = 0;
  gdk_window_get_position(entries, &x, &y);
  return y + at.y < gdk_window_get_height(view) && y + at.y + at.height > 0;
}

gboolean OnLastDraw(GtkWidget* entry, cairo_t*, gpointer data) {
  if (!InSight(entry)) return FALSE;
  g_signal_handlers_disconnect_by_func(entry, reinterpret_cast<gpointer>(OnLastDraw), data);
  Rest* rest = RestOf(GTK_WIDGET(data));
  if (rest && !rest->source) rest->source = g_idle_add(FillAfterDraw, data);
  return FALSE;
}

void WatchLast(GtkWidget* menu) {
  GList* children = gtk_container_get_children(GTK_CONTAINER(menu));
  GtkWidget* entry = nullptr;
  for (GList* c = g_list_last(children); c && !entry; c = c->prev)
    if (gtk_widget_get_visible(GTK_WIDGET(c->data))) entry = GTK_WIDGET(c->data);
  g_list_free(children);
  if (!entry || g_object_get_data(G_OBJECT(entry), kWatchedKey)) return;
  g_object_set_data(G_OBJECT(entry), kWatchedKey, GINT_TO_POINTER(1));
  g_signal_connect(entry, "draw", G_CALLBACK(OnLastDraw), menu);
}

bool Selectable(GtkWidget* entry) {
  return gtk_widget_get_visible(entry) && gtk_widget_is_sensitive(entry) && !GTK_IS_SEPARATOR_MENU_ITEM(entry);
}

// Whether an entry the keys can reach comes before (or after) the given one.
bool SelectableBeside(GtkWidget* menu, GtkWidget* entry, bool after) {
  GList* children = gtk_container_get_children(GTK_CONTAINER(menu));
  bool seen = false, found = false;
  for (GList* c = children; c && !found; c = c->next) {
    GtkWidget* child = GTK_WIDGET(c->data);
    if (child == entry)
      seen = true;
    else if (seen == after && Selectable(child))
      found = true;
    else if (seen && !after)
      break;
  }
  g_list_free(children);
  return found;
}

gboolean OnMoveSelected(GtkMenuShell* shell, gint distance, gpointer) {
  GtkWidget* menu = GTK_WIDGET(shell);
  if (!RestOf(menu)) return FALSE;
  Guard("menu move", [&] {
    GtkWidget* selected = gtk_menu_shell_get_selected_item(shell);
    if (!selected) return;
    if (distance < 0 && !SelectableBeside(menu, selected, false)) {
      FillForJump(menu);
      return;
    }
    while (distance > 0 && RestOf(menu) && !SelectableBeside(menu, selected, true)) FillSome(menu, kEntriesPerTurn);
  });
  return FALSE;
}

void OnMoveScroll(GtkMenu* menu, GtkScrollType, gpointer) {
  Guard("menu move", [&] { FillForJump(GTK_WIDGET(menu)); });
}

void StopTrim(GtkWidget* menu);

void OnDestroy(GtkWidget* menu, gpointer) {
  Drop(menu);
  StopTrim(menu);
}

gboolean OnLaterDraw(GtkWidget* entry, cairo_t*, gpointer) {
  g_signal_handlers_disconnect_by_func(entry, reinterpret_cast<gpointer>(OnLaterDraw), nullptr);
  Guard("menu entry drawn", [&] { MakeSubmenuNow(entry); });
  return FALSE;
}

// Runs before the toolkit's own handling of a selection, which opens the submenu.
gboolean OnAnySelect(GSignalInvocationHint*, guint count, const GValue* params, gpointer) {
  if (count > 0 && G_VALUE_HOLDS_OBJECT(&params[0])) {
    GObject* entry = static_cast<GObject*>(g_value_get_object(&params[0]));
    if (entry && g_object_get_data(entry, kLaterKey))
      Guard("menu entry selected", [&] { MakeSubmenuNow(GTK_WIDGET(entry)); });
  }
  return TRUE;
}

// Entries past the first ones are hidden a slice per idle turn once a kept
// menu closes: hiding them all as it opens again would hold that opening up.
struct Trim {
  guint source = 0;
  Trim() = default;
  Trim(const Trim&) = delete;
  Trim& operator=(const Trim&) = delete;
  ~Trim() {
    if (source) g_source_remove(source);
  }
};

void StopTrim(GtkWidget* menu) { g_object_set_data(G_OBJECT(menu), kTrimKey, nullptr); }

gboolean TrimSome(gpointer data) {
  GtkWidget* menu = GTK_WIDGET(data);
  bool more = false;
  Guard("menu put away", [&] {
    GList* children = gtk_container_get_children(GTK_CONTAINER(menu));
    std::size_t place = 0, hidden = 0;
    for (GList* c = children; c; c = c->next, ++place) {
      GtkWidget* entry = GTK_WIDGET(c->data);
      if (place < kFirstEntries || !gtk_widget_get_visible(entry)) continue;
      if (hidden == kEntriesPerTurn) {
        more = true;
        break;
      }
      gtk_widget_hide(entry);
      g_object_set_data(G_OBJECT(entry), kPutAwayKey, GINT_TO_POINTER(1));
      g_object_set_data(G_OBJECT(menu), kPutAwayKey, GINT_TO_POINTER(1));
      ++hidden;
    }
    g_list_free(children);
  });
  if (more) return G_SOURCE_CONTINUE;
  static_cast<Trim*>(g_object_get_data(G_OBJECT(menu), kTrimKey))->source = 0;
  StopTrim(menu);
  return G_SOURCE_REMOVE;
}

void OnHide(GtkWidget* menu, gpointer) {
  // Still filling in idle turns: its entries keep coming. One waiting for the user is put away as a kept one.
  if (Rest* rest = RestOf(menu); rest && !OnDemand(rest)) return;
  auto trim = std::make_unique<Trim>();
  trim->source = g_idle_add_full(G_PRIORITY_LOW, TrimSome, menu, nullptr);
  g_object_set_data_full(G_OBJECT(menu), kTrimKey, trim.release(), [](gpointer p) { delete static_cast<Trim*>(p); });
}

// Opened again with nothing to refill, a menu still shows what it put away.
void OnShow(GtkWidget* menu, gpointer) {
  if (g_object_get_data(G_OBJECT(menu), kPutAwayKey)) Guard("menu opening", [&] { ShowInTurns(menu); });
}

void Watch(GtkWidget* menu) {
  if (g_object_get_data(G_OBJECT(menu), "dorv-menu-turns")) return;
  g_object_set_data(G_OBJECT(menu), "dorv-menu-turns", GINT_TO_POINTER(1));
  g_signal_connect(menu, "move-selected", G_CALLBACK(OnMoveSelected), nullptr);
  g_signal_connect(menu, "move-scroll", G_CALLBACK(OnMoveScroll), nullptr);
  g_signal_connect(menu, "destroy", G_CALLBACK(OnDestroy), nullptr);
  g_signal_connect(menu, "hide", G_CALLBACK(OnHide), nullptr);
  g_signal_connect_after(menu, "show", G_CALLBACK(OnShow), nullptr);
}

}  // namespace

void FillInTurns(GtkWidget* menu, std::size_t count, std::function<bool(std::size_t place)> make) {
  Drop(menu);
  StopTrim(menu);
  Watch(menu);
  auto rest = std::make_unique<Rest>();
  rest->make = std::move(make);
  rest->count = count;
  Rest* held = rest.get();
  g_object_set_data_full(G_OBJECT(menu), kRestKey, rest.release(), [](gpointer p) { delete static_cast<Rest*>(p); });
  FillSome(menu, kFirstEntries);
  if (RestOf(menu) == held && !OnDemand(held)) held->source = g_idle_add(FillMore, menu);
}

void FillNow(GtkWidget* menu) {
  if (Rest* rest = RestOf(menu)) FillSome(menu, rest->count);
}

bool Filling(GtkWidget* menu) { return RestOf(menu) != nullptr; }

void ShowInTurns(GtkWidget* menu) {
  // What is still to come waits until the entries made are shown again; the
  // entries an earlier showing had still to show are still marked.
  std::unique_ptr<Rest> rest = TakeRest(menu);
  if (rest && rest->showing_again) rest = std::move(rest->after);
  StopTrim(menu);
  g_object_set_data(G_OBJECT(menu), kPutAwayKey, nullptr);
  GList* children = gtk_container_get_children(GTK_CONTAINER(menu));
  auto later = std::make_shared<std::vector<GtkWidget*>>();
  std::size_t place = 0;
  for (GList* c = children; c; c = c->next, ++place) {
    GtkWidget* entry = GTK_WIDGET(c->data);
    const bool put_away = g_object_get_data(G_OBJECT(entry), kPutAwayKey) != nullptr;
    if (!put_away && (place < kFirstEntries || !gtk_widget_get_visible(entry))) continue;
    if (!put_away) {
      ++hidden_at_opening;
      gtk_widget_hide(entry);
      g_object_set_data(G_OBJECT(entry), kPutAwayKey, GINT_TO_POINTER(1));
    }
    later->push_back(entry);
  }
  g_list_free(children);
  if (later->empty()) {
    if (rest) Resume(menu, std::move(rest));
    return;
  }
  // Entries hidden in turns: each is shown while it is still the menu's.
  for (GtkWidget* entry : *later) g_object_ref(entry);
  auto release = std::shared_ptr<void>(nullptr, [later](void*) {
    for (GtkWidget* entry : *later) g_object_unref(entry);
  });
  FillInTurns(menu, later->size(), [menu, later, release](std::size_t place) {
    GtkWidget* entry = (*later)[place];
    if (gtk_widget_get_parent(entry) != menu) return false;
    g_object_set_data(G_OBJECT(entry), kPutAwayKey, nullptr);
    gtk_widget_show(entry);
    return true;
  });
  if (Rest* showing = RestOf(menu)) {
    showing->showing_again = true;
    showing->after = std::move(rest);
  } else if (rest) {
    Resume(menu, std::move(rest));
  }
}

void SubmenuLater(GtkWidget* entry, std::function<GtkWidget*()> make) {
  static const bool hooked = [] {
    g_signal_add_emission_hook(g_signal_lookup("select", GTK_TYPE_MENU_ITEM), 0, OnAnySelect, nullptr, nullptr);
    return true;
  }();
  (void)hooked;
  gtk_menu_item_set_reserve_indicator(GTK_MENU_ITEM(entry), TRUE);
  g_object_set_data_full(G_OBJECT(entry), kLaterKey, new std::function<GtkWidget*()>(std::move(make)),
                         [](gpointer p) { delete static_cast<std::function<GtkWidget*()>*>(p); });
  g_signal_connect(entry, "draw", G_CALLBACK(OnLaterDraw), nullptr);
}

void MakeSubmenuNow(GtkWidget* entry) {
  using Make = std::function<GtkWidget*()>;
  std::unique_ptr<Make> make(static_cast<Make*>(g_object_steal_data(G_OBJECT(entry), kLaterKey)));
  if (!make) return;
  if (GtkWidget* sub = (*make)()) {
    ++submenus_made;
    gtk_menu_item_set_submenu(GTK_MENU_ITEM(entry), sub);
  }
}

}  // namespace platform::menu_native
