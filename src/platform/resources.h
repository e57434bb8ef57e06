#pragma once
// Files compiled into the program (resources/, listed in resources/dorv.gresource.xml).

#include <string>

namespace platform {

// The bytes of a compiled-in file, by its path under resources/ ("theme/transition.css").
// Throws std::runtime_error for a path that is not compiled in: a missing
// resource is a fault of the build, never a state to carry on from quietly.
std::string Resource(const std::string& path);

// Whether the path names a compiled-in file.
bool HasResource(const std::string& path);

}  // namespace platform
