// The developer menu of a browser window's bar: built with the bar, shown
// after the developer-menu setting, its user-agent and screen-size marks
// following the current tab and the window's responsive mode. Its commands
// come with the developer tools.
#include "commands/menu_items.h"
#include "commands/menu_layout.h"
#include "core/loc.h"
#include "core/settings.h"
#include "core/text.h"
#include "devtools/installed_browsers.h"
#include "window/browser_menu_bar.h"

namespace {

struct DevRow {
  const char* caption;
  const char* tag;
  const char* key = "";
  bool shift = false;
  bool option = false;
};

const DevRow kUserAgents[] = {
    {"Par défaut", "devua:default"}, {"-", ""},
    {"Mac", "devua:safari"},         {"iPhone", "devua:iphone"},
    {"iPad", "devua:ipad"},          {"Google Chrome", "devua:chrome"},
    {"Microsoft Edge", "devua:edge"}, {"Firefox", "devua:firefox"},
    {"-", ""},                       {"Autre…", "devuaother"},
};

const DevRow kScreenSizes[] = {
    {"Désactivé (taille de la fenêtre)", "devrwd:off"},
    {"-", ""},
    {"iPhone SE (375 × 667)", "devrwd:iphonese"},
    {"iPhone 15 Pro (393 × 852)", "devrwd:iphone15"},
    {"iPad (820 × 1180)", "devrwd:ipad"},
    {"iPad Pro 12,9″ (1024 × 1366)", "devrwd:ipadpro"},
    {"Ordinateur portable (1280 × 800)", "devrwd:laptop"},
};

}  // namespace

std::unique_ptr<platform::MenuItem> BrowserMenuBar::BuildDevMenu() {
  auto add = [this](platform::MenuItem& menu, const DevRow& row) {
    if (std::string(row.caption) == "-")
      return menu.Append(MenuItems::Separator());
    return menu.Append(MakeItem(row.caption, row.tag, row.key, row.shift, row.option));
  };
  const MenuLayout::MakeCommand make = [this](const std::string& caption, const std::string& tag,
                                              const CommandRegistry::Keys& keys) {
    return MakeItem(caption, tag, std::string(keys.key), keys.shift, keys.option);
  };
  auto command = [&make](std::string_view tag) { return MenuLayout::Item(tag, make); };
  auto menu = MenuItems::Title("Développement");

  auto open_with = MenuItems::Title("Ouvrir la page avec");
  for (const std::string& name : DevTools::InstalledBrowsers()) open_with->Append(MakeItem(name, "devopen:" + name));
  menu->Append(std::move(open_with));
  auto agents = MenuItems::Title("Agent d'utilisateur");
  for (const DevRow& row : kUserAgents) add(*agents, row);
  held_.UABarMenu = menu->Append(std::move(agents));
  menu->Append(MenuItems::Separator());
  menu->Append(command("devsw"));
  menu->Append(MenuItems::Separator());
  menu->Append(command("devresponsive"))->Shortcut = "Ctrl-Cmd-R";
  auto sizes = MenuItems::Title("Taille de l'écran adaptative");
  for (const DevRow& row : kScreenSizes) add(*sizes, row);
  held_.RwdBarMenu = menu->Append(std::move(sizes));
  menu->Append(MenuItems::Separator());
  MenuLayout::Append(*menu, MenuLayout::Browser().dev_tools, make);
  menu->Append(command("devdllog"))->Checked = Settings::DownloadLog;
  menu->Append(MenuItems::Separator());

  auto languages = MenuItems::Title("Langue de l'app");
  languages->Append(MakeItem("Automatique (langue du Mac)", "applang:"))->Checked = Settings::Current().AppLanguage.empty();
  languages->Append(MenuItems::Separator());
  for (const std::string& code : Loc::Supported())
    languages->Append(MakeItem(Loc::LanguageName(code), "applang:" + code))->Checked =
        Text::EqualsNoCase(Settings::Current().AppLanguage, code);
  menu->Append(std::move(languages));
  auto apps = MenuItems::Title("Web Apps");
  apps->Append(command("devappinstall"));
  apps->Append(command("devappmanage"));
  menu->Append(std::move(apps));
  menu->Append(command("devsettings"));
  menu->Append(command("uainfo"));

  held_.DevMenu = menu.get();
  return menu;
}

void BrowserMenuBar::RefreshDevMenu() {
  if (!held_.DevMenu) return;
  held_.DevMenu->Visible = Settings::Current().ShowDevMenu;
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
