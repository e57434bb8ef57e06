#pragma once
// Parts of a web address, read without a full parse.

#include <string>
#include <string_view>

namespace WebAddress {

// The lower-case host of an address without user information and port; a
// leading "www." stays. Empty without "://".
std::string RawHost(const std::string& url);
// The host of an http or https address as RawHost reads it, without a leading
// "www."; empty for every other scheme.
std::string WebHost(const std::string& url);
// The host a site is known by in an http or https address, as WebHost reads
// it but for a backslash taken for a slash after the scheme, as a view of url
// (its letter case as there: the host of an address in lower case comes in
// lower case); empty for every other scheme.
std::string_view SiteHostIn(std::string_view url);
// Whether the host of an address without scheme ("localhost:8080/x",
// "127.0.0.1/y", "[::1]") is this machine, as the engine counts a secure
// context: localhost, a name under .localhost, 127.x.x.x or ::1. Letter case
// ignored.
bool IsLoopbackHost(std::string_view address);

}  // namespace WebAddress
