// The feedback form opened from a browser window: one form at a time, the
// page address offered, the form's checks, copying the report, and sending
// it through the desktop's mail program (a handler of the test's own).
#include "cards/feedback_window.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "cards/feedback_page.h"
#include "platform/clipboard.h"
#include "platform/files.h"
#include "window/main_window_fixture.h"

namespace {

using testsupport::Response;

class FeedbackWindowTest : public testsupport::MainWindowFixture {
 protected:
  void SetUp() override {
    MainWindowFixture::SetUp();
    if (HasFatalFailure()) return;
    server_.Route("/page", Response{.body = "<!doctype html><title>Page</title><p>text"});
    InstallMailHandler();
  }
  void TearDown() override {
    if (FeedbackPage::Current) FeedbackPage::Current->Close();
    FeedbackPage::StartMode = "bug";
    FeedbackPage::AttachURL.clear();
    MainWindowFixture::TearDown();
  }

  // A mail program of the test's own: it writes the address it is handed to a file.
  void InstallMailHandler() {
    const std::filesystem::path apps = home_.DataHome() / "applications";
    std::filesystem::create_directories(apps);
    const std::filesystem::path script = home_.Home() / "mail-rec.sh";
    std::ofstream(script) << "#!/bin/sh\nprintf '%s' \"$1\" > " << mailed_.string() << "\n";
    std::filesystem::permissions(script, std::filesystem::perms::owner_all);
    std::ofstream(apps / "mail-rec.desktop") << "[Desktop Entry]\nType=Application\nName=Mail\nExec="
                                             << script.string()
                                             << " %u\nMimeType=x-scheme-handler/mailto;\n";
    std::ofstream(apps / "mimeinfo.cache") << "[MIME Cache]\nx-scheme-handler/mailto=mail-rec.desktop;\n";
    std::filesystem::create_directories(home_.Home() / ".config");
    std::ofstream(home_.Home() / ".config/mimeapps.list")
        << "[Default Applications]\nx-scheme-handler/mailto=mail-rec.desktop;\n";
  }

  std::string Page(const std::string& script) {
    return RunScriptText(*FeedbackPage::Current->View(), script);
  }
  // Types into a field as the page sees it.
  void Type(const std::string& id, const std::string& text) {
    Page("var f=document.getElementById('" + id + "');f.value=" + "'" + text +
         "';f.dispatchEvent(new Event('input'));1");
  }
  bool SendEnabled() { return Page("document.getElementById('send').disabled") == "false"; }
  // A click on a button of the page; its command runs on the next millisecond.
  void Click(const std::string& id) {
    Page("document.getElementById('" + id + "').click();1");
    ASSERT_TRUE(WaitUntil([&] { return !FeedbackPage::Current || FeedbackPage::Current->Waiting() > 0; }));
    clock_.Advance(1);
  }

  std::filesystem::path mailed_ = home_.Home() / "mailed.txt";
};

TEST_F(FeedbackWindowTest, TheFormChecksCopiesAndSendsItsReport) {
  MainWindow* window = Open(server_.URL("/page"));
  WaitLoaded(window, server_.URL("/page"));
  window->HandleMenu("feedbackbug");
  FeedbackWindow* form = FeedbackPage::Current;
  ASSERT_NE(form, nullptr);
  clock_.Advance(1);  // the page is written and loaded
  ASSERT_TRUE(WaitUntil([&] { return Page("typeof dorvSent") == "function"; }));
  const platform::Rect place = FeedbackWindow::PlaceOver(window->Frame());
  EXPECT_TRUE(WaitUntil([&] { return form->Frame().x == place.x && form->Frame().y == place.y; }));
  EXPECT_EQ(Page("document.getElementById('purl').textContent"), server_.URL("/page"));
  EXPECT_EQ(Page("document.getElementById('ttl').textContent"), "Signaler un bug");

  // The idea command switches the open form: no second one.
  window->HandleMenu("feedbackidea");
  EXPECT_TRUE(WaitUntil([&] { return Page("MODE") == "idea"; }));
  EXPECT_EQ(FeedbackPage::Current, form);
  EXPECT_EQ(Page("document.getElementById('ttl').textContent"), "Proposer une fonction");

  // Four characters of summary and ten of description, blanks outside not counted.
  Type("t", "  abc  ");
  Type("d", "1234567890");
  EXPECT_FALSE(SendEnabled());
  Type("t", "Onglets");
  Type("d", "  12345678  ");
  EXPECT_FALSE(SendEnabled());
  Type("d", "Des onglets verticaux.");
  EXPECT_TRUE(SendEnabled());
  Type("w", "Ranger mes pages");
  Page("document.getElementById('cu').checked=true;1");

  Click("copy");
  const std::string report = FeedbackPage::BuildReport("idea", "Onglets", "Des onglets verticaux.",
                                                       "Ranger mes pages", true, true);
  EXPECT_TRUE(WaitUntil([&] {
    return platform::clipboard::testing::Text() == "Dorv Web : Request for a new feature\n\n" + report;
  }));
  EXPECT_TRUE(WaitUntil([&] { return Page("document.getElementById('copy').textContent") == "Copié ✓"; }));

  Click("send");
  ASSERT_TRUE(WaitUntil([&] { return std::filesystem::exists(mailed_); }));
  EXPECT_TRUE(WaitUntil([&] {
    return platform::files::ReadFile(mailed_).data ==
           FeedbackWindow::MailAddress("Dorv Web : Request for a new feature", report);
  }));
  EXPECT_TRUE(WaitUntil([&] { return Page("document.body.classList.contains('sent')") == "true"; }));

  // "Terminé" closes the form and its page file goes.
  Click("done");
  EXPECT_EQ(FeedbackPage::Current, nullptr);
  EXPECT_FALSE(platform::files::Exists(platform::files::TempFolder() / FeedbackPage::kFileName));
}

TEST_F(FeedbackWindowTest, APrivateWindowOffersNoAddress) {
  MainWindow* window = OpenWith({.is_private = true, .first_url = server_.URL("/page")});
  WaitLoaded(window, server_.URL("/page"));
  ASSERT_TRUE(window->PrivateWindow());
  window->ShowFeedback("bug");
  ASSERT_NE(FeedbackPage::Current, nullptr);
  EXPECT_EQ(FeedbackPage::AttachURL, "");
}

}  // namespace
