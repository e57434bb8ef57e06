// The site card and the permission card opened from a main window's commands.
#include <gtest/gtest.h>

#include "core/host_key.h"
#include "platform/window.h"
#include "siteperms_ui/site_info_window.h"
#include "siteperms_ui/site_perm_window.h"
#include "support/temp_home.h"
#include "window/main_window_fixture.h"

namespace {

class MainWindowSiteInfoTest : public testsupport::MainWindowFixture {
 protected:
  void SetUp() override {
    MainWindowFixture::SetUp();
    if (HasFatalFailure()) return;
    server_.Route("/a", testsupport::ColouredPage("A", "#fff"));
  }

  template <typename Card>
  static Card* OpenCard() {
    for (platform::Window* window : platform::OpenWindows())
      if (auto* card = dynamic_cast<Card*>(window)) return card;
    return nullptr;
  }

  std::string Page(MainWindow* window, const std::string& script, const std::string& want) {
    std::string value;
    WaitUntil([&] { return (value = RunScriptText(window->CurrentTab()->Web(), script)) == want; });
    return value;
  }

  std::filesystem::path RulesFile() const { return Settings::DataFolder() / "permissions-sites.txt"; }
};

TEST_F(MainWindowSiteInfoTest, PermissionCardShowsStoresAndAppliesTheSitesRules) {
  const std::string url = server_.URL("/a"), host = Vault::HostOfURL(url);
  testsupport::WriteText(RulesFile(), host + "\tnddg\n");
  MainWindow* window = Open(url);
  WaitLoaded(window, url);
  const std::string perms = "JSON.stringify(window.__dorvPerms)";
  const std::string before = R"({"c":"n","m":"a","l":"a"})";
  EXPECT_EQ(Page(window, perms, before), before);

  window->HandleMenu("siteperms");
  SitePermWindow* card = OpenCard<SitePermWindow>();
  ASSERT_NE(card, nullptr);
  EXPECT_EQ(card->Title(), "Réglages du site");
  EXPECT_EQ(card->ContentSize().width, SitePermWindow::kWidth);
  EXPECT_EQ(SitePermWindow::kHeight, 272) << "three kinds: notifications are decided where pages ask";
  EXPECT_EQ(card->PopupFor("c").Selected(), 1);
  EXPECT_EQ(card->PopupFor("m").Selected(), 0);
  EXPECT_EQ(card->PopupFor("m").Count(), 2);
  EXPECT_EQ(testsupport::ReadText(RulesFile()), host + "\tnddg\n") << "opening the card stores nothing";

  card->PopupFor("m").Select(1);
  card->PopupFor("c").Select(0);
  EXPECT_EQ(testsupport::ReadText(RulesFile()), host + "\tandg\n") << "the notifications rule is left alone";
  const std::string after = R"({"c":"a","m":"n","l":"a"})";
  EXPECT_EQ(Page(window, perms, after), after);

  // A card whose tab has closed still stores its choices.
  window->CloseTabAt(window->CurrentIndex);
  card->PopupFor("l").Select(1);
  EXPECT_EQ(testsupport::ReadText(RulesFile()), host + "\tanng\n");
  card->Close();
}

TEST_F(MainWindowSiteInfoTest, SiteCardOpensUnderTheAddressForWebPagesOnly) {
  const std::string url = server_.URL("/a");
  MainWindow* window = Open(url);
  WaitLoaded(window, url);
  window->NewTab("");
  window->HandleMenu("siteinfo");
  EXPECT_EQ(OpenCard<SiteInfoWindow>(), nullptr) << "the new-tab page has no card";

  window->SelectTab(0);
  window->HandleMenu("siteinfo");
  SiteInfoWindow* card = OpenCard<SiteInfoWindow>();
  ASSERT_NE(card, nullptr);
  const platform::Rect frame = window->Frame(), address = window->AddressDisplay.Frame();
  EXPECT_TRUE(WaitUntil([&] {
    const platform::Rect at = card->Frame();
    return at.x == frame.x + address.x - 6 && at.y == frame.y + address.y + address.height + 6 &&
           at.height == card->CardHeight();
  })) << card->Frame().x << "," << card->Frame().y;
  card->Close();
}

}  // namespace
