#include "platform/popup_menu.h"

#include <gtk/gtk.h>

#include <algorithm>

#include "platform/graphics_native.h"
#include "platform/guard.h"
#include "platform/menu_native.h"
#include "platform/native.h"
#include "platform/view.h"

namespace platform::popup {
namespace {

// What a shown menu needs when an item is picked; owned by the menu.
struct Pending {
  std::vector<std::string> tags;
  std::function<void(const std::string&)> chosen;
};

std::function<std::optional<std::string>(const std::vector<Item>&)> hook;
GtkWidget* shown = nullptr;  // the menu on the screen, null when none

void OnActivate(GtkMenuItem* item, gpointer data) {
  auto* pending = static_cast<Pending*>(data);
  const auto index = static_cast<std::size_t>(GPOINTER_TO_INT(g_object_get_data(G_OBJECT(item), "dorv-index")));
  if (index >= pending->tags.size() || !pending->chosen) return;
  // The menu may go while the choice runs: keep what it needs.
  std::function<void(const std::string&)> chosen = pending->chosen;
  std::string tag = pending->tags[index];
  Guard("popup::chosen", [&] { chosen(tag); });
}

gboolean DestroyLater(gpointer data) {
  gtk_widget_destroy(GTK_WIDGET(data));
  g_object_unref(data);
  return G_SOURCE_REMOVE;
}

// The picked item's activation follows the menu's deactivation: the menu goes a turn later.
void OnDeactivate(GtkMenuShell* menu, gpointer) {
  if (shown == GTK_WIDGET(menu)) shown = nullptr;
  g_idle_add(DestroyLater, g_object_ref(menu));
}

void OnAnchorDestroyed(GtkWidget*, gpointer menu) {
  if (shown == menu) shown = nullptr;
  auto* pending = static_cast<Pending*>(g_object_get_data(G_OBJECT(menu), "dorv-pending"));
  if (pending) pending->chosen = nullptr;
  gtk_menu_popdown(GTK_MENU(menu));
}

GtkWidget* MakeItem(const Item& item, Pending* pending);

// Fills the menu shell with the items, in turns for a long one; every tag,
// submenus' too, gets its own index as its item is made.
void AddItems(GtkWidget* shell, std::vector<Item> items, Pending* pending) {
  auto held = std::make_shared<const std::vector<Item>>(std::move(items));
  // The first place of each item: a run takes as many as it stands for.
  auto starts = std::make_shared<std::vector<std::size_t>>();
  std::size_t places = 0;
  for (const Item& item : *held) {
    starts->push_back(places);
    places += item.IsRun() ? item.run : 1;
  }
  menu_native::FillInTurns(shell, places, [shell, held, starts, pending](std::size_t place) {
    const auto at = static_cast<std::size_t>(std::upper_bound(starts->begin(), starts->end(), place) - starts->begin()) - 1;
    const Item& item = (*held)[at];
    if (!item.IsRun()) {
      gtk_menu_shell_append(GTK_MENU_SHELL(shell), MakeItem(item, pending));
      return true;
    }
    const std::optional<Item> made = item.make(place - (*starts)[at]);
    if (!made || made->IsRun()) return false;
    gtk_menu_shell_append(GTK_MENU_SHELL(shell), MakeItem(*made, pending));
    return true;
  });
}

// A submenu made as it opens gets its items as it shows, before it is placed.
constexpr const char* kLaterItemsKey = "dorv-popup-later";
struct LaterItems {
  std::function<std::vector<Item>()> make;
  Pending* pending;
};

void FillLater(GtkWidget* sub) {
  std::unique_ptr<LaterItems> later(static_cast<LaterItems*>(g_object_steal_data(G_OBJECT(sub), kLaterItemsKey)));
  if (later) AddItems(sub, later->make(), later->pending);
}

void OnLaterShow(GtkWidget* sub, gpointer) {
  Guard("popup::submenu opening", [&] { FillLater(sub); });
}

GtkWidget* MakeItem(const Item& item, Pending* pending) {
  if (item.separator) {
    GtkWidget* line = gtk_separator_menu_item_new();
    gtk_widget_show(line);
    return line;
  }
  // Only an item shown checked gets the check: an unchecked check item would draw an empty box.
  GtkWidget* entry = item.checked ? gtk_check_menu_item_new() : gtk_menu_item_new();
  GtkWidget* box = gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 6);
  GtkWidget* image = nullptr;
  if (item.icon && !item.icon->IsEmpty()) {
    if (cairo_surface_t* surface = PictureAccess::SurfaceOf(*item.icon)) {
      GdkPixbuf* pixbuf = gdk_pixbuf_get_from_surface(surface, 0, 0, item.icon->Width(), item.icon->Height());
      if (pixbuf) {
        image = gtk_image_new_from_pixbuf(pixbuf);
        g_object_unref(pixbuf);
      }
    }
  }
  if (!image) {
    image = gtk_image_new();
    gtk_widget_set_size_request(image, 16, 16);
  }
  GtkWidget* label = gtk_label_new(item.caption.c_str());
  gtk_label_set_xalign(GTK_LABEL(label), 0);
  gtk_box_pack_start(GTK_BOX(box), image, FALSE, FALSE, 0);
  gtk_box_pack_start(GTK_BOX(box), label, TRUE, TRUE, 0);
  gtk_container_add(GTK_CONTAINER(entry), box);
  if (item.checked) gtk_check_menu_item_set_active(GTK_CHECK_MENU_ITEM(entry), TRUE);
  gtk_widget_set_sensitive(entry, item.enabled);
  if (item.later && item.submenu.empty()) {
    menu_native::SubmenuLater(entry, [make = item.later, pending] {
      GtkWidget* sub = gtk_menu_new();
      g_object_set_data_full(G_OBJECT(sub), kLaterItemsKey, new LaterItems{make, pending},
                             [](gpointer p) { delete static_cast<LaterItems*>(p); });
      g_signal_connect(sub, "show", G_CALLBACK(OnLaterShow), nullptr);
      return sub;
    });
  } else if (!item.submenu.empty()) {
    GtkWidget* sub = gtk_menu_new();
    AddItems(sub, item.submenu, pending);
    gtk_menu_item_set_submenu(GTK_MENU_ITEM(entry), sub);
  } else {
    g_object_set_data(G_OBJECT(entry), "dorv-index", GINT_TO_POINTER(static_cast<int>(pending->tags.size())));
    pending->tags.push_back(item.tag);
    g_signal_connect(entry, "activate", G_CALLBACK(OnActivate), pending);
  }
  gtk_widget_show_all(entry);
  return entry;
}

}  // namespace

