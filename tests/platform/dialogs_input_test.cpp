// Questions and messages shown for real under a window manager: what it lets
// the person do with them, and their faces in both looks and languages, left
// in the build folder for a person to look at.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/loc.h"
#include "core/settings_language.h"
#include "platform/appearance.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "platform/modal.h"
#include "platform/process.h"
#include "platform/unasked.h"
#include "platform/window.h"
#include "pointer_input.h"
#include "support/display.h"
#include "support/virtual_clock.h"
#include "support/window_manager.h"

namespace {

namespace dialogs = platform::dialogs;

class DialogsInputTest : public testsupport::DisplayTest {
 protected:
  void SetUp() override {
    std::string error;
    ASSERT_TRUE(testsupport::UseManagedDisplay(&error, "1000x700x24")) << error;
    DisplayTest::SetUp();
    Loc::testing::Reset();
    Settings::Language().AppLanguage = "fr";
  }
  void TearDown() override {
    dialogs::testing::SetShownHook(nullptr);
    platform::modal::testing::SetHook(nullptr);
    platform::SetAppLook(platform::AppLook::Light);
    Loc::testing::Reset();
    DisplayTest::TearDown();
  }

  // What the window manager lets the person do with the window titled
  // "Dorv Web", once it manages it; "" while there is none.
  static std::string AllowedActions() {
    const platform::process::Result found = platform::process::Run({"xdotool", "search", "--name", "^Dorv Web$"});
    if (!found.ok() || found.out.empty()) return "";
    const std::string id = found.out.substr(0, found.out.find('\n'));
    const platform::process::Result actions = platform::process::Run({"xprop", "-id", id, "_NET_WM_ALLOWED_ACTIONS"});
    return actions.ok() && actions.out.find("ATOM") != std::string::npos ? actions.out : "";
  }
  // Where each line of text above the buttons begins, from the top, in a
  // face drawn in the light look: dark ink on a light ground.
  static std::vector<int> LineStarts(const platform::Picture& face) {
    auto ink = [&](int x, int y) {
      const platform::Color c = face.PixelAt(x, y);
      return c.Red() + c.Green() + c.Blue() < 3 * 110;
    };
    std::vector<int> starts;
    bool in_line = false;
    for (int y = 0; y < face.Height(); ++y) {
      int grey = 0, first = -1;
      for (int x = 0; x < face.Width(); ++x) {
        const platform::Color c = face.PixelAt(x, y);
        if (c.Red() + c.Green() + c.Blue() < 3 * 225) ++grey;
        if (first < 0 && ink(x, y)) first = x;
      }
      if (grey > face.Width() * 8 / 10) break;  // the buttons' top edge
      if (first >= 0 && !in_line) starts.push_back(first);
      if (first >= 0 && in_line) starts.back() = std::min(starts.back(), first);
      in_line = first >= 0;
    }
    return starts;
  }
  static std::string ActionsOnceManaged() {
    std::string actions;
    WaitUntil([&] { return !(actions = AllowedActions()).empty(); });
    return actions;
  }
};

TEST_F(DialogsInputTest, QuestionsAndMessagesCanBeMovedAndClosedButNeverMinimisedMaximisedOrResized) {
  platform::Window parent;
  parent.SetTitle("Parent");
  parent.SetFrame({100, 80, 600, 400});
  parent.Show();
  ASSERT_TRUE(WaitUntil([&] { return parent.IsActive() || (parent.Present(), false); }));

  struct Case {
    const char* name;
    int press;                   // the button that answers it
    std::function<void()> show;  // returns once the dialog is answered
  };
  int answer = -1;
  const dialogs::Question question{"Voulez-vous continuer ?", "Une explication plus longue.", {"Continuer", "Annuler"}};
  const std::vector<Case> cases = {
      {"a question over its window", 1, [&] { answer = dialogs::Ask(question, &parent); }},
      {"a question of no window", 1, [&] { answer = dialogs::Ask(question); }},
      {"a message", 0, [&] {
         dialogs::Alert("Un message.", &parent);
         answer = 1;
       }},
      {"a window of ours run as a question", 0, [&] {
         platform::Window own;
         own.SetTitle("Dorv Web");
         own.SetFrame({0, 0, 320, 160});
         platform::modal::RunOver(own, &parent);
         answer = 1;
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string actions;
    answer = -1;
    auto read_and_answer = [&](const std::function<void()>& close) {
      actions = ActionsOnceManaged();
      close();
    };
    dialogs::testing::SetShownHook([&](dialogs::testing::ShownDialog& shown) {
      read_and_answer([&] { shown.Press(c.press); });
    });
    platform::modal::testing::SetHook(
        [&](platform::Window& w) { read_and_answer([&] { w.Close(); }); });
    c.show();
    EXPECT_EQ(answer, 1);
    EXPECT_NE(actions.find("_NET_WM_ACTION_MOVE"), std::string::npos) << actions;
    EXPECT_NE(actions.find("_NET_WM_ACTION_CLOSE"), std::string::npos) << actions;
    for (const char* refused : {"_NET_WM_ACTION_MINIMIZE", "_NET_WM_ACTION_MAXIMIZE_HORZ",
                                "_NET_WM_ACTION_MAXIMIZE_VERT", "_NET_WM_ACTION_FULLSCREEN", "_NET_WM_ACTION_RESIZE"})
      EXPECT_EQ(actions.find(refused), std::string::npos) << refused << " in " << actions;
    ASSERT_TRUE(WaitUntil([] { return AllowedActions().empty(); })) << "closed";
  }
}

// A message told unasked whose text grows while it shows: a click given just
// after the change was aimed at the text before, and answers nothing; past the
// new first moment, a click closes it.
TEST_F(DialogsInputTest, AMessageWhoseTextChangesDropsTheClickOfItsNewFirstMoment) {
  testsupport::VirtualClock clock;
  dialogs::testing::ShownDialog* shown = nullptr;
  dialogs::testing::SetShownHook([&](dialogs::testing::ShownDialog& dialog) { shown = &dialog; });
  bool closed = false;
  const std::shared_ptr<dialogs::OpenMessage> message = dialogs::TellOpen("Un fichier.", nullptr, [&] { closed = true; });
  ASSERT_TRUE(WaitUntil([&] { return shown != nullptr; }));
  clock.Advance(platform::unasked::kQuietMs);
  auto click_ok = [&] {
    const std::optional<platform::Rect> at = shown->ButtonOnScreen(0);
    ASSERT_TRUE(at.has_value());
    ASSERT_TRUE(testinput::MovePointerTo(at->x + at->width / 2, at->y + at->height / 2));
    ASSERT_TRUE(testinput::Xdo({"click", "1"}));
  };

  message->SetText("Un fichier.\nUn autre fichier.");
  click_ok();
  ASSERT_TRUE(WaitUntil([&] { return closed || shown->Dropped() == 1; }));
  ASSERT_FALSE(closed) << "answered by a click meant for the text before";
  EXPECT_TRUE(message->Showing());

  clock.Advance(platform::unasked::kQuietMs);
  click_ok();
  EXPECT_TRUE(WaitUntil([&] { return closed; }));
  EXPECT_FALSE(message->Showing());
}

TEST_F(DialogsInputTest, AQuestionsHeadingIsFlushWithItsTextInBothLooksAndLanguages) {
  for (const char* language : {"fr", "en"}) {
    Settings::Language().AppLanguage = language;
    Loc::testing::Reset();
    const dialogs::Question question{
        Loc::F("« {1} » souhaite vous envoyer des notifications.", "exemple.test"),
        Loc::T("Vous pourrez modifier ce choix dans les Préférences, onglet Sites web, Notifications."),
        {Loc::T("Autoriser"), Loc::T("Refuser")}};
    for (const bool dark : {false, true}) {
      platform::SetAppLook(dark ? platform::AppLook::Dark : platform::AppLook::Light);
      platform::Picture face;
      dialogs::testing::SetShownHook([&](dialogs::testing::ShownDialog& shown) {
        face = shown.Painted();
        shown.Press(0);
      });
      EXPECT_EQ(dialogs::Ask(question), 0);
      ASSERT_FALSE(face.IsEmpty());
      if (!dark) {
        // The heading and its explanation, each of two lines here, all begin at the same column.
        const std::vector<int> starts = LineStarts(face);
        ASSERT_GE(starts.size(), language == std::string("fr") ? 4u : 2u);
        for (int start : starts) EXPECT_NEAR(start, starts[0], 2) << language;
      }
      platform::files::WriteFileAtomic(std::string(DORV_BINARY_DIR) + "/question_" + language +
                                           (dark ? "_dark" : "_light") + ".png",
                                       face.EncodePNG());
    }
  }
}

}  // namespace
