#include "platform/window_menu_bar.h"

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <functional>
#include <string>

#include "platform/gobject_ref.h"
#include "platform/graphics_native.h"
#include "platform/guard.h"
#include "platform/menu_native.h"
#include "platform/native.h"
#include "platform/widget_style.h"
#include "platform/window.h"

namespace platform {

// ---- shortcuts as keys ----

namespace menu_native {

bool KeyOf(const std::string& shortcut, guint* keyval, GdkModifierType* mods) {
  std::optional<ShortcutKeys> keys = KeysFor(shortcut);
  if (!keys) return false;
  guint key = 0;
  if (keys->key.size() == 1)
    key = gdk_unicode_to_keyval(static_cast<unsigned char>(keys->key[0]));
  else
    key = gdk_keyval_from_name(keys->key.c_str());  // "Delete", "F11"
  if (key == 0 || key == GDK_KEY_VoidSymbol) return false;
  int m = 0;
  if (keys->ctrl) m |= GDK_CONTROL_MASK;
  if (keys->alt) m |= GDK_MOD1_MASK;
  if (keys->shift) m |= GDK_SHIFT_MASK;
  *keyval = key;
  *mods = GdkModifierType(m);
  return true;
}

std::string AcceleratorName(const std::string& shortcut) {
  guint keyval = 0;
  GdkModifierType mods{};
  if (!KeyOf(shortcut, &keyval, &mods)) return "";
  char* name = gtk_accelerator_name(keyval, mods);
  std::string out = name ? name : "";
  g_free(name);
  return out;
}

namespace {

std::string KeyName(guint keyval) {
  switch (keyval) {
    case GDK_KEY_Delete:
    case GDK_KEY_KP_Delete: return "Delete";
    case GDK_KEY_KP_Add: return "+";
    case GDK_KEY_KP_Subtract: return "-";
    case GDK_KEY_KP_0:
    case GDK_KEY_KP_Insert: return "0";
    case GDK_KEY_Left: return "Left";
    case GDK_KEY_Right: return "Right";
    case GDK_KEY_Tab:
    case GDK_KEY_ISO_Left_Tab: return "Tab";
    case GDK_KEY_Page_Up: return "Page_Up";
    case GDK_KEY_Page_Down: return "Page_Down";
    default: break;
  }
  if (keyval >= GDK_KEY_F1 && keyval <= GDK_KEY_F12) return "F" + std::to_string(keyval - GDK_KEY_F1 + 1);
  guint32 c = gdk_keyval_to_unicode(gdk_keyval_to_lower(keyval));
  if (c > 0x20 && c < 0x7f) return std::string(1, static_cast<char>(c));
  return "";
}

}  // namespace

ShortcutKeys PressedKeys(GdkEventKey* event) {
  ShortcutKeys keys;
  const guint state = event->state & gtk_accelerator_get_default_mod_mask();
  keys.ctrl = (state & GDK_CONTROL_MASK) != 0;
  keys.alt = (state & GDK_MOD1_MASK) != 0;
  keys.shift = (state & GDK_SHIFT_MASK) != 0;
  // The keypad's keys are themselves whatever the level.
  keys.key = event->keyval >= GDK_KEY_KP_Space && event->keyval <= GDK_KEY_KP_9 ? KeyName(event->keyval) : "";
  if (!keys.key.empty()) return keys;
  GdkKeymap* keymap = gdk_keymap_get_for_display(gdk_window_get_display(event->window));
  guint keyval = 0;
  if (gdk_keymap_translate_keyboard_state(keymap, event->hardware_keycode, GdkModifierType(0), event->group,
                                          &keyval, nullptr, nullptr, nullptr))
    keys.key = KeyName(keyval);
  if (keys.key.empty() && event->group != 0 &&
      gdk_keymap_translate_keyboard_state(keymap, event->hardware_keycode, GdkModifierType(0), 0, &keyval, nullptr,
                                          nullptr, nullptr))
    keys.key = KeyName(keyval);
  if (keys.key.empty()) keys.key = KeyName(event->keyval);
  return keys;
}

}  // namespace menu_native

// ---- standard editing commands ----

void RunEditCommand(EditCommand command) {
  GtkWindow* active = nullptr;
  GList* windows = gtk_window_list_toplevels();
  for (GList* w = windows; w && !active; w = w->next)
    if (gtk_window_is_active(GTK_WINDOW(w->data))) active = GTK_WINDOW(w->data);
  g_list_free(windows);
  GtkWidget* focus = active ? gtk_window_get_focus(active) : nullptr;
  if (!focus) return;
  if (GTK_IS_EDITABLE(focus)) {
    GtkEditable* field = GTK_EDITABLE(focus);
    switch (command) {
      case EditCommand::Cut: gtk_editable_cut_clipboard(field); break;
      case EditCommand::Copy: gtk_editable_copy_clipboard(field); break;
      case EditCommand::Paste: gtk_editable_paste_clipboard(field); break;
      case EditCommand::Clear: gtk_editable_delete_selection(field); break;
      case EditCommand::SelectAll: gtk_editable_select_region(field, 0, -1); break;
      default: break;  // text fields keep no undo history here
    }
  } else if (WEBKIT_IS_WEB_VIEW(focus)) {
    const char* name = nullptr;
    switch (command) {
      case EditCommand::Undo: name = WEBKIT_EDITING_COMMAND_UNDO; break;
      case EditCommand::Redo: name = WEBKIT_EDITING_COMMAND_REDO; break;
      case EditCommand::Cut: name = WEBKIT_EDITING_COMMAND_CUT; break;
      case EditCommand::Copy: name = WEBKIT_EDITING_COMMAND_COPY; break;
      case EditCommand::Paste: name = WEBKIT_EDITING_COMMAND_PASTE; break;
      case EditCommand::Clear: name = "Delete"; break;
      case EditCommand::SelectAll: name = WEBKIT_EDITING_COMMAND_SELECT_ALL; break;
      case EditCommand::None: break;
    }
    if (name) webkit_web_view_execute_editing_command(WEBKIT_WEB_VIEW(focus), name);
  } else if (GTK_IS_TEXT_VIEW(focus)) {
    switch (command) {
      case EditCommand::Cut: g_signal_emit_by_name(focus, "cut-clipboard"); break;
      case EditCommand::Copy: g_signal_emit_by_name(focus, "copy-clipboard"); break;
      case EditCommand::Paste: g_signal_emit_by_name(focus, "paste-clipboard"); break;
      case EditCommand::Clear: g_signal_emit_by_name(focus, "delete-from-cursor", GTK_DELETE_CHARS, 0); break;
      case EditCommand::SelectAll: g_signal_emit_by_name(focus, "select-all", TRUE); break;
      default: break;
    }
  }
}

// ---- the bar of a window ----

namespace {

constexpr const char* kHolderKey = "dorv-menu-bar";
constexpr const char* kItemKey = "dorv-menu-item";
int entries_made = 0;  // for the tests

// A shown entry's item of the bar; the item may go before the entry does.
struct ItemRef {
  std::weak_ptr<char> life;
  MenuItem* item;
};

struct Holder {
  GtkWindow* window = nullptr;
  std::shared_ptr<MenuBar> bar;
  GtkWidget* shown = nullptr;  // the toolkit's bar in the window, for a bar the window owns
  std::vector<GtkWidget*> menus;  // its menus' items, the application's menu first when there is one
  bool out = false;
  bool alt_alone = false;  // Alt is down and nothing else was pressed since
  GRef<GtkGesture> presses;

