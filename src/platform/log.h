#pragma once
// Notes for whoever runs the program from a terminal: GLib's message log
// (standard error), under the "dorv-web" domain.

#include <string>

namespace platform {

void LogNote(const std::string& text);

}  // namespace platform
