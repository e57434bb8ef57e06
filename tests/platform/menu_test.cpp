// Menus without a display: shortcut texts as keys, and which item a key
// press runs in a bar.
#include "platform/menu.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using platform::KeysFor;
using platform::KeysMatch;
using platform::MenuBar;
using platform::MenuItem;
using platform::ShortcutKeys;

TEST(MenuShortcutTest, ShortcutTextsBecomeKeysWithCtrlForCmdAndAltForOpt) {
  struct Case {
    const char* text;
    ShortcutKeys keys;
  };
  // The flags stand for Ctrl, Alt and Shift, in that order. A dash separates the parts, yet in
  // "Cmd--" the last one is the key itself. Letters come out in lower case, with Shift kept as a
  // flag.
  const Case cases[] = {
      {"Cmd-T", {"t", true, false, false}},
      {"Cmd-Shift-T", {"t", true, false, true}},
      {"Cmd-Opt-R", {"r", true, true, false}},
      {"Cmd-Opt-Shift-I", {"i", true, true, true}},
      {"Cmd--", {"-", true, false, false}},
      {"Cmd-+", {"+", true, false, false}},
      {"Cmd-,", {",", true, false, false}},
      {"Cmd-.", {".", true, false, false}},
      {"Cmd-0", {"0", true, false, false}},
      {"Cmd-Shift-[", {"[", true, false, true}},
      {"Cmd-]", {"]", true, false, false}},
      {"Cmd-Shift-Delete", {"Delete", true, false, true}},
      {"Opt-Left", {"Left", false, true, false}},
      {"Opt-Right", {"Right", false, true, false}},
      // Keys the desktop or another item keeps move to the nearest free ones.
      {"Cmd-Opt-L", {"l", true, true, true}},
      {"Ctrl-Cmd-R", {"m", true, false, true}},
      {"Ctrl-Cmd-F", {"F11"}},
  };
  for (const Case& c : cases) {
    auto keys = KeysFor(c.text);
    ASSERT_TRUE(keys) << c.text;
    EXPECT_EQ(*keys, c.keys) << c.text;
  }
  // Refused in turn: nothing at all, a key without a modifier, a modifier without a key, an
  // unknown modifier, Shift alone, and a key name that is not known.
  for (const char* unreadable : {"", "T", "Cmd-", "Cmd-Hyper-T", "Shift-T", "Cmd-Enter"})
    EXPECT_FALSE(KeysFor(unreadable)) << unreadable;
}

TEST(MenuShortcutTest, ThePlusKeyIsAlsoTheUnshiftedEqualsKeyWhileOtherKeysKeepTheirShift) {
  // On many keyboards plus is Shift and the equals key, so a press may arrive as "=" with or
  // without Shift. Ctrl is still required, and minus is no match.
  const ShortcutKeys plus = *KeysFor("Cmd-+");
  EXPECT_TRUE(KeysMatch(plus, {"=", true, false, true}));
  EXPECT_TRUE(KeysMatch(plus, {"=", true, false, false}));
  EXPECT_TRUE(KeysMatch(plus, {"+", true, false, false}));
  EXPECT_FALSE(KeysMatch(plus, {"=", false, false, false}));
  EXPECT_FALSE(KeysMatch(plus, {"-", true, false, false}));

  // For other keys the modifiers must agree exactly: a missing Shift or an extra Alt makes it a
  // different shortcut.
  const ShortcutKeys reopen = *KeysFor("Cmd-Shift-T");
  EXPECT_TRUE(KeysMatch(reopen, {"t", true, false, true}));
  EXPECT_FALSE(KeysMatch(reopen, {"t", true, false, false}));
  EXPECT_FALSE(KeysMatch(reopen, {"t", true, true, true}));
}

class MenuBarKeysTest : public ::testing::Test {
 protected:
  // Appends a command item that records its tag when chosen.
  MenuItem* Command(MenuItem& menu, const std::string& tag, const std::string& shortcut) {
    auto item = std::make_unique<MenuItem>(tag, tag);
    item->Shortcut = shortcut;
    item->AutoEnabled = false;
    // Records the tag of the item passed in and returns true, which Choose reports as handled.
    item->OnAction = [this](MenuItem& chosen) {
      chosen_.push_back(chosen.Tag);
      return true;
    };
    // The menu takes ownership; the pointer handed back is valid only as long as the item stays in
    // the menu.
    return menu.Append(std::move(item));
  }
  MenuItem* Menu(const std::string& title) { return bar_.Append(std::make_unique<MenuItem>(title)); }

  MenuBar bar_;
  std::vector<std::string> chosen_;
};

