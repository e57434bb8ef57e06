#pragma once
// The site information card: a small card window under the padlock that tells
// whether the page's connection is encrypted, who holds its certificate and
// who issued it. It closes when it loses the focus, on Escape or Return and
// on its "OK".

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/canvas.h"
#include "platform/graphics.h"
#include "platform/window.h"
#include "siteperms/site_info.h"

class SiteInfoWindow : public platform::Window {
 public:
  static constexpr int kWidth = 380;

  // Makes the card (its opening runs); the caller places and shows it, then
  // calls Setup. It owns itself and goes on a later turn after it closes.
  static SiteInfoWindow* Make();
  // Reports on the page at url: its rows come a moment later, the
  // certificate read from the page by certificate.
  void Setup(const std::string& url, std::function<std::optional<platform::CertificateInfo>()> certificate);
  // Lays the card out again for its rows.
  void Relayout();

  // The lines of text within max_width in font: broken at spaces, a word
  // wider than the width cut where it must. At least one line.
  static std::vector<std::string> WrapText(const std::string& text, const platform::Font& font,
                                           double max_width);

  // What the card reports, as far as it has come.
  const SiteInfo::Report& Info() const { return report_; }
  // The card's height for its rows, as laid out by Setup.
  int CardHeight() const { return height_; }
  // Where "OK" lies on the card.
  platform::Rect OkFrame() const;

 private:
  SiteInfoWindow();
  void Event_Opening();
  void Event_Activated() override;
  void Event_Deactivated() override;
  void Event_Closed() override;
  // Return and Escape close the card.
  bool Event_KeyDown(const platform::KeyEvent& e) override;
  void Card_Paint(platform::Graphics& g);
  bool Card_MouseDown(const platform::MouseEvent& e);
  void Card_MouseUp(const platform::MouseEvent& e);
  void Card_MouseMove(const platform::MouseEvent& e);
  void DrawBadge(platform::Graphics& g, double x, double y);

  struct LaidRow {
    std::string label;
    std::vector<std::string> lines;
  };

  platform::Canvas Card;
  SiteInfo::Report report_;
  std::vector<std::string> sentence_;
  std::vector<LaidRow> rows_;
  int rows_top_ = 0;
  int rows_height_ = 0;
  int height_ = 200;
  bool ok_hover_ = false;
  bool ok_pressed_ = false;
  bool closed_ = false;
  bool shown_ = false;
};
