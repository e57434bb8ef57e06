#pragma once
// What a private window shows of its own.

#include <string>

namespace PrivateMode {

// The private start page, translated: what the window keeps and forgets, and
// a search form that sends "q" to the search address.
std::string NewTabPageHTML(const std::string& search_url);

}  // namespace PrivateMode
