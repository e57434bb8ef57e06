#pragma once
// Main windows for the tests of their menus: the main window fixture with two
// pages on its server and a look into the items of a bar. Windows open on a
// display of the test's own, out of the way of tests that read the screen.

#include <string>

#include "platform/menu.h"
#include "support/own_desktop.h"
#include "webapps/webapps.h"
#include "window/main_window_fixture.h"

namespace testsupport {

// The desktop comes first, before the toolkit and the server: the menus list
// the browsers the desktop knows, never the machine's.
class MainWindowMenusTest : private OwnDesktop, public MainWindowFixture {
 protected:
  MainWindowMenusTest() : MainWindowFixture(true, "1600x1000x24") {}

  void SetUp() override {
    MainWindowFixture::SetUp();
    if (HasFatalFailure()) return;
    server_.Route("/a", Page("Alpha"));
    server_.Route("/b", Page("Bravo"));
  }

  void TearDown() override {
    MainWindowFixture::TearDown();
    WebApps::testing::SetWebAppProcess(false);
  }

  static Response Page(const std::string& title) {
    return {.body = "<!doctype html><html><head><meta charset='utf-8'><title>" + title + "</title></head><body>" +
                    title + "</body></html>"};
  }

  // The first item with that tag in the menu or its submenus; null when there is none.
  static const platform::MenuItem* Find(const platform::MenuItem& menu, const std::string& tag) {
    for (std::size_t i = 0; i < menu.Count(); ++i) {
      const platform::MenuItem& item = *menu.At(i);
      if (item.Tag == tag) return &item;
      if (const platform::MenuItem* found = item.IsMenu() ? Find(item, tag) : nullptr) return found;
    }
    return nullptr;
  }

  static bool EnabledOf(const platform::MenuItem& menu, const std::string& tag) {
    const platform::MenuItem* item = Find(menu, tag);
    if (!item) ADD_FAILURE() << "no item " << tag;
    return item && item->Enabled;
  }
};

}  // namespace testsupport
