#pragma once
// The stores of the profile in use: the fresh one each test gets.

#include "profile/profile.h"

namespace testsupport {

inline FavoritesStore& Favs() { return Profile::Current().Favorites(); }

}  // namespace testsupport
