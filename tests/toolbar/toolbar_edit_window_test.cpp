#include "toolbar/toolbar_edit_window.h"

#include <gtest/gtest.h>

#include "core/loc.h"
#include "core/settings.h"
#include "platform/loop.h"
#include "support/display.h"
#include "support/stand_in_window.h"
#include "toolbar/toolbar_config.h"

namespace {

using List = std::vector<std::string>;

TEST(ToolbarEditSwitch, PlacesAndRemovesKinds) {
  struct Case {
    List items;
    std::string kind;
    bool on;
    List expected;
  };
  const Case cases[] = {
      {{"nav", "home", "addr"}, "pwd", true, {"nav", "home", "pwd", "addr"}},
      {{"nav", "home", "addr"}, "dark", true, {"nav", "home", "dark", "addr"}},
      {{"home", "addr"}, "nav", true, {"nav", "home", "addr"}},  // nothing before it: first
      {{"print", "addr", "nav"}, "home", true, {"print", "addr", "nav", "home"}},
      {{"nav", "addr"}, "nav", true, {"nav", "addr"}},
      {{"nav", "addr"}, "reload", true, {"nav", "addr"}},  // not configurable
      {{"nav", "home", "addr"}, "home", false, {"nav", "addr"}},
      {{"nav", "addr"}, "addr", false, {"nav", "addr"}},  // the address capsule stays
      {{"nav", "addr"}, "zoom", false, {"nav", "addr"}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ToolbarEditWindow::Switched(c.items, c.kind, c.on), c.expected)
        << c.kind << (c.on ? " on" : " off");
}

class ToolbarEditWindowTest : public testsupport::DisplayTest {
 protected:
  void SetUp() override {
    DisplayTest::SetUp();
    if (HasFatalFailure()) return;
    Settings::Load();
    Loc::testing::Reset();
    Settings::AppLanguage = "fr";
    Settings::ToolbarItems.clear();
  }
  void TearDown() override {
    if (ToolbarEditWindow* open = ToolbarConfig::EditorWin) open->Close();
    platform::DrainPendingEvents();  // closed windows go on a later turn
    Loc::testing::Reset();
    DisplayTest::TearDown();
  }
};

TEST_F(ToolbarEditWindowTest, SwitchesStoreAtOnceAndResetRestoresTheDefault) {
  testsupport::StandInWindow main_window;
  ToolbarEditWindow* editor = ToolbarEditWindow::ShowOne();
  ASSERT_TRUE(WaitUntil([&] { return editor->IsVisible(); }));
  EXPECT_EQ(editor->Title(), "Personnaliser la barre d'outils");
  EXPECT_TRUE(editor->SwitchOf("nav")->IsChecked());
  EXPECT_FALSE(editor->SwitchOf("share")->IsChecked());
  EXPECT_FALSE(editor->SwitchOf("addr")->IsEnabled());
  EXPECT_EQ(editor->SwitchOf("share")->Caption(), "Partager");
  EXPECT_EQ(editor->SwitchOf("reload"), nullptr);

  editor->SwitchOf("share")->SetChecked(true);
  EXPECT_EQ(Settings::ToolbarItems, "nav,home,share,addr");
  editor->SwitchOf("nav")->SetChecked(false);
  EXPECT_EQ(Settings::ToolbarItems, "home,share,addr");
  EXPECT_EQ(main_window.calls, "toolbar toolbar");

  editor->ResetClicked();
  EXPECT_EQ(Settings::ToolbarItems, "nav,home,addr");
  EXPECT_TRUE(editor->SwitchOf("nav")->IsChecked());
  EXPECT_FALSE(editor->SwitchOf("share")->IsChecked());
  // A reset to the list in force stores nothing.
  main_window.calls.clear();
  editor->ResetClicked();
  EXPECT_EQ(main_window.calls, "");
}

TEST_F(ToolbarEditWindowTest, OneEditorUntilItClosesThenANewOne) {
  ToolbarEditWindow* editor = ToolbarEditWindow::ShowOne();
  EXPECT_EQ(ToolbarEditWindow::ShowOne(), editor);
  EXPECT_EQ(ToolbarConfig::EditorWin, editor);
  editor->DoneClicked();
  EXPECT_TRUE(editor->IsClosed());
  EXPECT_EQ(ToolbarConfig::EditorWin, nullptr);
  WaitUntil([] { return false; }, 50);
  ToolbarEditWindow* next = ToolbarEditWindow::ShowOne();
  EXPECT_EQ(ToolbarConfig::EditorWin, next);
  EXPECT_FALSE(next->IsClosed());
}

}  // namespace
