#include "favorites/favorite_edit.h"

#include "core/text.h"
#include "favorites/favorites_store.h"

namespace FavoriteEdit {

std::optional<Result> Accept(const std::string& name, const std::string& url) {
  Result r;
  r.url = Text::Trim(url);
  if (r.url.empty()) return std::nullopt;
  if (!Text::StartsWithNoCase(r.url, "http://") && !Text::StartsWithNoCase(r.url, "https://") &&
      !Text::StartsWithNoCase(r.url, "file:"))
    r.url = "https://" + r.url;
  r.name = Text::Trim(name);
  if (r.name.empty()) r.name = r.url;
  return r;
}

bool Apply(const std::string& former, const Result& result) {
  if (former.empty()) return false;  // folder rows have no address
  for (std::size_t i = 0; i < Settings::FavURLs.size(); ++i) {
    if (!Text::EqualsNoCase(Settings::FavURLs[i], former)) continue;
    if (Settings::FavTitles.size() <= i) Settings::FavTitles.resize(i + 1);
    Settings::FavTitles[i] = result.name;
    Settings::FavURLs[i] = result.url;
    return true;
  }
  return false;
}

}  // namespace FavoriteEdit