void Show(View& anchor, const std::vector<Item>& items, std::function<void(const std::string& tag)> chosen) {
  if (hook) {
    std::optional<std::string> tag = hook(items);
    if (tag && chosen) chosen(*tag);
    return;
  }
  GtkWidget* widget = NativeAccess::WidgetOf(anchor);
  if (!widget || items.empty()) return;
  if (shown) gtk_menu_popdown(GTK_MENU(shown));

  GtkWidget* menu = gtk_menu_new();
  auto* pending = new Pending{{}, std::move(chosen)};
  g_object_set_data_full(G_OBJECT(menu), "dorv-pending", pending,
                         [](gpointer p) { delete static_cast<Pending*>(p); });
  AddItems(menu, items, pending);
  gtk_menu_attach_to_widget(GTK_MENU(menu), widget, nullptr);
  g_signal_connect(menu, "deactivate", G_CALLBACK(OnDeactivate), nullptr);
  g_signal_connect_object(widget, "destroy", G_CALLBACK(OnAnchorDestroyed), menu, GConnectFlags(0));
  shown = menu;

  GdkEvent* event = gtk_get_current_event();
  const bool pointer_event = event && (event->type == GDK_BUTTON_PRESS || event->type == GDK_BUTTON_RELEASE);
  if (pointer_event)
    gtk_menu_popup_at_pointer(GTK_MENU(menu), event);
  else
    gtk_menu_popup_at_widget(GTK_MENU(menu), widget, GDK_GRAVITY_SOUTH_WEST, GDK_GRAVITY_NORTH_WEST, nullptr);
  if (event) gdk_event_free(event);
}