  Holder() = default;
  Holder(const Holder&) = delete;
  Holder& operator=(const Holder&) = delete;
  ~Holder() {
    if (shown) g_object_unref(shown);
  }
};

Holder* HolderOf(GtkWindow* window) { return static_cast<Holder*>(g_object_get_data(G_OBJECT(window), kHolderKey)); }

bool IsAppKind(const MenuItem& item) { return item.Kind != MenuItemKind::Plain; }

void CollectAppItems(const MenuItem& menu, std::vector<MenuItem*>& out) {
  for (std::size_t i = 0; i < menu.Count(); ++i) {
    MenuItem* item = menu.At(i);
    if (IsAppKind(*item)) out.push_back(item);
    if (item->HasEntries()) CollectAppItems(*item, out);
  }
}

void OnEntryActivate(GtkMenuItem* entry, gpointer) {
  auto* ref = static_cast<ItemRef*>(g_object_get_data(G_OBJECT(entry), kItemKey));
  if (!ref || ref->life.expired()) return;
  MenuItem* item = ref->item;
  Guard("menu item chosen", [&] { item->Choose(); });
}

GtkWidget* MakeEntry(MenuItem& item);
void Fill(GtkWidget* menu, const std::vector<MenuItem*>& items, MenuItem* owner = nullptr);
std::vector<MenuItem*> EntriesOf(const MenuItem& menu, bool skip_app_items);

// A toolkit menu made empty, to be filled with the item's entries as it shows.
constexpr const char* kPendingKey = "dorv-menu-pending";
struct Pending {
  std::weak_ptr<char> life;
  MenuItem* item;
  bool skip_app_items;
};

void FillPending(GtkWidget* menu) {
  auto* pending = static_cast<Pending*>(g_object_steal_data(G_OBJECT(menu), kPendingKey));
  if (!pending) return;
  const Pending p = *pending;
  delete pending;
  if (p.life.expired()) return;
  p.item->Open();
  Fill(menu, EntriesOf(*p.item, p.skip_app_items), p.item);
}

// The toolkit shows a menu before it places it: filled now, it is placed with its entries.
void OnPendingShow(GtkWidget* menu, gpointer) {
  Guard("menu opening", [&] { FillPending(menu); });
}

void FillWhenShown(GtkWidget* menu, MenuItem& item, bool skip_app_items) {
  if (!g_object_get_data(G_OBJECT(menu), "dorv-menu-watched")) {
    g_object_set_data(G_OBJECT(menu), "dorv-menu-watched", GINT_TO_POINTER(1));
    g_signal_connect(menu, "show", G_CALLBACK(OnPendingShow), nullptr);
  }
  g_object_set_data_full(G_OBJECT(menu), kPendingKey, new Pending{item.Life(), &item, skip_app_items},
                         [](gpointer p) { delete static_cast<Pending*>(p); });
}

// What an entry shows of its item: a refill keeps the entries whose item
// still shows the same, brings their caption and state in line, and makes
// anew only those whose kind of entry changed.
struct Look {
  std::string text;
  std::string shortcut;
  std::string keys;
  bool checked = false;
  bool enabled = true;
  bool menu = false;
  const void* icon = nullptr;
  bool operator==(const Look&) const = default;
};

Look LookOf(const MenuItem& item) {
  Look look{item.Text, item.Shortcut, item.ShortcutLabel, item.Checked, item.AutoEnabled || item.Enabled,
            item.IsMenu(), nullptr};
  if (item.Icon && !item.Icon->IsEmpty()) look.icon = PictureAccess::SurfaceOf(*item.Icon);
  return look;
}

constexpr const char* kLookKey = "dorv-menu-look";
constexpr const char* kFilledKey = "dorv-menu-filled";
// Marks the label that shows an entry's keys, beside its caption.
constexpr const char* kKeysKey = "dorv-menu-keys";

// The items a toolkit menu was last filled with, in turns.
struct Filled {
  std::vector<ItemRef> items;
  std::vector<bool> visible;
  bool separator_due = false;
  bool any = false;
};

// The entry's caption, or its keys.
GtkWidget* LabelOf(GtkWidget* entry, bool keys = false) {
  GtkWidget* box = gtk_bin_get_child(GTK_BIN(entry));
  GtkWidget* label = nullptr;
  if (box && GTK_IS_CONTAINER(box)) {
    GList* parts = gtk_container_get_children(GTK_CONTAINER(box));
    for (GList* p = parts; p; p = p->next)
      if (GTK_IS_LABEL(p->data) && (g_object_get_data(G_OBJECT(p->data), kKeysKey) != nullptr) == keys)
        label = GTK_WIDGET(p->data);
    g_list_free(parts);
  }
  return label;
}

// Keeps the menu's entries when it was filled with the same items, each
// brought in line with its item; false when the menu must be filled anew.
bool Refresh(GtkWidget* menu, const std::vector<MenuItem*>& items) {
  auto* filled = static_cast<std::shared_ptr<Filled>*>(g_object_get_data(G_OBJECT(menu), kFilledKey));
  // One with entries still to come keeps them coming after those it has.
  if (!filled || (*filled)->items.size() != items.size()) return false;
  for (std::size_t i = 0; i < items.size(); ++i) {
    const ItemRef& was = (*filled)->items[i];
    if (was.item != items[i] || was.life.expired() || (*filled)->visible[i] != items[i]->Visible) return false;
  }
  GList* children = gtk_container_get_children(GTK_CONTAINER(menu));
  int place = 0;
  for (GList* c = children; c; c = c->next, ++place) {
    GtkWidget* entry = GTK_WIDGET(c->data);
    auto* made = static_cast<std::pair<ItemRef, Look>*>(g_object_get_data(G_OBJECT(entry), kLookKey));
    if (!made || made->first.life.expired()) continue;
    MenuItem& item = *made->first.item;
    const Look now = LookOf(item);
    Look same_kind = made->second;
    same_kind.text = now.text;
    same_kind.enabled = now.enabled;
    if (same_kind != now) {
      gtk_menu_shell_insert(GTK_MENU_SHELL(menu), MakeEntry(item), place);
      gtk_widget_destroy(entry);
      continue;
    }
    if (made->second.text != now.text)
      if (GtkWidget* label = LabelOf(entry)) gtk_label_set_text(GTK_LABEL(label), now.text.c_str());
    if (made->second.enabled != now.enabled) gtk_widget_set_sensitive(entry, now.enabled);
    made->second = now;
    // A submenu already made is refilled the same way as it next opens.
    if (GtkWidget* sub = gtk_menu_item_get_submenu(GTK_MENU_ITEM(entry))) FillWhenShown(sub, item, false);
  }
  g_list_free(children);
  menu_native::ShowInTurns(menu);
  return true;
}

// Refills a toolkit menu with the items' entries, in turns for a long one,
// then with the entries the owner still has to make, each made as its place
// comes. Separators that would open or end the menu, or follow another, are
// left out, as the desktop does.
void Fill(GtkWidget* menu, const std::vector<MenuItem*>& items, MenuItem* owner) {
  if (Refresh(menu, items)) return;
  GList* old = gtk_container_get_children(GTK_CONTAINER(menu));
  for (GList* c = old; c; c = c->next) gtk_widget_destroy(GTK_WIDGET(c->data));
  g_list_free(old);
  auto made = std::make_shared<Filled>();
  for (MenuItem* item : items) {
    made->items.push_back({item->Life(), item});
    made->visible.push_back(item->Visible);
  }
  g_object_set_data_full(G_OBJECT(menu), kFilledKey, new std::shared_ptr<Filled>(made),
                         [](gpointer p) { delete static_cast<std::shared_ptr<Filled>*>(p); });
  const std::size_t later = owner ? owner->LaterCount() : 0;
  const ItemRef from = owner ? ItemRef{owner->Life(), owner} : ItemRef{};
  menu_native::FillInTurns(menu, items.size() + later, [menu, made, from](std::size_t place) {
    if (place >= made->items.size()) {
      MenuItem* item = nullptr;
      if (!from.life.expired() && from.item->MakeLater(1) == 1) item = from.item->At(from.item->Count() - 1);
      made->items.push_back(item ? ItemRef{item->Life(), item} : ItemRef{});
      made->visible.push_back(item && item->Visible);
    }
    const ItemRef& ref = made->items[place];
    if (ref.life.expired() || !made->visible[place]) return false;
    if (ref.item->IsSeparator()) {
      made->separator_due = made->any;
      return false;
    }
    if (made->separator_due) {
      GtkWidget* line = gtk_separator_menu_item_new();
      gtk_widget_show(line);
      gtk_menu_shell_append(GTK_MENU_SHELL(menu), line);
      made->separator_due = false;
    }
    gtk_menu_shell_append(GTK_MENU_SHELL(menu), MakeEntry(*ref.item));
    made->any = true;
    return true;
  });
}

std::vector<MenuItem*> EntriesOf(const MenuItem& menu, bool skip_app_items) {
  std::vector<MenuItem*> out;
  for (std::size_t i = 0; i < menu.Count(); ++i)
    if (!skip_app_items || !IsAppKind(*menu.At(i))) out.push_back(menu.At(i));
  return out;
}

GtkWidget* MakeEntry(MenuItem& item) {
  ++entries_made;
  GtkWidget* entry = item.Checked ? gtk_check_menu_item_new() : gtk_menu_item_new();
  if (item.Checked) gtk_check_menu_item_set_active(GTK_CHECK_MENU_ITEM(entry), TRUE);
  GtkWidget* box = gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 6);
  if (item.Icon && !item.Icon->IsEmpty()) {
    if (cairo_surface_t* surface = PictureAccess::SurfaceOf(*item.Icon)) {
      if (GdkPixbuf* pixbuf = gdk_pixbuf_get_from_surface(surface, 0, 0, item.Icon->Width(), item.Icon->Height())) {
        gtk_box_pack_start(GTK_BOX(box), gtk_image_new_from_pixbuf(pixbuf), FALSE, FALSE, 0);
        g_object_unref(pixbuf);
      }
    }
  }
  GtkWidget* label = gtk_label_new(item.Text.c_str());
  gtk_label_set_xalign(GTK_LABEL(label), 0);
  gtk_box_pack_start(GTK_BOX(box), label, TRUE, TRUE, 0);
  // The keys in our own words: the toolkit's would speak the desktop's language.
  if (!item.IsMenu() && !item.ShortcutLabel.empty()) {
    GtkWidget* keys = gtk_label_new(item.ShortcutLabel.c_str());
    g_object_set_data(G_OBJECT(keys), kKeysKey, GINT_TO_POINTER(1));
    // Fainter than the item's name, yet at 4.5:1 or more on the menu in both looks: the toolkit's
    // dimmed labels (at 55 %) read at about 3.2:1 on its light menus.
    SetWidgetStyle(keys, "keys", "label{opacity:0.72;}");
    gtk_widget_set_margin_start(keys, 12);
    gtk_box_pack_end(GTK_BOX(box), keys, FALSE, FALSE, 0);
  }
  gtk_container_add(GTK_CONTAINER(entry), box);
  gtk_widget_set_sensitive(entry, item.AutoEnabled || item.Enabled);
  g_object_set_data_full(G_OBJECT(entry), kLookKey,
                         new std::pair<ItemRef, Look>(ItemRef{item.Life(), &item}, LookOf(item)),
                         [](gpointer p) { delete static_cast<std::pair<ItemRef, Look>*>(p); });
  if (item.IsMenu() && item.OnOpening) {
    // Its entries come as it opens.
    menu_native::SubmenuLater(entry, [ref = ItemRef{item.Life(), &item}]() -> GtkWidget* {
      if (ref.life.expired()) return nullptr;
      GtkWidget* sub = gtk_menu_new();
      FillWhenShown(sub, *ref.item, false);
      return sub;
    });
  } else if (item.IsMenu()) {
    GtkWidget* sub = gtk_menu_new();
    ++menu_native::submenus_made;
    Fill(sub, EntriesOf(item, false), &item);
    gtk_menu_item_set_submenu(GTK_MENU_ITEM(entry), sub);
  } else {
    g_object_set_data_full(G_OBJECT(entry), kItemKey, new ItemRef{item.Life(), &item},
                           [](gpointer p) { delete static_cast<ItemRef*>(p); });
    g_signal_connect(entry, "activate", G_CALLBACK(OnEntryActivate), nullptr);
  }
  gtk_widget_show_all(entry);
  return entry;
}

// The application's menu: its items, then preferences, then quit.
std::vector<MenuItem*> AppMenuEntries(const MenuBar& bar, MenuItem& separator) {
  std::vector<MenuItem*> found, out;
  CollectAppItems(bar, found);
  for (MenuItemKind kind : {MenuItemKind::AppMenu, MenuItemKind::Preferences, MenuItemKind::Quit}) {
    out.push_back(&separator);
    for (MenuItem* item : found)
      if (item->Kind == kind) out.push_back(item);
  }
  return out;
}

// Brings the toolkit's menus in line with the bar: every menu's entries are
// made anew. The menus' own items stay unless the bar's menus changed.
void Sync(Holder* h) {
  if (!h->shown || !h->bar) return;
  static MenuItem separator("-");
  const MenuBar& bar = *h->bar;
  std::vector<MenuItem*> app_items;
  CollectAppItems(bar, app_items);
  const bool app_menu = !app_items.empty();
  const std::size_t wanted = bar.Count() + (app_menu ? 1 : 0);
  if (h->menus.size() != wanted) {
    for (GtkWidget* old : h->menus) gtk_widget_destroy(old);
    h->menus.clear();
    for (std::size_t i = 0; i < wanted; ++i) {
      GtkWidget* top = gtk_menu_item_new_with_label("");
      gtk_menu_item_set_submenu(GTK_MENU_ITEM(top), gtk_menu_new());
      gtk_menu_shell_append(GTK_MENU_SHELL(h->shown), top);
      h->menus.push_back(top);
    }
  }
  std::size_t at = 0;
  if (app_menu) {
    GtkWidget* top = h->menus[at++];
    gtk_menu_item_set_label(GTK_MENU_ITEM(top), bar.AppMenuTitle.c_str());
    gtk_widget_show(top);
    Fill(gtk_menu_item_get_submenu(GTK_MENU_ITEM(top)), AppMenuEntries(bar, separator));
  }
  for (std::size_t i = 0; i < bar.Count(); ++i) {
    MenuItem& menu = *bar.At(i);
    GtkWidget* top = h->menus[at++];
    gtk_menu_item_set_label(GTK_MENU_ITEM(top), menu.Text.c_str());
    gtk_widget_set_visible(top, menu.Visible);
    // Each menu's entries are made as it opens, so that bringing the bar out makes none.
    FillWhenShown(gtk_menu_item_get_submenu(GTK_MENU_ITEM(top)), menu, true);
  }
}

bool Active(Holder* h) {
  return h->shown && gtk_menu_shell_get_selected_item(GTK_MENU_SHELL(h->shown)) != nullptr;
}

void PutAway(Holder* h) {
  if (!h->out) return;
  h->out = false;
  if (Active(h)) gtk_menu_shell_deactivate(GTK_MENU_SHELL(h->shown));
  gtk_widget_hide(h->shown);
}

void BringOut(Holder* h, bool open_first) {
  if (!h->shown || !h->bar) return;
  std::shared_ptr<MenuBar> bar = h->bar;  // the refresh may replace it
  Guard("menu bar selected", [&] { bar->Selected(); });
  if (h->bar != bar || !h->shown) return;
  Sync(h);
  gtk_widget_show(h->shown);
  h->out = true;
  if (!open_first) return;
  // The bar takes its place now, so that the menu opens under its title
  // within the key press that asked for it.
  gtk_container_check_resize(GTK_CONTAINER(h->window));
  for (GtkWidget* top : h->menus)
    if (gtk_widget_get_visible(top)) {
      gtk_widget_mnemonic_activate(top, FALSE);
      break;
    }
}

// Runs the enabled item that these keys run; false when none does.
bool RunItemFor(Holder* h, const ShortcutKeys& pressed) {
  std::shared_ptr<MenuBar> bar = h->bar;
  if (!bar->ItemForKeys(pressed, false)) return false;
  // The bar learns first that it is used, so that its items' states are current.
  Guard("menu bar selected", [&] { bar->Shortcut(); });
  MenuItem* item = bar->ItemForKeys(pressed, true);
  if (!item) return false;  // a disabled item's key goes on to the focused control
  Guard("menu shortcut", [&] { item->Choose(); });
  return true;
}

gboolean OnKeyPress(GtkWidget* widget, GdkEventKey* event, gpointer) {
  Holder* h = HolderOf(GTK_WINDOW(widget));
  if (!h || !h->bar) return FALSE;
  const guint mods = event->state & gtk_accelerator_get_default_mod_mask();
  if (event->keyval == GDK_KEY_Alt_L || event->keyval == GDK_KEY_Alt_R) {
    h->alt_alone = mods == 0;
    return FALSE;
  }
  h->alt_alone = false;
  if (h->shown && event->keyval == GDK_KEY_F10 && mods == 0) {
    BringOut(h, true);
    return TRUE;
  }
  if (h->out && event->keyval == GDK_KEY_Escape && !Active(h)) {
    PutAway(h);
    return TRUE;
  }
  ShortcutKeys pressed = menu_native::PressedKeys(event);
  // Keys that type nothing may run an item alone; others need Ctrl or Alt.
  const bool function_key = event->keyval >= GDK_KEY_F1 && event->keyval <= GDK_KEY_F12;
  if ((!pressed.ctrl && !pressed.alt && !function_key) || pressed.key.empty()) return FALSE;
  return RunItemFor(h, pressed);
}

gboolean OnKeyRelease(GtkWidget* widget, GdkEventKey* event, gpointer) {
  Holder* h = HolderOf(GTK_WINDOW(widget));
  if (!h) return FALSE;
  if ((event->keyval == GDK_KEY_Alt_L || event->keyval == GDK_KEY_Alt_R) && h->alt_alone && h->shown) {
    h->alt_alone = false;
    if (h->out)
      PutAway(h);
    else
      BringOut(h, false);
  }
  return FALSE;
}

void OnActiveChanged(GObject* window, GParamSpec*, gpointer) {
  Holder* h = HolderOf(GTK_WINDOW(window));
  if (!h) return;
  h->alt_alone = false;
  if (!gtk_window_is_active(GTK_WINDOW(window)) && !Active(h)) PutAway(h);
}

void OnPress(GtkGestureMultiPress* gesture, gint, gdouble, gdouble, gpointer data) {
  auto* h = static_cast<Holder*>(data);
  h->alt_alone = false;
  // The mouse's back and forward buttons run the items bound to them, and go no further.
  const guint button = gtk_gesture_single_get_current_button(GTK_GESTURE_SINGLE(gesture));
  if ((button == 8 || button == 9) && h->bar) {
    if (RunItemFor(h, ShortcutKeys{.key = button == 8 ? "Button8" : "Button9"}))
      gtk_gesture_set_state(GTK_GESTURE(gesture), GTK_EVENT_SEQUENCE_CLAIMED);
    return;
  }
  if (!h->out || !h->shown) return;
  GdkEventSequence* sequence = gtk_gesture_single_get_current_sequence(GTK_GESTURE_SINGLE(gesture));
  const GdkEvent* event = gtk_gesture_get_last_event(GTK_GESTURE(gesture), sequence);
  GtkWidget* target = event ? gtk_get_event_widget(const_cast<GdkEvent*>(event)) : nullptr;
  if (target && (target == h->shown || gtk_widget_is_ancestor(target, h->shown))) return;
  PutAway(h);
}

// A press on the bar before any of its menus is open: the menus are made anew first.
gboolean OnBarPress(GtkWidget*, GdkEventButton*, gpointer data) {
  auto* h = static_cast<Holder*>(data);
  if (Active(h) || !h->bar) return FALSE;
  std::shared_ptr<MenuBar> bar = h->bar;
  Guard("menu bar selected", [&] { bar->Selected(); });
  if (h->bar == bar) Sync(h);
  return FALSE;
}

void OnBarDeactivate(GtkMenuShell*, gpointer data) { PutAway(static_cast<Holder*>(data)); }

gboolean DestroyLater(gpointer widget) {
  gtk_widget_destroy(GTK_WIDGET(widget));
  g_object_unref(widget);
  return G_SOURCE_REMOVE;
}

Holder* EnsureHolder(GtkWindow* window) {
  if (Holder* h = HolderOf(window)) return h;
  auto* h = new Holder;
  h->window = window;
  g_object_set_data_full(G_OBJECT(window), kHolderKey, h, [](gpointer p) { delete static_cast<Holder*>(p); });
  g_signal_connect(window, "key-press-event", G_CALLBACK(OnKeyPress), nullptr);
  g_signal_connect(window, "key-release-event", G_CALLBACK(OnKeyRelease), nullptr);
  g_signal_connect(window, "notify::is-active", G_CALLBACK(OnActiveChanged), nullptr);
  h->presses = GRef<GtkGesture>::Adopt(gtk_gesture_multi_press_new(GTK_WIDGET(window)));
  gtk_gesture_single_set_button(GTK_GESTURE_SINGLE(h->presses.get()), 0);
  gtk_event_controller_set_propagation_phase(GTK_EVENT_CONTROLLER(h->presses.get()), GTK_PHASE_CAPTURE);
  g_signal_connect(h->presses.get(), "pressed", G_CALLBACK(OnPress), h);
  return h;
}

}  // namespace