TEST_F(MenuBarKeysTest, AKeyRunsTheFirstItemInMenuOrderThatCanRunItAndEditItemsLeaveTheirKeysAlone) {
  MenuItem* file = Menu("Fichier");
  MenuItem* autofill = Command(*file, "autofill", "Cmd-Shift-L");
  MenuItem* edit = Menu("Édition");
  auto copy = std::make_unique<MenuItem>("Copier");
  // An item with an edit name belongs to the focused control. Its shortcut is shown in the menu,
  // but the bar does not claim the key.
  copy->EditName = "EditCopy";
  copy->Shortcut = "Cmd-C";
  edit->Append(std::move(copy));
  MenuItem* copylink = Command(*edit, "copylink", "Cmd-Shift-L");
  MenuItem* dev = Menu("Développement");
  Command(*dev, "devconsole", "Cmd-Opt-C");
  auto quit = std::make_unique<MenuItem>("Quitter");
  // Quit has no handler of its own, and its kind is enough for the key to find it.
  quit->Kind = platform::MenuItemKind::Quit;
  quit->Shortcut = "Cmd-Q";
  MenuItem* quit_item = file->Append(std::move(quit));

  const ShortcutKeys ctrl_shift_l{"l", true, false, true};
  // Two items share this shortcut; the one in the earlier menu wins while it is enabled.
  EXPECT_EQ(bar_.ItemForKeys(ctrl_shift_l, true), autofill);
  autofill->Enabled = false;
  // Disabled, it still claims the key until only enabled items count.
  EXPECT_EQ(bar_.ItemForKeys(ctrl_shift_l, false), autofill);
  EXPECT_EQ(bar_.ItemForKeys(ctrl_shift_l, true), copylink);
  copylink->Enabled = false;
  // With both disabled, nothing is left to run.
  EXPECT_EQ(bar_.ItemForKeys(ctrl_shift_l, true), nullptr);

  EXPECT_EQ(bar_.ItemForKeys({"c", true, false, false}, false), nullptr);  // Copier: the focused control's
  EXPECT_EQ(bar_.ItemForKeys({"q", true, false, false}, true), quit_item);
  // Ctrl-Alt-C finds the console item, although plain Ctrl-C is left alone above.
  EXPECT_NE(bar_.ItemForKeys({"c", true, true, false}, true), nullptr);
  dev->Visible = false;  // a hidden menu's items take no keys
  EXPECT_EQ(bar_.ItemForKeys({"c", true, true, false}, false), nullptr);
  // Hiding the bar silences the keys of all its menus, even when disabled items would count.
  bar_.Visible = false;
  EXPECT_EQ(bar_.ItemForKeys({"q", true, false, false}, false), nullptr);
}

TEST_F(MenuBarKeysTest, ChoosingRunsTheHandlerWhichMayTakeItsOwnItemAway) {
  MenuItem* menu = Menu("Fenêtre");
  MenuItem* item = Command(*menu, "closetab", "Cmd-W");
  // RemoveAt destroys the item whose handler is still running, so the tag is read first. Choose
  // has to survive this as well, without going back to the item after the call, and the item
  // pointer here is dead from then on.
  item->OnAction = [this, menu](MenuItem& chosen) {
    chosen_.push_back(chosen.Tag);
    menu->RemoveAt(0);  // as a rebuilt bar does
    return true;
  };
  EXPECT_TRUE(item->Choose());
  EXPECT_EQ(chosen_, std::vector<std::string>{"closetab"});
  EXPECT_EQ(menu->Count(), 0u);

  MenuItem plain("(dossier vide)");
  EXPECT_FALSE(plain.Choose());  // nothing to do: not handled
  EXPECT_EQ(platform::EditCommandNamed("EditSelectAll"), platform::EditCommand::SelectAll);
  EXPECT_EQ(platform::EditCommandNamed("EditClear"), platform::EditCommand::Clear);
  // Only the full name with its prefix is known; others give None.
  EXPECT_EQ(platform::EditCommandNamed("Copy"), platform::EditCommand::None);
}

TEST_F(MenuBarKeysTest, TheBarHearsItIsUsedAndEntriesKnowTheirMenu) {
  int selected = 0;
  bar_.OnSelected = [&] { ++selected; };
  bar_.Selected();
  EXPECT_EQ(selected, 1);
  MenuItem* menu = Menu("Historique");
  MenuItem* item = Command(*menu, "back", "Cmd-[");
  EXPECT_EQ(item->Parent(), menu);
  // A top-level menu has the bar itself as its parent.
  EXPECT_EQ(menu->Parent(), &bar_);
  // A weak pointer that expires with the item, so whoever keeps it can tell whether the item still
  // exists without touching it.
  std::weak_ptr<char> life = item->Life();
  menu->RemoveAt(0);
  EXPECT_TRUE(life.expired());
  menu->RemoveAt(5);  // past the end: nothing
  // An index without an entry gives null, so callers can probe an empty menu.
  EXPECT_EQ(menu->At(0), nullptr);
}

// The further keys of an item run it as its shortcut does, whatever their
// modifiers, and only while the item may run.
TEST_F(MenuBarKeysTest, AnItemsOtherKeysRunItWithOrWithoutModifiers) {
  MenuItem* history = Menu("Historique");
  MenuItem* back = Command(*history, "back", "Cmd-[");
  // These are extra ways in besides the shortcut: Alt-Left and a bare mouse button here, each
  // matched with exactly the modifiers it lists.
  back->OtherKeys = {{.key = "Left", .alt = true}, {.key = "Button8"}};
  MenuItem* reload = Command(*history, "reload", "Cmd-R");
  reload->OtherKeys = {{.key = "F5"}};

  EXPECT_EQ(bar_.ItemForKeys({.key = "[", .ctrl = true}, true), back);
  EXPECT_EQ(bar_.ItemForKeys({.key = "Left", .alt = true}, true), back);
  EXPECT_EQ(bar_.ItemForKeys({.key = "Button8"}, true), back);
  EXPECT_EQ(bar_.ItemForKeys({.key = "F5"}, true), reload);
  // Shift makes it another key, as F5 was listed without modifiers.
  EXPECT_EQ(bar_.ItemForKeys({.key = "F5", .shift = true}, true), nullptr);
  EXPECT_EQ(bar_.ItemForKeys({.key = "Left"}, true), nullptr);  // the arrow alone is the page's
  // Disabling the item switches off its further keys along with its shortcut.
  back->Enabled = false;
  EXPECT_EQ(bar_.ItemForKeys({.key = "Button8"}, true), nullptr);
}

}  // namespace
