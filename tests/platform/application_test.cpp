#include "platform/application.h"

#include <gio/gio.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/driver_preload.h"
#include "platform/menu.h"

#include "platform/loop.h"
#include "platform/window.h"
#include "support/display.h"

namespace {

// An id of this process's own, so that parallel tests never meet on the bus.
std::string OwnId() { return "zer.arrvweb.webapp.test" + std::to_string(getpid()); }

class TestApp : public platform::Application {
 public:
  TestApp() : platform::Application(OwnId()) {}
  std::vector<std::string> log, items;
  std::string folder;
  bool close_window_when_opened = false;
  std::unique_ptr<platform::Window> window;
  std::function<void()> on_opening;

 private:
  void Event_Opening() override {
    log.push_back("opening");
    if (on_opening) on_opening();
  }
  void Event_Reopen() override { log.push_back("reopen"); }
  void Event_Open(const std::vector<std::string>& given, const std::string& working_folder) override {
    log.push_back("open");
    items = given;
    folder = working_folder;
    window = std::make_unique<platform::Window>();
    window->Show();
    window->RequestClose();
  }
  void Event_Quitting() override { log.push_back("quitting"); }
};

int RunWith(TestApp& app, std::vector<std::string> args) {
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  return app.Run(static_cast<int>(args.size()), argv.data());
}

using ApplicationTest = testsupport::DisplayTest;

TEST_F(ApplicationTest, ArgumentsArriveAsGivenAndRunEndsWithTheLastWindow) {
  TestApp app;
  EXPECT_EQ(platform::Application::Current(), &app);
  int code = RunWith(app, {"dorv-web", "example.org", "./page one.html", "http://a.test/?q=1&r=2"});
  EXPECT_EQ(code, 0);
  EXPECT_EQ(app.log, (std::vector<std::string>{"opening", "open", "quitting"}));
  EXPECT_EQ(app.items,
            (std::vector<std::string>{"example.org", "./page one.html", "http://a.test/?q=1&r=2"}));
  EXPECT_EQ(app.folder, std::filesystem::current_path().string());
  EXPECT_TRUE(app.window->IsClosed());
  EXPECT_FALSE(app.IsRunning());
}

TEST_F(ApplicationTest, WithoutArgumentsItReopensAndCanKeepRunningWithNoWindow) {
  TestApp app;
  app.SetQuitWhenLastWindowCloses(false);
  bool running_later = false;
  platform::CallLater(300, [&] {
    running_later = app.IsRunning();
    app.Quit();
  });
  EXPECT_EQ(RunWith(app, {"dorv-web"}), 0);
  EXPECT_EQ(app.log, (std::vector<std::string>{"opening", "reopen", "quitting"}));
  EXPECT_TRUE(running_later) << "the application ended while nothing was open";
}

TEST_F(ApplicationTest, AskedToPreloadTheDriverAFirstInstanceStartsItOnceRegisteredBeforeItsOpening) {
  TestApp app;
  app.PreloadDriverOnceRegistered();
  bool started_by_opening = false;
  app.on_opening = [&] {
    started_by_opening = !platform::driver_preload::WaitForEnd(0) ||
                         platform::driver_preload::Result().thread != std::thread::id();
  };
  EXPECT_EQ(RunWith(app, {"dorv-web", "example.org"}), 0);
  EXPECT_TRUE(started_by_opening);
  EXPECT_TRUE(platform::driver_preload::WaitForEnd(testsupport::kWaitMs));
  EXPECT_NE(platform::driver_preload::Result().thread, std::thread::id());
}

// An instance that holds the id and ends without an answer as a launch speaks
// to it: one killed as the next launch came. It answers the launch's look at
// its actions first when told to, and so ends at the hand-over itself.
class EndingFirstInstance {
 public:
  explicit EndingFirstInstance(bool lists_its_actions) : lists_its_actions_(lists_its_actions) {
    gchar* address = g_dbus_address_get_for_bus_sync(G_BUS_TYPE_SESSION, nullptr, nullptr);
    if (!address) return;
    bus_ = g_dbus_connection_new_for_address_sync(
        address,
        GDBusConnectionFlags(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                             G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
        nullptr, nullptr, nullptr);
    g_free(address);
    if (!bus_) return;
    g_dbus_connection_set_exit_on_close(bus_, FALSE);
    g_dbus_connection_add_filter(bus_, &EndingFirstInstance::Incoming, this, nullptr);
    constexpr guint32 kDoNotQueue = 4, kPrimaryOwner = 1;
    GVariant* reply = g_dbus_connection_call_sync(
        bus_, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "RequestName",
        g_variant_new("(su)", OwnId().c_str(), kDoNotQueue), G_VARIANT_TYPE("(u)"), G_DBUS_CALL_FLAGS_NONE, -1,
        nullptr, nullptr);
    if (!reply) return;
    guint32 answer = 0;
    g_variant_get(reply, "(u)", &answer);
    g_variant_unref(reply);
    owns_ = answer == kPrimaryOwner;
  }
  ~EndingFirstInstance() {
    if (bus_) g_object_unref(bus_);
  }
  bool Owns() const { return owns_; }
  // The call it ended at, "" before any.
  std::string EndedAt() const {
    std::lock_guard<std::mutex> hold(lock_);
    return ended_at_;
  }

 private:
  // On the bus's own thread.
  static GDBusMessage* Incoming(GDBusConnection* bus, GDBusMessage* message, gboolean incoming, gpointer data) {
    auto* self = static_cast<EndingFirstInstance*>(data);
    if (!incoming || g_dbus_message_get_message_type(message) != G_DBUS_MESSAGE_TYPE_METHOD_CALL) return message;
    std::lock_guard<std::mutex> hold(self->lock_);
    if (!self->ended_at_.empty()) return message;
    const std::string member = g_dbus_message_get_member(message) ? g_dbus_message_get_member(message) : "";
    if (self->lists_its_actions_ && member == "DescribeAll") {
      GDBusMessage* reply = g_dbus_message_new_method_reply(message);
      g_dbus_message_set_body(reply, g_variant_new_parsed("(@a{s(bgav)} {},)"));
      g_dbus_connection_send_message(bus, reply, G_DBUS_SEND_MESSAGE_FLAGS_NONE, nullptr, nullptr);
      g_object_unref(reply);
    } else {
      self->ended_at_ = member;
      g_dbus_connection_close(bus, nullptr, nullptr, nullptr);
    }
    g_object_unref(message);
    return nullptr;
  }
  const bool lists_its_actions_;
  GDBusConnection* bus_ = nullptr;
  bool owns_ = false;
  mutable std::mutex lock_;
  std::string ended_at_;
};

// The launch's file is never lost with the instance it was handed to, whenever
// that one ends: the launch opens it itself.
TEST_F(ApplicationTest, ALaunchWhoseFirstInstanceEndsUnansweredOpensItsArgumentsItself) {
  const struct {
    bool lists_its_actions;
    const char* ended_at;
  } cases[] = {{false, "DescribeAll"}, {true, "CommandLine"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.ended_at);
    EndingFirstInstance first(c.lists_its_actions);
    ASSERT_TRUE(first.Owns());
    TestApp app;
    EXPECT_EQ(RunWith(app, {"dorv-web", "/tmp/film.mkv.rezuvid"}), 0);
    EXPECT_EQ(first.EndedAt(), c.ended_at);
    EXPECT_EQ(app.log, (std::vector<std::string>{"opening", "open", "quitting"}));
    EXPECT_EQ(app.items, std::vector<std::string>{"/tmp/film.mkv.rezuvid"});
  }
}

// What a desktop's menu client reads of a model: the items that run an action, through every
// section and submenu. The client's models stay held, as a reader keeps what it shows.
int ActionsIn(GMenuModel* model, std::vector<GMenuModel*>& held, int& largest) {
  const int items = g_menu_model_get_n_items(model);
  largest = std::max(largest, items);
  int actions = 0;
  for (int i = 0; i < items; ++i) {
    gchar* action = nullptr;
    if (g_menu_model_get_item_attribute(model, i, G_MENU_ATTRIBUTE_ACTION, "s", &action)) {
      ++actions;
      g_free(action);
    }
    for (const char* link : {G_MENU_LINK_SECTION, G_MENU_LINK_SUBMENU}) {
      if (GMenuModel* linked = g_menu_model_get_item_link(model, i, link)) {
        held.push_back(linked);
        actions += ActionsIn(linked, held, largest);
      }
    }
  }
  return actions;
}

TEST_F(ApplicationTest, ADesktopReadsAMenuOfThousandsOfItemsWholeAndTheApplicationRunsOn) {
  TestApp app;
  app.SetQuitWhenLastWindowCloses(false);
  constexpr int kItems = 2500;  // a favorites folder of a collector
  auto bar = std::make_shared<platform::MenuBar>();
  platform::MenuItem* menu = bar->Append(std::make_unique<platform::MenuItem>("Signets"));
  for (int i = 0; i < kItems; ++i) {
    auto item = std::make_unique<platform::MenuItem>("Favori " + std::to_string(i), "fav");
    item->OnAction = [](platform::MenuItem&) { return true; };
    menu->Append(std::move(item));
  }
  app.SetMenuBar(bar);
  int read = -1, largest = 0;
  bool running_after = false;
  platform::CallLater(0, [&] {
    GDBusConnection* bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, nullptr);
    if (!bus) {
      ADD_FAILURE() << "no session bus";
      return app.Quit();
    }
    std::string path = "/" + OwnId();
    std::replace(path.begin(), path.end(), '.', '/');
    std::vector<GMenuModel*> held;
    GMenuModel* root = G_MENU_MODEL(g_dbus_menu_model_get(bus, OwnId().c_str(), (path + "/menus/menubar").c_str()));
    held.push_back(root);
    // The client learns the items as the program's answers come back over the bus.
    platform::RunLoopUntil(
        [&] {
          largest = 0;
          read = ActionsIn(root, held, largest);
          return read >= kItems;
        },
        20000);
    running_after = app.IsRunning();
    for (GMenuModel* model : held) g_object_unref(model);
    g_object_unref(bus);
    app.Quit();
  });
  EXPECT_EQ(RunWith(app, {"dorv-web"}), 0);
  EXPECT_EQ(read, kItems);
  EXPECT_LT(largest, 1000) << "a part of the menu larger than a desktop's client takes";
  EXPECT_TRUE(running_after);
}

}  // namespace
