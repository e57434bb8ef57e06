#pragma once
// A new choice of the program's language, for the next run. Apart from the
// translation lookup (loc.h), which every text reads, since a choice writes the
// settings and restarts the program.

#include <functional>
#include <string>

namespace Loc {

// Saves the choice in the settings; "" means: follow the user's languages.
// The running instance keeps its language.
void Choose(const std::string& code);
// Starts the program again and quits this instance through the quit handler.
// False (and nothing quits) when the new instance could not be started.
bool Relaunch();
// How Relaunch quits the application.
void SetQuitHandler(std::function<void()> quit);

}  // namespace Loc
