/*
 * The row recomputes its layout on request, fades the tool under the mouse in and turns presses
 * into host, window or favorites commands. A canvas event arrives through the handlers set in
 * BindCanvases, changes the shared hover_, level_ and pressed_ and repaints that one canvas.
 * Simple tools act on release by way of RunToolItem, which the overflow menu's picks use too; the
 * others act on press. SetKeyOn and SetReaderVis store a flag and leave the call to Layout to
 * their caller. BindCanvases has to run before a canvas can answer. Layout, hover ticks and menu
 * picks stop once the window is closing.
 */
#include "toolbar/toolbar.h"

#include <algorithm>

#include "core/loc.h"
#include "core/text.h"
#include "platform/canvas.h"
#include "platform/input.h"
#include "toolbar/toolbar_config.h"
#include "toolbar/toolbar_layout.h"

namespace {

constexpr int kHoverFrameMs = 16;
constexpr double kHoverStep = 0.25;
// Marks the tags of overflow entries. ShowToolOverflow cuts it off with substr(5), so its length
// and that number must change together.
constexpr const char* kToolPrefix = "tool:";

// Every control the toolbar owns, by tool id.
const char* const kAllTools[] = {"back",     "forward", "home",     "pwd",     "zoomout", "zoomin", "share",
                                 "print",    "insp",    "capture",  "note",    "dark",    "reader", "key",
                                 "reload",   "star",    "favhub",   "download", "more",   "overflow"};

// When and how a tool acts: OnRelease waits for the button to come up inside the tool, the other
// three act in MouseDown.
enum class Press { OnRelease, Menu, Star, Download };

Press PressOf(const std::string& id) {
  if (id == "more" || id == "favhub" || id == "overflow") return Press::Menu;
  if (id == "star") return Press::Star;
  if (id == "download") return Press::Download;
  return Press::OnRelease;
}

}  // namespace

Toolbar::Toolbar(ToolbarHost& host, WindowBasics& window, ToolbarFavorites& favorites)
    : host_(host), window_(window), favorites_(favorites) {}

void Toolbar::BindCanvases() {
  for (const char* name : kAllTools) {
    platform::Canvas* canvas = host_.ToolCanvas(name);
    if (!canvas) continue;
    // Each handler captures its own string copy of the id, together with this, so the Toolbar must
    // outlive the canvases' handlers.
    const std::string id = name;
    canvas->OnPaint = [this, id](platform::Graphics& g) { PaintById(g, id); };
    canvas->OnMouseEnter = [this, id] { MouseEnter(id); };
    canvas->OnMouseExit = [this, id] { MouseExit(id); };
    canvas->OnMouseDown = [this, id](const platform::MouseEvent&) { return MouseDown(id); };
    // The download tool acts on press and never sets pressed_, so it has nothing to undo on
    // release.
    if (id != "download")
      canvas->OnMouseUp = [this, id, canvas](const platform::MouseEvent& e) {
        // The size is read at release time because Layout may have given the canvas another frame
        // since binding.
        const platform::Rect frame = canvas->Frame();
        MouseUp(id, e.x, e.y, frame.width, frame.height);
      };
  }
  if (platform::Canvas* layer = host_.LayerCanvas()) {
    layer->OnPaint = [this](platform::Graphics& g) { PaintLayer(g); };
    layer->OnMouseDown = [this](const platform::MouseEvent& e) { return LayerMouseDown(e); };
  }
}

// ---- layout ----

void Toolbar::Layout() {
  if (window_.IsClosing()) return;
  const ToolbarLayout::Result r =
      ToolbarLayout::Compute({window_.ContentSize().width, ToolbarConfig::Current(), key_on_, reader_vis_});
  // The values follow the member order of Row. Neighbouring members share a type, so a swapped
  // pair would still compile.
  row_ = {r.cap_l, r.cap_w, r.div_x, r.hidden, r.addr_l, r.addr_w};
  for (const char* id : kAllTools)
    if (platform::Canvas* canvas = host_.ToolCanvas(id)) {
      // Only tools absent from the result are hidden here; one that stays in the row is not hidden
      // and shown again.
      const bool placed = std::any_of(r.tools.begin(), r.tools.end(),
                                      [&](const ToolbarLayout::Placed& p) { return p.id == id; });
      if (!placed) canvas->SetVisible(false);
    }
  // These three are not in kAllTools and get no place in the row, so each layout hides them.
  for (const char* id : {"zelto", "pdfprev", "pdfsave"})
    if (platform::Canvas* canvas = host_.ToolCanvas(id)) canvas->SetVisible(false);
  for (const ToolbarLayout::Placed& p : r.tools) {
    platform::Canvas* canvas = host_.ToolCanvas(p.id);
    if (!canvas) continue;
    canvas->SetFrame({p.left, ToolbarLayout::kToolTop, p.width, ToolbarLayout::kToolHeight});
    canvas->SetVisible(true);
  }
  // Only the left edge of the security icon follows the layout; its top and size stay as they
  // were.
  if (platform::Canvas* security = host_.ToolCanvas("security")) {
    platform::Rect frame = security->Frame();
    frame.x = r.security_left;
    security->SetFrame(frame);
  }
  host_.PlaceAddress(r.field_left, r.field_width);
  if (platform::Canvas* layer = host_.LayerCanvas()) layer->Invalidate();
}

