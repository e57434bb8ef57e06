// The address capsule's behaviour: keys, inline completion, focus, the
// suggestion card's hosting and the painted idle address with its security icon.
#include "addressbar/address_bar.h"

#include <algorithm>

#include "core/text.h"
#include "platform/canvas.h"
#include "platform/graphics.h"
#include "platform/input.h"
#include "platform/text_field.h"
#include "tab/habits.h"
#include "theme/hover_fill.h"
#include "theme/icons.h"
#include "theme/theme_palette.h"
#include "toolbar/toolbar.h"

namespace {

using platform::Color;

// The card's back lies this far below the capsule and beyond the security icon.
constexpr int kCardGap = 6;
constexpr int kCardBottomMargin = 20;
// The panel's margins around the card, where the shadow is painted.
constexpr int kPanelSide = 16;
constexpr int kPanelTop = 4;
constexpr int kPanelBottom = 24;
constexpr double kCardRadius = 15;

int CharCount(const std::string& text) {
  return static_cast<int>(std::count_if(text.begin(), text.end(), [](char c) {
    return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  }));
}

// Keys that only change what other keys do: pressed alone they type nothing.
bool IsModifierKey(const std::string& key) {
  return key.ends_with("_L") || key.ends_with("_R") || key.ends_with("_Lock") ||
         key.starts_with("ISO_Level") || key == "Multi_key";
}

Color Muted() { return Theme::P(Color::Hex(0x8A8A92), Color::Hex(0x9C9CA6)); }

}  // namespace

std::optional<Completion> CompleteInline(const std::string& previous, const std::string& text,
                                         const std::function<std::string(const std::string&)>& suggest) {
  if (CharCount(previous) >= CharCount(text) || !Text::StartsWithNoCase(text, previous)) return std::nullopt;
  const std::string suggestion = suggest(text);
  if (suggestion.empty() || Text::EqualsNoCase(suggestion, text)) return std::nullopt;
  const int typed = CharCount(text);
  return Completion{suggestion, typed, CharCount(suggestion) - typed};
}

AddressBar::AddressBar(AddressBarHost& host, WindowBasics& window, AddressBarControls controls,
                       const FavoritesStore& favorites, Toolbar& tools)
    : host_(host), window_(window), c_(controls), tools_(tools), model_(favorites) {}

AddressBar::~AddressBar() {
  c_.field.OnKeyDown = nullptr;
  c_.field.OnTextChanged = nullptr;
  c_.field.OnFocusIn = nullptr;
  c_.field.OnFocusOut = nullptr;
  for (platform::Canvas* canvas : {&c_.display, &c_.security, &c_.back, &c_.panel}) {
    canvas->OnPaint = nullptr;
    canvas->OnMouseDown = nullptr;
    canvas->OnMouseMove = nullptr;
    canvas->OnMouseEnter = nullptr;
    canvas->OnMouseExit = nullptr;
  }
}

void AddressBar::Bind() {
  c_.field.OnKeyDown = [this](const platform::KeyEvent& e) { return FieldKeyDown(e); };
  c_.field.OnTextChanged = [this] { FieldTextChanged(); };
  c_.field.OnFocusIn = [this] { FieldFocusReceived(); };
  c_.field.OnFocusOut = [this] { FieldFocusLost(); };
  c_.back.OnPaint = [this](platform::Graphics& g) { BackPaint(g); };
  c_.panel.OnPaint = [this](platform::Graphics& g) { PanelPaint(g); };
  c_.panel.OnMouseDown = [this](const platform::MouseEvent& e) { return PanelMouseDown(e); };
  c_.panel.OnMouseMove = [this](const platform::MouseEvent& e) { PanelMouseMove(e); };
  c_.panel.OnMouseExit = [this] { PanelMouseExit(); };
  c_.display.OnPaint = [this](platform::Graphics& g) { DisplayPaint(g); };
  c_.display.OnMouseDown = [this](const platform::MouseEvent&) { return DisplayMouseDown(); };
  c_.security.OnPaint = [this](platform::Graphics& g) { SecurityPaint(g); };
  c_.security.OnMouseEnter = [this] { SecurityMouseEnter(); };
  c_.security.OnMouseExit = [this] { SecurityMouseExit(); };
  c_.security.OnMouseDown = [this](const platform::MouseEvent&) {
    host_.ShowSiteInfo();
    return true;
  };
}

// ---- the field ----

