#pragma once
// The site information card: a small card under the padlock that tells
// whether the page's connection is encrypted and its certificate valid. A
// badge pops in with its padlock (closing for https, a green ring for a good
// connection), the summary rows follow, a details expander slides a second
// panel of certificate rows open, the copy button puts every row on the
// clipboard. It closes when it loses the focus, on Escape, Return or Enter,
// on its round close button and on "OK".

#include <cmath>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "cards/card_window.h"
#include "platform/graphics.h"
#include "siteperms/site_info.h"
#include "siteperms_ui/site_card_layout.h"

class SiteInfoWindow : public CardWindow {
 public:
  static constexpr int kWidth = SiteCardLayout::kWidth;

  // Makes the card (its opening runs); the caller places and shows it, then
  // calls Setup. It owns itself and goes on a later turn after it closes.
  static SiteInfoWindow* Make();
  // Reports on the page at url from where the card now stands: its rows come
  // a moment later, the certificate read from the page by certificate. For a
  // load that failed, failure says why.
  void Setup(const std::string& url, std::function<std::optional<platform::CertificateInfo>()> certificate,
             const std::string& failure = "");
  // The card's resting place on the screen, where every frame puts it: the
  // window system may not have placed it yet when it opens, so its own frame
  // is never read back for it.
  void Place(int left, int top);
  // Before Setup: the card of a blank page that the page of this host opened.
  void SetOpener(const std::string& host) { report_.OpenerHost = host; }
  // Wraps the rows again and lets the next frame take the new height.
  void Relayout();

  // The lines of text within max_width in font: broken at spaces, a word
  // wider than the width cut where it must. At least one line.
  static std::vector<std::string> WrapText(const std::string& text, const platform::Font& font,
                                           double max_width);

  // The layout for the present state; sets the fields below.
  double ComputeLayout();
  int HitAt(int x, int y) const override;
  void Act(int id) override;
  // One 16 ms frame: appear, badge, padlock, ring, details, spinner, height.
  void Tick() override;
  void CopyDetails();
  void ResetCopied();

  // What the card reports, as far as it has come.
  const SiteInfo::Report& Info() const { return report_; }
  SiteInfo::Report& Info() { return report_; }
  // The card's height for its present state.
  int CardHeight() { return static_cast<int>(std::lround(ComputeLayout())); }

  std::vector<std::string> RowLines;  // each row's value wrapped, lines joined by LF
  std::vector<double> RowH;
  double SummaryH = 0;
  double DetailH = 0;
  bool CanCopy = false;
  bool Copied = false;
  double SumY = 0, SumHgt = 0, DiscY = 0, DetY = 0, DetHgt = 0, FootY = 0;
  bool HasDetails = false;
  bool DetailsOpen = false;
  double DetailsAnim = 0;
  int BaseLeft = 0, BaseTop = 0;
  double AppearE = 0, BadgeT = 0, LockT = 0, RingT = 0;
  int SpinPhase = 0;
  bool TopSettled = false;

 private:
  SiteInfoWindow();
  void Event_Activated() override;
  void Event_Deactivated() override;
  bool Event_KeyDown(const platform::KeyEvent& e) override;
  void Closing() override;
  void DrawPage(platform::Graphics& g, int page, double dx, double alpha) override;
  void DrawBadge(platform::Graphics& g);
  void DrawHeader(platform::Graphics& g);
  void DrawRows(platform::Graphics& g, bool details, double top, double available, double opacity);
  void DrawSpinner(platform::Graphics& g, double cx, double cy, double r);

  SiteInfo::Report report_;
  bool shown_ = false;
};
