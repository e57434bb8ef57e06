// The menu bars a main window builds in code: the browser bar of browser and
// private windows and the reduced bar of web-app windows, from tables of
// command rows and their keys.
#include "commands/menu_items.h"
#include "commands/menu_layout.h"
#include "platform/window_menu_bar.h"
#include "webapps/webapps.h"
#include "window/main_window.h"

namespace {

// The entry of the menu with that tag; null when there is none.
platform::MenuItem* Tagged(const platform::MenuItem& menu, const std::string& tag) {
  // Looks at the menu's direct entries only, not inside submenus, and returns the first match. The
  // pointer is borrowed from the menu.
  for (std::size_t i = 0; i < menu.Count(); ++i)
    if (menu.At(i)->Tag == tag) return menu.At(i);
  return nullptr;
}

std::string ProductName() { return WebApps::IsWebAppProcess() ? WebApps::SelfName() : std::string("Dorv Web"); }

// name: what follows the caption of a row that names the product.
void AddRows(MainWindow& window, platform::MenuItem& menu, MenuLayout::Rows rows, std::string_view name = {}) {
  // Append walks the rows and calls back for each item, so every entry is made by this window's
  // MakeItem with its tag and keys.
  MenuLayout::Append(
      menu, rows,
      [&window](const std::string& caption, const std::string& tag, const CommandRegistry::Keys& keys) {
        return window.MakeItem(caption, tag, std::string(keys.key), keys.shift, keys.option);
      },
      name);
}

}  // namespace

// Both builders must start here: it makes an empty bar and forgets the entries of the one before.
// The bar reaches the window only through InstallMenuBar.
std::shared_ptr<platform::MenuBar> MainWindow::NewMenuBar(const std::string& app_name) {
  auto bar = std::make_shared<platform::MenuBar>(this);
  bar->AppMenuTitle = app_name;
  // The bar is shared and might outlive the window, so the callback checks the life token before
  // it touches the window.
  bar->OnSelected = [this, life = Life()] {
    if (!life.expired()) Event_MenuBarSelected();
  };
  // These pointers lead into the previous bar. Clearing them all keeps one from dangling when the
  // new bar lacks that entry: the web-app bar sets ReadMenuItem alone, and the others stay null.
  FavBarMenu = HistBarMenu = WinBarMenu = DevMenu = UABarMenu = RwdBarMenu = nullptr;
  FavToggleItem = FavBarMenuItem = SplitMenuItem = ReadMenuItem = nullptr;
  return bar;
}

// Replacing menu_bar_ gives up the window's share of the old bar, which is why NewMenuBar has to
// clear the entry pointers beforehand.
void MainWindow::InstallMenuBar(std::shared_ptr<platform::MenuBar> bar) {
  menu_bar_ = std::move(bar);
  platform::SetWindowMenuBar(*this, menu_bar_);
}

// Each menu is filled first and then moved into the bar, so entries are looked up by tag before
// the move, while the local pointer still holds the menu.
void MainWindow::BuildMenuBar() {
  if (!AppModeID.empty()) {
    BuildAppMenuBar();
    return;
  }
  const std::string product = ProductName();
  auto bar = NewMenuBar(product);
  const MenuLayout::BrowserBar& b = MenuLayout::Browser();

  auto file = MenuItems::Title("Fichier");
  AddRows(*this, *file, b.file, product);
  bar->Append(std::move(file));

  auto edit = MenuItems::Title("Édition");
  AddRows(*this, *edit, b.edit_top);
  AddRows(*this, *edit, b.edit);
  bar->Append(std::move(edit));

  auto view = MenuItems::Title("Présentation");
  AddRows(*this, *view, b.view);
  FavBarMenuItem = Tagged(*view, "togglefavbar");
  SplitMenuItem = Tagged(*view, "split");
  ReadMenuItem = Tagged(*view, "readaloud");
  // This submenu goes in between the two row tables, b.view and b.view_end, so the order of these
  // calls is the order on screen.
  auto highlights = MenuItems::Title("Surlignage et notes");
  AddRows(*this, *highlights, b.highlights);
  view->Append(std::move(highlights));
  AddRows(*this, *view, b.view_end);
  bar->Append(std::move(view));

  auto history = MenuItems::Title("Historique");
  AddRows(*this, *history, b.history);
  // Append returns the menu as it stands in the bar; the local pointer is empty after the move, so
  // this result is the one to keep.
  HistBarMenu = bar->Append(std::move(history));

  auto favorites = MenuItems::Title("Favoris");
  AddRows(*this, *favorites, b.favorites);
  FavToggleItem = Tagged(*favorites, "togglefav");
  FavBarMenu = bar->Append(std::move(favorites));

  bar->Append(BuildDevMenu());

  auto window = MenuItems::Title("Fenêtre");
  AddRows(*this, *window, b.window);
  WinBarMenu = bar->Append(std::move(window));

  auto help = MenuItems::Title("Aide");
  AddRows(*this, *help, b.help, "Dorv Web");  // the browser's tour, also in a web app's process
  bar->Append(std::move(help));

  InstallMenuBar(std::move(bar));
  // Comes last, when the bar is installed and the entry pointers are set. The web-app branch
  // returned earlier and skips it.
  RefreshMenuBar();
}

// When the process has no web-app name of its own, the bar takes its title from the window's
// AppModeName.
void MainWindow::BuildAppMenuBar() {
  const std::string name = WebApps::SelfName();
  auto bar = NewMenuBar(name.empty() ? AppModeName : name);
  const MenuLayout::AppBar& a = MenuLayout::WebApp();

  auto file = MenuItems::Title("Fichier");
  AddRows(*this, *file, a.file, name);
  bar->Append(std::move(file));

  auto edit = MenuItems::Title("Édition");
  AddRows(*this, *edit, a.edit_top);
  AddRows(*this, *edit, a.edit);
  bar->Append(std::move(edit));

  auto view = MenuItems::Title("Présentation");
  AddRows(*this, *view, a.view);
  // The one entry of this bar that the window keeps hold of.
  ReadMenuItem = Tagged(*view, "readaloud");
  bar->Append(std::move(view));

  auto history = MenuItems::Title("Historique");
  AddRows(*this, *history, a.history);
  bar->Append(std::move(history));

  auto window = MenuItems::Title("Fenêtre");
  AddRows(*this, *window, a.window);
  bar->Append(std::move(window));

  InstallMenuBar(std::move(bar));
}
