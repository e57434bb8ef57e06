// The note tool clicked for real: its menu highlights the page's selection
// in the colour picked, or with a note asked for.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "notes/page_notes.h"
#include "platform/pointer_input.h"
#include "platform/popup_menu.h"
#include "support/temp_home.h"
#include "support/text_prompts.h"
#include "window/input_window_fixture.h"

namespace {

using testinput::ClickAt;
using testsupport::Response;

class MainWindowNotesInputTest : public testsupport::InputWindowFixture {
 protected:
  void SetUp() override {
    InputWindowFixture::SetUp();
    if (HasFatalFailure()) return;
    PageNotes::testing::Reset();
    Settings::ToolbarItems = "nav,addr,note";
    server_.Route("/n", Response{.body = "<!doctype html><meta charset='utf-8'><title>n</title>"
                                         "<p id='a'>Premier passage.</p><p id='b'>Second passage.</p>"});
  }
  void TearDown() override {
    testsupport::AnswerTextPrompts(nullptr);
    InputWindowFixture::TearDown();
    Settings::ToolbarItems.clear();
    PageNotes::testing::Reset();
  }
  std::string Eval(BrowserTab* tab, const std::string& script) {
    std::optional<std::string> value;
    tab->Web().RunScript(script, [&](const platform::ScriptResult& r) { value = r.ok ? r.text : "error"; });
    EXPECT_TRUE(WaitUntil([&] { return value.has_value(); }));
    return value.value_or("?");
  }
  std::string Count(BrowserTab* tab, const std::string& selector) {
    return Eval(tab, "String(document.querySelectorAll('" + selector + "').length)");
  }
  // Selects the paragraph, clicks the note tool and waits for its menu.
  std::vector<platform::popup::testing::ShownItem> MenuFor(MainWindow* window, const char* paragraph) {
    Eval(window->CurrentTab(),
         std::string("getSelection().selectAllChildren(document.getElementById('") + paragraph + "'));1");
    EXPECT_TRUE(ClickAt(window->NoteButton, 15, 15));
    EXPECT_TRUE(WaitUntil([] { return !platform::popup::testing::ShownItems().empty(); }));
    return platform::popup::testing::ShownItems();
  }
  testsupport::TempHome home_;
};

TEST_F(MainWindowNotesInputTest, TheNoteToolsMenuHighlightsTheSelectionInTheColourPickedOrWithANote) {
  MainWindow* window = OpenAt({"n"}, {60, 40, 1100, 700});
  BrowserTab* tab = window->CurrentTab();
  ASSERT_TRUE(WaitUntil([&] { return tab->Progress == 100; }));
  ASSERT_TRUE(window->NoteButton.IsVisible());

  const std::vector<platform::popup::testing::ShownItem> shown = MenuFor(window, "a");
  ASSERT_EQ(shown.size(), 6u);
  EXPECT_EQ(shown[0].caption, "Surligner en jaune");
  EXPECT_EQ(shown[3].caption, "Surligner en bleu");
  EXPECT_TRUE(shown[4].separator);
  EXPECT_EQ(shown[5].caption, "Ajouter une note à la sélection…");
  ASSERT_TRUE(platform::popup::testing::PickShown(1));
  ASSERT_TRUE(WaitUntil([&] { return PageNotes::Ids.size() == 1; }));
  EXPECT_EQ(PageNotes::Texts[0], "Premier passage.");
  EXPECT_EQ(PageNotes::Colors[0], "g");
  EXPECT_EQ(PageNotes::Notes[0], "");
  ASSERT_TRUE(WaitUntil([&] { return Count(tab, "mark.dorv-hl.g") == "1"; }));

  std::string asked;
  testsupport::AnswerTextPrompts([&](const testsupport::AskedText& prompt) {
    asked = prompt.prompt;
    return std::optional<std::string>("  à relire ");
  });
  MenuFor(window, "b");
  ASSERT_TRUE(platform::popup::testing::PickShown(5));
  ASSERT_TRUE(WaitUntil([&] { return PageNotes::Ids.size() == 2; }));
  EXPECT_EQ(asked, "Votre note pour ce passage :");
  EXPECT_EQ(PageNotes::Texts[1], "Second passage.");
  EXPECT_EQ(PageNotes::Colors[1], "y");
  EXPECT_EQ(PageNotes::Notes[1], "à relire");
  ASSERT_TRUE(WaitUntil([&] { return Count(tab, "span.dorv-nb") == "1"; }));
}

}  // namespace
