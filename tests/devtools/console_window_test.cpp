// The JavaScript console against a real tab: what each run lists, and the
// code reaching the page exactly as typed.
#include "devtools/console_window.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/settings_language.h"
#include "core/text.h"
#include "window/main_window_fixture.h"

namespace {

using testsupport::Response;

class ConsoleWindowTest : public testsupport::MainWindowFixture {
 protected:
  void SetUp() override {
    MainWindowFixture::SetUp();
    if (HasFatalFailure()) return;
    server_.Route("/page", Response{.body = "<!doctype html><title>Page</title><p>text"});
    window_ = Open(server_.URL("/page"));
    WaitLoaded(window_, server_.URL("/page"));
    console_ = ConsoleWindow::Make();
    console_->Show();
    console_->Setup(window_->CurrentTab());
  }
  void TearDown() override {
    if (console_) console_->Close();
    MainWindowFixture::TearDown();
  }

  // Types code, runs it and waits for the output to grow by the lines the run adds.
  std::string Run(const std::string& code) {
    const std::string before = console_->OutputArea.Text();
    console_->InputField.SetText(code);
    console_->RunCode();
    const std::string echo = "> " + Text::Trim(code) + "\n";
    WaitUntil([&] {
      const std::string now = console_->OutputArea.Text();
      return now.size() > before.size() + echo.size() && now.back() == '\n';
    });
    const std::string added = console_->OutputArea.Text().substr(before.size());
    EXPECT_EQ(added.substr(0, echo.size()), echo);
    EXPECT_EQ(console_->InputField.Text(), "");
    return added.substr(std::min(echo.size(), added.size()));
  }

  MainWindow* window_ = nullptr;
  ConsoleWindow* console_ = nullptr;
};

TEST_F(ConsoleWindowTest, OpensBoundToTheTabWithItsHeader) {
  EXPECT_EQ(console_->Title(), "Console JavaScript — Page");
  EXPECT_EQ(console_->OutputArea.Text(),
            "Console JavaScript de la page : " + server_.URL("/page") +
                "\nTapez une expression (ex. document.title) puis Entrée.\n\n");
}

TEST_F(ConsoleWindowTest, ListsLoggedLinesThenTheValueOrTheError) {
  const std::pair<const char*, const char*> cases[] = {
      {"1+1", "< 2\n"},
      {"  document.title  ", "< Page\n"},
      {"console.log('a', 1); console.log(null)", "a 1\n\n< undefined\n"},
      {"null", "< null\n"},
      {"({a: 1, b: [true]})", "< {\"a\":1,\"b\":[true]}\n"},
      {R"('it\'s' + "\\" + 'ok')", "< it's\\ok\n"},
      {"var c = {}; c.self = c; c", "< [object Object]\n"},
      {"nosuchname", "< Erreur : ReferenceError: Can't find variable: nosuchname\n"},
      {"1 +", "< Erreur : SyntaxError: Unexpected end of script\n"},
  };
  for (const auto& [code, shown] : cases) EXPECT_EQ(Run(code), shown) << code;
}

TEST_F(ConsoleWindowTest, TheErrorAndTheMissingResultAreWordedInTheLanguage) {
  Settings::Language().AppLanguage = "en";
  Loc::testing::Reset();
  EXPECT_EQ(Run("nosuchname"), "< Error: ReferenceError: Can't find variable: nosuchname\n");
  window_->NewTab(server_.URL("/page"));
  WaitLoaded(window_, server_.URL("/page"));
  window_->CloseTab(0);
  EXPECT_EQ(Run("document.title"), "< (no result)\n");
}

TEST_F(ConsoleWindowTest, DeclaredNamesGoWithTheRunButPageGlobalsStay) {
  EXPECT_EQ(Run("var local = 5; window.kept = 7; local"), "< 5\n");
  EXPECT_EQ(Run("typeof local"), "< undefined\n");
  EXPECT_EQ(Run("kept"), "< 7\n");
  // The page's own console.log is back after each run.
  EXPECT_EQ(RunScriptText(window_->CurrentTab()->Web(), "console.log.toString().indexOf('o.push') < 0"),
            "true");
}

TEST_F(ConsoleWindowTest, BlankCodeDoesNothingAndClearingDropsTheHeader) {
  const std::string before = console_->OutputArea.Text();
  console_->InputField.SetText("   ");
  console_->RunCode();
  EXPECT_EQ(console_->OutputArea.Text(), before);
  EXPECT_EQ(console_->InputField.Text(), "   ");

  console_->ClearButton.OnClicked();
  EXPECT_EQ(console_->OutputArea.Text(), "");
  Run("2*3");
  EXPECT_EQ(console_->OutputArea.Text(), "> 2*3\n< 6\n");
}

TEST_F(ConsoleWindowTest, AfterItsTabClosedARunGivesNoResultNeverAnotherPages) {
  window_->NewTab(server_.URL("/page"));
  WaitLoaded(window_, server_.URL("/page"));
  window_->CloseTab(0);
  EXPECT_EQ(Run("document.title"), "< (aucun résultat)\n");
  // Once the closed tab is gone, a tab made now may well take its place in memory.
  clock_.Advance(10);
  window_->NewTab(server_.URL("/page"));
  WaitLoaded(window_, server_.URL("/page"));
  ASSERT_EQ(window_->Tabs().Count(), 2);
  EXPECT_EQ(Run("document.title"), "< (aucun résultat)\n");
}

TEST_F(ConsoleWindowTest, TheDeveloperCommandOpensAnotherConsoleForTheCurrentTab) {
  window_->HandleMenu("devconsole");
  std::vector<ConsoleWindow*> consoles;
  for (platform::Window* w : platform::OpenWindows())
    if (auto* console = dynamic_cast<ConsoleWindow*>(w)) consoles.push_back(console);
  ASSERT_EQ(consoles.size(), 2u);
  ConsoleWindow* opened = consoles[0] == console_ ? consoles[1] : consoles[0];
  EXPECT_EQ(opened->Target, window_->CurrentTab());
  EXPECT_EQ(opened->Title(), "Console JavaScript — Page");
  opened->Close();
}

}  // namespace
