// The download-finished notification and its button that shows the file in its folder.
#include "siteperms/notifier.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/settings.h"
#include "platform/file_manager.h"
#include "platform/notification.h"
#include "support/french_test.h"

namespace {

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
    Settings::NotifyDownloads = true;
    Notifier::Setup();
  }
  void TearDown() override {
    platform::notification::testing::SetSendHook(nullptr);
    platform::testing::SetShowFolderHook(nullptr);
    Settings::NotifyDownloads = true;
    FrenchTest::TearDown();
  }
  std::vector<platform::notification::Message> sent;
  std::vector<std::string> shown;
};

TEST_F(NotifierTest, AFinishedDownloadIsAnnouncedWithAButtonThatShowsItsFolder) {
  const std::filesystem::path folder = home_.Home() / "Downloads";
  testsupport::WriteText(folder / "report.pdf", "%PDF");
  Notifier::DownloadFinished((folder / "report.pdf").string());
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].title, "Téléchargement terminé");
  EXPECT_EQ(sent[0].body, "report.pdf");
  EXPECT_EQ(sent[0].button, "Afficher le dossier");
  ASSERT_TRUE(platform::notification::testing::Activate(sent[0].action, sent[0].target));
  EXPECT_EQ(shown, (std::vector<std::string>{folder.string()}));

  // A target that names no absolute path shows nothing.
  platform::notification::testing::Activate(sent[0].action, "report.pdf");
  EXPECT_EQ(shown.size(), 1u);

  Settings::NotifyDownloads = false;
  Notifier::DownloadFinished((folder / "other.pdf").string());
  EXPECT_EQ(sent.size(), 1u);
}

}  // namespace
