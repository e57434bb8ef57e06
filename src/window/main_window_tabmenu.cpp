// The tab context menu of the main window: popped up at the pointer for one
// tab of the strip, the picked command carried out on that tab.
#include "cards/text_prompt_window.h"
#include "core/loc.h"
#include "core/text.h"
#include "platform/clipboard.h"
#include "platform/popup_menu.h"
#include "tab/browser_tab.h"
#include "tabs/split_view.h"
#include "tabs/tab_groups.h"
#include "tabs/tab_menu.h"
#include "window/main_window.h"
#include "window/window_parts.h"

namespace {

constexpr int kDetachOffset = 40;

}  // namespace

void MainWindow::ShowTabMenu(int index) {
  if (index < 0 || index >= tabs_.Count()) return;
  // The menu belongs to the strip: it cannot answer once the window is gone.
  platform::popup::Show(TabBar, TabMenu::Items(*this, index), [this, index](const std::string& tag) {
    if (!WindowClosed) RunTabMenu(tag, index);
  });
}

void MainWindow::RunTabMenu(const std::string& tag, int index) {
  if (index < 0 || index >= tabs_.Count()) return;
  BrowserTab* tab = tabs_.At(index);
  const std::string url = tab->State().PageURL();
  const bool web_page = TabMenu::IsWebPage(tab->State());
  auto is = [&](const char* name) { return Text::EqualsNoCase(tag, name); };

  if (Text::StartsWithNoCase(tag, "tabgrp:")) {
    TabGroups::AssignGroup(*this, &tab->State(), tag.substr(7));
  } else if (is("tabgrpnew")) {
    const std::optional<std::string> name = TabMenu::GroupNameFrom(
        TextPromptWindow::Ask(Loc::T("Nouveau groupe"), Loc::T("Nom du groupe d'onglets :"), ""));
    // The prompt was modal: the tab may have gone meanwhile.
    if (name && !WindowClosed && HasTab(tab)) TabGroups::AssignGroup(*this, &tab->State(), *name);
  } else if (is("tabgrpout")) {
    tab->State().LeaveGroup();
    RepaintStrip();
  } else if (is("tabgrpclose")) {
    for (int i : TabMenu::GroupToClose(*this, index)) CloseTab(i);
  } else if (is("tabpin")) {
    TogglePin(index);
  } else if (is("tabsplit")) {
    parts_->Split().With(index);
  } else if (is("tabsleep")) {
    SleepTab(tab, true);
  } else if (is("tabwake")) {
    WakeTab(tab->State());
  } else if (is("tabnew")) {
    NewTab("");
  } else if (is("tabreload")) {
    // A sleeping tab ignores its own loads: it is woken, which loads its page.
    if (tab->State().Sleeping())
      WakeTab(tab->State());
    else
      tab->Reload();
  } else if (is("tabdup")) {
    NewTab(web_page ? url : "");
  } else if (is("tabcopy")) {
    if (web_page) platform::clipboard::SetText(url);
  } else if (is("tabdetach")) {
    DetachTab(index);
  } else if (is("tabclose")) {
    CloseTab(index);
  } else if (is("tabcloseothers")) {
    for (int i : TabMenu::OthersToClose(*this, index)) CloseTab(i);
    const int chosen = tabs_.IndexOf(tab);
    if (chosen >= 0) SelectTab(chosen);
  } else if (is("tabcloseright")) {
    for (int i : TabMenu::RightToClose(*this, index)) CloseTab(i);
  }
}

void MainWindow::DetachTab(int index) {
  if (tabs_.Count() < 2 || index < 0 || index >= tabs_.Count()) return;
  const std::string url = tabs_.At(index)->State().PageURL();
  if (url.empty()) return;
  const platform::Rect frame = Frame();
  auto* made = new MainWindow(profile_, {.is_private = IsPrivate, .first_url = url});
  made->Event_Opening();
  made->SetFrame({frame.x + kDetachOffset, frame.y + kDetachOffset, frame.width, frame.height});
  made->Present();
  CloseTabQuiet(index);
}
