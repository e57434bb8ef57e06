// The window's side of the toolbar: its controls by tool id, the navigation
// tools, and forwarders to the component (toolbar/toolbar).
#include "core/text.h"
#include "notes_ui/note_menu.h"
#include "tab/browser_tab.h"
#include "toolbar/toolbar.h"
#include "window/main_window.h"
#include "window/window_parts.h"

void MainWindow::LayoutToolbar() {
  parts_->Tools().Layout();
  if (!AppModeID.empty() && !WindowClosed) HideAppChrome();
}

platform::Canvas* MainWindow::ToolCanvas(const std::string& word) {
  const std::string id = Text::Lower(word);
  const std::pair<const char*, platform::Canvas*> controls[] = {
      {"back", &BackButton},       {"forward", &ForwardButton}, {"home", &HomeButton},
      {"reader", &ReaderButton},   {"reload", &ReloadButton},   {"star", &FavStar},
      {"favhub", &FavHub},         {"download", &DownloadsIcon}, {"more", &MoreButton},
      {"pwd", &PwdButton},         {"zoomout", &ZoomOutButton}, {"zoomin", &ZoomInButton},
      {"share", &ShareButton},     {"print", &PrintButton},     {"insp", &InspButton},
      {"capture", &CaptureButton}, {"note", &NoteButton},       {"dark", &DarkButton},
      {"overflow", &ToolOverflow}, {"key", &KeyButton},         {"security", &SecurityIcon},
      {"zelto", &ZeltoButton},     {"pdfprev", &PdfPrevButton}, {"pdfsave", &PdfSaveButton}};
  for (const auto& [name, canvas] : controls)
    if (id == name) return canvas;
  return nullptr;
}

void MainWindow::ToolAction(const std::string& word) {
  BrowserTab* tab = CurrentTab();
  if (!tab) return;  // "home" included
  const std::string id = Text::Lower(word);
  if (id == "back") {
    tab->GoBack();
  } else if (id == "forward") {
    tab->GoForward();
  } else if (id == "home") {
    GoHome();
  } else if (id == "reload") {
    if (tab->State().IsLoading())
      StopLoading(tab);  // the tool shows its stop state
    else
      tab->Reload();
  }
}

void MainWindow::ShowNoteMenu() {
  if (WindowClosed) return;
  // The menu belongs to the tool, so a pick never outlives the window.
  platform::popup::Show(NoteButton, NoteMenu::Items(), [this](const std::string& tag) {
    if (!WindowClosed) HandleMenu(tag);
  });
}