bool AddressBar::FieldKeyDown(const platform::KeyEvent& e) {
  const std::string& key = e.key;
  if ((key == "Down" || key == "KP_Down") && CardShown()) {
    model_.Move(1);
    return true;
  }
  if ((key == "Up" || key == "KP_Up") && CardShown()) {
    model_.Move(-1);
    return true;
  }
  if (key == "Return" || key == "KP_Enter" || key == "ISO_Enter" || key == "Linefeed") {
    ReturnPressed();
    return true;
  }
  if (key == "Escape") {
    HideSuggest();
    editing_ = false;
    window_.RefreshUI();
    return true;
  }
  if (!IsModifierKey(key)) editing_ = true;
  return false;
}

void AddressBar::ReturnPressed() {
  HideSuggest();
  editing_ = false;
  const std::string whole = c_.field.Text();
  const std::string t = Text::Trim(whole);
  const std::size_t dot = t.find('.');
  // Only what looks like a host typed by hand teaches the habits.
  if (t.find(' ') == std::string::npos && dot != std::string::npos && dot > 0 && !window_.PrivateWindow())
    Habits::Learn(host_.NormalizeURL(t), true);
  window_.NavigateTo(whole);
}

void AddressBar::FieldTextChanged() {
  if (completing_) return;
  const std::string text = c_.field.Text();
  // The window's own write arriving late.
  if (!last_suggestion_.empty() && Text::EqualsNoCase(text, last_suggestion_)) return;
  const std::string previous = typed_before_;
  typed_before_ = text;
  if (!focused_ || !editing_) return;
  bool completed = false;
  if (auto completion = CompleteInline(previous, text, Habits::Suggest)) {
    last_suggestion_ = completion->text;
    SetFieldText(completion->text);
    // The field places its caret after the typed character once this change is
    // handled, which drops any selection made now: the tail is selected just after.
    const int from = completion->select_from;
    const int to = from + completion->select_length;
    select_timer_.Start(0, [this, done = completion->text, from, to] {
      // The caret stays on the typed side, the tail selected towards the end.
      if (c_.field.Text() == done) c_.field.Select(to, from);
    });
    completed = true;
  }
  model_.Update(this, text, completed);
}

void AddressBar::FieldFocusReceived() {
  typed_before_.clear();
  last_suggestion_.clear();
  c_.field.SelectAll();
  focused_ = true;
  model_.Prepare();
  UpdateAddressDisplay();
  host_.RepaintCapsule();
}

void AddressBar::FieldFocusLost() {
  HideSuggest();
  editing_ = false;
  focused_ = false;
  UpdateAddressDisplay();
  host_.RepaintCapsule();
}

void AddressBar::FocusField() {
  typed_before_.clear();
  last_suggestion_.clear();
  c_.field.GrabFocus();
  c_.field.SelectAll();
}

void AddressBar::SetFieldText(const std::string& text) {
  // The field reports its own change (twice: the old text goes, the new comes).
  completing_ = true;
  c_.field.SetText(text);
  completing_ = false;
}

// ---- the card ----

bool AddressBar::IsPrivateWindow() const { return window_.PrivateWindow(); }

bool AddressBar::CardShown() const { return c_.panel.IsVisible(); }

std::string AddressBar::Text() const { return c_.field.Text(); }

void AddressBar::SetText(const std::string& text) { c_.field.SetText(text); }

void AddressBar::HideCard() {
  if (c_.panel.IsVisible()) c_.panel.SetVisible(false);
  if (c_.back.IsVisible()) c_.back.SetVisible(false);
}

void AddressBar::HideSuggest() {
  HideCard();
  model_.Close();
}

void AddressBar::SuggestChanged() {
  if (window_.IsClosing()) return;
  if (model_.RowCount() == 0) {
    // The model stays with this window: the engine's answer may still bring rows.
    HideCard();
    return;
  }
  PlaceSuggest();
  if (!CardShown()) {
    // Over the page: the back first, the panel above it.
    c_.back.SetVisible(true);
    c_.back.BringToFront();
    c_.panel.SetVisible(true);
    c_.panel.BringToFront();
  }
  c_.back.Invalidate();
  c_.panel.Invalidate();
}

void AddressBar::SuggestSelectionChanged(const std::string& text) {
  if (window_.IsClosing()) return;
  last_suggestion_ = text;
  typed_before_ = text;
  SetFieldText(text);  // the caret at the end, nothing selected
  c_.panel.Invalidate();
}

