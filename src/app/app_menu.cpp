// The application object's menu bar for the times without a window, its
// commands, and the desktop launcher that reaches them from outside.

#include "app/app.h"
#include "cards/about_window.h"
#include "cards/feedback_window.h"
#include "commands/menu_items.h"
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

void ShowFeedback(const std::string& mode) {
  // No page address is offered from here, and the form takes its own place.
  FeedbackWindow::ShowFor(mode, "", std::nullopt);
}

}  // namespace

std::unique_ptr<platform::MenuItem> App::IdleItem(const std::string& caption, const std::string& tag,
                                                  const std::string& shortcut) {
  auto item = std::make_unique<platform::MenuItem>(caption, tag);
  item->Shortcut = shortcut;
  item->AutoEnabled = false;
  item->Enabled = true;
  item->OnAction = [this](platform::MenuItem& chosen) { return IdleAction(chosen.Tag); };
  return item;
}

void App::InstallIdleMenuBar() {
  if (!mIdleBar) {
    std::string name = WebApps::IsWebAppProcess() ? WebApps::SelfName() : std::string("Dorv Web");
    auto bar = std::make_shared<platform::MenuBar>();
    bar->AppMenuTitle = name;

    auto file = std::make_unique<platform::MenuItem>(Loc::T("Fichier"));
    file->Append(IdleItem(Loc::T("Nouvelle fenêtre"), "newwindow", "Cmd-N"));
    file->Append(IdleItem(Loc::T("Nouvelle fenêtre privée"), "newprivate", "Cmd-Shift-N"));
    file->Append(IdleItem(Loc::T("Ouvrir un fichier…"), "openfile", "Cmd-O"));
    file->Append(std::make_unique<platform::MenuItem>("-"));
    file->Append(IdleItem(Loc::T("Tous les téléchargements"), "alldownloads", "Cmd-Shift-J"));
    file->Append(IdleItem(Loc::T("À propos de ") + name, "about", ""))->Kind = platform::MenuItemKind::AppMenu;
    file->Append(IdleItem(Loc::T("Préférences…"), "prefs", "Cmd-,"))->Kind = platform::MenuItemKind::Preferences;
    auto quit = std::make_unique<platform::MenuItem>(Loc::T("Quitter"));
    quit->Shortcut = "Cmd-Q";
    quit->Kind = platform::MenuItemKind::Quit;
    file->Append(std::move(quit));

    auto edit = std::make_unique<platform::MenuItem>(Loc::T("Édition"));
    for (const char* row : kEditRows) {
      auto fields = Text::Split(row, '|');
      if (fields[0] == "-") {
        edit->Append(std::make_unique<platform::MenuItem>("-"));
        continue;
      }
      edit->Append(MenuItems::Standard(fields[0], fields[1], fields[2]));
    }

    auto help = std::make_unique<platform::MenuItem>(Loc::T("Aide"));
    help->Append(IdleItem(Loc::T("Signaler un bug…"), "feedbackbug", ""));
    help->Append(IdleItem(Loc::T("Proposer une nouvelle fonction…"), "feedbackidea", ""));

    bar->Append(std::move(file));
    bar->Append(std::move(edit));
    bar->Append(std::move(help));
    mIdleBar = std::move(bar);
  }
  SetMenuBar(mIdleBar);
}

std::shared_ptr<platform::MenuBar> App::IdleMenuBar() {
  if (!mIdleBar) InstallIdleMenuBar();
  return mIdleBar;
}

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

const std::vector<std::pair<std::string, std::string>>& App::CommandSwitches() {
  static const std::vector<std::pair<std::string, std::string>> switches = {
      {"newwindow", "--new-window"},
      {"newprivate", "--new-private-window"},
  };
  return switches;
}

