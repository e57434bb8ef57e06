#pragma once
// Showing a folder, or a file selected in its folder, in the desktop's file
// manager (its FileManager1 D-Bus service, else the default handler of
// folders, through GIO).

#include <filesystem>
#include <functional>

namespace platform {

// Opens the folder in the file manager; false when it does not exist or no
// handler took it.
bool ShowFolder(const std::filesystem::path& folder);

// Shows the file selected in its folder through the file manager's D-Bus
// service; when none answers, opens the folder. Works on the path as given,
// whether or not the file is still there.
void ShowFile(const std::filesystem::path& file);

namespace testing {
// While set, ShowFolder calls it instead of starting anything.
void SetShowFolderHook(std::function<bool(const std::filesystem::path& folder)> hook);
// While set, ShowFile calls it instead of reaching the file manager.
void SetShowFileHook(std::function<void(const std::filesystem::path& file)> hook);
}  // namespace testing

}  // namespace platform
