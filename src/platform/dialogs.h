#pragma once
// Modal dialogs. They run modally, as the design's message and file dialogs
// did; tests replace them with hooks so that nothing waits for a person.

#include <functional>
#include <optional>
#include <string>

namespace platform {

class Window;

namespace dialogs {

// A message with one button ("OK"), over parent when given.
void Alert(const std::string& message, Window* parent = nullptr);

// The open-file dialog, any kind of file; the chosen path, or nothing when cancelled.
std::optional<std::string> ChooseFileToOpen(Window* parent = nullptr);

namespace testing {
// While set, the dialogs call these instead of showing anything.
void SetAlertHook(std::function<void(const std::string& message)> hook);
void SetChooseFileHook(std::function<std::optional<std::string>()> hook);
}  // namespace testing

}  // namespace dialogs
}  // namespace platform
