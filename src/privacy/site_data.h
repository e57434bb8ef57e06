#pragma once
// Stored website data.

namespace SiteData {

// Removes every cookie of the program's own HTTP client (link probes,
// downloads); errors are dropped.
void ClearProbeCookies();

}  // namespace SiteData
