// The developer menu of a browser window's bar: its rows are the menu layout's,
// with the installed browsers and the languages filled in; shown after the
// developer-menu setting, its user-agent and screen-size marks following the
// current tab and the window's responsive mode.
#include "commands/menu_items.h"
#include "commands/menu_layout.h"
#include "core/loc.h"
#include "core/settings.h"
#include "core/settings_developer.h"
#include "core/settings_language.h"
#include "core/text.h"
#include "devtools/installed_browsers.h"
#include "window/browser_menu_bar.h"

namespace {

// The entry of the tag in the menu or its submenus; null when there is none.
platform::MenuItem* Holding(platform::MenuItem& menu, std::string_view tag) {
  for (std::size_t i = 0; i < menu.Count(); ++i) {
    platform::MenuItem& item = *menu.At(i);
    if (item.Tag == tag) return &item;
    if (platform::MenuItem* inner = Holding(item, tag)) return inner;
  }
  return nullptr;
}

}  // namespace

void BrowserMenuBar::BuildDevMenu(platform::MenuBar& bar) {
  const MenuLayout::FillSlot fill = [this](MenuLayout::Slot slot, platform::MenuItem& menu) {
    if (slot == MenuLayout::Slot::Browsers) {
      for (const std::string& name : DevTools::InstalledBrowsers()) menu.Append(MakeItem(name, "devopen:" + name));
    } else if (slot == MenuLayout::Slot::Languages) {
      for (const std::string& code : Loc::Supported())
        menu.Append(MakeItem(Loc::LanguageName(code), "applang:" + code))->Checked =
            Text::EqualsNoCase(Settings::Language().AppLanguage, code);
    }
  };
  auto menu = MenuItems::Title("Développement");
  AddRows(*menu, MenuLayout::Browser().developer, {}, fill);
  Holding(*menu, "applang:")->Checked = Settings::Language().AppLanguage.empty();
  Holding(*menu, "devdllog")->Checked = Settings::DownloadLog;
  held_.UABarMenu = Holding(*menu, "devua:default")->Parent();
  held_.RwdBarMenu = Holding(*menu, "devrwd:off")->Parent();
  held_.DevMenu = bar.Append(std::move(menu));
}

void BrowserMenuBar::RefreshDevMenu() {
  if (!held_.DevMenu) return;
  held_.DevMenu->Visible = Settings::Developer().ShowDevMenu;
  const std::string agent = host_.MenuAgent();
  if (held_.UABarMenu) {
    for (std::size_t i = 0; i < held_.UABarMenu->Count(); ++i) {
      platform::MenuItem& item = *held_.UABarMenu->At(i);
      if (Text::EqualsNoCase(item.Tag, "devua:default"))
        item.Checked = agent.empty();
      else if (Text::EqualsNoCase(item.Tag, "devuaother"))
        item.Checked = Text::StartsWithNoCase(agent, "custom:");
      else if (Text::StartsWithNoCase(item.Tag, "devua:"))
        item.Checked = Text::EqualsNoCase(item.Tag, "devua:" + agent);
    }
  }
  if (held_.RwdBarMenu) {
    const std::string key = host_.MenuResponsiveKey();
    for (std::size_t i = 0; i < held_.RwdBarMenu->Count(); ++i) {
      platform::MenuItem& item = *held_.RwdBarMenu->At(i);
      if (Text::StartsWithNoCase(item.Tag, "devrwd:"))
        item.Checked = Text::EqualsNoCase(item.Tag, "devrwd:" + key);
    }
  }
}
