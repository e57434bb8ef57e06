#pragma once
// The update card: one painted card that shows the updater's stage as one of
// seven pages (offer, download, preparation, ready, up to date, failure,
// checking), follows the stage on its 16 ms frame and acts only through the
// updater's operations. At most one is open; closing it during the download
// cancels the download. The window owns itself and goes on a later turn of
// the loop after it closes.

#include <cstdint>
#include <string>
#include <vector>

#include "cards/card_window.h"
#include "platform/picture.h"

class UpdateWindow : public CardWindow {
 public:
  static constexpr int kWidth = 560;
  static constexpr int kHeight = 520;

  // Shows the open card, or makes one; the updater's window opener.
  static void OpenOrRaise();
  // The open card, or nullptr.
  static UpdateWindow* Current();

  // 512 with " o", 1,5 with " Mo": decimal comma in every language, the unit translated.
  static std::string FmtBytes(double count);
  // "2025-03-14" written out in the run's language; any other text as it is.
  static std::string FrDate(const std::string& date);
  // "{1} s restantes" under a minute, else "{1} min restantes", rounded up.
  static std::string TimeLeft(double seconds);

  void Act(int id) override;

  int LastStage = 0;
  double Prog = 0;
  platform::Picture IconPic;

 private:
  UpdateWindow();
  void Event_Opening();
  void Closing() override;
  void Tick() override;
  void DrawPage(platform::Graphics& g, int page, double dx, double alpha) override;

  void DrawIcon(platform::Graphics& g, double x, double y, double size, double a) const;
  void DrawSpinner(platform::Graphics& g, double cx, double cy, double r, double a) const;
  void DrawDoneDisc(platform::Graphics& g, double cx, double a) const;
  void DrawOffer(platform::Graphics& g, double dx, double a);
  void DrawDownload(platform::Graphics& g, double dx, double a);
  void DrawPreparing(platform::Graphics& g, double dx, double a);
  void DrawReady(platform::Graphics& g, double dx, double a);
  void DrawUpToDate(platform::Graphics& g, double dx, double a);
  void DrawFailure(platform::Graphics& g, double dx, double a);
  void DrawChecking(platform::Graphics& g, double dx, double a);
};
