#pragma once
// The drawing and the clicks of the downloads popover: the four newest
// downloads of the run that its window's kind lists, newest first, each with
// its icon, name, bar and detail line, and round buttons to stop, resume and
// show the file in its folder; a header with the title and a clear button. It
// keeps no copy of the downloads: every paint, click and move reads the list afresh.

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/graphics.h"

class DownloadItem;

// What the panel needs of the window that holds it.
class DownloadsPanelHost {
 public:
  virtual ~DownloadsPanelHost() = default;
  // A deferred repaint of the whole panel.
  virtual void RepaintPanel() = 0;
  // The window takes the panel's height.
  virtual void SetPanelHeight(int height) = 0;
  virtual void ClosePanel() = 0;
  // The desktop opens the file with its default application.
  virtual void OpenFile(const std::filesystem::path& file) = 0;
  // The file manager shows the folder.
  virtual void ShowFolder(const std::filesystem::path& folder) = 0;
  virtual bool ZeltoInstalled() = 0;
  virtual void OpenInZelto(const std::filesystem::path& file) = 0;
};

class DownloadsPanel {
 public:
  static constexpr int kWidth = 420;
  static constexpr int kHeader = 52;
  static constexpr int kPitch = 76;
  static constexpr int kEmptyHeight = 122;
  static constexpr int kMaxRows = 4;

  explicit DownloadsPanel(DownloadsPanelHost& host) : host_(host) {}

  // The newest downloads that windows of that kind list, at most four, newest first.
  static std::vector<std::shared_ptr<DownloadItem>> VisibleItems(bool private_windows = false);
  // The visible row at y, or -1.
  static int RowAt(int y, bool private_windows = false);
  // Finished with the translated finished status.
  static bool Completed(const DownloadItem& item);
  // The panel's height for the downloads now: 122 without any, else 60 + 76 per row.
  static int HeightNow(bool private_windows = false);
  // The label of a document icon: the extension in capitals, "" for none.
  static std::string IconLabel(const std::string& name);
  static bool IsArchive(const std::string& label);

  // Height from the visible downloads, then a deferred repaint.
  void RefreshPanel();
  void Paint(platform::Graphics& g);
  // Always true: the rest of the click stays with the panel.
  bool MouseDown(int x, int y);
  void MouseMove(int x, int y);
  void MouseExit();
  // Escape closes the panel; other keys are left alone.
  bool KeyDown(int key);

  int HoverRow = -1;
  bool PrivateWindows = false;  // the panel of a private window, which lists their downloads

 private:
  void PaintRow(platform::Graphics& g, const DownloadItem& item, int row);
  void DrawDocIcon(platform::Graphics& g, double x, double y, const std::string& name);
  void DrawCircleButton(platform::Graphics& g, double x, double y, const std::string& kind);
  void DrawZeltoIcon(platform::Graphics& g, double x, double y, bool enabled);

  DownloadsPanelHost& host_;
};
