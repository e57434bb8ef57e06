// The application object's menu bar for the times without a window, its
// commands, and the desktop launcher that reaches them from outside.

#include "app/app.h"
#include "cards/about_window.h"
#include "cards/feedback_window.h"
#include "commands/menu_items.h"
#include "commands/menu_layout.h"
#include "core/loc.h"
#include "downloads/download_manager.h"
#include "platform/dialogs.h"
#include "prefs/prefs_window.h"
#include "profile/profile.h"
#include "webapps/webapps.h"

namespace {

void ShowFeedback(const std::string& mode) {
  // No page address is offered from here, and the form takes its own place.
  FeedbackWindow::ShowFor(mode, "", std::nullopt);
}

}  // namespace

// Builds the bar on the first call only; later calls hand the same one to SetMenuBar again.
// Captions are therefore translated once, in the language in force at that moment.
void App::InstallIdleMenuBar() {
  if (!mIdleBar) {
    std::string name = WebApps::IsWebAppProcess() ? WebApps::SelfName() : std::string("Dorv Web");
    auto bar = std::make_shared<platform::MenuBar>();
    bar->AppMenuTitle = name;

    const MenuLayout::IdleBar& rows = MenuLayout::Idle();
    const MenuLayout::MakeCommand make = [this](const std::string& caption, const std::string& tag,
                                                const CommandRegistry::Keys& keys) {
      // The chosen item gives back its tag, so one handler serves the whole bar. It captures the
      // application, which must outlive every holder of the shared bar.
      return MenuItems::Command(caption, tag, keys, [this](platform::MenuItem& chosen) { return IdleAction(chosen.Tag); });
    };

    auto file = std::make_unique<platform::MenuItem>(Loc::T("Fichier"));
    MenuLayout::Append(*file, rows.file, make, name);
    auto edit = std::make_unique<platform::MenuItem>(Loc::T("Édition"));
    MenuLayout::Append(*edit, rows.edit, make);
    auto help = std::make_unique<platform::MenuItem>(Loc::T("Aide"));
    MenuLayout::Append(*help, rows.help, make);

    bar->Append(std::move(file));
    bar->Append(std::move(edit));
    bar->Append(std::move(help));
    mIdleBar = std::move(bar);
  }
  SetMenuBar(mIdleBar);
}

// The first call also makes the bar the application's current one, as the building is part of the
// installing.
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
    // Without a chosen file nothing opens; with one, true asks for an alert when its kind cannot
    // be shown.
    if (auto path = platform::dialogs::ChooseFileToOpen()) OpenLocalFile(*path, true);
  } else if (tag == "alldownloads") {
    DownloadManager::ShowWindow();
  } else if (tag == "about") {
    AboutWindow::MakeAndShow();
  } else if (tag == "prefs") {
    // A preferences page that already exists is shown again instead of making a second one.
    if (PrefsPage::Current)
      PrefsPage::Current->Show();
    else
      PrefsWindow::MakeAndShow(mProfile.Favorites());
  } else if (tag == "feedbackbug") {
    ShowFeedback("bug");
  } else if (tag == "feedbackidea") {
    ShowFeedback("idea");
  }
  // Unknown tags end here too: they do nothing and still count as handled.
  return true;
}

// Each pair is the tag for IdleAction, then the switch as typed. Event_Open looks up the second
// and runs the first, so a tag that IdleAction does not know would make its switch do nothing.
const std::vector<std::pair<std::string, std::string>>& App::CommandSwitches() {
  static const std::vector<std::pair<std::string, std::string>> switches = {
      {"newwindow", "--new-window"},
      {"newprivate", "--new-private-window"},
  };
  return switches;
}

