// The notes and history pages at work in a real window: filtering, opening,
// deleting and clearing through their page commands; and highlights that
// pages can neither read nor forge.
#include <gtest/gtest.h>

#include <ctime>
#include <optional>
#include <string>
#include <tuple>
#include <utility>

#include "core/history_store.h"
#include "core/text.h"
#include "notes/page_notes.h"
#include "platform/appearance.h"
#include "platform/dialogs.h"
#include "support/main_window_probe.h"
#include "support/page_contrast.h"
#include "support/profile_stores.h"
#include "support/temp_home.h"
#include "window/notes_window_fixture.h"

namespace {

using testsupport::Response;

class MainWindowNotesPagesTest : public testsupport::NotesWindowFixture {
 protected:
  void SetUp() override {
    NotesWindowFixture::SetUp();
    if (HasFatalFailure()) return;
    server_.Route("/long", Response{.body = "<!doctype html><meta charset='utf-8'><title>L</title>"
                                            "<p>Le début.</p><div style='height:4000px'></div>"
                                            "<p>Le passage lointain.</p><div style='height:2000px'></div>"});
    server_.Route("/p", Response{.body = "<!doctype html><meta charset='utf-8'><title>P</title>"
                                         "<p id='a'>Le chat dort.</p>"});
  }
  std::string Marks(BrowserTab* tab) {
    return Eval(tab, "String(document.querySelectorAll('mark.dorv-hl').length)");
  }
  // A window on url, its load ended (which lays the stored highlights).
  BrowserTab* OpenOn(const std::string& url) {
    window_ = Open(url);
    WaitLoaded(window_, url);
    BrowserTab* tab = window_->CurrentTab();
    EXPECT_TRUE(WaitUntil([&] { return tab->State().Progress() == 100; }));
    return tab;
  }
  // Opens a page of the program by its menu command and waits until it is drawn.
  BrowserTab* OpenOwnPage(const std::string& tag, const char* file) {
    window_->HandleMenu(tag);
    BrowserTab* tab = window_->CurrentTab();
    EXPECT_TRUE(WaitUntil([&] { return Drawn(tab, file); }));
    return tab;
  }
  bool Drawn(BrowserTab* tab, const char* file) {
    return !tab->State().IsLoading() && Text::ContainsNoCase(tab->State().PageURL(), file) &&
           Eval(tab, "String(!!document.getElementById('list'))") == "true";
  }
  // The texts of the elements the selector finds, joined by "|".
  std::string Texts(BrowserTab* tab, const std::string& selector) {
    return Eval(tab, "[].map.call(document.querySelectorAll('" + selector +
                         "'),function(e){return e.textContent}).join('|')");
  }
  // A click made by the script on the page sends a command; it runs on the loop's next turn.
  void Send(BrowserTab* tab, const std::string& click) {
    Eval(tab, click + ";1");
    ASSERT_TRUE(WaitUntil([&] { return MainWindowProbe::PageCommandsWaiting(*window_) == 1; }));
    clock_.Advance(1);
  }
  std::string Search(BrowserTab* tab, const std::string& text) {
    return Eval(tab, "var q=document.getElementById('q');q.value='" + text +
                         "';q.dispatchEvent(new Event('input'));1");
  }
  testsupport::TempHome home_;
  MainWindow* window_ = nullptr;
};

TEST_F(MainWindowNotesPagesTest, TheNotesPageFiltersOpensAHighlightScrolledToItDeletesAndClears) {
  const std::string far = server_.URL("/long");
  const std::string near = server_.URL("/p");
  OpenOn(near);
  const std::string a = testsupport::Notes().Add(far, "Le passage lointain.", "g", "");
  testsupport::Notes().Add(near, "chat", "y", "matou");
  testsupport::Notes().Add(far + "#haut", "Le début.", "b", "");
  BrowserTab* notes = OpenOwnPage("shownotes", "rezuvid_notes");
  // Newest first, by page; the two of one page under one heading.
  EXPECT_EQ(Texts(notes, ".qt"), "Le début.|Le passage lointain.|chat");
  EXPECT_EQ(Texts(notes, ".grp a"), "127.0.0.1/long|127.0.0.1/p");
  EXPECT_EQ(Texts(notes, "#count"), "3 surlignages");

  Search(notes, " MATOU ");  // found in a note only
  EXPECT_EQ(Texts(notes, ".qt"), "chat");
  EXPECT_EQ(Texts(notes, "#count"), "1 surlignage");
  Search(notes, "zzz");
  EXPECT_EQ(Texts(notes, ".empty h2"), "Aucun résultat");
  EXPECT_EQ(Texts(notes, "#count"), "");
  Search(notes, "");

  // A click on the row's cross deletes it there and in the store.
  Send(notes, "document.querySelector('a.row .x').click()");
  ASSERT_EQ(testsupport::Notes().Ids().size(), 2u);
  EXPECT_EQ(Texts(notes, ".qt"), "chat|Le passage lointain.");

  // A click on the row opens its page in the tab, scrolled to the passage.
  Send(notes, "document.querySelector('a.row[data-i=\"" + a + "\"] .qt').click()");
  clock_.Advance(10);  // the window's load of a typed address waits that long
  ASSERT_TRUE(WaitUntil([&] { return notes->State().PageURL() == far && !notes->State().IsLoading(); }));
  ASSERT_TRUE(WaitUntil([&] { return Eval(notes, "String(scrollY>3000)") == "true"; }));
  EXPECT_EQ(Marks(notes), "1");

  // Clearing asks first: a cancel keeps everything, the action empties the store and the page.
  notes = OpenOwnPage("shownotes", "rezuvid_notes");
  int asked = 0;
  int answer = 1;
  platform::dialogs::testing::SetAskHook([&](const platform::dialogs::Question& q) {
    EXPECT_EQ(q.message, "Effacer tous les surlignages et notes ?");
    ++asked;
    return answer;
  });
  Send(notes, "document.getElementById('clear').click()");
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(testsupport::Notes().Ids().size(), 2u);
  answer = 0;
  Send(notes, "document.getElementById('clear').click()");
  EXPECT_EQ(asked, 2);
  EXPECT_TRUE(testsupport::Notes().Ids().empty());
  ASSERT_TRUE(WaitUntil(
      [&] { return Drawn(notes, "rezuvid_notes") && Texts(notes, ".empty h2") == "Aucune note"; }));
  EXPECT_EQ(Eval(notes, "String(document.getElementById('clear').hidden)"), "true");
  EXPECT_EQ(Texts(notes, "#count"), "");
}

TEST_F(MainWindowNotesPagesTest, TheHistoryPageGroupsByDayFiltersDeletesAndClears) {
  OpenOn(server_.URL("/p"));
  const double now = static_cast<double>(std::time(nullptr));
  Settings::History().EditURLs() = {"https://a.test/un", "https://b.test/", "javascript:alert(1)", "https://d.test/",
                        "https://e.test/"};
  Settings::History().EditTitles() = {"Un", "Deux", "Trois", "", "Cinq"};
  Settings::History().EditTimes() = {now - 1, now - 1, now - 86400, 978350400.5};  // the last without a time
  BrowserTab* history = OpenOwnPage("showhistory", "rezuvid_historique");
  EXPECT_EQ(Texts(history, ".day"), "Aujourd’hui|Hier|Lundi 1 janvier 2001|Plus ancien");
  EXPECT_EQ(Texts(history, ".ti"), "Un|Deux|Trois|d.test|Cinq");
  // Only addresses the browser opens are links.
  EXPECT_EQ(Eval(history, "[].map.call(document.querySelectorAll('a.row'),function(a){"
                          "return a.getAttribute('href')}).join('|')"),
            "https://a.test/un|https://b.test/||https://d.test/|https://e.test/");

  // The count is what the search shows.
  for (const auto& [search, titles, count] : {std::tuple{"B.TEST", "Deux", "1 page"},
                                              std::tuple{".test/", "Un|Deux|d.test|Cinq", "4 pages"},
                                              std::tuple{"", "Un|Deux|Trois|d.test|Cinq", "5 pages"}}) {
    Search(history, search);
    EXPECT_EQ(Texts(history, ".ti"), titles) << search;
    EXPECT_EQ(Texts(history, "#count"), count) << search;
  }

  Send(history, "document.querySelectorAll('a.row .x')[1].click()");
  ASSERT_EQ(Settings::History().URLs().size(), 4u);
  EXPECT_EQ(Settings::History().URLs()[1], "javascript:alert(1)");
  EXPECT_EQ(Texts(history, ".ti"), "Un|Trois|d.test|Cinq");

  int asked = 0;
  platform::dialogs::testing::SetAskHook([&](const platform::dialogs::Question& q) {
    EXPECT_EQ(q.message, "Effacer tout l'historique ?");
    return ++asked == 1 ? 1 : 0;
  });
  Send(history, "document.getElementById('clear').click()");
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(Settings::History().URLs().size(), 4u);
  Send(history, "document.getElementById('clear').click()");
  EXPECT_EQ(asked, 2);
  EXPECT_TRUE(Settings::History().URLs().empty());
  ASSERT_TRUE(WaitUntil([&] {
    return Drawn(history, "rezuvid_historique") && Texts(history, ".empty h2") == "Aucun historique";
  }));
}

TEST_F(MainWindowNotesPagesTest, TheHistoryAndNotesPagesReadInEitherLook) {
  OpenOn(server_.URL("/p"));
  testsupport::Notes().Add(server_.URL("/p"), "chat", "y", "matou");
  const double now = static_cast<double>(std::time(nullptr));
  Settings::History().EditURLs() = {"https://a.test/un", "https://b.test/"};
  Settings::History().EditTitles() = {"Un", "Deux"};
  Settings::History().EditTimes() = {now - 1, now - 86400};
  for (const bool dark : {true, false}) {
    SCOPED_TRACE(dark ? "dark" : "light");
    platform::SetAppLook(dark ? platform::AppLook::Dark : platform::AppLook::Light);
    for (const auto& [tag, file] : {std::pair{"showhistory", "rezuvid_historique"}, std::pair{"shownotes", "rezuvid_notes"}}) {
      SCOPED_TRACE(tag);
      BrowserTab* tab = OpenOwnPage(tag, file);
      ASSERT_TRUE(WaitUntil([&] {
        return Eval(tab, "String(matchMedia('(prefers-color-scheme: dark)').matches)") == (dark ? "true" : "false");
      }));
      ASSERT_TRUE(WaitUntil([&] { return Eval(tab, "String(" + testsupport::PageSettledScript() + ")") == "true"; }));
      // The page fills its list once it has its data, which may come after its load.
      std::string lines;
      ASSERT_TRUE(WaitUntil([&] {
        lines = Eval(tab, testsupport::PageContrastScript());
        return testsupport::PageTexts(lines).size() >= 4;
      })) << lines;
      testsupport::ExpectPageTextsRead(lines, 4u);
    }
  }
  platform::SetAppLook(platform::AppLook::Light);
}

TEST_F(MainWindowNotesPagesTest, TheQuestionOfClearingTheHistoryShowsOverItsWindow) {
  OpenOn(server_.URL("/p"));
  // Away from the screen's corner and from its middle.
  const platform::Rect frame{900, 560, 660, 420};
  window_->SetFrame(frame);
  ASSERT_TRUE(WaitUntil([&] { return window_->Frame() == frame; }));
  Settings::History().EditURLs() = {"https://a.test/"};
  Settings::History().EditTitles() = {"A"};
  Settings::History().EditTimes() = {static_cast<double>(std::time(nullptr))};
  BrowserTab* history = OpenOwnPage("showhistory", "rezuvid_historique");
  struct Unhook {
    ~Unhook() { platform::dialogs::testing::SetShownHook(nullptr); }
  } unhook;
  std::optional<platform::Rect> button;
  platform::dialogs::testing::SetShownHook([&](platform::dialogs::testing::ShownDialog& shown) {
    button = shown.ButtonOnScreen(1);
    shown.Press(1);  // "Annuler"
  });
  Send(history, "document.getElementById('clear').click()");
  ASSERT_TRUE(button.has_value());
  EXPECT_GE(button->x, frame.x);
  EXPECT_GE(button->y, frame.y);
  EXPECT_LE(button->x + button->width, frame.x + frame.width);
  EXPECT_LE(button->y + button->height, frame.y + frame.height);
  EXPECT_EQ(Settings::History().URLs().size(), 1u);
}

// A long history shows a screenful first and the rest after: one list in the end, in order,
// the day whose card the first screenful ends in still one card under one heading.
TEST_F(MainWindowNotesPagesTest, ALongHistoryFillsInAsOneListInOrder) {
  OpenOn(server_.URL("/p"));
  const double now = static_cast<double>(std::time(nullptr));
  Settings::History().EditURLs().clear();
  Settings::History().EditTitles().clear();
  Settings::History().EditTimes().clear();
  for (int i = 0; i < 2000; ++i) {
    Settings::History().EditURLs().push_back("https://site.test/" + std::to_string(i));
    Settings::History().EditTitles().push_back("P" + std::to_string(i));
    Settings::History().EditTimes().push_back(i < 30 ? now - 1 : i < 1500 ? now - 86400 : 0);
  }
  BrowserTab* history = OpenOwnPage("showhistory", "rezuvid_historique");
  ASSERT_TRUE(WaitUntil([&] { return Eval(history, "String(document.querySelectorAll('a.row').length)") == "2000"; }));
  EXPECT_EQ(Texts(history, ".day"), "Aujourd’hui|Hier|Plus ancien");
  EXPECT_EQ(Eval(history, "[].map.call(document.querySelectorAll('.card'),function(c){"
                          "return c.querySelectorAll('a.row').length}).join('|')"),
            "30|1470|500");
  EXPECT_EQ(Eval(history, "var t=[].map.call(document.querySelectorAll('.ti'),function(e){return e.textContent});"
                          "String(t.every(function(x,i){return x==='P'+i}))"),
            "true");
  // The header's blur comes once the first frame is up.
  EXPECT_TRUE(WaitUntil([&] {
    return Eval(history, "getComputedStyle(document.querySelector('header')).webkitBackdropFilter").find("blur(22px)") !=
           std::string::npos;
  }));
}

TEST_F(MainWindowNotesPagesTest, AWindowThatGoesWhileItsPageAsksIsLeftAlone) {
  Settings::History().EditTitles() = {"Un"};
  Settings::History().EditURLs() = {"https://a.test/"};
  Settings::History().EditTimes() = {1700000000};
  OpenOn(server_.URL("/p"));
  BrowserTab* history = OpenOwnPage("showhistory", "rezuvid_historique");
  MainWindow* window = window_;
  bool gone = false;
  platform::dialogs::testing::SetAskHook([&](const platform::dialogs::Question&) {
    // The window closes while the question is up, and goes on the loop's next turn.
    window->Close();
    clock_.Advance(0);
    gone = !Alive(window);
    return 0;
  });
  Send(history, "document.getElementById('clear').click()");
  EXPECT_TRUE(gone);
  EXPECT_TRUE(Settings::History().URLs().empty());  // the answer holds; nothing of the window is touched
  EXPECT_EQ(MainWindows::Count(), 0u);
  window_ = nullptr;
}

TEST_F(MainWindowNotesPagesTest, APageCanNeitherReadTheHighlightsNorForgeTheirCommand) {
  const std::string url = server_.URL("/p");
  const std::string id = testsupport::Notes().Add(url, "chat dort.", "y", "");
  BrowserTab* tab = OpenOn(url);
  ASSERT_TRUE(WaitUntil([&] { return Marks(tab) == "1"; }));
  // The page's own scripts see the marks, not the script that made them.
  EXPECT_EQ(Eval(tab, "typeof window.__dorvApply+typeof window.__dorvDone"), "undefinedundefined");

  Eval(tab, "location.href='http://vovazur.ido/pagenote?act=del&id=" + id + "&_=1';1");
  Eval(tab, "location.href='http://vovazur.ido/pagenote?tok=0&act=save&id=" + id + "&n=x&c=b';1");
  Settle(300);
  ASSERT_EQ(testsupport::Notes().Ids().size(), 1u);
  EXPECT_EQ(testsupport::Notes().Notes()[0], "");
  EXPECT_EQ(testsupport::Notes().Colors()[0], "y");
  EXPECT_EQ(tab->State().PageURL(), url);
}

TEST_F(MainWindowNotesPagesTest, HighlightsComeBackAfterARestartAndFollowAnImport) {
  const std::string url = server_.URL("/p");
  testsupport::Notes().Add(url, "chat", "p", "");
  testsupport::RestartNotes();  // a new run: the store is read from its file again
  BrowserTab* tab = OpenOn(url);
  ASSERT_TRUE(WaitUntil([&] { return Marks(tab) == "1"; }));

  // The sync brings other items: every web page of the window shows them.
  std::string text = testsupport::Notes().Export();
  text.replace(text.find("\tp\t"), 3, "\tb\t");
  testsupport::Notes().Import(text);
  window_->ReapplyNotes();
  ASSERT_TRUE(WaitUntil([&] { return Eval(tab, "document.querySelector('mark.dorv-hl.b')?'b':''") == "b"; }));
  testsupport::Notes().Import("");
  window_->ReapplyNotes();
  ASSERT_TRUE(WaitUntil([&] { return Marks(tab) == "0"; }));
}

}  // namespace
