// The download-finished notification and its button that shows the file in its
// folder; page notifications and the identifiers that keep each one apart.
#include "siteperms/notifier.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/settings_downloads.h"
#include "platform/file_manager.h"
#include "platform/notification.h"
#include "support/french_test.h"

namespace {

// Records what the notifier sends in sent and what it asks the file manager to show in shown, in
// order of arrival, so a test can count and compare both.
class NotifierTest : public testsupport::FrenchTest {
 protected:
  void SetUp() override {
    FrenchTest::SetUp();
    platform::notification::testing::SetSendHook(
        [this](const platform::notification::Message& m) { sent.push_back(m); });
    platform::testing::SetShowFolderHook([this](const std::filesystem::path& folder) {
      shown.push_back(folder.string());
      return true;
    });
    // The "file " prefix tells a request to show a file from one to show a folder, as both end up
    // in the same list.
    platform::testing::SetShowFileHook(
        [this](const std::filesystem::path& file) { shown.push_back("file " + file.string()); });
    // The setting belongs to the whole process and one test turns it off, so it is put back on
    // both here and in TearDown.
    Settings::Downloads().NotifyDownloads = true;
    Notifier::Setup();
  }
  // The hooks capture this fixture, so they must be cleared before it is destroyed; a later call
  // would otherwise reach a dead object.
  void TearDown() override {
    platform::notification::testing::SetSendHook(nullptr);
    platform::testing::SetShowFolderHook(nullptr);
    platform::testing::SetShowFileHook(nullptr);
    Settings::Downloads().NotifyDownloads = true;
    FrenchTest::TearDown();
  }
  std::vector<platform::notification::Message> sent;
  std::vector<std::string> shown;
};

TEST_F(NotifierTest, AFinishedDownloadIsAnnouncedWithAButtonThatShowsTheFileInItsFolder) {
  const std::filesystem::path folder = home_.Home() / "Downloads";
  testsupport::WriteText(folder / "report.pdf", "%PDF");
  Notifier::DownloadFinished((folder / "report.pdf").string());
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].title, "Téléchargement terminé");
  EXPECT_EQ(sent[0].body, "report.pdf");
  EXPECT_EQ(sent[0].button, "Afficher le dossier");
  // Plays the button press with the action and target the message itself carried, so the round
  // trip from sending to showing is covered.
  ASSERT_TRUE(platform::notification::testing::Activate(sent[0].action, sent[0].target));
  EXPECT_EQ(shown, (std::vector<std::string>{"file " + (folder / "report.pdf").string()}));

  // A target that names no absolute path shows nothing.
  platform::notification::testing::Activate(sent[0].action, "report.pdf");
  // Still the one entry from the press above: the relative target added nothing.
  EXPECT_EQ(shown.size(), 1u);

  Settings::Downloads().NotifyDownloads = false;
  Notifier::DownloadFinished((folder / "other.pdf").string());
  EXPECT_EQ(sent.size(), 1u);
}

TEST_F(NotifierTest, EveryNotificationHasAnIdentifierOfItsOwn) {
  // Made within one microsecond, two identifiers still differ.
  const std::string first = Notifier::NextId("site", 42), second = Notifier::NextId("site", 42);
  EXPECT_NE(first, second);
  EXPECT_EQ(first.rfind("rezuvid-site-", 0), 0u) << first;
  // The number passed in closes the identifier. As the kind and the number are the same in both
  // calls, the part between them has to make the difference.
  EXPECT_EQ(first.substr(first.size() - 3), "-42") << first;

  // So a download announced after another leaves the first on the desktop.
  Notifier::DownloadFinished((home_.Home() / "a.pdf").string());
  Notifier::DownloadFinished((home_.Home() / "b.pdf").string());
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_EQ(sent[0].id.rfind("rezuvid-download-", 0), 0u) << sent[0].id;
  EXPECT_NE(sent[0].id, sent[1].id);
}

// The two callbacks add 1 and 10, so the total tells which of them ran: 1 after the first click,
// 11 after the second, and still 11 after a target that matches no notification.
TEST_F(NotifierTest, APageNotificationNamesItsSiteAndItsClickReachesThePage) {
  int clicks = 0;
  Notifier::PostSite("Nouveau message", "Bonjour", "news.test", "rezuvid.site.news.test", [&] { ++clicks; });
  // With no text the body is the site name alone, without a trailing line break.
  Notifier::PostSite("Sans texte", "", "news.test", "", [&] { clicks += 10; });
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_EQ(sent[0].title, "Nouveau message");
  EXPECT_EQ(sent[0].body, "news.test\nBonjour") << "the subtitle opens the body";
  EXPECT_EQ(sent[1].body, "news.test");
  EXPECT_EQ(sent[0].id.rfind("rezuvid-site-", 0), 0u) << sent[0].id;
  EXPECT_TRUE(sent[0].button.empty());
  ASSERT_TRUE(platform::notification::testing::Activate(sent[0].action, sent[0].target));
  EXPECT_EQ(clicks, 1);
  platform::notification::testing::Activate(sent[1].action, sent[1].target);
  EXPECT_EQ(clicks, 11);
  platform::notification::testing::Activate(sent[0].action, "rezuvid-site-0-0");  // no such notification
  EXPECT_EQ(clicks, 11);
}

}  // namespace
