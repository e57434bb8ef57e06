// Windows the program opens without the user's own action, each shown for
// real while the user types an address: the rest of the word and Return go
// to the field, never to the window, which deletes nothing, stands over its
// browser window, and once past its first moment takes Return only on its
// harmless button.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/service_hooks.h"
#include "core/history_store.h"
#include "core/list_files.h"
#include "core/settings.h"
#include "core/settings_sync.h"
#include "core/site_lists.h"
#include "downloads/download_manager.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "platform/pointer_input.h"
#include "platform/process.h"
#include "platform/unasked.h"
#include "support/main_window_probe.h"
#include "support/profile_stores.h"
#include "support/temp_home.h"
#include "sync/fav_sync.h"
#include "updater/updater.h"
#include "updater_ui/update_window.h"
#include "window/main_window_fixture.h"

namespace {

namespace fs = std::filesystem;
namespace dialogs = platform::dialogs;

constexpr int kFavorites = 21, kLeftInCloud = 9;

class UnaskedWindowsInputTest : public testsupport::PrivateScreenWindowFixture {
 protected:
  void SetUp() override {
    PrivateScreenWindowFixture::SetUp();
    if (HasFatalFailure()) return;
    cloud_ = home_.Root() / "Cloud";
    fs::create_directories(cloud_);
    setenv("DORV_CLOUD_DIR", cloud_.c_str(), 1);
    ConnectServiceHooks();
  }
  void TearDown() override {
    dialogs::testing::SetShownHook(nullptr);
    platform::unasked::testing::SetWaitHook(nullptr);
    Settings::SyncChoices().SyncFavs = false;
    FavSync::Cycle().Reset();
    fs::remove_all(Settings::DataFolder() / "zoom-sites.txt");
    Settings::testing::ForgetKeptSaves();
    DownloadManager::Items().clear();
    if (UpdateWindow* card = UpdateWindow::Current()) card->Close();
    Updater::testing::Reset();
    Settings::History().EditURLs().clear();
    Settings::History().EditTitles().clear();
    Settings::History().EditTimes().clear();
    unsetenv("DORV_CLOUD_DIR");
    PrivateScreenWindowFixture::TearDown();
  }

  // 21 favorites agreed with the cloud folder, of which the cloud then holds only 9.
  void FavoritesGoneFromTheCloud() {
    std::vector<std::string> titles, urls, folders;
    for (int i = 0; i < kFavorites; ++i) {
      titles.push_back("F" + std::to_string(i));
      urls.push_back("https://f" + std::to_string(i) + ".test/");
      folders.push_back("");
    }
    testsupport::Favs().SetRows(titles, urls, folders);
    testsupport::Favs().Save();
    Settings::SyncChoices().SyncFavs = true;
    FavSync::Cycle().Run(false);
    ASSERT_NE(FavSync::Cycle().Run(false).find("à jour"), std::string::npos);
    const fs::path file = cloud_ / "Dorv Web" / "favoris.txt";
    const std::string agreed = testsupport::ReadText(file);
    std::size_t cut = 0;
    for (int line = 0; line < kLeftInCloud; ++line) cut = agreed.find('\n', cut) + 1;
    testsupport::WriteText(file, agreed.substr(0, cut) + "#end\t" + std::to_string(kLeftInCloud) + "\t0\n");
  }

  // Keys typed on the real keyboard into the window that has the focus.
  static void Type(const std::vector<std::string>& keys) {
    std::vector<std::string> args = {"xdotool"};
    args.insert(args.end(), keys.begin(), keys.end());
    EXPECT_TRUE(platform::process::Run(args).ok());
  }
  // Return sent to the dialog titled "Dorv Web", once it has the focus.
  static void ReturnToDialog() {
    platform::process::Run({"xdotool", "search", "--sync", "--name", "^Dorv Web$", "windowfocus", "--sync"});
    Type({"key", "Return"});
  }

