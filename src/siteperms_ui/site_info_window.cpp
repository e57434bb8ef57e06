#include "siteperms_ui/site_info_window.h"

#include <cmath>

#include "core/loc.h"
#include "core/loc_window.h"
#include "core/text.h"
#include "platform/loop.h"
#include "platform/window_style.h"
#include "theme/theme_palette.h"

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr int kPad = 24;
constexpr int kTextLeft = 84;     // title, host
constexpr int kRowLeft = 40;      // labels and values inside the panel
constexpr int kValueWidth = 300;
constexpr int kLine = 17;
constexpr int kRowPad = 28;    // a row: its label and the room around its lines
constexpr int kSentenceTop = 96;  // first baseline of the sentence
constexpr int kOkW = 100, kOkH = 34;

platform::Font FontOf(double size, bool bold = false) {
  platform::Font font;
  font.size = size;
  font.bold = bold;
  return font;
}

}  // namespace

SiteInfoWindow::SiteInfoWindow() {
  SetTitle("Sécurité du site");
  Resize(kWidth, height_);
  Card.SetOpaque(false);
  Card.SetAnchors({true, true, true, true});
  Card.PlaceIn(*this, {0, 0, kWidth, height_});
  Card.OnPaint = [this](platform::Graphics& g) { Card_Paint(g); };
  Card.OnMouseDown = [this](const platform::MouseEvent& e) { return Card_MouseDown(e); };
  Card.OnMouseUp = [this](const platform::MouseEvent& e) { Card_MouseUp(e); };
  Card.OnMouseMove = [this](const platform::MouseEvent& e) { Card_MouseMove(e); };
  Card.OnMouseExit = [this] {
    ok_hover_ = ok_pressed_ = false;
    Card.Invalidate();
  };
}

SiteInfoWindow* SiteInfoWindow::Make() {
  auto* window = new SiteInfoWindow();
  window->Event_Opening();
  return window;
}

void SiteInfoWindow::Event_Opening() {
  Loc::Window(*this);
  platform::WindowStyle::StyleCard(this);
}

std::vector<std::string> SiteInfoWindow::WrapText(const std::string& text, const platform::Font& font,
                                                  double max_width) {
  auto width = [&font](const std::string& s) { return platform::MeasureText(s, font).width; };
  // Cuts at code-point boundaries only.
  auto prefix_fitting = [&](const std::string& word) {
    std::size_t end = word.size();
    while (end > 1) {
      std::size_t cut = end - 1;
      while (cut > 0 && (static_cast<unsigned char>(word[cut]) & 0xC0) == 0x80) --cut;
      if (cut == 0) break;
      if (width(word.substr(0, end)) <= max_width) break;
      end = cut;
    }
    return end;
  };
  std::vector<std::string> lines;
  std::string line;
  for (std::string word : Text::Split(text, ' ')) {
    while (width(word) > max_width && word.size() > 1) {
      if (!line.empty()) lines.push_back(std::move(line)), line.clear();
      const std::size_t end = prefix_fitting(word);
      if (end >= word.size()) break;
      lines.push_back(word.substr(0, end));
      word = word.substr(end);
    }
    const std::string candidate = line.empty() ? word : line + " " + word;
    if (!line.empty() && width(candidate) > max_width) {
      lines.push_back(std::move(line));
      line = word;
    } else {
      line = candidate;
    }
  }
  if (!line.empty()) lines.push_back(line);
  if (lines.empty()) lines.emplace_back();
  return lines;
}

void SiteInfoWindow::Setup(const std::string& url,
                           std::function<std::optional<platform::CertificateInfo>()> certificate) {
  report_.Certificate = std::move(certificate);
  report_.Relayout = [this] { Relayout(); };
  report_.Setup(url);
  Relayout();
}

void SiteInfoWindow::Relayout() {
  sentence_ = WrapText(report_.Sentence(), FontOf(13), kWidth - 2 * kPad);
  rows_.clear();
  rows_height_ = 0;
  for (const SiteInfo::Row& row : report_.Rows) {
    rows_.push_back({row.label, WrapText(row.value, FontOf(13), kValueWidth)});
    rows_height_ += kRowPad + kLine * static_cast<int>(rows_.back().lines.size());
  }
  rows_top_ = kSentenceTop + kLine * static_cast<int>(sentence_.size()) + 8;
  height_ = rows_top_ + rows_height_ + 16 + kOkH + kPad;
  Resize(kWidth, height_);
  Card.SetFrame({0, 0, kWidth, height_});
  Card.Invalidate();
}

platform::Rect SiteInfoWindow::OkFrame() const {
  return {kWidth - kPad - kOkW, height_ - kPad - kOkH, kOkW, kOkH};
}