void AddressBar::PlaceSuggest() {
  const int s = c_.security.Frame().x;
  const platform::Rect d = c_.display.Frame();
  const int left = s - kCardGap;
  const int top = d.y + d.height + kCardGap;
  const int width = d.x + d.width + 4 - left;
  const int height = model_.PanelHeight(window_.ContentSize().height - top - kCardBottomMargin);
  c_.back.SetFrame({left, top, width, height});
  c_.panel.SetFrame(
      {left - kPanelSide, top - kPanelTop, width + 2 * kPanelSide, height + kPanelTop + kPanelBottom});
}

void AddressBar::PickSuggest(int row) {
  const std::string fill = model_.FillAt(row);
  if (fill.empty()) return;
  HideSuggest();
  editing_ = false;
  last_suggestion_ = fill;
  SetFieldText(fill);
  window_.NavigateTo(fill);
}

void AddressBar::BackPaint(platform::Graphics& g) {
  g.SetColor(Theme::Panel());
  g.FillRoundRect(0, 0, g.Width(), g.Height(), kCardRadius);
}

void AddressBar::PanelPaint(platform::Graphics& g) {
  if (model_.Owner != this) return;
  model_.Draw(g, kPanelSide, kPanelTop, g.Width() - 2 * kPanelSide, g.Height() - kPanelTop - kPanelBottom);
}

bool AddressBar::PanelMouseDown(const platform::MouseEvent& e) {
  if (e.button != 1) return true;
  const int row = model_.RowAtY(e.y - kPanelTop);
  if (row >= 0) PickSuggest(row);
  return true;  // a press on a header or between rows does nothing, and nothing beneath sees it
}

void AddressBar::PanelMouseMove(const platform::MouseEvent& e) {
  if (model_.SetHover(model_.RowAtY(e.y - kPanelTop))) c_.panel.Invalidate();
}

void AddressBar::PanelMouseExit() {
  if (model_.SetHover(-1)) c_.panel.Invalidate();
}

// ---- the idle display and the security icon ----

void AddressBar::UpdateAddressDisplay() {
  const bool show = !focused_ && !c_.field.Text().empty();
  if (c_.display.IsVisible() != show) c_.display.SetVisible(show);
  if (show) c_.display.Invalidate();
}

int AddressBar::SecurityState() { return AddressView::SecurityState(host_.CurrentPage()); }

void AddressBar::DisplayPaint(platform::Graphics& g) {
  const double w = g.Width();
  const double h = g.Height();
  g.SetColor(Theme::Capsule());
  g.FillRect(0, 0, w, h);
  const AddressView::Parts parts = AddressView::SplitAddress(c_.field.Text());
  platform::Font font;
  font.size = 13;
  g.SetFont(font);
  const double hw = g.TextWidth(parts[0] + parts[1] + parts[2]);
  // Only the rest is shortened: the host keeps its full width.
  const std::string rest = Omnibox::Fit(g, parts[3], w - 16 - hw);
  double x = std::max(8.0, (w - (hw + g.TextWidth(rest))) / 2);
  const double baseline = h / 2 + 5;
  const std::pair<const std::string&, Color> pieces[] = {
      {parts[0], Muted()}, {parts[1], Muted()}, {parts[2], Theme::Ink()}, {rest, Muted()}};
  for (const auto& [text, colour] : pieces) {
    if (text.empty()) continue;
    g.SetColor(colour);
    g.DrawText(text, x, baseline);
    x += g.TextWidth(text);
  }
}

bool AddressBar::DisplayMouseDown() {
  focused_ = true;
  typed_before_.clear();
  last_suggestion_.clear();
  UpdateAddressDisplay();
  c_.field.GrabFocus();
  c_.field.SelectAll();
  host_.RepaintCapsule();
  return true;
}

void AddressBar::SecurityPaint(platform::Graphics& g) {
  const double w = g.Width();
  const double h = g.Height();
  if (tools_.Hover() == "security")
    HoverFill::Draw(g, (w - 24) / 2, (h - 24) / 2, 24, 24, 12, tools_.HoverLevel(), false);
  switch (SecurityState()) {
    case AddressView::kSecure:
      Icons::DrawLock(g, 8, 7, 12, 14, Icons::kSecureGreen, false);
      break;
    case AddressView::kNotSecure:
      Icons::DrawLock(g, 6, 8, 12, 14, Color::Hex(0xC5221F), true);
      break;
    default:
      Icons::DrawInfo(g, 6, 6, 16, Color::Hex(0x6B6F78));
      break;
  }
}

void AddressBar::SecurityMouseEnter() { tools_.MouseEnter("security"); }

void AddressBar::SecurityMouseExit() { tools_.MouseExit("security"); }
