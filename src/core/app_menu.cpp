// The application object's menu bar for the times without a window, its
// commands, and the desktop launcher that reaches them from outside.

#include "cards/about_window.h"
#include "cards/feedback_window.h"
#include "core/app.h"
#include "core/loc.h"
#include "core/text.h"
#include "downloads/download_manager.h"
#include "platform/dialogs.h"
#include "prefs/prefs_window.h"
#include "webapps/webapps.h"

namespace {

// Caption "|" item name "|" key: the standard editing commands, which act on
// the focused text field of any window.
const char* const kEditRows[] = {"Annuler|EditUndo|Z",  "-||",
                                 "Couper|EditCut|X",     "Copier|EditCopy|C",
                                 "Coller|EditPaste|V",  "Tout sélectionner|EditSelectAll|A"};

// An open feedback window is reused and only changes its mode. Without one, the starting values
// are set before the window is made.
void ShowFeedback(const std::string& mode) {
  if (FeedbackWindow* open = FeedbackPage::Current) {
    open->SwitchMode(mode);
    open->Show();
    return;
  }
  FeedbackPage::StartMode = mode;
  FeedbackPage::AttachURL.clear();
  FeedbackWindow::MakeAndShow();
}

// A value of a desktop entry: the string escapes, then Exec's own quoting.
std::string ExecArgument(const std::string& arg) {
  // First Exec's quoting: a backslash goes before a quote, backtick, dollar or backslash. The
  // second pass doubles every backslash, so a$b ends as a\\$b and one backslash in the path
  // becomes four.
  std::string quoted = "\"";
  for (char c : arg) {
    if (c == '"' || c == '`' || c == '$' || c == '\\') quoted += '\\';
    quoted += c;
  }
  quoted += '"';
  std::string out;
  for (char c : quoted) {
    // A percent sign starts a field code in Exec, hence its doubling; a line break would end the
    // value early, so a space takes its place.
    if (c == '\\') out += "\\\\";
    else if (c == '%') out += "%%";
    else if (c == '\n' || c == '\r') out += ' ';
    else out += c;
  }
  return out;
}

std::string OneLine(std::string text) {
  for (char& c : text)
    if (c == '\n' || c == '\r') c = ' ';
  return text;
}

}  // namespace

// The item and the registered action share the tag, which leads the menu to IdleAction. The lambda
// keeps its own copy of the tag but only a pointer to the App, which must outlive its actions.
platform::MenuItem App::IdleItem(const std::string& caption, const std::string& tag,
                                 const std::string& shortcut) {
  platform::MenuItem item;
  item.caption = caption;
  item.action = tag;
  item.shortcut = shortcut;
  AddAction(tag, [this, tag] { IdleAction(tag); });
  return item;
}

void App::InstallIdleMenuBar() {
  // Built once: later calls hand the same bar to SetMenuBar again, with the captions translated at
  // the first build.
  if (!mIdleBar) {
    std::string name = WebApps::IsWebAppProcess() ? WebApps::SelfName() : std::string("Dorv Web");
    platform::Menu file{Loc::T("Fichier"), {}};
    file.items.push_back(IdleItem(Loc::T("Nouvelle fenêtre"), "newwindow", "Cmd-N"));
    file.items.push_back(IdleItem(Loc::T("Nouvelle fenêtre privée"), "newprivate", "Cmd-Shift-N"));
    file.items.push_back(IdleItem(Loc::T("Ouvrir un fichier…"), "openfile", "Cmd-O"));
    file.items.push_back({.separator = true});
    file.items.push_back(IdleItem(Loc::T("Tous les téléchargements"), "alldownloads", "Cmd-Shift-J"));
    file.items.push_back(IdleItem(Loc::T("À propos de ") + name, "about", ""));
    file.items.push_back(IdleItem(Loc::T("Préférences…"), "prefs", "Cmd-,"));
    // Registered without IdleItem because IdleAction has no branch for this tag.
    AddAction("quit", [this] { Quit(); });
    file.items.push_back({.caption = Loc::T("Quitter"), .action = "quit", .shortcut = "Cmd-Q"});

    platform::Menu edit{Loc::T("Édition"), {}};
    for (const char* row : kEditRows) {
      // The row Couper|EditCut|X gives the translated caption and the shortcut Cmd-X. A row that
      // is no separator needs its third field.
      auto fields = Text::Split(row, '|');
      if (fields[0] == "-")
        edit.items.push_back({.separator = true});
      else
        edit.items.push_back({.caption = Loc::T(fields[0]), .action = "", .shortcut = "Cmd-" + fields[2]});
    }

    platform::Menu help{Loc::T("Aide"), {}};
    help.items.push_back(IdleItem(Loc::T("Signaler un bug…"), "feedbackbug", ""));
    help.items.push_back(IdleItem(Loc::T("Proposer une nouvelle fonction…"), "feedbackidea", ""));

    mIdleBar = platform::MenuBar{file, edit, help};
  }
  SetMenuBar(*mIdleBar);
}

