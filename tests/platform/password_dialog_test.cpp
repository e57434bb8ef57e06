// The password dialog's own widgets on a real display.
#include "platform/password_dialog.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/loop.h"
#include "support/display.h"

namespace {

namespace testing_hooks = platform::password_dialog::testing;

class PasswordDialogTest : public testsupport::DisplayTest {
 protected:
  PasswordDialogTest() : DisplayTest("1000x700x24") {}
  platform::PasswordDialog::Texts texts_{"Authentification", "Mot de passe", "", "Annuler", "OK"};
};

// GTK's default button shows itself pressed for a quarter of a second before
// it answers; Return in the field must answer at the key itself.
TEST_F(PasswordDialogTest, ReturnInTheFieldAnswersAtOnceAndNotWhileBusy) {
  platform::PasswordDialog dialog(texts_);
  std::vector<std::string> answers;
  dialog.OnOK = [&](const std::string& typed) {
    answers.push_back(typed);
    if (typed == "juste") dialog.Close();
  };
  std::vector<size_t> answered_at_key;
  platform::CallLater(0, [&] {
    testing_hooks::TypeAndPressReturn(dialog, "faux");
    answered_at_key.push_back(answers.size());
    dialog.SetBusy(true, "Vérification…");
    testing_hooks::TypeAndPressReturn(dialog, "pendant");
    answered_at_key.push_back(answers.size());
    dialog.SetBusy(false);
    testing_hooks::TypeAndPressReturn(dialog, "juste");
    answered_at_key.push_back(answers.size());
  });
  dialog.RunModal();
  EXPECT_EQ(answered_at_key, (std::vector<size_t>{1, 1, 2}));
  EXPECT_EQ(answers, (std::vector<std::string>{"faux", "juste"}));
}

}  // namespace
