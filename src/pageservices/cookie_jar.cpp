#include "pageservices/cookie_jar.h"

namespace CookieJar {

// The mirror comes with the page services work.
void Refresh() {}

}  // namespace CookieJar
