/*
 * The editor window shows a life-size copy of the bar above its two buttons and lets the user drag
 * kinds between the palette and that bar. Items_ is the working list, loaded from the settings on
 * opening. The mouse handlers only record the drag in Dragging, DragKind, DragFromBar, DragX and
 * DragY; painting derives the preview from these, and Items_ changes on release or reset, through
 * Apply, which stores it at once. One timer drives both the opening and the closing slide, with
 * Leaving_ choosing between them. The window deletes itself after closing.
 */
#include "toolbar/toolbar_edit_window.h"

#include <algorithm>
#include <cmath>

#include "core/loc.h"
#include "core/loc_window.h"
#include "platform/graphics.h"
#include "platform/screens.h"
#include "platform/window_style.h"
#include "theme/icons.h"
#include "theme/theme_palette.h"
#include "toolbar/toolbar_config.h"
#include "toolbar/toolbar_edit_model.h"

namespace {

using platform::Color;
using namespace ToolbarEdit;

constexpr int kWidth = 840;
constexpr int kHeight = 400;
constexpr int kCanvasHeight = 340;
// Compared with y inside the canvas, which starts at the window's top left corner, so canvas and
// window coordinates agree.
constexpr int kDragStrip = 62;  // the window moves by the strip above this
constexpr int kTickMs = 16;
// How far below its resting place the window starts on opening and ends on closing.
constexpr int kSlide = 13;
constexpr double kOpenSeconds = 0.22;
constexpr double kCloseSeconds = 0.2;

Color Muted() { return Theme::P(Color::Hex(0x80858F), Color::Hex(0x9AA0AC)); }
Color CapShadow() { return Theme::P(Color::Hex(0x000000, 10), Color::Hex(0x000000, 30)); }
double NowSeconds() { return static_cast<double>(platform::MonotonicMicros()) / 1e6; }

// Measures with the font g has at that moment, so the font size must be set before the call.
std::string Fit(platform::Graphics& g, const std::string& text, double max_width) {
  return FitText([&g](const std::string& t) { return g.TextWidth(t); }, text, max_width);
}

}  // namespace

ToolbarEditWindow::ToolbarEditWindow() : ResetButton("Rétablir par défaut"), DoneButton("Terminé") {
  SetTitle("Personnaliser la barre d'outils");
  Resize(kWidth, kHeight);
  // Equal minimum and maximum keep the size fixed, which the constant positions of canvas and
  // buttons rely on.
  SetMinimumSize(kWidth, kHeight);
  SetMaximumSize(kWidth, kHeight);
  EditCanvas.PlaceIn(*this, {0, 0, kWidth, kCanvasHeight});
  ResetButton.PlaceIn(*this, {20, 356, 160, 28});
  DoneButton.PlaceIn(*this, {710, 356, 110, 28});
  EditCanvas.OnPaint = [this](platform::Graphics& g) { EditCanvas_Paint(g); };
  EditCanvas.OnMouseDown = [this](const platform::MouseEvent& e) { return EditCanvas_MouseDown(e); };
  EditCanvas.OnMouseDrag = [this](const platform::MouseEvent& e) { EditCanvas_MouseDrag(e); };
  EditCanvas.OnMouseUp = [this](const platform::MouseEvent& e) { EditCanvas_MouseUp(e); };
  EditCanvas.OnMouseMove = [this](const platform::MouseEvent& e) { EditCanvas_MouseMove(e); };
  // Resetting takes effect straight away, without a question; Apply skips the store when the
  // default list is already in force.
  ResetButton.OnClicked = [this] {
    Apply(ToolbarConfig::DefaultItems());
    EditCanvas.Invalidate();
  };
  DoneButton.OnClicked = [this] { BeginClose(); };
}

// Creates the editor on first use and afterwards brings the same one forward. The pointer is not
// the caller's to delete, and it is no longer valid after the window has closed.
ToolbarEditWindow* ToolbarEditWindow::ShowOne() {
  if (!ToolbarConfig::EditorWin) {
    auto* editor = new ToolbarEditWindow();
    ToolbarConfig::EditorWin = editor;
    editor->Event_Opening();
  }
  ToolbarConfig::EditorWin->Present();
  return ToolbarConfig::EditorWin;
}

