#include "tab/favicons.h"

namespace Favicons {

// Icon discovery comes with the site icon work.
void RequestFor(BrowserTab&) {}

}  // namespace Favicons
