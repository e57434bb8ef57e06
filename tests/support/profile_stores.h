#pragma once
// The stores of the profile in use: the fresh one each test gets.

#include "profile/profile.h"

namespace testsupport {

// The fresh profile of this test, for what takes a profile.
inline Profile& TestProfile() { return Profile::Current(); }
inline FavoritesStore& Favs() { return Profile::Current().Favorites(); }
inline PageNotes::Store& Notes() { return Profile::Current().Notes(); }

// The notes as a new start finds them: read again from their file, once the
// writes under way have ended.
inline void RestartNotes() {
  PageNotes::testing::Reset();
  Notes() = PageNotes::Store();
}

}  // namespace testsupport
