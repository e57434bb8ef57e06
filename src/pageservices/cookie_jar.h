#pragma once
// A mirror of the web views' cookies, for requests made outside them.

namespace CookieJar {

// Starts reading the cookies again; the mirror is replaced when they arrive.
void Refresh();

}  // namespace CookieJar
