#include "favorites_ui/bookmark_page.h"

#include <cctype>
#include <string_view>

#include "core/page_file.h"
#include "core/script_literal.h"
#include "favorites/bookmark_file.h"
#include "favorites/favorites_store.h"
#include "platform/resources.h"
#include "platform/text_case.h"
#include "tab/favicons.h"
#include "theme/theme_style.h"

namespace BookmarkPage {
namespace {

const std::string& At(const std::vector<std::string>& list, std::size_t i) {
  static const std::string kNone;
  return i < list.size() ? list[i] : kNone;
}

void Put(std::string& page, const std::string& placeholder, const std::string& value) {
  const std::size_t at = page.find(placeholder);
  if (at != std::string::npos) page.replace(at, placeholder.size(), value);
}

}  // namespace

std::string ViewOf(const std::string& url) {
  constexpr std::size_t kMaxView = 16000;
  if (!BookmarkFile::IsPageURL(url)) return "";
  const std::size_t query = url.find('?');
  if (query == std::string::npos) return "";
  const std::string view = url.substr(query, url.find('#', query) - query);
  if (view.size() < 2 || view.size() > kMaxView) return "";
  // Only what encodeURIComponent writes.
  constexpr std::string_view kMarks = "%-_.!~*'()";
  for (char c : view.substr(1))
    if (!std::isalnum(static_cast<unsigned char>(c)) && kMarks.find(c) == std::string_view::npos) return "";
  return view;
}

std::string DataJS(const FavoritesStore& favorites) {
  std::string data = "[";
  for (std::size_t i = 0; i < favorites.URLs().size(); ++i) {
    const std::string& url = favorites.URLs()[i];
    const std::string& folder = At(favorites.Folders(), i);
    if (i > 0) data += ',';
    // g: the folder a row groups under, compared as the store compares
    // folder names (ignoring letter case): a folder's own name, a
    // favorite's folder field.
    const std::string group = folder.empty() && !url.empty() ? std::string()
                              : platform::text::CaseFold(url.empty() ? At(favorites.Titles(), i) : folder);
    data += "{i:" + std::to_string(i) + ",t:" + Js::BreaksAsSpacesInPage(At(favorites.Titles(), i)) +
            ",u:" + Js::BreaksAsSpacesInPage(url) + ",f:" + Js::BreaksAsSpacesInPage(folder) +
            ",g:" + Js::BreaksAsSpacesInPage(group) +
            ",ic:" + Js::BreaksAsSpacesInPage(url.empty() ? std::string() : Favicons::DataURIFor(url)) +
            ",k:'" + favorites.RowKey(static_cast<int>(i)) + "'}";
  }
  return data + "]";
}

std::string Template() { return Theme::Style(platform::Resource("pages/bookmarks.html"), "bookmark"); }

std::string Fill(std::string page, int start, const std::string& data) {
  Put(page, "/*START*/", std::to_string(start));
  Put(page, "/*DATA*/", data);
  return page;
}

std::string Write(const FavoritesStore& favorites, const std::string& name, int start) {
  return PageFile::Write(name, Fill(Template(), start, DataJS(favorites)));
}

}  // namespace BookmarkPage
