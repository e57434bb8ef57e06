#pragma once
// The data folder, where every store of the profile keeps its files.

#include <filesystem>

namespace Settings {

// "RezuVid" in the data root, created when missing; looked up on every call.
std::filesystem::path DataFolder();

}  // namespace Settings
