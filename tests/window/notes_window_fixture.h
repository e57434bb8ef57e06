#pragma once
// A real window whose highlights store and history lists start and end empty,
// with the dialogs answered by nobody: for the highlights and the notes and
// history pages.

#include <optional>
#include <string>

#include "core/history_store.h"
#include "notes/page_notes.h"
#include "platform/dialogs.h"
#include "support/profile_stores.h"
#include "support/text_prompts.h"
#include "window/main_window_fixture.h"

namespace testsupport {

class NotesWindowFixture : public MainWindowFixture {
 protected:
  void SetUp() override {
    MainWindowFixture::SetUp();
    if (HasFatalFailure()) return;
    ForgetNotesAndHistory();
  }
  void TearDown() override {
    platform::dialogs::testing::SetAskHook(nullptr);
    AnswerTextPrompts(nullptr);
    MainWindowFixture::TearDown();
    ForgetNotesAndHistory();
  }
  // The value of a script in the tab's page; in the highlights' own script world when asked.
  std::string Eval(BrowserTab* tab, const std::string& script, bool notes_world = false) {
    std::optional<std::string> value;
    auto done = [&](const platform::ScriptResult& r) { value = r.ok ? r.text : "error"; };
    if (notes_world)
      tab->Web().RunScriptIn(PageNotes::kScriptWorld, script, done);
    else
      tab->Web().RunScript(script, done);
    EXPECT_TRUE(WaitUntil([&] { return value.has_value(); }));
    return value.value_or("?");
  }

 private:
  static void ForgetNotesAndHistory() {
    testsupport::RestartNotes();
    Settings::History().EditURLs().clear();
    Settings::History().EditTitles().clear();
    Settings::History().EditTimes().clear();
  }
};

}  // namespace testsupport
