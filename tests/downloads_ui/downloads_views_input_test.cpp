// Downloads from a slow server of the test's own seen and handled by real
// clicks: the downloads tool, the popover's stop, resume, open and reveal,
// the downloads window's address field, cancel and clear, and the progress
// sent to docks and panels on the session bus.
#include <gio/gio.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/settings_downloads.h"
#include "downloads/download_item.h"
#include "downloads/download_manager.h"
#include "downloads_ui/downloads_flyout.h"
#include "downloads_ui/downloads_views.h"
#include "downloads_ui/downloads_window.h"
#include "platform/file_manager.h"
#include "platform/open_file.h"
#include "platform/pointer_input.h"
#include "support/main_window_probe.h"
#include "window/input_window_fixture.h"

namespace {

using testinput::ClickAt;
using testinput::OnScreen;
using testinput::Xdo;
using testsupport::Request;
using testsupport::Response;

// The launcher-entry signals on the session bus, heard on a connection of their own.
class LauncherListener {
 public:
  // The connection belongs to this object alone. Both failures return early with bus_ still null,
  // which Connected() reports. The message-bus flag makes GDBus register with the bus, without
  // which no signal would be routed here.
  LauncherListener() {
    gchar* address = g_dbus_address_get_for_bus_sync(G_BUS_TYPE_SESSION, nullptr, nullptr);
    if (!address) return;
    bus_ = g_dbus_connection_new_for_address_sync(
        address,
        static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                          G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
        nullptr, nullptr, nullptr);
    g_free(address);
    if (!bus_) return;
    // Null sender and null path take the signal from whoever sends it, on any object path. GDBus
    // calls back on the main context that was the thread's default here, so heard grows only while
    // that context runs.
    id_ = g_dbus_connection_signal_subscribe(
        bus_, nullptr, "com.canonical.Unity.LauncherEntry", "Update", nullptr, nullptr,
        G_DBUS_SIGNAL_FLAGS_NONE,
        [](GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar*, GVariant* parameters,
           gpointer data) {
          const gchar* uri = nullptr;
          GVariant* properties = nullptr;
          // The & borrows uri from parameters, so it is not freed; the @ hands over a reference to
          // the dictionary, released below.
          g_variant_get(parameters, "(&s@a{sv})", &uri, &properties);
          // Stays -1 when the dictionary has no 64-bit count, so such a signal is recorded as the
          // uri and -1.
          gint64 count = -1;
          g_variant_lookup(properties, "count", "x", &count);
          static_cast<LauncherListener*>(data)->heard.push_back(std::string(uri) + " " +
                                                                std::to_string(count));
          g_variant_unref(properties);
        },
        this, nullptr);
  }
  // The callback holds a bare pointer to this object, so the subscription ends before the
  // connection is let go. A failed connection left nothing to undo.
  ~LauncherListener() {
    if (!bus_) return;
    g_dbus_connection_signal_unsubscribe(bus_, id_);
    g_object_unref(bus_);
  }
  bool Connected() const { return bus_ != nullptr; }
  std::vector<std::string> heard;

 private:
  GDBusConnection* bus_ = nullptr;
  guint id_ = 0;
};

// Puts the static download state into a known condition around each test and swaps the calls that
// open files and folders for recorders, so the tests read from opened and shown what would have
// been opened.
class DownloadsViewsInputTest : public testsupport::InputWindowFixture {
 protected:
  void SetUp() override {
    InputWindowFixture::SetUp();
    if (HasFatalFailure()) return;
    Settings::Downloads().AskWhereToSave = false;
    Settings::Downloads().ShowDownloadsOnStart = false;
    Settings::Downloads().NotifyDownloads = false;
    Settings::Downloads().DownloadFolderPath.clear();
    DownloadManager::Items().clear();
    // A popover request soon after a close is held back, so a close stamped by an earlier test
    // must not count against this one.
    DownloadsViews::LastFlyoutClose = 0;
    DownloadsViews::Register();
    platform::testing::SetOpenFileHook([this](const std::string& app, const std::string& path) {
      // The app argument carries its own colon: for "default:" and /tmp/x the entry reads
      // "default: /tmp/x".
      opened.push_back(app + " " + path);
      return true;
    });
    platform::testing::SetShowFolderHook([this](const std::filesystem::path& folder) {
      shown.push_back(folder.string());
      return true;
    });
  }
  // Windows close and their events are drained while the items and hooks still exist. The hooks
  // capture this fixture, so they are taken out before it is destroyed.
  void TearDown() override {
    if (DownloadsViews::FlyoutRef) DownloadsViews::FlyoutRef->Close();
    if (DownloadsViews::WindowRef) DownloadsViews::WindowRef->Close();
    platform::DrainPendingEvents();
    DownloadManager::Items().clear();
    platform::testing::SetOpenFileHook(nullptr);
    platform::testing::SetShowFolderHook(nullptr);
    InputWindowFixture::TearDown();
  }

