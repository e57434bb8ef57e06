// The note tool clicked for real: its menu highlights the page's selection
// in the colour picked, or with a note asked for.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "core/settings_look.h"
#include "notes/page_notes.h"
#include "platform/pointer_input.h"
#include "platform/popup_menu.h"
#include "support/main_window_probe.h"
#include "support/profile_stores.h"
#include "support/temp_home.h"
#include "support/text_prompts.h"
#include "window/input_window_fixture.h"

namespace {

using testinput::ClickAt;
using testsupport::Response;

// Selects text in a page, clicks the note tool or a highlight with the real pointer, and checks
// both the notes store and the marks laid in the page. Eval runs in the page's own script world
// and EvalInNotes in the one of the notes; the second test uses the first as the page's view and
// the second to reach the card. ClickOn turns coordinates computed by either into a real click.
// The notes store and the toolbar setting are shared, so SetUp and TearDown both put them in a
// known state.
class MainWindowNotesInputTest : public testsupport::InputWindowFixture {
 protected:
  void SetUp() override {
    InputWindowFixture::SetUp();
    if (HasFatalFailure()) return;
    testsupport::RestartNotes();
    // The note tool has to be among the toolbar's items, because the tests click its button.
    Settings::Look().ToolbarItems = "nav,addr,note";
    server_.Route("/n", Response{.body = "<!doctype html><meta charset='utf-8'><title>n</title>"
                                         "<p id='a'>Premier passage.</p><p id='b'>Second passage.</p>"});
    // A page that listens to every key and tries the note card's controls at every turn.
    server_.Route("/spy", Response{.body = "<!doctype html><meta charset='utf-8'><title>spy</title>"
                                           "<p id='a'>Premier passage.</p><p>Autre chose.</p><script>"
                                           "var KEYS=[];['keydown','keypress','input','beforeinput']"
                                           ".forEach(function(t){addEventListener(t,function(e){"
                                           "KEYS.push(e.key||e.data)},true)});"
                                           "setInterval(function(){[].forEach.call(document.querySelectorAll("
                                           "'body *'),function(e){if(e.tagName=='DIV')e.click()})},50);"
                                           "</script>"});
  }
  void TearDown() override {
    testsupport::AnswerTextPrompts(nullptr);
    InputWindowFixture::TearDown();
    Settings::Look().ToolbarItems.clear();
    testsupport::RestartNotes();
  }
  std::string Eval(BrowserTab* tab, const std::string& script) {
    std::optional<std::string> value;
    // A failed script gives "error" and a missing answer "?", so neither can pass for a value a
    // test expects.
    tab->Web().RunScript(script, [&](const platform::ScriptResult& r) { value = r.ok ? r.text : "error"; });
    EXPECT_TRUE(WaitUntil([&] { return value.has_value(); }));
    return value.value_or("?");
  }
  std::string EvalInNotes(BrowserTab* tab, const std::string& script) {
    std::optional<std::string> value;
    tab->Web().RunScriptIn(PageNotes::kScriptWorld, script,
                           [&](const platform::ScriptResult& r) { value = r.ok ? r.text : "error"; });
    EXPECT_TRUE(WaitUntil([&] { return value.has_value(); }));
    return value.value_or("?");
  }
  // The middle of what the script's value "x,y" names, in the view's own pixels.
  bool ClickOn(BrowserTab* tab, const std::string& where, bool in_notes = false) {
    const std::string at = in_notes ? EvalInNotes(tab, where) : Eval(tab, where);
    // "120,45" becomes a click at 120, 45. The "error" and "?" of a failed script have no comma
    // and return false here, before std::stoi could throw on them.
    const std::size_t comma = at.find(',');
    if (comma == std::string::npos) return false;
    return ClickAt(tab->Web(), std::stoi(at.substr(0, comma)), std::stoi(at.substr(comma + 1)));
  }
  std::string Count(BrowserTab* tab, const std::string& selector) {
    return Eval(tab, "String(document.querySelectorAll('" + selector + "').length)");
  }
  // Selects the paragraph, clicks the note tool and waits for its menu.
  std::vector<platform::popup::testing::ShownItem> MenuFor(MainWindow* window, const char* paragraph) {
    // The selection has to exist before the click, as the menu acts on what is selected. The
    // script ends in 1 so that its result is a plain value.
    Eval(window->CurrentTab(),
         std::string("getSelection().selectAllChildren(document.getElementById('") + paragraph + "'));1");
    EXPECT_TRUE(ClickAt(MainWindowProbe::Controls(*window).NoteButton, 15, 15));
    EXPECT_TRUE(WaitUntil([] { return !platform::popup::testing::ShownItems().empty(); }));
    return platform::popup::testing::ShownItems();
  }
  testsupport::TempHome home_;
};

TEST_F(MainWindowNotesInputTest, TheNoteToolsMenuHighlightsTheSelectionInTheColourPickedOrWithANote) {
  MainWindow* window = OpenAt({"n"}, {60, 40, 1100, 700});
  BrowserTab* tab = window->CurrentTab();
  ASSERT_TRUE(WaitUntil([&] { return tab->State().Progress() == 100; }));
  ASSERT_TRUE(MainWindowProbe::Controls(*window).NoteButton.IsVisible());

  const std::vector<platform::popup::testing::ShownItem> shown = MenuFor(window, "a");
  // Asserted before the indexing up to 5: four colours, a separator that takes index 4, then the
  // note entry.
  ASSERT_EQ(shown.size(), 6u);
  EXPECT_EQ(shown[0].caption, "Surligner en jaune");
  EXPECT_EQ(shown[3].caption, "Surligner en bleu");
  EXPECT_TRUE(shown[4].separator);
  EXPECT_EQ(shown[5].caption, "Ajouter une note à la sélection…");
  // Index 1 is the second colour, stored as "g"; the same letter is the class of the mark laid in
  // the page.
  ASSERT_TRUE(platform::popup::testing::PickShown(1));
  ASSERT_TRUE(WaitUntil([&] { return testsupport::Notes().Ids().size() == 1; }));
  EXPECT_EQ(testsupport::Notes().Texts()[0], "Premier passage.");
  EXPECT_EQ(testsupport::Notes().Colors()[0], "g");
  EXPECT_EQ(testsupport::Notes().Notes()[0], "");
  ASSERT_TRUE(WaitUntil([&] { return Count(tab, "mark.dorv-hl.g") == "1"; }));

  std::string asked;
  // The answer has spaces at both ends on purpose: the store must hold "à relire" without them.
  testsupport::AnswerTextPrompts([&](const testsupport::AskedText& prompt) {
    asked = prompt.prompt;
    return std::optional<std::string>("  à relire ");
  });
  MenuFor(window, "b");
  ASSERT_TRUE(platform::popup::testing::PickShown(5));
  ASSERT_TRUE(WaitUntil([&] { return testsupport::Notes().Ids().size() == 2; }));
  EXPECT_EQ(asked, "Votre note pour ce passage :");
  EXPECT_EQ(testsupport::Notes().Texts()[1], "Second passage.");
  // No colour is asked for with a note, and the highlight gets "y".
  EXPECT_EQ(testsupport::Notes().Colors()[1], "y");
  EXPECT_EQ(testsupport::Notes().Notes()[1], "à relire");
  // One badge for two highlights, since the first was stored with an empty note.
  ASSERT_TRUE(WaitUntil([&] { return Count(tab, "span.dorv-nb") == "1"; }));
}

TEST_F(MainWindowNotesInputTest, ThePageNeitherReadsANoteTypedInTheCardNorDeletesAHighlight) {
  const std::string url = server_.URL("/spy");
  // Stored before the window opens, so that the load lays the highlight. The id is kept to check
  // later that this same highlight is still there.
  const std::string id = testsupport::Notes().Add(url, "Premier passage.", "y", "");
  MainWindow* window = OpenAt({"spy"}, {60, 40, 1100, 700});
  BrowserTab* tab = window->CurrentTab();
  ASSERT_TRUE(WaitUntil([&] { return tab->State().Progress() == 100 && Count(tab, "mark.dorv-hl") == "1"; }));
  // Gives the middle of the mark as whole numbers relative to the view: a left of 8 and a width of
  // 101 give 58.5, rounded to 59.
  const std::string mark =
      "(function(){var r=document.querySelector('mark.dorv-hl').getBoundingClientRect();"
      "return Math.round(r.left+r.width/2)+','+Math.round(r.top+r.height/2)})()";
  const std::string card = "window.__dorvGuard.pop.className";
  // The card grows in from a smaller scale: its controls are where a click lands only once that ends.
  const std::string settled =
      "String(window.__dorvGuard.pop.className==='on'&&window.__dorvGuard.pop.getAnimations().length===0)";
  // Builds the script that finds a control of the card by its data-a value. It goes through
  // window.__dorvGuard, so it has to run in the world of the notes, hence the true passed to
  // ClickOn.
  auto control = [](const char* action) {
    return std::string("(function(){var r=window.__dorvGuard.pop.querySelector('[data-a=") + action +
           "]').getBoundingClientRect();return Math.round(r.left+r.width/2)+','+Math.round(r.top+r.height/2)})()";
  };

  // The user clicks the mark: the card opens on an empty note, and the page's clicking does nothing to it.
  ASSERT_TRUE(ClickOn(tab, mark));
  ASSERT_TRUE(WaitUntil([&] { return EvalInNotes(tab, card) == "on"; }));
  // Focus is asked of the card's own root node, because for an element in a shadow tree the
  // document would name only the host. It must be in the text area before the typing starts, or
  // the keys would go to the page.
  ASSERT_TRUE(WaitUntil([&] {
    return EvalInNotes(tab, "String((window.__dorvGuard.pop.getRootNode().activeElement||{}).tagName)") == "TEXTAREA";
  }));
  ASSERT_TRUE(testinput::Xdo({"type", "--delay", "20", "secret"}));
  ASSERT_TRUE(WaitUntil(
      [&] { return EvalInNotes(tab, "window.__dorvGuard.pop.querySelector('textarea').value") == "secret"; }));
  ASSERT_TRUE(WaitUntil([&] { return EvalInNotes(tab, settled) == "true"; }));
  ASSERT_TRUE(ClickOn(tab, control("ok"), true));
  // The list is checked for emptiness first, as index 0 must exist before it is read.
  ASSERT_TRUE(WaitUntil([&] { return !testsupport::Notes().Notes().empty() && testsupport::Notes().Notes()[0] == "secret"; }));
  // Not a key reached the page, and the note is nowhere in its document.
  EXPECT_EQ(Eval(tab, "KEYS.join('|')"), "");
  EXPECT_EQ(Eval(tab, "String(document.documentElement.outerHTML.indexOf('secret'))"), "-1");

  // The page's own script tries the delete control: the highlight stays; the user's click removes it.
  Eval(tab, "document.querySelector('mark.dorv-hl').click();1");
  ASSERT_TRUE(ClickOn(tab, mark));
  ASSERT_TRUE(WaitUntil([&] { return EvalInNotes(tab, settled) == "true"; }));
  // The page has gone on clicking since it loaded, so the unchanged id shows that none of those
  // clicks deleted the highlight.
  ASSERT_EQ(testsupport::Notes().Ids(), std::vector<std::string>{id});
  ASSERT_TRUE(ClickOn(tab, control("del"), true));
  ASSERT_TRUE(WaitUntil([&] { return testsupport::Notes().Ids().empty(); }));
  EXPECT_EQ(Count(tab, "mark.dorv-hl"), "0");
  // Asked again at the end so that the reopening of the card and the deletion are covered too.
  EXPECT_EQ(Eval(tab, "KEYS.join('|')"), "");
}

}  // namespace
