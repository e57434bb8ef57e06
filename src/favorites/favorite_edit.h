#pragma once
// What the favorite dialog makes of the user's answers, and how an accepted
// edit reaches the rows.

#include <optional>
#include <string>

class FavoritesStore;

namespace FavoriteEdit {

struct Result {
  std::string name;
  std::string url;
  std::string folder;  // empty: the top level
};

// The typed name and address as the dialog accepts them: the address trimmed,
// with a scheme in front unless it begins with "http://", "https://" or
// "file:" (any letter case): "http://" for this machine (localhost, loopback
// addresses), else "https://"; the name trimmed, the final address when
// blank. Nothing for a blank address, which the dialog refuses.
std::optional<Result> Accept(const std::string& name, const std::string& url, const std::string& folder = "");

// Gives the store's first row whose address is `former` (letter case ignored) the new
// title and address, and moves it when its folder changed: into the chosen
// folder as its last favorite, or to the end of the top level. False when no
// row holds that address any more (removed or changed while the dialog was
// open), and then nothing changes. Saves nothing.
bool Apply(FavoritesStore& favorites, const std::string& former, const Result& result);

}  // namespace FavoriteEdit