void ToolbarEditWindow::Event_Opening() {
  Loc::Window(*this);
  platform::WindowStyle::StyleCard(this);
  platform::WindowStyle::SetMovableByBackground(this, false);
  Items_ = ToolbarConfig::Current();
  const std::vector<platform::Screen> screens = platform::Screens();
  // Centres on the first screen's work area, leaving out space such as panels. Without a screen
  // the window stays where it is.
  if (!screens.empty()) {
    const platform::Rect area = screens.front().work_area;
    Move(area.x + (area.width - kWidth) / 2, area.y + (area.height - kHeight) / 2);
  }
  // The resting top must be read after centring and before the slide offset is added, because each
  // animation step is computed from it.
  BaseTop = Frame().y;
  platform::WindowStyle::SetAlpha(this, 0);
  Move(Frame().x, BaseTop + kSlide);
  AnimStart = NowSeconds();
  StartTick();
}

void ToolbarEditWindow::Event_Closed() {
  Gone = true;
  // Forgetting the pointer before the delayed deletion lets ShowOne build a new editor in the
  // meantime.
  if (ToolbarConfig::EditorWin == this) ToolbarConfig::EditorWin = nullptr;
  tick_timer_.Cancel();
  // Deletion waits for a later turn of the loop, since this method, and possibly Tick further up
  // the stack, is still running on the object.
  platform::CallLater(0, [this] { delete this; });
}

bool ToolbarEditWindow::Event_KeyDown(const platform::KeyEvent& key) {
  // Escape and Return do the same: changes were stored as they were made, so closing neither
  // confirms nor cancels anything.
  if (key.key == "Escape" || key.key == "Return" || key.key == "KP_Enter") {
    BeginClose();
    return true;
  }
  return false;
}

void ToolbarEditWindow::Apply(const std::vector<std::string>& items) {
  // Compares the joined text before and after, so dropping an item back in its old place neither
  // saves nor makes the toolbars lay out again.
  const std::string before = ToolbarConfig::Join(Items_);
  Items_ = items;
  if (ToolbarConfig::Join(Items_) != before) ToolbarConfig::Store(Items_);
}

// ---- animation ----

void ToolbarEditWindow::BeginClose() {
  // A second Escape or click during the closing slide must not restart its clock.
  if (Leaving_ || Gone) return;
  Leaving_ = true;
  AnimStart = NowSeconds();
  // If an opening tick is still pending this arms nothing; that tick sees Leaving_ and carries on
  // with the closing.
  StartTick();
}

void ToolbarEditWindow::StartTick() {
  if (TickRunning) return;
  TickRunning = true;
  tick_timer_.Start(kTickMs, [this] { Tick(); });
}

void ToolbarEditWindow::Tick() {
  // Cleared before any return, so that StartTick below can arm the next step.
  TickRunning = false;
  if (Gone) return;
  const double t = NowSeconds() - AnimStart;
  const int left = Frame().x;
  if (Leaving_) {
    // Closing starts slowly and speeds up. Halfway, at 0.1 s, p² is 0.25: opacity 0.75 and 3
    // pixels down.
    const double p = t / kCloseSeconds;
    if (p >= 1) {
      Close();
      return;
    }
    platform::WindowStyle::SetAlpha(this, 1 - p * p);
    Move(left, BaseTop + static_cast<int>(std::lround(p * p * kSlide)));
  } else {
    const double p = t / kOpenSeconds;
    // The last step sets the exact end values and arms no timer; elapsed time may overshoot the
    // duration.
    if (p >= 1) {
      platform::WindowStyle::SetAlpha(this, 1);
      Move(left, BaseTop);
      return;
    }
    // Opening starts fast and slows down. Halfway, at 0.11 s, e is 0.875, which leaves the window
    // 2 pixels below its place.
    const double e = 1 - std::pow(1 - p, 3);
    platform::WindowStyle::SetAlpha(this, e);
    Move(left, BaseTop + static_cast<int>(std::lround(kSlide * (1 - e))));
  }
  StartTick();
}

// ---- painting ----

