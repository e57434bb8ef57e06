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

class WindowToolbarHost : public ToolbarHost {
 public:
  explicit WindowToolbarHost(MainWindow& w) : w_(w) {}

  MainWindowFields& Fields() override { return w_; }
  int ToolbarWidth() override { return w_.ContentSize().width; }
  platform::Canvas* ToolCanvas(const std::string& id) override { return w_.ToolCanvas(id); }
  platform::Canvas* LayerCanvas() override { return &w_.ToolbarLayer; }
  void RepaintStrip() override { w_.RepaintStrip(); }

  void PlaceAddress(int left, int width) override {
    for (platform::View* view : {static_cast<platform::View*>(&w_.AddressField),
                                 static_cast<platform::View*>(&w_.AddressDisplay)}) {
      platform::Rect frame = view->Frame();
      frame.x = left;
      frame.width = width;
      view->SetFrame(frame);
    }
  }

  ToolPageState PageNow() override {
    ToolPageState state;
    BrowserTab* tab = w_.CurrentTab();
    if (!tab) return state;
    state.has_tab = true;
    state.loading = tab->IsLoading;
    state.on_page = w_.OnPageNow();
    state.favorite = MainWindow::IsFavorite(tab->PageURL);
    state.reader_on = tab->ReaderActive;
    state.can_back = tab->HasView() && tab->Web().CanGoBack();
    state.can_forward = tab->HasView() && tab->Web().CanGoForward();
    return state;
  }

  void ToolAction(const std::string& id) override { w_.ToolAction(id); }
  void ToggleFavorite() override { w_.ToggleFavorite(); }
  void ShowFavoritesMenu() override { w_.ShowFavoritesMenu(); }
  void ShowDownloadsFlyout() override { w_.ShowDownloadsFlyout(); }
  void ShowMoreMenu() override { w_.ShowMoreMenu(); }
  void AutofillClicked() override { w_.AutofillClicked(); }
  void HandleMenu(const std::string& tag) override { w_.HandleMenu(tag); }
  void ShowNoteMenu() override { w_.ShowNoteMenu(); }
  void ToggleDarkMode() override { w_.ToggleDarkMode(); }
  void ToggleReader() override { w_.ToggleReader(); }
  void ShowToolbarEditor() override { w_.ShowToolbarEditor(); }

 private:
  MainWindow& w_;
};

std::shared_ptr<WindowToolbarHost> MakeToolbarHost(MainWindow& window) {
  return std::make_shared<WindowToolbarHost>(window);
}

ToolbarHost& ToolbarHostOf(WindowToolbarHost& host) { return host; }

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