// A first call also puts the bar in place, since InstallIdleMenuBar both builds and sets it.
const platform::MenuBar& App::IdleMenuBar() {
  if (!mIdleBar) InstallIdleMenuBar();
  return *mIdleBar;
}

// The tags must match those given to IdleItem. The result is true even when no branch matches.
bool App::IdleAction(const std::string& tag) {
  if (tag == "newwindow") {
    OpenBrowserWindow(false);
  } else if (tag == "newprivate") {
    OpenBrowserWindow(true);
  } else if (tag == "openfile") {
    if (auto path = platform::dialogs::ChooseFileToOpen()) OpenLocalFile(*path, true);
  } else if (tag == "alldownloads") {
    DownloadManager::ShowWindow();
  } else if (tag == "about") {
    AboutWindow::MakeAndShow();
  } else if (tag == "prefs") {
    if (PrefsPage::Current)
      PrefsPage::Current->Show();
    else
      PrefsWindow::MakeAndShow();
  } else if (tag == "feedbackbug") {
    ShowFeedback("bug");
  } else if (tag == "feedbackidea") {
    ShowFeedback("idea");
  }
  return true;
}

// Ties an action tag to its switch. DesktopEntryText builds the same switches from its own ids, so
// a change here must be made there too.
const std::vector<std::pair<std::string, std::string>>& App::CommandSwitches() {
  static const std::vector<std::pair<std::string, std::string>> switches = {
      {"newwindow", "--new-window"},
      {"newprivate", "--new-private-window"},
  };
  return switches;
}

std::string App::DesktopEntryText(const std::string& exe) {
  std::string exec = ExecArgument(exe);
  // The %U is added after ExecArgument has run: passed through it, the percent sign would be
  // doubled and no longer start a field code.
  std::string text =
      "[Desktop Entry]\n"
      "Type=Application\n"
      "Version=1.0\n"
      "Name=Dorv Web\n"
      "Exec=" + exec + " %U\n"
      "Terminal=false\n"
      "StartupNotify=true\n"
      "StartupWMClass=dorv-web\n"
      "Categories=Network;WebBrowser;\n"
      "MimeType=text/html;application/xhtml+xml;x-scheme-handler/http;x-scheme-handler/https;"
      "x-scheme-handler/zovivorera;\n"
      "Actions=new-window;new-private-window;\n";
  // These ids must equal those in the Actions key above. Each names its group and its switch:
  // new-window gives [Desktop Action new-window] and --new-window.
  const std::pair<const char*, const char*> actions[] = {{"new-window", "Nouvelle fenêtre"},
                                                        {"new-private-window", "Nouvelle fenêtre privée"}};
  for (const auto& [id, caption] : actions) {
    text += std::string("\n[Desktop Action ") + id + "]\n";
    text += "Name=" + OneLine(Loc::T(caption)) + "\n";
    text += "Exec=" + exec + " --" + id + "\n";
  }
  return text;
}