void ToolbarEditWindow::PaintCap(platform::Graphics& g, const std::string& kind, double x, double y) {
  // Takes its width from the same ItemW as the hit tests, so a change of size there moves both the
  // drawing and the press area.
  const int w = ItemW(kind);
  g.SetColor(CapShadow());
  g.FillRoundRect(x - 1, y + 1, w + 2, 32, 16);
  g.SetColor(Theme::Capsule());
  g.FillRoundRect(x, y, w, 30, 15);
  if (kind != "addr") {
    Icons::DrawItemAt(g, kind, x + w / 2.0, y + 15, true);
    return;
  }
  Icons::DrawToolIconAt(g, "info", x + 18, y + 15, true, false);
  Icons::DrawToolIconAt(g, "reload", x + w - 46, y + 15, true, false);
  Icons::DrawToolIconAt(g, "star", x + w - 18, y + 15, true, false);
  g.SetFontSize(11);
  g.SetBold(false);
  g.SetColor(Color::Hex(0x8E93A0));
  // The width left for the text is 170 of the 270, which keeps it clear of the icon on the left
  // and the two on the right.
  const std::string text = Fit(g, Loc::T("Rechercher ou entrer une adresse web"), w - 100);
  g.DrawText(text, x + (w - g.TextWidth(text)) / 2, y + 19);
}

void ToolbarEditWindow::EditCanvas_Paint(platform::Graphics& g) {
  const int width = static_cast<int>(g.Width());
  g.SetFont(platform::Font{});
  g.SetFontSize(15);
  g.SetBold(true);
  g.SetColor(Theme::Ink());
  g.DrawText(Loc::T("Personnalisez votre barre d'outils"), 24, 30);
  g.SetFontSize(12);
  g.SetBold(false);
  g.SetColor(Muted());
  g.DrawText(Loc::T("Faites glisser vos éléments favoris dans la barre d'outils, ou hors de la barre pour les "
                    "retirer."),
             24, 52);

  List palette = Palette(Items_);
  // Items_ still holds the dragged item, so Palette leaves it out. Adding it at the end shows that
  // a release here would move it to the palette, where it then takes its regular place. The
  // address cannot be removed and gets no such tile.
  if (Dragging && DragFromBar && DragKind != "addr" && !OverBar(DragX, DragY, width)) palette.push_back(DragKind);
  if (palette.empty()) {
    g.SetFontSize(12);
    g.SetColor(Muted());
    g.DrawText(Loc::T("Tous les éléments sont déjà dans la barre d'outils."), 24, 110);
  }
  for (int i = 0; i < static_cast<int>(palette.size()); ++i) {
    const std::string& kind = palette[static_cast<std::size_t>(i)];
    // Skipping the drawing while keeping the index stops the other tiles from moving up during the
    // drag.
    if (Dragging && !DragFromBar && kind == DragKind) continue;  // its place stays empty
    const int left = TileLeft(i);
    const int top = TileTop(i);
    g.SetColor(Theme::P(Color::Hex(0xF1F1F4), Color::Hex(0x2C2D33)));
    g.FillRoundRect(left, top, kTileW, kTileH, 6);
    Icons::DrawItemAt(g, kind, left + 46, top + 30, true);
    g.SetFontSize(11);
    g.SetColor(Theme::Ink());
    const std::string label = Fit(g, ToolbarConfig::ItemName(kind), 84);
    g.DrawText(label, left + (kTileW - g.TextWidth(label)) / 2, top + 64);
  }

  g.SetColor(Theme::P(Color::Hex(0xEBEBEF), Color::Hex(0x24252A)));
  g.FillRoundRect(16, 270, width - 32, 46, 8);
  // The same steps as in Released, so the caret stands exactly where the drop will land. With -1
  // no caret is drawn.
  const List bar = WithoutDragged(Items_, Dragging, DragFromBar, DragKind);
  const int insert = Dragging && OverBar(DragX, DragY, width) ? InsertIndex(bar, DragX) : -1;
  int x = kBarFirst;
  // Takes the left edge of the next item: the 3-pixel mark sits inside the 6-pixel gap before it,
  // from at - 5 to at - 2.
  auto caret = [&](int at) {
    g.SetColor(Theme::Accent());
    g.FillRoundRect(at - 5, 276, 3, 34, 1.5);
  };
  for (int j = 0; j < static_cast<int>(bar.size()); ++j) {
    if (j == insert) {
      caret(x);
      // The items after the caret move right by one gap to make room for it; this affects the
      // drawing alone, not the index.
      x += kItemGap;
    }
    PaintCap(g, bar[static_cast<std::size_t>(j)], x, kBarTop);
    x += ItemW(bar[static_cast<std::size_t>(j)]) + kItemGap;
  }
  // An insertion after the last item is never met in the loop; this also covers a bar emptied by
  // dragging its only item.
  if (insert == static_cast<int>(bar.size())) caret(x);

  // The fixed right-hand capsule; a long bar runs under it.
  g.SetColor(CapShadow());
  g.FillRoundRect(width - 135, 279, 110, 32, 16);
  g.SetColor(Theme::Capsule());
  g.FillRoundRect(width - 134, 278, 108, 30, 15);
  Icons::DrawToolIconAt(g, "favhub", width - 114, 293, true, false);
  Icons::DrawToolIconAt(g, "download", width - 80, 293, true, false);
  Icons::DrawToolIconAt(g, "more", width - 46, 293, true, false);

  g.SetFontSize(11);
  g.SetColor(Muted());
  g.DrawText(Loc::T("Les capsules d'adresse (avec actualiser et favori) et de droite (favoris, téléchargements, "
                    "plus) restent telles quelles."),
             24, 336);
  // Painted last so that it floats above everything, with its centre at the pointer.
  if (Dragging) PaintCap(g, DragKind, DragX - ItemW(DragKind) / 2.0, DragY - 15);
}

