#pragma once
// The addresses of favorites: the scheme given to one typed or stored
// without it, and which stored addresses the browser opens. Favorites also
// come from imports and the sync, so an address is outside input: only web,
// file and about addresses are opened; others stay in the list as they are.

#include <string>
#include <string_view>

namespace FavAddress {

// Whether the host of an address without scheme is this machine, as
// WebAddress::IsLoopbackHost reads it.
bool IsLoopbackHost(std::string_view address);
// The address with "http://" in front for this machine, "https://" otherwise.
std::string WithScheme(const std::string& address);
// A favorite's address as typed or stored, made openable: kept when it begins
// with "http://", "https://" or "file:" (letter case ignored), else given the
// scheme of WithScheme. Every place that completes a favorite's address uses it.
std::string Completed(const std::string& address);
// Whether a stored address may be opened: its scheme is http, https, file or
// about (letter case ignored).
bool CanOpen(std::string_view url);

}  // namespace FavAddress
