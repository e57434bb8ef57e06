// Page file inputs in a real window with real clicks: the program's own
// chooser (answered here through the dialogs' hook) hands WebKit the files.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/loc.h"
#include "pageservices/file_picker.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "platform/pointer_input.h"
#include "platform/window.h"
#include "support/virtual_clock.h"
#include "window/input_window_fixture.h"

namespace {

// Each input logs its events in window.seen as id:event, so one choice in the first input reads
// "one:input one:change".
constexpr const char* kInputs =
    "<!doctype html><html><head><meta charset='utf-8'><title>envoi</title>"
    "<style>input{display:block;width:300px;height:60px;margin:20px}</style></head><body>"
    "<input id=one type=file><input id=many type=file multiple>"
    "<script>window.seen=[];for(const i of document.querySelectorAll('input'))"
    "for(const k of ['input','change'])i.addEventListener(k,()=>seen.push(i.id+':'+k));</script>"
    "</body></html>";

// The hook stores the chooser's callback in answer_ instead of calling it, so a chooser stays open
// until the test calls Answer. A non-empty answer_ thus means that a chooser is waiting.
class FilePickerInputTest : public testsupport::InputWindowFixture {
 protected:
  void SetUp() override {
    InputWindowFixture::SetUp();
    // A fatal failure in the base SetUp returns only from that function, so it has to be checked
    // here before its members are used.
    if (HasFatalFailure()) return;
    server_.Route("/inputs", {.body = kInputs});
    // The tests rely on these lengths: 12 bytes here and 16 in photo.png, whose type is expected
    // to be image/png although its content is plain text.
    testsupport::WriteText(home_.Root() / "files/notes.txt", "douze octets");
    testsupport::WriteText(home_.Root() / "files/photo.png", "not really a png");
    platform::files::MakeFolder(home_.Root() / "files/dossier");
    platform::dialogs::testing::SetChooseFilesHook(
        [this](const std::string& prompt, bool multiple, platform::dialogs::FilesChosen done) {
          asked_.push_back({prompt, multiple});
          answer_ = std::move(done);
        });
    platform::dialogs::testing::SetAlertHook([this](const std::string& text) { alert_ = text; });
    window_ = OpenAt({"a"}, {80, 80, 900, 600});
    window_->Present();
    // Real clicks need an active window, a loaded page and a view that is on screen, so each is
    // waited for in turn.
    ASSERT_TRUE(WaitUntil([] { return platform::AnyWindowActive(); }));
    tab_ = window_->CurrentTab();
    tab_->LoadURL(server_.URL("/inputs"));
    ASSERT_TRUE(WaitUntil([&] { return tab_->State().PageTitle() == "envoi" && !tab_->State().IsLoading(); }));
    ASSERT_TRUE(WaitUntil([&] { return testinput::OnScreen(tab_->Web()); }));
  }
  void TearDown() override {
    // A test that stopped early may leave a chooser open; cancelling it while the window still
    // exists keeps the picker from staying busy for the next test.
    if (answer_) Answer(std::nullopt);
    platform::dialogs::testing::SetChooseFilesHook(nullptr);
    platform::dialogs::testing::SetAlertHook(nullptr);
    InputWindowFixture::TearDown();
  }

  std::string File(const std::string& name) const { return (home_.Root() / "files" / name).string(); }
  // Takes the callback out and clears answer_ before calling it, so a chooser opened during the
  // call would not have its own callback wiped. The explicit reset matters because a moved-from
  // callback need not test as empty. Passing nullopt is a cancel.
  void Answer(std::optional<std::vector<std::string>> paths) {
    auto done = std::move(answer_);
    answer_ = nullptr;
    done(std::move(paths));
  }
  // The input's files as "name size type", one a line.
  std::string Files(const std::string& id) {
    return RunScriptText(tab_->Web(), "Array.from(document.getElementById('" + id +
                                          "').files).map(f=>f.name+' '+f.size+' '+f.type).join('\\n')");
  }
  std::string Seen() { return RunScriptText(tab_->Web(), "seen.join(' ')"); }

