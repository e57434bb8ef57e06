// What the notes and settings syncs bring from another machine shows at once
// in the open windows: the look, the favorites bar, the toolbar and the
// highlights of a shown page.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "core/settings_look.h"
#include "core/settings_sync.h"
#include "notes/page_notes.h"
#include "platform/crypto.h"
#include "platform/picture.h"
#include "platform/snapshot.h"
#include "support/main_window_probe.h"
#include "support/profile_stores.h"
#include "support/temp_home.h"
#include "sync/notes_sync.h"
#include "sync/set_sync.h"
#include "theme/theme.h"
#include "window/notes_window_fixture.h"

namespace {

namespace fs = std::filesystem;
using testsupport::Response;
using testsupport::WriteText;

// Each test opens a window first and only then writes a file into the Cloud folder, as another
// machine would. It switches on the matching sync choice, runs one cycle by hand, checks the
// cycle's message and waits for the open window to change. With that order, what appears comes
// from the cycle and not from the window's opening.
class MainWindowSyncTest : public testsupport::NotesWindowFixture {
 protected:
  void SetUp() override {
    NotesWindowFixture::SetUp();
    // A fatal failure in the base set-up only returns from that function, so without this check
    // the routes would be added to a half-made fixture.
    if (HasFatalFailure()) return;
    server_.Route("/p", Response{.body = "<!doctype html><meta charset='utf-8'><title>P</title>"
                                         "<h1>Une page</h1><p id='a'>Le chat dort sur le canapé.</p>"});
    fs::create_directories(Cloud());
  }
  void TearDown() override {
    // These look settings are shared by the whole process, so they are put back for the tests that
    // follow.
    Settings::Look().ThemeMode = "light";
    Theme::Refresh();
    Settings::Look().ToolbarItems.clear();
    Settings::Look().ShowFavBar = true;
    NotesWindowFixture::TearDown();
  }
  fs::path Cloud() const { return home_.Home() / "Cloud" / "Dorv Web"; }
  // One settings line: key, tab, 50, tab, value in Base64, so that a tab or newline in a value
  // cannot split the line. Line("favbar", "1") gives "favbar", "50" and "MQ==".
  static std::string Line(const std::string& key, const std::string& value) {
    return key + "\t50\t" + platform::crypto::Base64Encode(value);
  }
  // With DORV_SHOTS set, the window as drawn goes there for a person to look at.
  static void Shot(MainWindow& window, const std::string& name) {
    if (const char* dir = std::getenv("DORV_SHOTS"))
      WriteText(fs::path(dir) / (name + ".png"), platform::SnapshotContent(window).EncodePNG());
  }
};

TEST_F(MainWindowSyncTest, ReceivedLookFavoritesBarAndToolbarReachTheOpenWindow) {
  // Each starting value differs from the one received below, so all three changes can be seen.
  Settings::Look().ThemeMode = "light";
  Theme::Refresh();
  Settings::Look().ShowFavBar = false;
  Settings::Look().ToolbarItems.clear();
  const std::string url = server_.URL("/p");
  MainWindow* window = Open(url);
  WaitLoaded(window, url);
  clock_.Advance(400);
  // A fade at 0 here gives the 1 expected after the sync its meaning.
  ASSERT_EQ(Theme::FadeMix(), 0);
  EXPECT_FALSE(MainWindowProbe::Controls(*window).FavBar.IsVisible());
  const int address_before = MainWindowProbe::Tools(*window).LastRow().addr_w;
  Shot(*window, "sync-before");

  WriteText(Cloud() / "reglages.txt", std::string("#RezuVid reglages v1\n") + Line("theme", "dark") + "\n" +
                                          Line("favbar", "1") + "\n" + Line("toolbar", "nav,home,zoom,print,capture,addr") + "\n");
  Settings::SyncChoices().SyncPrefs = true;
  EXPECT_EQ(SetSync::Cycle().Run(), "Réglages mis à jour depuis le dossier cloud (3).");
  // Dark is in force before the clock moves; only the fade needs the 400 ms.
  EXPECT_TRUE(Theme::DarkInForce());
  clock_.Advance(400);  // the fade
  EXPECT_EQ(Theme::FadeMix(), 1);
  EXPECT_TRUE(WaitUntil([&] { return MainWindowProbe::Controls(*window).FavBar.IsVisible(); }));
  // Three more tools before the address capsule leave it less room.
  EXPECT_LT(MainWindowProbe::Tools(*window).LastRow().addr_w, address_before);
  Settle(300);
  Shot(*window, "sync-after-dark");
}

TEST_F(MainWindowSyncTest, AReceivedHighlightAppearsOnTheShownPage) {
  const std::string url = server_.URL("/p");
  MainWindow* window = Open(url);
  WaitLoaded(window, url);
  BrowserTab* tab = window->CurrentTab();
  ASSERT_TRUE(WaitUntil([&] { return tab->State().Progress() == 100; }));
  // The selector wants both classes; "b" is also the second field of the line received below.
  auto marks = [&] { return Eval(tab, "String(document.querySelectorAll('mark.dorv-hl.b').length)"); };
  ASSERT_EQ(marks(), "0");

  // Another machine highlighted "chat" in blue on this page.
  WriteText(Cloud() / "surlignages.txt", "1700000000123\tb\t" + url + "\t" + platform::crypto::Base64Encode("chat") +
                                             "\t" + platform::crypto::Base64Encode("un matou") + "\n");
  Settings::SyncChoices().SyncNotes = true;
  EXPECT_EQ(NotesSync::Cycle().Run(), "Surlignages synchronisés par le dossier cloud (1).");
  // Checked before the page, so a highlight that was never stored is told apart from one not
  // drawn.
  ASSERT_EQ(testsupport::Notes().Ids().size(), 1u);
  EXPECT_TRUE(WaitUntil([&] { return marks() == "1"; }));
  Settle(300);
  Shot(*window, "sync-highlight");
}

}  // namespace
