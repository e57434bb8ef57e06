#include "core/app.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

#include "platform/webview.h"
#include "platform/window.h"

// A window whose web view fills it; the main window takes its place later.
class PageWindow : public platform::Window {
 public:
  explicit PageWindow(App& app) : app_(app) {
    SetTitle("Dorv Web");
    Resize(1100, 760);
    web_.OnTitleChanged = [this](const std::string& title) { SetTitle(title.empty() ? "Dorv Web" : title); };
    web_.PlaceIn(*this, {0, 0, 1100, 760});
  }

  platform::WebView& Web() { return web_; }

 private:
  void Event_Resized() override {
    platform::Size size = ContentSize();
    web_.SetFrame({0, 0, size.width, size.height});
  }
  void Event_Closed() override { app_.WindowClosed(this); }

  App& app_;
  platform::WebView web_;
};

App::App() : platform::Application("rir.ivevodu.vov") {}

App::~App() = default;

void App::OpenWindow(const std::string& address) {
  auto window = std::make_unique<PageWindow>(*this);
  window->Web().LoadURL(address.empty() ? "about:blank" : address);
  window->Present();
  window->Web().GrabFocus();
  windows_.push_back(std::move(window));
}

std::string App::AddressFromArgument(const std::string& argument, const std::string& working_folder) {
  auto scheme_end = argument.find("://");
  bool has_scheme =
      scheme_end != std::string::npos && scheme_end > 0 &&
      std::isalpha(static_cast<unsigned char>(argument[0])) &&
      std::all_of(argument.begin(), argument.begin() + static_cast<std::ptrdiff_t>(scheme_end), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || c == '+' || c == '-' || c == '.';
      });
  if (has_scheme || argument.rfind("about:", 0) == 0 || argument.rfind("data:", 0) == 0) return argument;
  if (argument.empty()) return "about:blank";
  std::filesystem::path path(argument);
  if (path.is_relative() && !working_folder.empty()) path = std::filesystem::path(working_folder) / path;
  std::error_code ec;
  if (std::filesystem::exists(path, ec)) return "file://" + path.lexically_normal().string();
  return "http://" + argument;
}

void App::Event_Reopen() {
  if (windows_.empty())
    OpenWindow("");
  else
    windows_.back()->Present();
}

void App::Event_Open(const std::vector<std::string>& items, const std::string& working_folder) {
  for (const auto& item : items) OpenWindow(AddressFromArgument(item, working_folder));
}

void App::WindowClosed(PageWindow* window) {
  auto it = std::find_if(windows_.begin(), windows_.end(), [&](const auto& w) { return w.get() == window; });
  if (it != windows_.end()) windows_.erase(it);
}
