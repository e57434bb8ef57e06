/*
 * Holds the menus as constant tables of rows and turns them into items on request. The small
 * constexpr functions each fill the Row fields one sort of entry needs; the tables are built from
 * them, and Browser, WebApp, Idle and More give out spans over the tables without copying. Append
 * walks such a span and makes the items, going down into submenus and leaving slots to the
 * caller's fill. CaptionOf and KeysOf settle what a command row shows, falling back on the
 * registry by tag, so most wording and shortcuts are not repeated in the tables.
 */
#include "commands/menu_layout.h"

#include "commands/menu_items.h"

namespace MenuLayout {
namespace {

using Kind = Row::Kind;
using CommandRegistry::Keys;

// A Row's default kind is Separator, so an empty one is enough.
constexpr Row kSep{};
constexpr Row C(std::string_view tag) { return {Kind::Command, tag}; }
// The final true sets own_keys; without it KeysOf would ignore these keys and take the registry's.
constexpr Row CKeys(std::string_view tag, Keys keys) { return {Kind::Command, tag, {}, keys, true}; }
constexpr Row E(std::string_view caption, std::string_view name, std::string_view key = {}) {
  // The edit name goes in the tag field; Append reads it from there for MenuItems::Standard.
  return {Kind::Edit, name, caption, {key}};
}
// A command in the application's own menu; named: its caption leads the product's name.
constexpr Row App(std::string_view tag, platform::MenuItemKind place, std::string_view caption = {}, bool named = false) {
  // Designated initializers have to follow the order in which Row declares its fields, so a field
  // moved there must be moved here too.
  return {.kind = Kind::Command, .tag = tag, .caption = caption, .place = place, .named = named};
}
constexpr Row Named(std::string_view tag, std::string_view caption, std::string_view after_name) {
  // Append puts the pieces together: "Visite guidée de ", then the product's name, then "…". The
  // caption therefore ends with its own space.
  return {.kind = Kind::Command, .tag = tag, .caption = caption, .named = true, .after_name = after_name};
}
// Replaces only the caption: own_keys stays false, so the shortcut is still the registry's.
constexpr Row Own(std::string_view tag, std::string_view caption) { return {Kind::Command, tag, caption}; }
constexpr Row Name(std::string_view tag, std::string_view caption) {
  return {.kind = Kind::Command, .tag = tag, .caption = caption, .proper_name = true};
}
constexpr Row Sub(std::string_view caption, Rows entries) {
  // Keeps a span, not a copy: the entries must be a table with static lifetime, defined above the
  // one that uses it.
  return {.kind = Kind::Submenu, .caption = caption, .entries = entries};
}
constexpr Row Fill(Slot slot, std::string_view caption = {}) {
  // The caption is for slots that become a submenu of their own, as in the popup; a slot filled in
  // place goes without.
  return {.kind = Kind::Slot, .caption = caption, .slot = slot};
}
// The key is used although own_keys is unset, since that flag matters only for command rows.
constexpr Row kQuit{.kind = Kind::Quit, .caption = "Quitter", .keys = {"Q"}};
using platform::MenuItemKind;

// ---- the browser bar ----

const Row kFile[] = {C("newtab"),      C("newwindow"),    C("newprivate"), C("openfile"),   C("reopen"),
                     C("closetab"),    C("closewindow"),  kSep,            C("savepage"),   C("pdf"),
                     C("capture"),     C("print"),        C("openpreview"), C("openzelto"), C("savepdfdl"),
                     kSep,             C("downloads"),    C("alldownloads"), C("resumefile"), kSep,
                     C("importdata"),  C("exportdata"),   C("passwords"),  C("autofill"),   C("external"),
                     kSep,
                     App("about", MenuItemKind::AppMenu, "À propos de ", true),
                     App("checkupdate", MenuItemKind::AppMenu),
                     App("prefs", MenuItemKind::Preferences),
                     kQuit};

// Shared by the browser and web-app bars, so a change here shows in both. "Supprimer" gives no key
// and so gets no shortcut. The closing separator parts these rows from the ones added after them.
const Row kEditTop[] = {E("Annuler", "EditUndo", "Z"),  kSep, E("Couper", "EditCut", "X"),
                        E("Copier", "EditCopy", "C"),   E("Coller", "EditPaste", "V"),
                        E("Supprimer", "EditClear"),    E("Tout sélectionner", "EditSelectAll", "A"),
                        kSep};

const Row kEdit[] = {C("copylink"), C("share"), C("qr"), kSep, C("find"), C("findnext"), C("findprev")};

// Stands before kView because kView's submenu row refers to it.
const Row kHighlights[] = {C("hly"), C("hlg"),       C("hlp"), C("hlb"),      kSep,
                           C("hlnote"), kSep, C("shownotes"), kSep, C("hlclear")};

const Row kView[] = {C("customizetoolbar"), kSep,          C("togglefavbar"), kSep,        C("reload"),
                     C("reloadorigin"),     C("stop"),     kSep,              C("zoomin"), C("zoomout"),
                     C("zoomreset"),        kSep,          C("taboverview"),  C("tabsearch"), C("reader"),
                     C("pip"),              C("split"),    C("readaloud"),    Sub("Surlignage et notes", kHighlights),
                     C("siteperms"),        kSep,          C("focusaddress"), C("siteinfo"),
                     kSep,                  C("fullscreen")};

// Ends with a separator, as kFavorites and kWindow do, because the window adds its changing
// entries after the fixed rows.
const Row kHistory[] = {C("back"), C("forward"), C("home"), kSep, C("showhistory"), C("clearhist"), kSep};

const Row kFavorites[] = {C("togglefav"), C("editcurrentfav"), C("newfavfolder"), C("managefavs"), kSep};

const Row kWindow[] = {C("winmin"), C("winzoom"), kSep, C("prevtab"), C("nexttab"), kSep};

// The window puts the browser's name after the tour's caption.
const Row kHelp[] = {Named("tour", "Visite guidée de ", "…"), kSep, C("feedbackbug"), C("feedbackidea")};

// The developer menu; the browsers and the languages are the window's.
const Row kOpenWith[] = {Fill(Slot::Browsers)};

// The part after "devua:" is the kind. "Par défaut" is a text to translate and so uses Own, while
// the names of browsers and devices use Name.
const Row kUserAgents[] = {Own("devua:default", "Par défaut"), kSep,
                           Name("devua:safari", "Mac"),         Name("devua:iphone", "iPhone"),
                           Name("devua:ipad", "iPad"),          Name("devua:chrome", "Google Chrome"),
                           Name("devua:edge", "Microsoft Edge"), Name("devua:firefox", "Firefox"),
                           kSep,                                C("devuaother")};

// The sizes in these captions are only text; the page's real size comes from the kind after
// "devrwd:". A size changed in one place has to be changed in the other.
const Row kScreenSizes[] = {Own("devrwd:off", "Désactivé (taille de la fenêtre)"),
                            kSep,
                            Name("devrwd:iphonese", "iPhone SE (375 × 667)"),
                            Name("devrwd:iphone15", "iPhone 15 Pro (393 × 852)"),
                            Name("devrwd:ipad", "iPad (820 × 1180)"),
                            Name("devrwd:ipadpro", "iPad Pro 12,9″ (1024 × 1366)"),
                            Own("devrwd:laptop", "Ordinateur portable (1280 × 800)")};

// The bare "applang:" carries an empty code, which is the automatic choice; the slot after the
// separator takes the languages themselves.
const Row kLanguages[] = {Own("applang:", "Automatique (langue du Mac)"), kSep, Fill(Slot::Languages)};

const Row kWebApps[] = {C("devappinstall"), C("devappmanage")};

// Its submenus hold the Browsers and Languages slots, which are reached only because Append passes
// fill on when it goes down a level.
const Row kDeveloper[] = {Sub("Ouvrir la page avec", kOpenWith),
                          Sub("Agent d'utilisateur", kUserAgents),
                          kSep,
                          C("devsw"),
                          kSep,
                          C("devresponsive"),
                          Sub("Taille de l'écran adaptative", kScreenSizes),
                          kSep,
                          C("devinspector"),
                          C("devconsole"),
                          C("devsource"),
                          C("devresources"),
                          kSep,
                          C("devtimeline"),
                          C("devselect"),
                          kSep,
                          C("devclearcache"),
                          C("devdllog"),
                          kSep,
                          Sub("Langue de l'app", kLanguages),
                          Sub("Web Apps", kWebApps),
                          C("devsettings"),
                          C("uainfo")};

// ---- the web-app bar ----

const Row kAppFile[] = {CKeys("closewindow", {"W"}), kSep, C("savepage"), C("pdf"), C("print"), kSep,
                        C("alldownloads"), C("external"), kSep, App("about", MenuItemKind::AppMenu, "À propos de ", true),
                        kQuit};

const Row kAppEdit[] = {C("copylink"), C("share"), kSep, C("find"), C("findnext"), C("findprev")};

const Row kAppView[] = {C("reload"), C("reloadorigin"), C("stop"),      kSep, C("zoomin"), C("zoomout"),
                        C("zoomreset"), kSep, C("readaloud"), C("siteperms"), kSep, C("fullscreen")};

// Uses "apphome" where the browser's history menu has "home".
const Row kAppHistory[] = {C("back"), C("forward"), C("apphome")};

// No tab commands and no closing separator, unlike kWindow.
const Row kAppWindow[] = {C("winmin"), C("winzoom")};

// ---- the bar without a window ----

const Row kIdleFile[] = {C("newwindow"),   C("newprivate"), C("openfile"), kSep, C("alldownloads"),
                         App("about", MenuItemKind::AppMenu, "À propos de ", true),
                         App("prefs", MenuItemKind::Preferences), kQuit};

// The standard editing commands, which act on the focused text field of any window.
const Row kIdleEdit[] = {E("Annuler", "EditUndo", "Z"), kSep, E("Couper", "EditCut", "X"), E("Copier", "EditCopy", "C"),
                         E("Coller", "EditPaste", "V"), E("Tout sélectionner", "EditSelectAll", "A")};

const Row kIdleHelp[] = {C("feedbackbug"), C("feedbackidea")};

// ---- the toolbar's more popup ----

// The popup words the zoom steps and the link its own way.
const Row kMoreZoom[] = {Own("zoomin", "Zoom avant (+)"), Own("zoomout", "Zoom arrière (−)"),
                         Own("zoomreset", "Taille réelle (100 %)")};

// "about" and "prefs" are plain rows here, not App rows: they take the registry's caption and no
// product name is added. The blocked caption stops at an open parenthesis, since MoreMenu adds the
// count and the closing one.
const Row kMore[] = {C("newtab"),   C("duptab"),  C("reopen"),
                     C("closetab"), kSep,         Sub("Zoom", kMoreZoom),
                     Fill(Slot::Favorites, "Favoris"), Fill(Slot::History, "Historique"), kSep,
                     C("find"),     C("print"),   Own("copylink", "Copier le lien"),
                     C("external"), C("savepage"), C("downloads"),
                     Fill(Slot::Blocked, "Fenêtres bloquées ("), C("importdata"), C("exportdata"),
                     C("passwords"), kSep,        C("prefs"),
                     C("about")};

}  // namespace

const BrowserBar& Browser() {
  // The tables are matched to the fields by position and all have the same type, so two swapped
  // entries would still compile and show the wrong menu.
  static const BrowserBar bar{kFile, kEditTop, kEdit, kView, kHistory, kFavorites, kDeveloper, kWindow, kHelp};
  return bar;
}

const AppBar& WebApp() {
  static const AppBar bar{kAppFile, kEditTop, kAppEdit, kAppView, kAppHistory, kAppWindow};
  return bar;
}

const IdleBar& Idle() {
  static const IdleBar bar{kIdleFile, kIdleEdit, kIdleHelp};
  return bar;
}

Rows More() { return kMore; }

std::vector<Rows> All() {
  const BrowserBar& b = Browser();
  const AppBar& a = WebApp();
  std::vector<Rows> lists = {b.file,   b.edit_top, b.edit,      b.view,      b.history,   b.favorites,
                             b.developer, b.window, b.help,      a.file,      a.edit_top,  a.edit,
                             a.view,   a.history,  a.window,    Idle().file, Idle().edit, Idle().help,
                             More()};
  // The list grows while it is walked, which is how submenus within submenus are found too. The
  // outer loop goes by index and rereads size() because push_back may move the elements; the inner
  // one is unaffected, as its iterators point into the static tables.
  for (std::size_t i = 0; i < lists.size(); ++i)
    for (const Row& row : lists[i])
      if (row.kind == Row::Kind::Submenu) lists.push_back(row.entries);
  return lists;
}

std::string_view CaptionOf(const Row& row) {
  // Rows other than commands return their caption even when empty, because their tag is no
  // registry tag.
  if (!row.caption.empty() || row.kind != Row::Kind::Command) return row.caption;
  const CommandRegistry::Command* command = CommandRegistry::Find(row.tag);
  // An unknown tag is shown as its own caption, so a mistyped row is visible in the menu.
  return command ? command->caption : row.tag;
}

CommandRegistry::Keys KeysOf(const Row& row) {
  // The flag is tested rather than the key, so a command row can also ask for no shortcut by
  // setting own_keys with empty keys.
  if (row.own_keys || row.kind != Row::Kind::Command) return row.keys;
  const CommandRegistry::Command* command = CommandRegistry::Find(row.tag);
  return command ? command->keys : CommandRegistry::Keys{};
}

std::unique_ptr<platform::MenuItem> Item(std::string_view tag, const MakeCommand& make) {
  // A bare row has neither caption nor keys of its own, so both come from the registry.
  const Row row{Row::Kind::Command, tag};
  return make(std::string(CaptionOf(row)), std::string(tag), KeysOf(row));
}

void Append(platform::MenuItem& menu, Rows rows, const MakeCommand& make, std::string_view name,
            const FillSlot& fill) {
  for (const Row& row : rows) {
    if (row.kind == Row::Kind::Separator) {
      menu.Append(MenuItems::Separator());
    } else if (row.kind == Row::Kind::Edit) {
      menu.Append(MenuItems::Standard(std::string(row.caption), std::string(row.tag), std::string(row.keys.key)));
    } else if (row.kind == Row::Kind::Quit) {
      menu.Append(MenuItems::Quit(std::string(row.caption), std::string(row.keys.key)));
    } else if (row.kind == Row::Kind::Command) {
      auto item = make(std::string(CaptionOf(row)), std::string(row.tag), KeysOf(row));
      // Added after make, which takes the caption before translation: the lookup needs "À propos
      // de " alone, without the product's name.
      if (row.named) item->Text += std::string(name) + std::string(row.after_name);
      // Set after make, so the row's place replaces whatever kind make gave the item. The item is
      // dereferenced here, so make must not return null.
      item->Kind = row.place;
      menu.Append(std::move(item));
    } else if (row.kind == Row::Kind::Submenu) {
      auto submenu = MenuItems::Title(std::string(row.caption));
      // Filled before it is moved into the parent, since the pointer is empty afterwards.
      Append(*submenu, row.entries, make, name, fill);
      // Without a fill function, slot rows are skipped and leave no gap or placeholder.
      menu.Append(std::move(submenu));
    } else if (row.kind == Row::Kind::Slot && fill) {
      fill(row.slot, menu);
    }
  }
}

}  // namespace MenuLayout
