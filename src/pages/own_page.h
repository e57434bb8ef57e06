#pragma once
// Whether an address is exactly one page file of the program's own.

#include <string>

namespace OwnPage {

// A "file://" address of the file of that name directly inside the private
// temporary folder (a query or fragment after it allowed).
bool IsFile(const std::string& url, const std::string& name);

}  // namespace OwnPage
