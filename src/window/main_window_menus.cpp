// The window's menu items and the refresh of its bar: the item factories,
// the handler every command item runs, the changing entries of a browser
// window's bar and the enabled state of every command item.
#include <algorithm>
#include <functional>

#include "commands/bar_refresh.h"
#include "commands/command_registry.h"
#include "commands/command_rules.h"
#include "commands/menu_items.h"
#include "commands/menu_layout.h"
#include "core/history_store.h"
#include "core/loc.h"
#include "core/settings.h"
#include "core/text.h"
#include "devtools/read_aloud.h"
#include "profile/profile.h"
#include "favorites_ui/favorites_menu.h"
#include "pageservices/zelto_link.h"
#include "tab/browser_tab.h"
#include "tab/favicons.h"
#include "window/main_window.h"

std::unique_ptr<platform::MenuItem> MainWindow::MakeItem(const std::string& caption, const std::string& tag,
                                                         const std::string& key, bool shift, bool option) {
  return MenuItems::Command(caption, tag, key, shift, option, [this, life = Life()](platform::MenuItem& item) {
    return life.expired() || MenuAction(item);
  });
}

bool MainWindow::MenuAction(platform::MenuItem& item) {
  if (WindowClosed) return true;
  // The command may rebuild the bar and the item with it.
  const std::string tag = item.Tag;
  HandleMenu(tag);
  return true;
}

void MainWindow::Event_MenuBarSelected() { RefreshMenuBar(); }

std::string MainWindow::ShortTitle(const std::string& title, const std::string& fallback) {
  return BarRefresh::ShortTitle(title, fallback);
}

std::unique_ptr<platform::MenuItem> MainWindow::MakeSiteItem(const std::string& caption, const std::string& tag,
                                                             const std::string& url) {
  auto item = MakeItem(caption, tag);
  item->Icon = Favicons::MenuIcon(url);
  return item;
}

std::unique_ptr<platform::MenuItem> MainWindow::FavMenuEntry(int row, bool menu_bar) {
  if (row < 0 || row >= static_cast<int>(Profile::Current().Favorites().URLs().size())) return nullptr;
  // The pop-up's item, as a menu item: every favorites menu shows the same.
  std::function<std::unique_ptr<platform::MenuItem>(const platform::popup::Item&)> make =
      [&](const platform::popup::Item& entry) {
        std::unique_ptr<platform::MenuItem> item;
        if (menu_bar && !entry.tag.empty()) {
          item = MakeItem(entry.caption, entry.tag);
        } else {
          item = std::make_unique<platform::MenuItem>(entry.caption, entry.tag);
          if (entry.tag.empty() && entry.submenu.empty()) {
            item->AutoEnabled = false;
            item->Enabled = entry.enabled;
          }
        }
        item->Icon = entry.icon;
        if (!entry.submenu.empty()) item->Submenu = true;
        for (const platform::popup::Item& inner : entry.submenu) item->Append(make(inner));
        return item;
      };
  return make(FavoritesMenu::Entry(row));
}

namespace {

// The item's caption as its command's state is now.
void Caption(platform::MenuItem* item, std::string_view tag, bool on) {
  if (item) item->Text = Loc::T(CommandRegistry::CaptionFor(tag, on));
}

}  // namespace

void MainWindow::ReadAloudChanged() {
  if (WindowClosed) return;
  Caption(ReadMenuItem, "readaloud", ReadAloud::IsSpeaking());
  TabBar.Invalidate();
}

void MainWindow::RefreshMenuBar() {
  if (!FavBarMenu) return;
  BrowserTab* tab = CurrentTab();
  Caption(FavToggleItem, "togglefav", tab && IsFavorite(tab->PageURL));

  // The refresh keeps each menu's fixed rows and renews what follows them.
  const MenuLayout::BrowserBar& fixed = MenuLayout::Browser();
  BarRefresh::KeepFirst(*FavBarMenu, fixed.favorites.size());
  if (Profile::Current().Favorites().URLs().empty()) {
    FavBarMenu->Append(MakeItem("(aucun favori)", "none"));
  } else {
    for (int row : Profile::Current().Favorites().RootEntries()) FavBarMenu->Append(FavMenuEntry(row, true));
  }

  if (HistBarMenu) {
    BarRefresh::KeepFirst(*HistBarMenu, fixed.history.size());
    for (const BarRefresh::Entry& e : BarRefresh::RecentPages(Settings::History().URLs(), Settings::History().Titles()))
      HistBarMenu->Append(e.tag == "none" ? MakeItem(e.caption, e.tag) : MakeSiteItem(e.caption, e.tag, e.url));
  }

  if (WinBarMenu) {
    BarRefresh::KeepFirst(*WinBarMenu, fixed.window.size());
    std::vector<BarRefresh::TabLine> lines;
    for (const auto& t : tabs_) lines.push_back({TabTitle(t.get()), t->PageURL});
    for (const BarRefresh::Entry& e : BarRefresh::TabEntries(lines, tabs_.CurrentIndex())) {
      auto item = MakeSiteItem(e.caption, e.tag, e.url);
      item->Checked = e.checked;
      WinBarMenu->Append(std::move(item));
    }
  }

  if (FavBarMenuItem) FavBarMenuItem->Checked = Settings::ShowFavBar;
  Caption(SplitMenuItem, "split", SplitActive());
  Caption(ReadMenuItem, "readaloud", ReadAloud::IsSpeaking());
  RefreshDevMenu();
  UpdateMenuItems(menu_bar_.get());
}

CommandRules::Facts MainWindow::CommandFacts() {
  CommandRules::Facts f;
  if (BrowserTab* tab = CurrentTab()) {
    f.has_tab = true;
    f.url = tab->PageURL;
    f.web_page = !tab->PageURL.empty() && !IsNewTab(tab->PageURL);
    f.is_pdf = tab->IsPDF;
    f.is_loading = tab->IsLoading;
    f.can_go_back = tab->Web().CanGoBack();
    f.can_go_forward = tab->Web().CanGoForward();
    f.is_favorite = IsFavorite(tab->PageURL);
  }
  f.security = SecurityState();
  f.zelto_installed = [] { return ZeltoLink::IsInstalled(); };
  f.is_private = IsPrivate;
  f.app_mode_id = AppModeID;
  f.responsive_w = ResponsiveW;
  f.split_active = SplitActive();
  f.closed_tabs = tabs_.Closed().size();
  f.tab_count = static_cast<std::size_t>(tabs_.Count());
  f.history_count = Settings::History().URLs().size();
  return f;
}


void MainWindow::UpdateMenuItems(platform::MenuItem* menu) {
  if (!menu) return;
  UpdateMenuItems(*menu, CommandFacts());
}

void MainWindow::UpdateMenuItems(platform::MenuItem& menu, const CommandRules::Facts& facts) {
  for (std::size_t i = 0; i < menu.Count(); ++i) {
    platform::MenuItem& entry = *menu.At(i);
    if (Text::EqualsNoCase(entry.Tag, "none"))
      entry.Enabled = false;
    else if (!entry.Tag.empty())
      entry.Enabled = CommandRules::IsEnabled(entry.Tag, facts);
    if (entry.HasEntries()) UpdateMenuItems(entry, facts);
  }
}