void SetWindowMenuBar(Window& window, std::shared_ptr<MenuBar> bar) {
  GtkWindow* win = NativeAccess::WindowOf(window);
  Holder* h = EnsureHolder(win);
  if (h->bar == bar) return;
  if (h->shown) {
    // The old bar may be the one whose item runs now: it goes a turn later.
    PutAway(h);
    g_signal_handlers_disconnect_by_data(h->shown, h);
    gtk_widget_hide(h->shown);
    g_idle_add(DestroyLater, h->shown);  // holds our reference
    h->shown = nullptr;
    h->menus.clear();
  }
  h->out = false;
  h->bar = std::move(bar);
  if (!h->bar || h->bar->Owner() != &window) return;
  // Out, the bar takes a band at the top and the content moves down under it,
  // window buttons and all; put away, it gives the band back.
  GtkBox* bands = BandsOf(win);
  if (!bands) return;
  h->shown = gtk_menu_bar_new();
  g_object_ref(h->shown);
  gtk_widget_set_no_show_all(h->shown, TRUE);
  g_signal_connect(h->shown, "button-press-event", G_CALLBACK(OnBarPress), h);
  g_signal_connect(h->shown, "deactivate", G_CALLBACK(OnBarDeactivate), h);
  gtk_box_pack_start(bands, h->shown, FALSE, FALSE, 0);
  Sync(h);
}