  // The first request trickles for a long while; any later one comes quickly.
  void RouteSlowFile(const std::string& path, const std::string& body) {
    // The handler keeps its own copies of body and path. At 1024 bytes each 100 ms a body of 200
    // KiB needs about 20 seconds, time enough to stop it; at 64 KiB each 10 ms it goes in four
    // pieces.
    server_.Route(path, [body, path, this](const Request&) {
      const bool first = server_.RequestCount(path) <= 1;
      return Response{.content_type = "application/octet-stream",
                      .body = body,
                      .trickle_bytes = first ? 1024u : 64u * 1024u,
                      .trickle_ms = first ? 100 : 10};
    });
  }

  // The downloads window, once it has the focus (asked again until the window system gives it).
  static bool WindowActive() {
    return WaitUntil([] {
      DownloadsWindow* open = DownloadsViews::WindowRef;
      if (open && !open->IsActive()) open->Present();
      return open && open->IsActive();
    });
  }

  std::vector<std::string> opened;
  std::vector<std::string> shown;
};

TEST_F(DownloadsViewsInputTest, ThePopoverFollowsADownloadAndStopsResumesOpensAndRevealsIt) {
  // Listens before the download starts, since the bus does not repeat a signal to a late
  // subscriber.
  LauncherListener launcher;
  ASSERT_TRUE(launcher.Connected());
  const std::string body = testsupport::PatternBody(200 * 1024);
  RouteSlowFile("/files/data.bin", body);
  MainWindow* window = OpenAt({"a"}, {40, 30, 1100, 700});
  ASSERT_TRUE(WaitUntil([&] { return OnScreen(MainWindowProbe::Controls(*window).DownloadsIcon); }));

  DownloadManager::Start(server_.URL("/files/data.bin"), "", "");
  auto item = DownloadManager::Items().back();
  ASSERT_TRUE(WaitUntil([&] { return item->Received > 0 && item->Total == 200 * 1024; }));
  EXPECT_EQ(MainWindowProbe::Controls(*window).DownloadsIcon.Tooltip(), "1 téléchargement en cours");
  EXPECT_GT(DownloadManager::ActiveProgress(), 0);

  // The tool opens the popover under it.
  ASSERT_TRUE(ClickAt(MainWindowProbe::Controls(*window).DownloadsIcon, 17, 15));
  // Asked again until the window system gives it the focus.
  ASSERT_TRUE(WaitUntil([] {
    DownloadsFlyout* open = DownloadsViews::FlyoutRef;
    if (open && !open->IsActive()) open->Present();
    return open && open->IsActive() && OnScreen(open->PanelCanvas);
  }));
  DownloadsFlyout* flyout = DownloadsViews::FlyoutRef;
  EXPECT_EQ(flyout->PanelCanvas.Frame().height, 136);
  const platform::Rect tool = MainWindowProbe::Controls(*window).DownloadsIcon.ScreenFrame(), panel = flyout->PanelCanvas.ScreenFrame();
  // In whole pixels this asks the panel to begin at or below the tool's bottom edge: a tool at y
  // 40 and 30 high needs a panel at 70 or lower.
  EXPECT_GT(panel.y, tool.y + tool.height - 1);

  // The clicks on the download's row are all at y 90; only x picks the action: W - 62 stops or
  // resumes, W - 28 reveals, 100 opens.
  const int W = DownloadsPanel::kWidth, middle = 52 + 38;
  ASSERT_TRUE(ClickAt(flyout->PanelCanvas, W - 62, middle));  // stop
  ASSERT_TRUE(WaitUntil([&] { return item->Stopped; }));
  EXPECT_EQ(MainWindowProbe::Controls(*window).DownloadsIcon.Tooltip(), "Téléchargements");
  ASSERT_TRUE(ClickAt(flyout->PanelCanvas, W - 62, middle));  // resume, which now comes quickly
  ASSERT_TRUE(WaitUntil([&] { return item->Finished && item->Status == "Terminé"; }));
  // The file must hold each byte once, in order, across the stop and the second request.
  EXPECT_EQ(testsupport::ReadText(item->Target), body);
  // The same popover object lives through stop and resume; the clicks below still use this
  // pointer.
  EXPECT_EQ(DownloadsViews::FlyoutRef, flyout);

  ASSERT_TRUE(ClickAt(flyout->PanelCanvas, 100, middle));  // open
  ASSERT_TRUE(WaitUntil([&] { return !opened.empty(); }));
  EXPECT_EQ(opened[0], "default: " + item->Target.string());
  ASSERT_TRUE(ClickAt(flyout->PanelCanvas, W - 28, middle));  // reveal
  ASSERT_TRUE(WaitUntil([&] { return !shown.empty(); }));
  EXPECT_EQ(shown[0], item->Target.parent_path().string());

  // The launcher heard of the running download and of its end.
  ASSERT_TRUE(WaitUntil([&] {
    return launcher.heard.size() >= 2 && launcher.heard.back() == "application://dorv-web.desktop 0";
  }));
  EXPECT_EQ(launcher.heard.front(), "application://dorv-web.desktop 1");

  ASSERT_TRUE(Xdo({"key", "Escape"}));
  ASSERT_TRUE(WaitUntil([] { return DownloadsViews::FlyoutRef == nullptr; }));
  EXPECT_GT(DownloadsViews::LastFlyoutClose, 0);
}

TEST_F(DownloadsViewsInputTest, TheWindowStartsATypedAddressCancelsItAndClearsTheList) {
  RouteSlowFile("/files/big.iso", testsupport::PatternBody(400 * 1024));
  server_.Route("/files/small.txt", Response{.content_type = "text/plain", .body = "small"});
  MainWindow* window = OpenAt({"a"}, {40, 30, 1100, 700});
  DownloadManager::Start(server_.URL("/files/small.txt"), "", "");
  // Finished before the window opens, so the window has to list a download it did not see start.
  ASSERT_TRUE(WaitUntil([] { return DownloadManager::Items().back()->Finished; }));

  window->HandleMenu("alldownloads");
  ASSERT_TRUE(WindowActive());
  DownloadsWindow* list = DownloadsViews::WindowRef;
  EXPECT_EQ(list->DownloadList.RowCount(), 1);
  EXPECT_EQ(list->DownloadList.Cell(0, 0), "small.txt");
  EXPECT_EQ(list->DownloadList.Cell(0, 2), "Terminé");
  EXPECT_TRUE(list->ClearButton.IsEnabled());
  EXPECT_FALSE(list->CancelDlButton.IsEnabled());

  ASSERT_TRUE(WaitUntil([&] { return OnScreen(list->UrlField) && OnScreen(list->AddUrlButton); }));
  ASSERT_TRUE(ClickAt(list->UrlField, 40, 13));
  // xdotool types into whatever has the focus, so the keys wait for the field.
  ASSERT_TRUE(WaitUntil([&] { return list->UrlField.HasFocus(); }));
  ASSERT_TRUE(Xdo({"type", "--delay", "5", server_.URL("/files/big.iso")}));
  // The keys arrive one by one; clicking earlier could start a cut-off address.
  ASSERT_TRUE(WaitUntil([&] { return list->UrlField.Text() == server_.URL("/files/big.iso"); }));
  ASSERT_TRUE(ClickAt(list->AddUrlButton, 50, 14));
  ASSERT_TRUE(WaitUntil([&] { return list->DownloadList.RowCount() == 2; }));
  EXPECT_EQ(list->UrlField.Text(), "");
  auto big = DownloadManager::Items().back();
  ASSERT_TRUE(WaitUntil([&] { return big->Received > 0; }));
  // Each progress event rewrites its own row.
  ASSERT_TRUE(WaitUntil([&] { return list->DownloadList.Cell(1, 1).find(" % (") != std::string::npos; }));
  EXPECT_EQ(list->DownloadList.Cell(1, 0), "big.iso");

  // Row 1 is big.iso, still unfinished: it can be cancelled and its folder shown, but its file
  // cannot be opened yet.
  list->DownloadList.SelectRow(1);
  ASSERT_TRUE(WaitUntil([&] { return list->CancelDlButton.IsEnabled() && OnScreen(list->CancelDlButton); }));
  EXPECT_TRUE(list->ShowFolderButton.IsEnabled());
  EXPECT_FALSE(list->OpenFileButton.IsEnabled());
  ASSERT_TRUE(ClickAt(list->CancelDlButton, 50, 14));
  ASSERT_TRUE(WaitUntil([&] { return big->Stopped && list->DownloadList.Cell(1, 2) == "Arrêté"; }));
  // The button follows the download's state, with no new selection needed to turn it off.
  EXPECT_FALSE(list->CancelDlButton.IsEnabled());

  ASSERT_TRUE(ClickAt(list->ShowFolderButton, 50, 14));
  ASSERT_TRUE(WaitUntil([&] { return !shown.empty(); }));
  EXPECT_EQ(shown[0], big->Target.parent_path().string());

  // One finished and one stopped download are left, and clearing removes both from the list and
  // from the manager.
  ASSERT_TRUE(ClickAt(list->ClearButton, 50, 14));
  ASSERT_TRUE(WaitUntil([&] { return list->DownloadList.RowCount() == 0; }));
  EXPECT_TRUE(DownloadManager::Items().empty());
  EXPECT_FALSE(list->ClearButton.IsEnabled());

  // "alldownloads" again brings the same window forward.
  window->HandleMenu("alldownloads");
  EXPECT_EQ(DownloadsViews::WindowRef, list);
}

TEST_F(DownloadsViewsInputTest, RequestsForTheListGoToTheFrontMainWindowOrTheWindow) {
  MainWindow* back = OpenAt({"a"}, {40, 30, 700, 500});
  MainWindow* front = OpenAt({"b"}, {300, 200, 700, 500});
  // The window system gives the focus in its own time, and the main window that counts as the
  // front one is the one last active.
  ASSERT_TRUE(WaitUntil([&] { return front->IsActive(); }));
  DownloadManager::ShowWindow();
  ASSERT_TRUE(WindowActive());
  // The downloads window has the focus now, yet the front main window is still the one that had it
  // before. The cast gives both sides the same pointer type.
  EXPECT_EQ(DownloadManager::FrontMainWindow(), static_cast<MainWindowHooks*>(front));

  // A popover of another window gives way to one under the front window's tool.
  back->ShowDownloadsFlyout();
  ASSERT_TRUE(WaitUntil([] { return DownloadsViews::FlyoutRef != nullptr; }));
  DownloadsFlyout* first = DownloadsViews::FlyoutRef;
  // FlyoutRef is read with no wait, so the new popover must be in place when this call returns,
  // whatever its name says.
  DownloadManager::ShowFlyoutLater();
  DownloadsFlyout* second = DownloadsViews::FlyoutRef;
  ASSERT_NE(second, nullptr);
  EXPECT_NE(second, first);
  const platform::Rect tool = MainWindowProbe::Controls(*front).DownloadsIcon.ScreenFrame();
  ASSERT_TRUE(WaitUntil([&] {
    const platform::Rect frame = second->Frame();
    return second->IsVisible() && frame.y >= tool.y + tool.height && frame.x < tool.x + tool.width;
  }));
  // The first one closed just now: a request within 400 ms is held back.
  front->ShowDownloadsFlyout();
  EXPECT_EQ(DownloadsViews::FlyoutRef, second);

  // With no main window, the request opens the downloads window.
  back->Close();
  front->Close();
  platform::DrainPendingEvents();
  // The downloads window outlives both main windows, so the request has to reuse it rather than
  // make another.
  DownloadsWindow* list = DownloadsViews::WindowRef;
  EXPECT_EQ(DownloadManager::FrontMainWindow(), nullptr);
  DownloadManager::ShowFlyoutLater();
  EXPECT_EQ(DownloadsViews::WindowRef, list);
}

}  // namespace
