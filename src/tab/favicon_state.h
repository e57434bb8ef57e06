#pragma once
// Shared between the cache and the fetching halves of Favicons: the hosts
// with an in-page attempt or a fetch chain under way.

#include <set>
#include <string>

namespace Favicons::state {

std::set<std::string>& Pending();

}  // namespace Favicons::state
