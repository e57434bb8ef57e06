#pragma once
// A window's basics for a part tested without its window: answers the test
// sets, and each operation told to `did` as its name and argument ("menu"
// and the tag, "go", "tab", "select", "close", "refresh", "layout"), for the test to record in
// its own words.

#include <functional>
#include <string>

#include "core/window_basics.h"

namespace testsupport {

class StandInBasics : public WindowBasics {
 public:
  bool closing = false;
  bool is_private = false;
  bool key = true;
  platform::Size size{1100, 760};
  int top = 78;
  std::string title;
  std::function<void(const std::string& op, const std::string& arg)> did = [](const std::string&,
                                                                              const std::string&) {};

  bool IsClosing() const override { return closing; }
  bool PrivateWindow() const override { return is_private; }
  bool WindowIsKey() const override { return key; }
  platform::Size ContentSize() const override { return size; }
  int ContentTop() const override { return top; }
  std::string TabTitle(const BrowserTab*) const override { return title; }
  void NavigateTo(const std::string& text) override { did("go", text); }
  void NewTab(const std::string& url) override { did("tab", url); }
  void SelectTab(int index) override { did("select", std::to_string(index)); }
  void CloseTab(int index) override { did("close", std::to_string(index)); }
  bool HandleMenu(const std::string& tag) override {
    did("menu", tag);
    return true;
  }
  void RefreshUI() override { did("refresh", ""); }
  void LayoutTabs() override { did("layout", ""); }
};

}  // namespace testsupport
