#pragma once
// Showing a folder in the desktop's file manager (the default handler of
// folders, through GIO).

#include <filesystem>
#include <functional>

namespace platform {

// Opens the folder in the file manager; false when it does not exist or no
// handler took it.
bool ShowFolder(const std::filesystem::path& folder);

namespace testing {
// While set, ShowFolder calls it instead of starting anything.
void SetShowFolderHook(std::function<bool(const std::filesystem::path& folder)> hook);
}  // namespace testing

}  // namespace platform