namespace testing {

void SetHook(std::function<std::optional<std::string>(const std::vector<Item>&)> h) { hook = std::move(h); }

namespace {

// The menu's entries as the user sees them once it is open: all made.
std::vector<GtkWidget*> EntriesOf(GtkWidget* menu) {
  std::vector<GtkWidget*> out;
  if (!menu) return out;
  FillLater(menu);
  menu_native::FillNow(menu);
  GList* children = gtk_container_get_children(GTK_CONTAINER(menu));
  for (GList* c = children; c; c = c->next) out.push_back(GTK_WIDGET(c->data));
  g_list_free(children);
  return out;
}

std::vector<ShownItem> ItemsOf(GtkWidget* menu) {
  std::vector<ShownItem> out;
  for (GtkWidget* entry : EntriesOf(menu)) {
    ShownItem item;
    if (GTK_IS_SEPARATOR_MENU_ITEM(entry)) {
      item.separator = true;
      out.push_back(item);
      continue;
    }
    item.check_box = GTK_IS_CHECK_MENU_ITEM(entry);
    item.checked = item.check_box && gtk_check_menu_item_get_active(GTK_CHECK_MENU_ITEM(entry));
    item.enabled = gtk_widget_get_sensitive(entry);
    GtkWidget* box = gtk_bin_get_child(GTK_BIN(entry));
    GList* parts = gtk_container_get_children(GTK_CONTAINER(box));
    for (GList* p = parts; p; p = p->next) {
      if (GTK_IS_LABEL(p->data)) item.caption = gtk_label_get_text(GTK_LABEL(p->data));
      if (GTK_IS_IMAGE(p->data))
        item.has_icon = gtk_image_get_storage_type(GTK_IMAGE(p->data)) == GTK_IMAGE_PIXBUF;
    }
    g_list_free(parts);
    menu_native::MakeSubmenuNow(entry);
    item.submenu = ItemsOf(gtk_menu_item_get_submenu(GTK_MENU_ITEM(entry)));
    out.push_back(item);
  }
  return out;
}

bool Pick(GtkWidget* menu, int index) {
  std::vector<GtkWidget*> entries = EntriesOf(menu);
  if (index < 0 || index >= static_cast<int>(entries.size())) return false;
  gtk_menu_shell_activate_item(GTK_MENU_SHELL(menu), entries[static_cast<std::size_t>(index)], TRUE);
  return true;
}

}  // namespace

std::vector<ShownItem> ShownItems() { return ItemsOf(shown); }

bool IsOpen() { return shown && gtk_widget_get_mapped(shown); }

bool PickShown(int index) { return Pick(shown, index); }

bool PickShownIn(int index, int sub) {
  std::vector<GtkWidget*> entries = EntriesOf(shown);
  if (index < 0 || index >= static_cast<int>(entries.size())) return false;
  GtkWidget* entry = entries[static_cast<std::size_t>(index)];
  if (!GTK_IS_MENU_ITEM(entry)) return false;
  GtkWidget* top = shown;
  menu_native::MakeSubmenuNow(entry);
  if (!Pick(gtk_menu_item_get_submenu(GTK_MENU_ITEM(entry)), sub)) return false;
  // A submenu picked without being opened does not close the menu it hangs from.
  if (shown == top) gtk_menu_shell_deactivate(GTK_MENU_SHELL(top));
  return true;
}

}  // namespace testing

}  // namespace platform::popup
