#include "platform/application.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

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

 private:
  void Event_Opening() override { log.push_back("opening"); }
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

}  // namespace
