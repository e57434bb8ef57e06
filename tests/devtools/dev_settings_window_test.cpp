// The developer settings dialog run from the developer menu's command, with
// the test standing in for the person at the modal dialog.
#include "devtools/dev_settings_window.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "core/list_files.h"
#include "core/settings_developer.h"
#include "platform/loop.h"
#include "platform/modal.h"
#include "support/temp_home.h"
#include "window/main_window_fixture.h"

namespace {

using testsupport::Response;

class DevSettingsWindowTest : public testsupport::MainWindowFixture {
 protected:
  void SetUp() override {
    MainWindowFixture::SetUp();
    if (HasFatalFailure()) return;
    server_.Route("/page", Response{.body = "<!doctype html><title>Page</title><p>text"});
  }
  void TearDown() override {
    platform::modal::testing::SetHook(nullptr);
    MainWindowFixture::TearDown();
  }
  // Runs the command; act does what the person would in the dialog.
  void RunDialog(const std::function<void(DevSettingsWindow&)>& act) {
    bool shown = false;
    platform::modal::testing::SetHook([&](platform::Window& w) {
      shown = true;
      act(dynamic_cast<DevSettingsWindow&>(w));
    });
    window_->HandleMenu("devsettings");
    EXPECT_TRUE(shown);
  }
  // Both settings as the settings file has them.
  std::pair<std::string, std::string> Stored() {
    std::vector<std::string> keys, values;
    Settings::LoadList("reglages.txt", keys, values);
    std::pair<std::string, std::string> stored;
    for (std::size_t i = 0; i < keys.size(); ++i) {
      if (keys[i] == "devmenu") stored.first = values[i];
      if (keys[i] == "inspect") stored.second = values[i];
    }
    return stored;
  }

  MainWindow* window_ = nullptr;
};

TEST_F(DevSettingsWindowTest, SavingStoresBothSwitchesAndEveryTabFollows) {
  window_ = Open(server_.URL("/page"));
  WaitLoaded(window_, server_.URL("/page"));
  window_->NewTab(server_.URL("/page"));
  ASSERT_FALSE(Settings::Developer().AllowInspection);

  RunDialog([](DevSettingsWindow& d) {
    EXPECT_EQ(d.Title(), "Réglages Développeur");
    EXPECT_TRUE(d.ShowMenuCheck.IsChecked());
    EXPECT_FALSE(d.InspectCheck.IsChecked());
    d.ShowMenuCheck.SetChecked(false);
    d.InspectCheck.SetChecked(true);
    d.OKButton.OnClicked();
    EXPECT_TRUE(d.IsClosed());
  });
  for (const auto& tab : window_->Tabs()) EXPECT_TRUE(tab->Web().DeveloperExtras());
  EXPECT_EQ(Stored(), std::make_pair(std::string("0"), std::string("1")));

  // A cancelled dialog stores nothing; the next one shows the stored values again.
  RunDialog([](DevSettingsWindow& d) {
    d.ShowMenuCheck.SetChecked(true);
    d.InspectCheck.SetChecked(false);
    d.CancelButton.OnClicked();
  });
  RunDialog([](DevSettingsWindow& d) {
    EXPECT_FALSE(d.ShowMenuCheck.IsChecked());
    EXPECT_TRUE(d.InspectCheck.IsChecked());
    d.InspectCheck.SetChecked(false);
    d.OKButton.OnClicked();
  });
  for (const auto& tab : window_->Tabs()) EXPECT_FALSE(tab->Web().DeveloperExtras());
  EXPECT_EQ(Stored(), std::make_pair(std::string("0"), std::string("0")));
}

TEST_F(DevSettingsWindowTest, SavingUnchangedStillWritesTheSettingsFile) {
  window_ = Open(server_.URL("/page"));
  const auto file = Settings::DataFolder() / "reglages.txt";
  std::filesystem::remove(file);
  RunDialog([](DevSettingsWindow& d) { d.OKButton.OnClicked(); });
  EXPECT_TRUE(testsupport::Exists(file));
}

// The dialog's own modal run, the person closing it from its title bar.
class DevSettingsModalTest : public testsupport::DisplayTest {};

TEST_F(DevSettingsModalTest, ClosingFromTheTitleBarEndsTheRunAndStoresNothing) {
  Settings::Developer().ShowDevMenu = true;
  Settings::Developer().AllowInspection = false;
  platform::CallLater(0, [] {
    for (platform::Window* w : platform::OpenWindows()) {
      auto* dialog = dynamic_cast<DevSettingsWindow*>(w);
      if (!dialog) continue;
      dialog->ShowMenuCheck.SetChecked(false);
      dialog->InspectCheck.SetChecked(true);
      dialog->RequestClose();
    }
  });
  DevSettingsWindow::ShowModal();
  EXPECT_TRUE(Settings::Developer().ShowDevMenu);
  EXPECT_FALSE(Settings::Developer().AllowInspection);
  EXPECT_FALSE(testsupport::Exists(Settings::DataFolder() / "reglages.txt"));
}

}  // namespace
