#pragma once
// Parts of a web address, read without a full parse.

#include <string>

namespace WebAddress {

// The lower-case host of an address without user information and port; a
// leading "www." stays. Empty without "://".
std::string RawHost(const std::string& url);
// The host of an http or https address as RawHost reads it, without a leading
// "www."; empty for every other scheme.
std::string WebHost(const std::string& url);

}  // namespace WebAddress
