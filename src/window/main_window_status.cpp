// The status bubble of a main window: where it sits and when it shows.
#include "window/main_window.h"

void MainWindow::ShowStatus(const std::string& text) {
  if (WindowClosed) return;
  status_.Show(text);
}

// Hides the bubble only while it still shows this text, so a late end cannot remove a newer
// status.
void MainWindow::EndStatus(const std::string& text) {
  if (status_.Shown() && status_.Text() == text) status_.Hide();
}

void MainWindow::PlaceStatusBubble(int width, int height) {
  const platform::Size size = ContentSize();
  // Keeps 8 from the left and bottom edges: a bubble 24 high in a content area of 600 gets y =
  // 568.
  StatusBox.SetFrame({8, size.height - 8 - height, width, height});
}

void MainWindow::SetStatusBubbleShown(bool shown) {
  StatusBox.SetVisible(shown);
  if (shown) StatusBox.BringToFront();
}

void MainWindow::RepaintStatusBubble() { StatusBox.Invalidate(); }

void MainWindow::PlaceFullscreenNotice(int width, int height) {
  const platform::Size size = ContentSize();
  // Centred across: a notice 300 wide in 1000 starts at x = 350.
  NoticeBox.SetFrame({(size.width - width) / 2, 24, width, height});
}

void MainWindow::SetFullscreenNoticeShown(bool shown) {
  NoticeBox.SetVisible(shown);
  if (shown) NoticeBox.BringToFront();
}

void MainWindow::RepaintFullscreenNotice() { NoticeBox.Invalidate(); }