std::shared_ptr<MenuBar> WindowMenuBar(const Window& window) {
  Holder* h = HolderOf(NativeAccess::WindowOf(window));
  return h ? h->bar : nullptr;
}

// ---- tests ----

namespace menu_bar_testing {
namespace {

std::string Caption(GtkWidget* entry) {
  if (GTK_IS_SEPARATOR_MENU_ITEM(entry)) return "-";
  GtkWidget* child = gtk_bin_get_child(GTK_BIN(entry));
  if (GTK_IS_LABEL(child)) return gtk_label_get_text(GTK_LABEL(child));
  GtkWidget* label = LabelOf(entry);
  return label ? gtk_label_get_text(GTK_LABEL(label)) : "";
}

ShownItem Read(GtkWidget* entry) {
  ShownItem item;
  item.caption = Caption(entry);
  item.enabled = gtk_widget_get_sensitive(entry);
  item.visible = gtk_widget_get_visible(entry);
  item.checked = GTK_IS_CHECK_MENU_ITEM(entry) && gtk_check_menu_item_get_active(GTK_CHECK_MENU_ITEM(entry));
  if (GtkWidget* child = gtk_bin_get_child(GTK_BIN(entry)); child && GTK_IS_CONTAINER(child)) {
    GList* parts = gtk_container_get_children(GTK_CONTAINER(child));
    for (GList* p = parts; p; p = p->next)
      if (GTK_IS_IMAGE(p->data)) item.has_icon = gtk_image_get_storage_type(GTK_IMAGE(p->data)) == GTK_IMAGE_PIXBUF;
    g_list_free(parts);
  }
  if (GtkWidget* keys = LabelOf(entry, true)) item.accel = gtk_label_get_text(GTK_LABEL(keys));
  menu_native::MakeSubmenuNow(entry);
  if (GtkWidget* sub = gtk_menu_item_get_submenu(GTK_MENU_ITEM(entry))) {
    FillPending(sub);  // as the user would see it opened
    menu_native::FillNow(sub);
    GList* children = gtk_container_get_children(GTK_CONTAINER(sub));
    for (GList* c = children; c; c = c->next) item.entries.push_back(Read(GTK_WIDGET(c->data)));
    g_list_free(children);
  }
  return item;
}

Holder* ShownHolder(const Window& window) {
  Holder* h = HolderOf(NativeAccess::WindowOf(window));
  return h && h->shown ? h : nullptr;
}

}  // namespace

std::vector<ShownItem> Shown(const Window& window) {
  std::vector<ShownItem> out;
  if (Holder* h = ShownHolder(window))
    for (GtkWidget* top : h->menus) out.push_back(Read(top));
  return out;
}

bool BringOut(Window& window) {
  Holder* h = ShownHolder(window);
  if (!h) return false;
  platform::BringOut(h, false);
  return h->out;
}

void PutAway(Window& window) {
  if (Holder* h = ShownHolder(window)) platform::PutAway(h);
}

bool IsOut(const Window& window) {
  Holder* h = ShownHolder(window);
  return h && h->out && gtk_widget_get_visible(h->shown);
}

int OpenMenu(const Window& window) {
  Holder* h = ShownHolder(window);
  if (!h) return -1;
  for (std::size_t i = 0; i < h->menus.size(); ++i) {
    GtkWidget* sub = gtk_menu_item_get_submenu(GTK_MENU_ITEM(h->menus[i]));
    if (sub && gtk_widget_get_mapped(sub)) return static_cast<int>(i);
  }
  return -1;
}

bool Choose(Window& window, const std::vector<int>& path) {
  Holder* h = ShownHolder(window);
  if (!h || path.empty() || path[0] < 0 || path[0] >= static_cast<int>(h->menus.size())) return false;
  GtkWidget* entry = h->menus[static_cast<std::size_t>(path[0])];
  for (std::size_t i = 1; i < path.size(); ++i) {
    menu_native::MakeSubmenuNow(entry);
    GtkWidget* sub = gtk_menu_item_get_submenu(GTK_MENU_ITEM(entry));
    if (!sub) return false;
    FillPending(sub);
    menu_native::FillNow(sub);
    GList* children = gtk_container_get_children(GTK_CONTAINER(sub));
    GList* at = g_list_nth(children, static_cast<guint>(path[i]));
    entry = at ? GTK_WIDGET(at->data) : nullptr;
    g_list_free(children);
    if (!entry) return false;
  }
  if (!gtk_widget_get_sensitive(entry)) return false;
  gtk_menu_item_activate(GTK_MENU_ITEM(entry));
  return true;
}

int SubmenusMade() { return menu_native::submenus_made; }

int EntriesMade() { return entries_made; }

int ShownEntries(const Window& window, int menu) {
  Holder* h = ShownHolder(window);
  if (!h || menu < 0 || menu >= static_cast<int>(h->menus.size())) return -1;
  GtkWidget* sub = gtk_menu_item_get_submenu(GTK_MENU_ITEM(h->menus[static_cast<std::size_t>(menu)]));
  if (!sub) return -1;
  int shown = 0;
  GList* children = gtk_container_get_children(GTK_CONTAINER(sub));
  for (GList* c = children; c; c = c->next) shown += gtk_widget_get_visible(GTK_WIDGET(c->data)) ? 1 : 0;
  g_list_free(children);
  return shown;
}

int HiddenAtOpening() { return menu_native::hidden_at_opening; }

}  // namespace menu_bar_testing
}  // namespace platform
