// The status texts of a real main window: shown in the bubble at the bottom
// left, the newest in place of the last, gone after a moment.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "platform/picture.h"
#include "platform/snapshot.h"
#include "support/main_window_probe.h"
#include "window/main_window_fixture.h"

namespace {

using testsupport::Response;

class MainWindowStatusTest : public testsupport::MainWindowFixture {};

TEST_F(MainWindowStatusTest, ACommandsConfirmationShowsAtTheBottomLeftForAMoment) {
  server_.Route("/a", Response{.body = "<!doctype html><title>A</title><p>a"});
  MainWindow* window = Open(server_.URL("/a"));
  WaitLoaded(window, server_.URL("/a"));
  clock_.Advance(StatusBubble::kShownMs);  // the load's own texts are gone
  ASSERT_FALSE(MainWindowProbe::Controls(*window).StatusBox.IsVisible());

  window->HandleMenu("copylink");
  EXPECT_TRUE(window->Status().Shown());
  EXPECT_EQ(window->Status().Text(), "Lien copié");
  EXPECT_TRUE(MainWindowProbe::Controls(*window).StatusBox.IsVisible());
  const platform::Rect box = MainWindowProbe::Controls(*window).StatusBox.Frame();
  EXPECT_EQ(box.x, 8);
  EXPECT_EQ(box.y + box.height, window->ContentSize().height - 8);
  EXPECT_GT(box.width, 40);
  if (const char* folder = std::getenv("DORV_SHOTS")) {
    WaitUntil([] { return false; }, 500);  // the screen is drawn on a later turn of the loop
    std::ofstream(std::string(folder) + "/status.png", std::ios::binary)
        << platform::SnapshotContent(*window).EncodePNG();
  }

  clock_.Advance(StatusBubble::kShownMs - 500);
  window->ShowStatus("Chargement arrêté");  // the newest text, for a whole moment again
  clock_.Advance(StatusBubble::kShownMs - 500);
  EXPECT_EQ(window->Status().Text(), "Chargement arrêté");
  EXPECT_TRUE(MainWindowProbe::Controls(*window).StatusBox.IsVisible());
  clock_.Advance(500);
  EXPECT_FALSE(window->Status().Shown());
  EXPECT_FALSE(MainWindowProbe::Controls(*window).StatusBox.IsVisible());
}

TEST_F(MainWindowStatusTest, ATypedAddressIsSaidToConnectOnlyUntilItsPageBegins) {
  server_.Route("/a", Response{.body = "<!doctype html><title>A</title><p>a"});
  server_.Route("/b", Response{.body = "<!doctype html><title>B</title><p>b"});
  MainWindow* window = Open(server_.URL("/a"));
  WaitLoaded(window, server_.URL("/a"));
  clock_.Advance(StatusBubble::kShownMs);
  window->NavigateTo(server_.URL("/b"));
  clock_.Advance(10);  // the typed address's deferred load
  EXPECT_EQ(window->Status().Text().rfind("Connexion à 127.0.0.1:", 0), 0u) << window->Status().Text();
  WaitLoaded(window, server_.URL("/b"));
  EXPECT_FALSE(window->Status().Shown()) << window->Status().Text();
  EXPECT_FALSE(MainWindowProbe::Controls(*window).StatusBox.IsVisible());
}

}  // namespace