  fs::path cloud_;
};

TEST_F(UnaskedWindowsInputTest, KeysTypedIntoTheAddressFieldAsOneAppearsAnswerNothingAndItStandsOverItsWindow) {
  const fs::path partial = Settings::DataFolder().parent_path() / "x.zip.rezuvid";
  struct Case {
    const char* name;
    std::function<void()> prepare;  // before the typing
    std::function<void()> open;     // makes the program open it, at its next turn
    std::function<bool()> kept;     // nothing was deleted nor started
    // A window of the program's own rather than a dialog: the one shown, once it is.
    std::function<platform::Window*()> card = {};
  };
  MainWindow* window = nullptr;
  const std::vector<Case> cases = {
      {"the message naming damaged data files",
       [] {
         Settings::testing::ForgetDamagedFiles();
         testsupport::WriteText(Settings::DataFolder() / "session.txt", "onglet\thttps://a.test/\nun-seul-champ\n");
       },
       [] { Settings::SessionURLs(); },
       [] { return Settings::SessionURLs() == std::vector<std::string>{"https://a.test/"}; }},
      {"the held deletion of 12 favorites", [&] { FavoritesGoneFromTheCloud(); },
       [] { FavSync::Cycle().RunInBackground(false); },
       [] { return testsupport::Favs().URLs().size() == std::size_t{kFavorites}; }},
      {"a save that failed",
       [] {
         // A folder in the file's place: its rewrite cannot be renamed over it.
         fs::create_directories(Settings::DataFolder() / "zoom-sites.txt" / "x");
       },
       [] { Settings::SetSiteZoom("https://zoom.test/", 2); },
       [] { return Settings::ZoomForURL("https://zoom.test/") == 2; }},
      {"a download handed over by another program",
       [&] {
         testsupport::WriteText(partial, "part");
         platform::files::SetXattr(partial, "user.zer.arrvweb.url", "https://dl.test/x.zip");
       },
       [&] { platform::CallLater(0, [&] { DownloadManager::ResumeFile(partial.string()); }); },
       [] { return DownloadManager::Items().empty(); }},
      {"the history page's question before it clears everything",
       [&] {
         Settings::History().EditURLs() = {"https://a.test/"};
         Settings::History().EditTitles() = {"Alpha"};
         Settings::History().EditTimes() = {1.7e9};
         window->HandleMenu("showhistory");
         ASSERT_TRUE(WaitUntil([&] {
           BrowserTab* tab = window->CurrentTab();
           return !tab->State().IsLoading() && tab->State().PageURL().find("rezuvid_historique") != std::string::npos;
         }));
       },
       [&] { window->QueuePageCommand(window->CurrentTab(), "http://vovazur.ido/histclear"); },
       [] { return Settings::History().URLs().size() == 1; }},
      {"the message of an update that could not start",
       [] {
         Updater::testing::Reset();
         Updater::ErrText = "La version 1.0.7 n'a pas pu démarrer.";
         Updater::SetStage(Updater::kFailed);
       },
       [] { Updater::OpenWindow(); },
       // Return on the card tries the update again.
       [] { return Updater::CurrentStage() == Updater::kFailed && !Updater::testing::ManualCheck(); },
       [] { return static_cast<platform::Window*>(UpdateWindow::Current()); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    window = Open();
    ASSERT_NO_FATAL_FAILURE(c.prepare());
    // The user types the start of an address.
    ASSERT_TRUE(WaitUntil([&] { return window->IsActive() || (window->Present(), false); }));
    Type({"key", "ctrl+l"});
    ASSERT_TRUE(WaitUntil([&] { return MainWindowProbe::Address(*window).Focused(); }));
    Type({"type", "exa"});
    ASSERT_TRUE(WaitUntil([&] { return MainWindowProbe::Address(*window).Text() == "exa"; }));

    // As the window comes, the rest of the word and Return.
    bool rest_typed = false, shown_once = false;
    std::string field;
    auto type_rest = [&] {
      rest_typed = true;
      Type({"type", "mple"});
      WaitUntil([&] { return MainWindowProbe::Address(*window).Text() == "example"; }, 20000);
      field = MainWindowProbe::Address(*window).Text();
      Type({"key", "Return"});
      WaitUntil([&] { return !MainWindowProbe::Address(*window).Focused(); }, 20000);
    };
    platform::unasked::testing::SetWaitHook([&] {
      type_rest();
      clock_.Advance(platform::unasked::kTypingPauseMs);
    });
    std::optional<platform::Rect> at;
    platform::Window* over = nullptr;
    if (c.card) {
      c.open();
      platform::Window* card = nullptr;
      ASSERT_TRUE(WaitUntil([&] {
        clock_.Advance(1);
        card = c.card();
        return card && card->IsVisible();
      }));
      type_rest();
      clock_.Advance(platform::unasked::kQuietMs);
      EXPECT_EQ(field, "example") << "the field lost what was typed";
      EXPECT_TRUE(c.kept()) << "the key meant for the field did what the window offered";
      // Centred over the window, give or take its frame.
      const platform::Rect frame = window->Frame(), shown = card->Frame();
      EXPECT_NEAR(shown.x + shown.width / 2, frame.x + frame.width / 2, 40);
      EXPECT_NEAR(shown.y + shown.height / 2, frame.y + frame.height / 2, 40);
      card->Close();
      window->Close();
      clock_.Advance(10);
      continue;
    }
    bool answered_by_typing = false;
    dialogs::testing::SetShownHook([&](dialogs::testing::ShownDialog& shown) {
      shown_once = true;
      at = shown.OnScreen();
      over = shown.Parent();
      if (!rest_typed) {
        type_rest();
        WaitUntil([&] { return shown.Answered(); }, 5000);
        answered_by_typing = shown.Answered();
      }
      // Past its first moment, Return presses the button with the focus, sent again should the server lose it.
      for (int tries = 0; tries < 5 && !shown.Answered(); ++tries) {
        clock_.Advance(platform::unasked::kQuietMs);
        ReturnToDialog();
        WaitUntil([&] { return shown.Answered(); }, 10000);
      }
      if (!shown.Answered()) {
        ADD_FAILURE() << "Return never reached the window";
        shown.Press(1);
      }
    });
    c.open();
    ASSERT_TRUE(WaitUntil([&] {
      clock_.Advance(1);
      return shown_once && platform::WindowsFrontToBack().front() == window;
    }));
    dialogs::testing::SetShownHook(nullptr);
    platform::unasked::testing::SetWaitHook(nullptr);
    // What the answer started (a sync's run) is over.
    ASSERT_TRUE(WaitUntil([&] {
      clock_.Advance(1);
      return !FavSync::Cycle().Busy() && !FavSync::Cycle().Pending();
    }));

    EXPECT_FALSE(answered_by_typing) << "answered by the keys meant for the address";
    EXPECT_EQ(field, "example") << "the field lost what was typed";
    EXPECT_TRUE(c.kept()) << "the key meant for the field did what the window offered";
    EXPECT_EQ(over, window);
    ASSERT_TRUE(at.has_value());
    const platform::Rect frame = window->Frame();
    EXPECT_GE(at->x, frame.x);
    EXPECT_GE(at->y, frame.y);
    EXPECT_LE(at->x + at->width, frame.x + frame.width);
    EXPECT_LE(at->y + at->height, frame.y + frame.height);
    window->Close();
    clock_.Advance(10);
  }
}

// While the held deletion's question waits, the window stays the user's: they
// go back to it and type an address, which reaches its field; the question
// is still up, unanswered, and keeping the favorites deletes nothing.
TEST_F(UnaskedWindowsInputTest, WhileTheHeldDeletionWaitsTheUserTypesIntoTheWindow) {
  MainWindow* window = Open();
  FavoritesGoneFromTheCloud();
  bool shown_once = false, answered_by_typing = false;
  std::string field;
  dialogs::testing::SetShownHook([&](dialogs::testing::ShownDialog& shown) {
    shown_once = true;
    WaitUntil([&] { return window->IsActive() || (window->Present(), false); }, 20000);
    Type({"key", "ctrl+l"});
    WaitUntil([&] { return MainWindowProbe::Address(*window).Focused(); }, 20000);
    Type({"type", "example"});
    WaitUntil([&] { return MainWindowProbe::Address(*window).Text() == "example"; }, 20000);
    field = MainWindowProbe::Address(*window).Text();
    answered_by_typing = shown.Answered();
    shown.Press(1);
  });
  FavSync::Cycle().RunInBackground(false);
  ASSERT_TRUE(WaitUntil([&] {
    clock_.Advance(1);
    return shown_once;
  }));
  dialogs::testing::SetShownHook(nullptr);
  ASSERT_TRUE(WaitUntil([&] {
    clock_.Advance(1);
    return !FavSync::Cycle().Busy() && !FavSync::Cycle().Pending();
  }));
  EXPECT_EQ(field, "example") << "the window took none of the keys while the question was up";
  EXPECT_FALSE(answered_by_typing);
  EXPECT_EQ(testsupport::Favs().URLs().size(), std::size_t{kFavorites});
}

}  // namespace
