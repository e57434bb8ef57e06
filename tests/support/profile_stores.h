#pragma once
// The stores of the profile in use: the fresh one each test gets.

#include <string>

#include "favorites/favorites_store.h"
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

// A large store, as an import of years leaves it: folder rows "Dossier N — Été"
// first, then `per` favorites of each ("Page N-J", https://pN-J.test/), naming
// their folder in small letters ("dossier N — été").
inline void ManyFavorites(int folders, int per) {
  std::vector<std::string> titles, urls, names;
  for (int d = 0; d < folders; ++d) {
    titles.push_back("Dossier " + std::to_string(d) + " — Été");
    urls.emplace_back();
    names.emplace_back();
  }
  for (int d = 0; d < folders; ++d)
    for (int j = 0; j < per; ++j) {
      const std::string n = std::to_string(d) + "-" + std::to_string(j);
      titles.push_back("Page " + n);
      urls.push_back("https://p" + n + ".test/");
      names.push_back("dossier " + std::to_string(d) + " — été");
    }
  Favs().SetRows(std::move(titles), std::move(urls), std::move(names));
}

}  // namespace testsupport
