#include "downloads_ui/downloads_panel.h"

#include <algorithm>
#include <cmath>

#include "core/loc.h"
#include "core/text.h"
#include "downloads/download_item.h"
#include "downloads/download_manager.h"
#include "pageservices/zelto_link.h"
#include "platform/files.h"
#include "platform/text_case.h"
#include "theme/theme_palette.h"

namespace {

using platform::Color;
constexpr double W = DownloadsPanel::kWidth;
constexpr double kPi = 3.14159265358979323846;

platform::Font FontOf(double size, bool bold = false) {
  platform::Font font;
  font.size = size;
  font.bold = bold;
  return font;
}

double RowTop(int row) { return DownloadsPanel::kHeader + DownloadsPanel::kPitch * row; }

}  // namespace

std::vector<std::shared_ptr<DownloadItem>> DownloadsPanel::VisibleItems(bool private_windows) {
  std::vector<std::shared_ptr<DownloadItem>> visible;
  const auto items = DownloadManager::Listed(private_windows);
  for (std::size_t i = items.size(); i-- > 0 && visible.size() < kMaxRows;) visible.push_back(items[i]);
  return visible;
}

int DownloadsPanel::RowAt(int y, bool private_windows) {
  if (y < kHeader) return -1;
  const int row = (y - kHeader) / kPitch;
  return row < static_cast<int>(VisibleItems(private_windows).size()) ? row : -1;
}

bool DownloadsPanel::Completed(const DownloadItem& item) {
  return item.Finished && item.Status == Loc::T("Terminé");
}

int DownloadsPanel::HeightNow(bool private_windows) {
  const std::size_t n = VisibleItems(private_windows).size();
  return n == 0 ? kEmptyHeight : 60 + kPitch * static_cast<int>(n);
}

std::string DownloadsPanel::IconLabel(const std::string& name) {
  const std::size_t first = name.find('.');
  if (first == std::string::npos || first == 0) return "";
  return platform::text::Upper(name.substr(name.rfind('.') + 1));
}

bool DownloadsPanel::IsArchive(const std::string& label) {
  return label == "ZIP" || label == "RAR" || label == "7Z" || label == "GZ" || label == "TAR";
}

void DownloadsPanel::RefreshPanel() {
  host_.SetPanelHeight(HeightNow(PrivateWindows));
  host_.RepaintPanel();
}

void DownloadsPanel::Paint(platform::Graphics& g) {
  g.SetFont(FontOf(14, true));
  g.SetColor(Theme::Ink());
  const std::string title = Loc::T("Téléchargements");
  g.DrawText(title, (W - g.TextWidth(title)) / 2, 33);

  g.SetColor(Theme::Wash(234));
  g.FillRoundRect(W - 92, 12, 78, 26, 6);
  g.SetFont(FontOf(13));
  g.SetColor(Theme::P(Color::Hex(0x3A3A3F), Color::Hex(0xD8DAE0)));
  const std::string clear = Loc::T("Effacer");
  g.DrawText(clear, W - 92 + (78 - g.TextWidth(clear)) / 2, 30);

  const auto visible = VisibleItems(PrivateWindows);
  if (visible.empty()) {
    const std::string none = Loc::T("Aucun téléchargement récent");
    g.SetColor(Theme::Mut());
    g.DrawText(none, (W - g.TextWidth(none)) / 2, 84);
    return;
  }
  for (std::size_t i = 0; i < visible.size(); ++i) PaintRow(g, *visible[i], static_cast<int>(i));
}

void DownloadsPanel::PaintRow(platform::Graphics& g, const DownloadItem& item, int row) {
  const double t = RowTop(row), c = t + 38, text_width = W - 144;
  if (row == HoverRow) {
    g.SetColor(Theme::Wash(247));
    g.FillRoundRect(8, t + 2, W - 16, 72, 6);
  }
  if (row > 0) {
    g.SetColor(Theme::Wash(232));
    g.DrawLine(66, t, W - 22, t);
  }
  DrawDocIcon(g, 22, t + 18, item.FileName);
  const bool completed = Completed(item);
  if (completed) {
    g.SetFont(FontOf(14));
    g.SetColor(Theme::Ink());
    g.DrawText(item.FileName, 66, t + 34, text_width);
    g.SetFont(FontOf(12));
    g.SetColor(Theme::Mut());
    g.DrawText(DownloadManager::DetailText(item), 66, t + 53, text_width);
  } else {
    g.SetFont(FontOf(14));
    g.SetColor(Theme::Ink());
    g.DrawText(item.FileName, 66, t + 26, text_width);
    g.SetColor(Theme::Wash(228));
    g.FillRoundRect(66, t + 34, text_width, 5, 2.5);
    const double share =
        item.Total < 1 ? 0.12 : static_cast<double>(item.Received) / static_cast<double>(item.Total);
    g.SetColor(item.Finished ? Theme::P(Color::Hex(0x9A9AA0), Color::Hex(0x7C7E88))
                             : Theme::P(Color::Hex(0x2F6FED), Color::Hex(0x4C8DFF)));
    g.FillRoundRect(66, t + 34, std::max(5.0, text_width * std::min(share, 1.0)), 5, 2.5);
    g.SetFont(FontOf(11));
    g.SetColor(item.Finished && !item.Stopped ? Theme::P(Color::Hex(0xC5221F), Color::Hex(0xFF6B63))
                                              : Theme::Mut());
    g.DrawText(DownloadManager::DetailText(item), 66, t + 56, W - 82);
  }
  if (!item.Finished)
    DrawCircleButton(g, W - 62, c, "stop");
  else if (item.CanResume())
    DrawCircleButton(g, W - 62, c, "resume");
  DrawCircleButton(g, W - 28, c, "reveal");
  if (completed && ZeltoLink::IsPDFFile(item.Target))
    DrawZeltoIcon(g, W - 109, c - 13, host_.ZeltoInstalled());
}