bool Toolbar::SetKeyOn(bool on) {
  if (key_on_ == on) return false;
  key_on_ = on;
  return true;
}

bool Toolbar::SetReaderVis(bool shown) {
  if (reader_vis_ == shown) return false;
  reader_vis_ = shown;
  return true;
}

// ---- hover fade ----

void Toolbar::StartHoverAnim() {
  // ticking_ allows one pending tick at a time, so entering several tools quickly does not speed
  // the fade up.
  if (ticking_ || window_.IsClosing()) return;
  ticking_ = true;
  timer_.Start(kHoverFrameMs, [this] { HoverTick(); });
}

void Toolbar::HoverTick() {
  // Cleared first, since StartHoverAnim at the end would otherwise refuse to arm the next tick.
  ticking_ = false;
  if (window_.IsClosing()) return;
  bool more = false;
  // From 0 the level takes four ticks to reach 1: 0.25, 0.5, 0.75, 1, about 64 ms. With no hovered
  // tool it stays where it is.
  if (!hover_.empty() && level_ < 1) {
    level_ = std::min(1.0, level_ + kHoverStep);
    Repaint(hover_);
    more = level_ < 1;
  }
  // Without a strip the level counts as 1, which skips the block and so the use of the null
  // pointer.
  if (const double strip = strip_ ? strip_->FadeLevel() : 1.0; strip < 1) {
    const double level = std::min(1.0, strip + kHoverStep);
    strip_->SetFadeLevel(level);
    host_.RepaintStrip();
    // Keeps the clock running while either fade is unfinished; once both are full no timer is
    // armed until the next StartHoverAnim.
    more = more || level < 1;
  }
  if (more) StartHoverAnim();
}

void Toolbar::Repaint(const std::string& id) {
  if (platform::Canvas* canvas = host_.ToolCanvas(id)) canvas->Invalidate();
}

// ---- mouse ----

void Toolbar::MouseEnter(const std::string& id) {
  hover_ = id;
  level_ = 0;
  StartHoverAnim();
  Repaint(id);
}

void Toolbar::MouseExit(const std::string& id) {
  // The exit of the old tool may come after the enter of the new one. Clearing without the
  // comparison would then wipe out the new hover.
  if (Text::EqualsNoCase(hover_, id)) hover_.clear();  // unless another tool took it meanwhile
  Repaint(id);
}

bool Toolbar::MouseDown(const std::string& id) {
  switch (PressOf(id)) {
    case Press::OnRelease:
      pressed_ = id;
      Repaint(id);
      break;
    case Press::Menu:
      // The popup answers in a callback; the press look ends as it opens.
      pressed_ = id;
      Repaint(id);
      if (id == "more")
        host_.ShowMoreMenu();
      else if (id == "favhub")
        favorites_.ShowFavoritesMenu();
      else
        ShowToolOverflow();
      // The hover goes as well, so the button does not stay lit beside its menu; the next
      // MouseEnter sets it again.
      pressed_.clear();
      hover_.clear();
      Repaint(id);
      break;
    case Press::Star:
      pressed_ = id;
      Repaint(id);
      favorites_.ToggleFavorite();
      pressed_.clear();
      Repaint(id);
      break;
    case Press::Download:
      host_.ShowDownloadsFlyout();
      hover_.clear();
      Repaint(id);
      break;
  }
  return true;
}

