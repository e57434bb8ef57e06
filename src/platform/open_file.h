#pragma once
// Opening a local file in another application, never through a shell.

#include <filesystem>
#include <functional>
#include <string>

namespace platform {

// Opens the file in the application of that name: its launcher
// "<name>.desktop", else the program of that name on the search path, given
// the file as its one argument. False when there is none or it did not start.
bool OpenFileInApplication(const std::string& name, const std::filesystem::path& file);
// Opens the file with the desktop's default application for the content type
// ("application/pdf"), or for the file's own type when the type is empty;
// false when there is none or it did not start.
bool OpenFileWithDefaultApp(const std::filesystem::path& file, const std::string& content_type);

namespace testing {
// While set, both calls hand their request to the hook instead (application
// is the name, or "default:" and the content type) and answer what it answers.
void SetOpenFileHook(std::function<bool(const std::string& application, const std::string& path)> hook);
}  // namespace testing

}  // namespace platform
