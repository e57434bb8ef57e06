#pragma once
// Popup menus shown at the mouse pointer, built anew each time. The choice
// arrives in a callback; dismissing the menu runs nothing.

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/picture.h"

namespace platform {

class View;

namespace popup {

struct Item {
  std::string caption;
  std::string tag;  // handed to the callback when the item is picked
  bool checked = false;
  std::optional<Picture> icon;  // shown at its own size before the caption (16 x 16 for site icons)
  bool enabled = true;          // a disabled item is greyed and cannot be picked
  bool separator = false;       // a separator line; the other fields are not used
  std::vector<Item> submenu;    // when not empty, the item opens these; their tags reach chosen too
  // With an empty submenu: the item opens a submenu of what this gives when it first opens.
  std::function<std::vector<Item>()> later;
  // With a count: the item stands for that many entries in its place, the one
  // at each place made by make only as the menu comes to show it, so that a
  // run of 100,000 favorites makes a screenful; nothing made for a place
  // where make gives none.
  std::size_t run = 0;
  std::function<std::optional<Item>(std::size_t place)> make;

  bool OpensSubmenu() const { return !submenu.empty() || later; }
  bool IsRun() const { return run > 0 && make; }
  // What the item's submenu shows, made now for one made as it opens.
  std::vector<Item> Entries() const { return later ? later() : submenu; }

  static Item Entry(std::string caption, std::string tag, bool enabled = true) {
    Item item;
    item.caption = std::move(caption);
    item.tag = std::move(tag);
    item.enabled = enabled;
    return item;
  }
  static Item Separator() {
    Item item;
    item.separator = true;
    return item;
  }
  static Item Submenu(std::string caption, std::vector<Item> entries) {
    Item item;
    item.caption = std::move(caption);
    item.submenu = std::move(entries);
    return item;
  }
  static Item Run(std::size_t count, std::function<std::optional<Item>(std::size_t place)> make) {
    Item item;
    item.run = count;
    item.make = std::move(make);
    return item;
  }
  static Item Later(std::string caption, std::function<std::vector<Item>()> entries) {
    Item item;
    item.caption = std::move(caption);
    item.later = std::move(entries);
    return item;
  }
};

// Pops the menu up at the pointer over the placed view (below the view when
// no pointer event is in progress). When the user picks an item, chosen runs
// with its tag; nothing runs when the menu is dismissed or when the view is
// destroyed before a pick.
void Show(View& anchor, const std::vector<Item>& items, std::function<void(const std::string& tag)> chosen);

namespace testing {
// While set, Show hands its items to the hook instead of showing them and
// runs chosen at once with the tag the hook answers (nothing: dismissed).
void SetHook(std::function<std::optional<std::string>(const std::vector<Item>&)> hook);

// The menu on the screen now, as the user sees its items.
struct ShownItem {
  std::string caption;
  bool checked = false;
  bool check_box = false;  // drawn as a check item, its box shown whether checked or not
  bool has_icon = false;
  bool enabled = true;
  bool separator = false;
  std::vector<ShownItem> submenu;
};
std::vector<ShownItem> ShownItems();
// Whether a menu is on the screen, read without making its entries still to come.
bool IsOpen();
// Picks the item at that place of the menu on the screen, as a click would; false without one.
bool PickShown(int index);
// Picks the item at place sub of the submenu of the item at place index; false without one.
bool PickShownIn(int index, int sub);
}  // namespace testing

}  // namespace popup
}  // namespace platform
