#include "platform/application.h"

#include <gio/gio.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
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