// ---- mouse ----

bool ToolbarEditWindow::EditCanvas_MouseDown(const platform::MouseEvent& e) {
  // A new press drops whatever an earlier drag left behind, in case its release never arrived.
  Dragging = false;
  DragKind.clear();
  // Below the strip a drag must move an item, not the window, even if no mouse move came first to
  // switch this off.
  if (e.y >= kDragStrip) platform::WindowStyle::SetMovableByBackground(this, false);
  const int item = BarItemAt(Items_, e.x, e.y);
  const List palette = Palette(Items_);
  // The bar is asked first, and the palette only when no bar item was hit, so a press picks up one
  // thing at most.
  const int tile = item < 0 ? TileAt(palette, e.x, e.y) : -1;
  if (item >= 0 || tile >= 0) {
    DragKind = item >= 0 ? Items_[static_cast<std::size_t>(item)] : palette[static_cast<std::size_t>(tile)];
    DragFromBar = item >= 0;
    DragX = e.x;
    DragY = e.y;
    Dragging = true;
    EditCanvas.Invalidate();
  } else if (e.y < kDragStrip) {
    BeginMoveDrag();  // the strip above the instruction line moves the window
  }
  return true;
}

void ToolbarEditWindow::EditCanvas_MouseMove(const platform::MouseEvent& e) {
  // While an item is dragged the setting stays as it is, even when the pointer passes over the
  // strip.
  if (!Dragging) platform::WindowStyle::SetMovableByBackground(this, e.y < kDragStrip);
}

void ToolbarEditWindow::EditCanvas_MouseDrag(const platform::MouseEvent& e) {
  if (!Dragging) return;
  DragX = e.x;
  DragY = e.y;
  EditCanvas.Invalidate();
}

void ToolbarEditWindow::EditCanvas_MouseUp(const platform::MouseEvent& e) {
  if (!Dragging) return;
  DragX = e.x;
  DragY = e.y;
  // Has to come before the drag fields are cleared, as it reads DragKind. Items_ is still the full
  // list, from which Released removes the dragged item itself.
  const std::optional<List> list = Released(Items_, DragKind, DragFromBar, e.x, e.y, EditCanvas.Frame().width);
  Dragging = false;
  DragKind.clear();
  if (list) Apply(*list);
  // Needed even when nothing was applied, to erase the floating item and the caret.
  EditCanvas.Invalidate();
}