void Toolbar::MouseUp(const std::string& id, int x, int y, int width, int height) {
  // Runs for every kind of tool and also for a release outside, so that no tool keeps its pressed
  // look.
  pressed_.clear();
  Repaint(id);
  if (PressOf(id) != Press::OnRelease) return;
  // The far edges are outside: in a tool 30 wide, x = 29 still counts and x = 30 does not.
  if (x < 0 || y < 0 || x >= width || y >= height) return;  // released outside: nothing
  if (id == "back" || id == "forward" || id == "home" || id == "reload")
    host_.ToolAction(id);
  else if (id == "reader")
    host_.ToggleReader();
  else
    RunToolItem(id);
}

// ---- commands ----

void Toolbar::RunToolItem(const std::string& word) {
  // Accepts tool ids and configurable kinds in any case. Pairs such as "nav" have no command here,
  // which is why OverflowItems splits them into their two tools.
  const std::string id = Text::Lower(word);
  if (id == "back" || id == "forward" || id == "reload" || id == "home") return host_.ToolAction(id);
  if (id == "star") return favorites_.ToggleFavorite();
  if (id == "favs") return favorites_.ShowFavoritesMenu();
  if (id == "dl") return host_.ShowDownloadsFlyout();
  if (id == "more") return host_.ShowMoreMenu();
  if (id == "key") return host_.AutofillClicked();
  if (id == "note") return host_.ShowNoteMenu();
  if (id == "dark") return host_.ToggleDarkMode();
  // Tools whose command is a window menu tag; the two words can differ, as "pwd" runs "passwords".
  static const std::pair<const char*, const char*> kCommands[] = {
      {"pwd", "passwords"}, {"zoomout", "zoomout"}, {"zoomin", "zoomin"},   {"share", "share"},
      {"print", "print"},   {"insp", "devinspector"}, {"capture", "capture"}};
  for (const auto& [tool, tag] : kCommands)
    if (id == tool) {
      window_.HandleMenu(tag);
      return;
    }
}

std::vector<platform::popup::Item> Toolbar::OverflowItems(const std::vector<std::string>& hidden) {
  using platform::popup::Item;
  std::vector<Item> items;
  for (const std::string& word : hidden) {
    const std::string kind = Text::Lower(word);
    if (kind == "nav") {
      items.push_back(Item::Entry(Loc::T("Page précédente"), "tool:back"));
      items.push_back(Item::Entry(Loc::T("Page suivante"), "tool:forward"));
    } else if (kind == "zoom") {
      items.push_back(Item::Entry(Loc::T("Réduire la taille du texte"), "tool:zoomout"));
      items.push_back(Item::Entry(Loc::T("Agrandir la taille du texte"), "tool:zoomin"));
    } else if (kind == "dark") {
      items.push_back(Item::Entry(Loc::T("Activer/désactiver le mode sombre"), "tool:dark"));
    } else {
      // A kind that stands for one tool keeps its own word: "share" gives the tag "tool:share". A
      // kind without a label shows the word itself.
      items.push_back(Item::Entry(ToolbarConfig::ItemName(kind), kToolPrefix + kind));
    }
  }
  return items;
}

void Toolbar::ShowToolOverflow() {
  const std::vector<platform::popup::Item> items = OverflowItems(row_.hidden);
  platform::Canvas* anchor = host_.ToolCanvas("overflow");
  if (items.empty() || !anchor) return;
  // The menu belongs to the button: no pick arrives once the window is gone.
  platform::popup::Show(*anchor, items, [this](const std::string& tag) {
    if (window_.IsClosing()) return;
    // "tool:zoomin" becomes "zoomin"; a tag without the prefix is ignored.
    if (Text::StartsWithNoCase(tag, kToolPrefix)) RunToolItem(tag.substr(5));
  });
}

void Toolbar::ShowToolbarMenu() {
  platform::Canvas* anchor = host_.LayerCanvas();
  if (!anchor) return;
  const std::vector<platform::popup::Item> items{
      platform::popup::Item::Entry(Loc::T("Personnaliser la barre d'outils…"), "customizetoolbar")};
  platform::popup::Show(*anchor, items, [this](const std::string& tag) {
    if (window_.IsClosing()) return;
    if (Text::EqualsNoCase(tag, "customizetoolbar")) host_.ShowToolbarEditor();
  });
}

bool Toolbar::LayerMouseDown(const platform::MouseEvent& e) {
  if (!e.IsContextual()) return false;
  ShowToolbarMenu();
  return true;
}