void SiteInfoWindow::DrawBadge(platform::Graphics& g, double x, double y) {
  const bool good = report_.IsSecure && report_.CertValid;
  g.SetColor(good ? Theme::InkFor(26, 140, 60, 1) : Theme::InkFor(200, 40, 35, 1));
  g.FillOval(x, y, 44, 44);
  // The padlock, shut for an encrypted connection.
  g.SetColor(platform::Color::Hex(0xFFFFFF));
  g.FillRoundRect(x + 13, y + 20, 18, 14, 3);
  g.SetPenWidth(2.4);
  platform::Path shackle;
  const double cx = x + 22, r = 5.5, lift = report_.IsSecure ? 0 : 5, top = y + 15 - lift;
  // Shut: both legs in the body; open: lifted, its left leg free.
  shackle.MoveTo(cx - r, report_.IsSecure ? y + 20 : top + 3);
  shackle.LineTo(cx - r, top);
  shackle.Arc(cx, top, r, kPi, 2 * kPi);
  shackle.LineTo(cx + r, y + 20);
  g.StrokePath(shackle);
  g.SetPenWidth(1);
}

void SiteInfoWindow::Card_Paint(platform::Graphics& g) {
  DrawBadge(g, kPad, kPad);
  g.SetFont(FontOf(16, true));
  g.SetColor(Theme::InkFor(29, 29, 31, 1));
  g.DrawText(report_.Title(), kTextLeft, kPad + 18, kWidth - kTextLeft - kPad);
  g.SetFont(FontOf(12));
  g.SetColor(Theme::InkFor(110, 110, 118, 1));
  g.DrawText(report_.Host, kTextLeft, kPad + 38, kWidth - kTextLeft - kPad);
  g.SetFont(FontOf(13));
  g.SetColor(Theme::InkFor(29, 29, 31, 1));
  for (std::size_t i = 0; i < sentence_.size(); ++i)
    g.DrawText(sentence_[i], kPad, kSentenceTop + kLine * static_cast<double>(i));

  if (!rows_.empty()) {
    g.SetColor(Theme::InkFor(255, 255, 255, 0.58));
    g.FillRoundRect(kPad, rows_top_, kWidth - 2 * kPad, rows_height_, 7);
  }
  double y = rows_top_;
  for (std::size_t i = 0; i < rows_.size(); ++i) {
    const LaidRow& row = rows_[i];
    if (i > 0) {
      g.SetColor(Theme::InkFor(0, 0, 0, 0.07));
      g.DrawLine(kRowLeft, y, kWidth - kRowLeft, y);
    }
    g.SetFont(FontOf(11));
    g.SetColor(Theme::InkFor(110, 110, 118, 1));
    g.DrawText(row.label, kRowLeft, y + 19);
    g.SetFont(FontOf(13));
    const bool red = (row.label == Loc::T("Certificat") && report_.IsSecure && !report_.CertValid) ||
                     row.label == Loc::T("Risque");
    g.SetColor(red ? Theme::InkFor(200, 40, 35, 1) : Theme::InkFor(29, 29, 31, 1));
    for (std::size_t l = 0; l < row.lines.size(); ++l)
      g.DrawText(row.lines[l], kRowLeft, y + 37 + kLine * static_cast<double>(l));
    y += kRowPad + kLine * static_cast<double>(row.lines.size());
  }

  const platform::Rect ok = OkFrame();
  g.SetColor(ok_pressed_ ? platform::Color::RGB(10, 79, 168)
             : ok_hover_ ? platform::Color::RGB(30, 120, 232)
                         : platform::Color::RGB(10, 100, 216));
  g.FillRoundRect(ok.x, ok.y, ok.width, ok.height, 8.5);
  g.SetFont(FontOf(13, true));
  g.SetColor(platform::Color::Hex(0xFFFFFF));
  g.DrawText("OK", ok.x + (ok.width - g.TextWidth("OK")) / 2, ok.y + 22);
}

bool SiteInfoWindow::Card_MouseDown(const platform::MouseEvent& e) {
  const platform::Rect ok = OkFrame();
  ok_pressed_ = e.x >= ok.x && e.x <= ok.x + ok.width && e.y >= ok.y && e.y <= ok.y + ok.height;
  Card.Invalidate();
  if (!ok_pressed_) platform::WindowStyle::StartDrag(this);
  return ok_pressed_;
}

void SiteInfoWindow::Card_MouseUp(const platform::MouseEvent& e) {
  const bool pressed = ok_pressed_;
  ok_pressed_ = false;
  Card.Invalidate();
  const platform::Rect ok = OkFrame();
  if (pressed && e.x >= ok.x && e.x <= ok.x + ok.width && e.y >= ok.y && e.y <= ok.y + ok.height) Close();
}

void SiteInfoWindow::Card_MouseMove(const platform::MouseEvent& e) {
  const platform::Rect ok = OkFrame();
  const bool over = e.x >= ok.x && e.x <= ok.x + ok.width && e.y >= ok.y && e.y <= ok.y + ok.height;
  if (over == ok_hover_) return;
  ok_hover_ = over;
  Card.Invalidate();
}

void SiteInfoWindow::Event_Activated() { shown_ = true; }

// Only once it has had the focus: showing it may pass through a deactivation.
void SiteInfoWindow::Event_Deactivated() {
  if (shown_ && !closed_) Close();
}

void SiteInfoWindow::Event_Closed() {
  closed_ = true;
  report_.Close();
  platform::CallLater(0, [this] { delete this; });
}

bool SiteInfoWindow::Event_KeyDown(const platform::KeyEvent& e) {
  if (e.key != "Return" && e.key != "KP_Enter" && e.key != "Escape") return false;
  Close();
  return true;
}