void DownloadsPanel::DrawDocIcon(platform::Graphics& g, double x, double y, const std::string& name) {
  g.SetColor(Theme::P(Color::RGB(255, 255, 255, 30), Color::RGB(70, 72, 80, 40)));
  g.FillRoundRect(x, y, 32, 40, 3);
  g.SetColor(Theme::Wash(218));
  g.StrokeRoundRect(x + 0.5, y + 0.5, 31, 39, 3);
  g.SetColor(Theme::Wash(228));
  g.DrawLine(x + 22, y + 1, x + 31, y + 10);
  g.DrawLine(x + 22, y + 1, x + 22, y + 10);
  g.DrawLine(x + 22, y + 10, x + 31, y + 10);
  const std::string label = IconLabel(name);
  if (label.empty()) return;
  g.SetColor(Theme::P(Color::Hex(0xA6A6AC), Color::Hex(0x8E9099)));
  if (IsArchive(label)) {
    for (int k = 0; k <= 4; ++k) g.FillRect(x + 14 + 3 * (k % 2), y + 6 + 4 * k, 3, 2);
    g.FillRoundRect(x + 13, y + 25, 6, 8, 1);
    return;
  }
  g.SetFont(FontOf(9, true));
  const std::string shown = Text::LeftChars(label, 4);
  g.DrawText(shown, x + (32 - g.TextWidth(shown)) / 2, y + 30);
}

void DownloadsPanel::DrawCircleButton(platform::Graphics& g, double x, double y, const std::string& kind) {
  g.SetColor(Theme::P(Color::RGB(0, 0, 0, 172), Color::RGB(255, 255, 255, 205)));
  g.FillOval(x - 13, y - 13, 26, 26);
  g.SetColor(Color::RGB(255, 255, 255));
  g.SetPenWidth(1.7);
  if (kind == "stop") {
    g.DrawLine(x - 4, y - 4, x + 4, y + 4);
    g.DrawLine(x - 4, y + 4, x + 4, y - 4);
  } else if (kind == "resume") {
    platform::Path arrow;
    auto at = [x, y](double degrees) {
      const double a = degrees * kPi / 180;
      return std::pair{x + 5 * std::cos(a), y + 5 * std::sin(a)};
    };
    auto [sx, sy] = at(-30);
    arrow.MoveTo(sx, sy);
    for (double d = -20; d <= 280; d += 15) {
      auto [px, py] = at(d);
      arrow.LineTo(px, py);
    }
    g.StrokePath(arrow);
    auto [ex, ey] = at(280);
    g.DrawLine(ex, ey, ex + 3.4, ey - 0.6);
    g.DrawLine(ex, ey, ex + 0.8, ey + 3.4);
  } else {
    g.StrokeOval(x - 5, y - 5, 9, 9);
    g.DrawLine(x + 2, y + 2, x + 5.5, y + 5.5);
  }
  g.SetPenWidth(1);
}

// The sibling PDF application's own icon, greyed while it is missing.
void DownloadsPanel::DrawZeltoIcon(platform::Graphics& g, double x, double y, bool enabled) {
  if (const platform::Picture* icon = enabled ? ZeltoLink::Icon() : ZeltoLink::DisabledIcon())
    g.DrawPicture(*icon, x, y, 26, 26);
}

bool DownloadsPanel::MouseDown(int x, int y) {
  if (y < kHeader) {
    if (x >= W - 94 && y >= 10 && y <= 40) {
      DownloadManager::ClearFinished();
      DownloadManager::Changed(nullptr);
      RefreshPanel();
    }
    return true;
  }
  const int row = RowAt(y, PrivateWindows);
  if (row < 0) return true;
  // The download stays alive through the action even when the action drops it from the list.
  const std::shared_ptr<DownloadItem> item = VisibleItems(PrivateWindows)[static_cast<std::size_t>(row)];
  const bool completed = Completed(*item);
  if (x >= W - 46) {
    if (!item->Target.empty() && item->Target.has_parent_path()) host_.ShowFolder(item->Target.parent_path());
  } else if (x >= W - 112 && x < W - 80 && completed && ZeltoLink::IsPDFFile(item->Target)) {
    if (host_.ZeltoInstalled()) host_.OpenInZelto(item->Target);
  } else if (x < W - 78) {
    if (completed && !item->Target.empty() && platform::files::Exists(item->Target))
      host_.OpenFile(item->Target);
  } else if (!item->Finished) {
    item->StopDownload();
  } else if (item->CanResume()) {
    item->ResumeDownload();
  }
  return true;
}

void DownloadsPanel::MouseMove(int, int y) {
  const int row = RowAt(y, PrivateWindows);
  if (row == HoverRow) return;
  HoverRow = row;
  host_.RepaintPanel();
}

void DownloadsPanel::MouseExit() {
  HoverRow = -1;
  host_.RepaintPanel();
}

bool DownloadsPanel::KeyDown(int key) {
  if (key != 27) return false;
  host_.ClosePanel();
  return true;
}
