// The registry against everything that reads it: each tag a menu offers names
// one of its commands, each command has a caption of the translation tables
// and a handler in the group the dispatcher sends it to.
#include "commands/command_registry.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "commands/app_commands.h"
#include "commands/command_tag.h"
#include "commands/dev_commands.h"
#include "commands/menu_items.h"
#include "commands/menu_layout.h"
#include "commands/more_menu.h"
#include "commands/page_tools.h"
#include "core/history_store.h"
#include "core/loc.h"
#include "core/settings_language.h"
#include "core/text.h"
#include "stand_in_command_host.h"

namespace {

using CommandTag::Group;
using platform::popup::Item;

using CommandRegistryTest = testsupport::CommandTest;

void CollectTags(const std::vector<Item>& items, std::vector<std::string>& tags) {
  for (const Item& item : items) {
    if (!item.tag.empty()) tags.push_back(item.tag);
    CollectTags(item.submenu, tags);
  }
}

// A caption as the lookup takes it: without the blanks that lead a name or a number.
std::string Key(std::string_view caption) { return Text::Trim(std::string(caption)); }

// The English table, to ask whether a French caption is one of its keys.
Loc::Translations EnglishTable() {
  Loc::testing::Reset();
  Settings::Language().AppLanguage = "en";
  const Loc::Translations* table = Loc::Table();
  EXPECT_NE(table, nullptr);
  return table ? *table : Loc::Translations{};
}

TEST_F(CommandRegistryTest, EveryTagTheMenusOfferResolvesToACommandWithACaptionOfTheTables) {
  std::vector<std::string> captions;
  std::size_t commands = 0;
  std::size_t prefixed = 0;
  for (MenuLayout::Rows rows : MenuLayout::All()) {
    for (const MenuLayout::Row& row : rows) {
      if (row.kind == MenuLayout::Row::Kind::Separator || row.proper_name) continue;
      // A slot without a caption of its own takes the window's entries in its place.
      if (row.kind != MenuLayout::Row::Kind::Slot || !row.caption.empty()) captions.push_back(Key(MenuLayout::CaptionOf(row)));
      if (row.kind != MenuLayout::Row::Kind::Command) continue;
      const CommandTag::Resolved resolved = CommandTag::Resolve(row.tag, [] { return false; });
      if (const CommandRegistry::Prefixed* family = CommandRegistry::FindPrefixed(row.tag)) {
        ++prefixed;
        EXPECT_EQ(resolved.route, family->route) << row.tag;
        EXPECT_EQ(resolved.group, family->group) << row.tag;
        continue;
      }
      ++commands;
      const CommandRegistry::Command* command = CommandRegistry::Find(row.tag);
      ASSERT_NE(command, nullptr) << row.tag;
      EXPECT_EQ(resolved.route, CommandTag::Route::Command) << row.tag;
      EXPECT_EQ(resolved.group, command->group) << row.tag;
    }
  }
  EXPECT_GT(commands, 0u);
  EXPECT_GT(prefixed, 0u);

  // The popup, with every entry it can hold.
  MoreMenu::Facts facts;
  facts.rules.has_tab = facts.rules.web_page = true;
  facts.rules.closed_tabs = 1;
  facts.blocked = {"https://pop.test/"};
  Settings::History().EditURLs() = {"https://seen.test/"};
  Settings::History().EditTitles() = {"Seen"};
  std::vector<std::string> popup;
  CollectTags(MoreMenu::Build(facts), popup);
  ASSERT_FALSE(popup.empty());
  for (const std::string& tag : popup) {
    const CommandTag::Resolved resolved = CommandTag::Resolve(tag, [] { return false; });
    EXPECT_NE(resolved.route, CommandTag::Route::Nothing) << tag;
    if (resolved.route == CommandTag::Route::Command) {
      EXPECT_NE(CommandRegistry::Find(resolved.name), nullptr) << tag;
    }
  }

  const Loc::Translations english = EnglishTable();
  for (const std::string& caption : captions) EXPECT_FALSE(Loc::Entry(english, caption).empty()) << caption;
}

TEST_F(CommandRegistryTest, EveryCommandIsOnceInLowerCaseWithACaptionOfTheTablesAndAHandlerInItsGroup) {
  std::set<std::string> seen;
  std::vector<std::string> captions;
  for (const CommandRegistry::Command& command : CommandRegistry::All()) {
    const std::string tag(command.tag);
    EXPECT_TRUE(seen.insert(tag).second) << tag;
    EXPECT_EQ(Text::Lower(tag), tag);
    EXPECT_NE(command.group, Group::None) << tag;
    EXPECT_EQ(CommandTag::GroupOf(tag), command.group) << tag;
    captions.emplace_back(command.caption);
    if (!command.caption_on.empty()) captions.emplace_back(command.caption_on);
    // The window's own group is checked through its dispatcher in the window's tests.
    bool handled = true;
    if (command.group == Group::PageTools) handled = PageTools::Run(tag, host_);
    if (command.group == Group::Application) handled = AppCommands::Run(tag, host_);
    if (command.group == Group::Developer) handled = DevCommands::Run(tag, host_);
    EXPECT_TRUE(handled) << tag;
    // A handler of one group takes no command of another.
    if (command.group != Group::PageTools) {
      EXPECT_FALSE(PageTools::Run(tag, host_)) << tag;
    }
    if (command.group != Group::Application) {
      EXPECT_FALSE(AppCommands::Run(tag, host_)) << tag;
    }
    if (command.group != Group::Developer) {
      EXPECT_FALSE(DevCommands::Run(tag, host_)) << tag;
    }
  }
  const Loc::Translations english = EnglishTable();
  for (const std::string& caption : captions) EXPECT_FALSE(Loc::Entry(english, caption).empty()) << caption;
}

// Who answers each key in one bar: a command's tag, an edit row's name, the quit row.
using KeyOwners = std::map<std::tuple<std::string, bool, bool, bool>, std::set<std::string>>;

void CollectKeys(MenuLayout::Rows rows, KeyOwners& owners) {
  auto own = [&owners](const platform::ShortcutKeys& keys, const std::string& who) {
    owners[{keys.key, keys.ctrl, keys.alt, keys.shift}].insert(who);
  };
  for (const MenuLayout::Row& row : rows) {
    if (row.kind == MenuLayout::Row::Kind::Submenu) CollectKeys(row.entries, owners);
    const std::string who = row.kind == MenuLayout::Row::Kind::Quit ? "quit" : std::string(row.tag);
    const CommandRegistry::Keys keys = MenuLayout::KeysOf(row);
    if (!keys.key.empty())
      if (auto pressed = platform::KeysFor(MenuItems::ShortcutText(keys))) own(*pressed, who);
    if (row.kind == MenuLayout::Row::Kind::Command)
      for (const platform::ShortcutKeys& other : MenuItems::OtherKeysFor(who)) own(other, who);
  }
}

TEST_F(CommandRegistryTest, NoKeyOfABarRunsTwoCommands) {
  const MenuLayout::BrowserBar& b = MenuLayout::Browser();
  const MenuLayout::AppBar& a = MenuLayout::WebApp();
  const MenuLayout::IdleBar& i = MenuLayout::Idle();
  // The more popup shows its keys in the browser's window, beside that bar's.
  const std::vector<std::vector<MenuLayout::Rows>> bars = {
      {b.file, b.edit_top, b.edit, b.view, b.history, b.favorites, b.developer, b.window, b.help,
       MenuLayout::More()},
      {a.file, a.edit_top, a.edit, a.view, a.history, a.window},
      {i.file, i.edit, i.help}};
  for (std::size_t n = 0; n < bars.size(); ++n) {
    KeyOwners owners;
    for (MenuLayout::Rows rows : bars[n]) CollectKeys(rows, owners);
    EXPECT_GT(owners.size(), 2u);
    for (const auto& [keys, who] : owners) {
      std::string names;
      for (const std::string& name : who) names += " " + name;
      EXPECT_EQ(who.size(), 1u) << "bar " << n << ": " << (std::get<1>(keys) ? "Ctrl+" : "")
                                << (std::get<2>(keys) ? "Alt+" : "") << (std::get<3>(keys) ? "Shift+" : "")
                                << std::get<0>(keys) << " runs" << names;
    }
  }
}

// A command that no list offers could only be typed as a shortcut, if it has one.
TEST_F(CommandRegistryTest, EveryCommandIsOfferedByAListOfTheMenus) {
  std::set<std::string> offered;
  for (MenuLayout::Rows rows : MenuLayout::All())
    for (const MenuLayout::Row& row : rows)
      if (row.kind == MenuLayout::Row::Kind::Command) offered.emplace(row.tag);
  for (const CommandRegistry::Command& command : CommandRegistry::All()) {
    if (command.tag == "none") continue;  // the placeholders' tag
    EXPECT_TRUE(offered.count(std::string(command.tag))) << command.tag;
  }
}

}  // namespace
