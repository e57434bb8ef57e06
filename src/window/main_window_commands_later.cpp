// The commands that come with later work reach the window here, resolved by
// the dispatcher: the page tools (find, zoom, reader, reading aloud, sharing,
// printing, captures, PDFs, site settings, highlights), the favorites,
// history, downloads, files and the program's windows, and the developer,
// language and web-app commands. Until that work is done they do nothing.
#include "window/main_window.h"

void MainWindow::CommandOfLaterWork(const CommandTag::Resolved& command, BrowserTab* tab) {
  (void)command;
  (void)tab;
}