  struct Asked {
    std::string prompt;
    bool multiple;
  };
  MainWindow* window_ = nullptr;
  BrowserTab* tab_ = nullptr;
  std::vector<Asked> asked_;
  platform::dialogs::FilesChosen answer_;
  std::string alert_;
};

TEST_F(FilePickerInputTest, TheChosenFilesReachTheInputWithNamesSizesAndTypes) {
  ASSERT_TRUE(ClickElement(tab_->Web(), "#one"));
  // The click travels through the page before the chooser is asked for, so the hook's call has to
  // be waited for.
  ASSERT_TRUE(WaitUntil([&] { return static_cast<bool>(answer_); }));
  ASSERT_EQ(asked_.size(), 1u);
  EXPECT_EQ(asked_[0].prompt, Loc::T("Choisissez les fichiers"));
  EXPECT_FALSE(asked_[0].multiple);
  EXPECT_TRUE(FilePicker::Busy());
  Answer(std::vector<std::string>{File("notes.txt")});
  ASSERT_TRUE(WaitUntil([&] { return Seen() == "one:input one:change"; })) << Seen();
  EXPECT_EQ(Files("one"), "notes.txt 12 text/plain");
  EXPECT_FALSE(FilePicker::Busy());

  ASSERT_TRUE(ClickElement(tab_->Web(), "#many"));
  ASSERT_TRUE(WaitUntil([&] { return static_cast<bool>(answer_); }));
  EXPECT_TRUE(asked_.back().multiple);
  Answer(std::vector<std::string>{File("notes.txt"), File("photo.png")});
  // The log is never cleared, so the second input's events follow those of the first.
  ASSERT_TRUE(WaitUntil([&] { return Seen() == "one:input one:change many:input many:change"; })) << Seen();
  EXPECT_EQ(Files("many"), "notes.txt 12 text/plain\nphoto.png 16 image/png");
  EXPECT_EQ(alert_, "");
}

// A cancel, a folder and a second request while the first is open all leave
// the inputs as they were; only the folder says why.
TEST_F(FilePickerInputTest, NothingUsableLeavesTheInputAsItWas) {
  ASSERT_TRUE(ClickElement(tab_->Web(), "#one"));
  ASSERT_TRUE(WaitUntil([&] { return static_cast<bool>(answer_); }));
  Answer(std::vector<std::string>{File("notes.txt")});
  ASSERT_TRUE(WaitUntil([&] { return Files("one") == "notes.txt 12 text/plain"; }));
  // The log so far, compared at the end: the refused answers below must not add any event to it.
  const std::string seen = Seen();

  struct Case {
    const char* what;
    std::optional<std::vector<std::string>> answer;
    std::string alert;
  };
  const Case cases[] = {
      {"cancel", std::nullopt, ""},
      {"folder", std::vector<std::string>{File("dossier")}, Loc::T("Ce fichier ne peut pas être joint.")},
      {"missing", std::vector<std::string>{File("gone.txt")}, Loc::T("Ce fichier ne peut pas être joint.")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Cleared for each case, or the folder's message would still be there to satisfy the missing
    // file's.
    alert_.clear();
    ASSERT_TRUE(ClickElement(tab_->Web(), "#one"));
    ASSERT_TRUE(WaitUntil([&] { return static_cast<bool>(answer_); }));
    Answer(c.answer);
    EXPECT_FALSE(FilePicker::Busy());
    EXPECT_EQ(alert_, c.alert);
    EXPECT_EQ(Files("one"), "notes.txt 12 text/plain");
  }

  // While one chooser is open, another window's request is cancelled at once.
  ASSERT_TRUE(ClickElement(tab_->Web(), "#one"));
  ASSERT_TRUE(WaitUntil([&] { return static_cast<bool>(answer_); }));
  // The number of choosers asked for while the first is open; the other window's request must
  // leave it unchanged.
  const std::size_t asked = asked_.size();
  MainWindow* other = OpenAt({"a"}, {200, 200, 900, 600});
  other->Present();
  BrowserTab* second = other->CurrentTab();
  second->LoadURL(server_.URL("/inputs"));
  ASSERT_TRUE(WaitUntil([&] { return second->State().PageTitle() == "envoi" && !second->State().IsLoading(); }));
  ASSERT_TRUE(WaitUntil([&] { return testinput::OnScreen(second->Web()) && other->IsActive(); }));
  ASSERT_TRUE(ClickElement(second->Web(), "#many"));
  // The click has reached the page, and its request the program.
  ASSERT_TRUE(WaitUntil([&] { return RunScriptText(second->Web(), "document.activeElement.id") == "many"; }));
  // Lets a request already under way reach the program, so that a second chooser would be counted
  // before the comparison.
  platform::DrainPendingEvents();
  EXPECT_EQ(asked_.size(), asked);
  // The first chooser still works after the other request was refused, and its answer replaces
  // notes.txt instead of adding to it.
  Answer(std::vector<std::string>{File("photo.png")});
  ASSERT_TRUE(WaitUntil([&] { return Files("one") == "photo.png 16 image/png"; }));
  // Exactly one more pair of events since the log was saved: the cancel, the folder and the
  // missing file fired none.
  EXPECT_EQ(Seen(), seen + " one:input one:change");
  EXPECT_EQ(RunScriptText(second->Web(), "document.getElementById('many').files.length"), "0");
}

// A page's own input.click() opens the chooser only within 5 s of the user's
// last key or button press.
TEST_F(FilePickerInputTest, AScriptsClickNeedsARecentPress) {
  // Lets the seconds since the press pass without waiting for them.
  testsupport::VirtualClock clock;
  struct Case {
    int after_ms;
    bool opens;
  };
  for (const Case& c : {Case{4000, true}, Case{6000, false}}) {
    SCOPED_TRACE(c.after_ms);
    const std::size_t asked = asked_.size();
    // Each case starts from a press of its own, so the ages do not add up: 4000 ms is within the
    // limit and 6000 ms is past it.
    platform::NoteUserPress();
    clock.Advance(c.after_ms);
    RunScriptText(tab_->Web(), "document.getElementById('one').click()");
    if (c.opens) {
      ASSERT_TRUE(WaitUntil([&] { return asked_.size() == asked + 1; }));
      // Closes this chooser before the next case, which would otherwise be refused because the
      // picker is busy and not because the press is too old.
      Answer(std::nullopt);
    } else {
      // A further round trip to the page, then the pending events, give an unwanted request time
      // to show before the count is compared.
      EXPECT_EQ(RunScriptText(tab_->Web(), "1"), "1");
      platform::DrainPendingEvents();
      EXPECT_EQ(asked_.size(), asked);
      EXPECT_FALSE(FilePicker::Busy());
    }
  }
}

}  // namespace
