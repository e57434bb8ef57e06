// The window as the toolbar's host: its controls by tool id, the address
// capsule's field, the current tab's state and the navigation tools.
#include "core/text.h"
#include "notes/note_menu.h"
#include "tab/browser_tab.h"
#include "window/main_window.h"

void MainWindow::LayoutToolbar() {
  toolbar_.Layout();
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

void MainWindow::PlaceAddress(int left, int width) {
  for (platform::View* view : {static_cast<platform::View*>(&AddressField), static_cast<platform::View*>(&AddressDisplay)}) {
    platform::Rect frame = view->Frame();
    frame.x = left;
    frame.width = width;
    view->SetFrame(frame);
  }
}

ToolPageState MainWindow::PageNow() {
  ToolPageState state;
  BrowserTab* tab = CurrentTab();
  if (!tab) return state;
  state.has_tab = true;
  state.loading = tab->IsLoading;
  state.on_page = OnPageNow();
  state.favorite = IsFavorite(tab->PageURL);
  state.reader_on = tab->ReaderActive;
  state.can_back = tab->HasView() && tab->Web().CanGoBack();
  state.can_forward = tab->HasView() && tab->Web().CanGoForward();
  return state;
}

void MainWindow::ToolAction(const std::string& word) {
  BrowserTab* tab = CurrentTab();
  if (!tab) return;  // "home" included
  const std::string id = Text::Lower(word);
  if (id == "back") {
    if (tab->HasView() && tab->Web().CanGoBack()) tab->Web().GoBack();
  } else if (id == "forward") {
    if (tab->HasView() && tab->Web().CanGoForward()) tab->Web().GoForward();
  } else if (id == "home") {
    GoHome();
  } else if (id == "reload") {
    if (tab->IsLoading)
      StopLoading(tab);  // the tool shows its stop state
    else
      ReloadTab(tab);
  }
}

void MainWindow::ShowNoteMenu() {
  if (WindowClosed) return;
  // The menu belongs to the tool, so a pick never outlives the window.
  platform::popup::Show(NoteButton, NoteMenu::Items(), [this](const std::string& tag) {
    if (!WindowClosed) HandleMenu(tag);
  });
}
