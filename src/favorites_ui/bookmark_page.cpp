/*
 * Turns the favorites' rows into the text of the bookmarks page. Write puts the first kPieceRows
 * rows, as a script array from DataJS, into the themed template and hands the result to PageFile.
 * RowsScript then answers with the later pieces, as long as the store still has the version that
 * was written into the page. ViewOf takes the view state off an address so that it can go on the
 * next one.
 */
#include "favorites_ui/bookmark_page.h"

#include <algorithm>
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

// Replaces the first occurrence alone, and leaves the page as it is when the placeholder is
// absent.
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
  // Without a '#', find gives npos, and npos less query still reaches past the end, so substr
  // takes the rest. With "?a%20b#x" the view is "?a%20b".
  const std::string view = url.substr(query, url.find('#', query) - query);
  // A size below 2 is a lone "?", which holds no state.
  if (view.size() < 2 || view.size() > kMaxView) return "";
  // Only what encodeURIComponent writes.
  constexpr std::string_view kMarks = "%-_.!~*'()";
  for (char c : view.substr(1))
    if (!std::isalnum(static_cast<unsigned char>(c)) && kMarks.find(c) == std::string_view::npos) return "";
  return view;
}

std::string DataJS(const FavoritesStore& favorites, std::size_t from, std::size_t count) {
  std::string data = "[";
  // The inner min keeps the unsigned subtraction from wrapping. With 10 rows, from 8 gives end 10
  // for any count of 2 or more; from 12 gives end 12, so the loop never runs and the result is
  // "[]".
  const std::size_t end = from + std::min(count, favorites.Count() - std::min(from, favorites.Count()));
  for (std::size_t i = from; i < end; ++i) {
    const std::string& url = favorites.URLs()[i];
    const std::string& folder = At(favorites.Folders(), i);
    if (i > from) data += ',';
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

std::string RowsScript(const FavoritesStore& favorites, int from, const std::string& version) {
  if (from < 0 || static_cast<std::size_t>(from) >= favorites.Count()) return "";
  const std::string current = std::to_string(favorites.Version());
  // Indexes in the page mean rows of the version it was written from, so a piece of another
  // version would not fit the rows it already holds.
  if (version != current) return "";
  // The guard makes the script do nothing in a page where dorvRows is not defined.
  return "window.dorvRows&&dorvRows(" + current + "," + std::to_string(from) + "," +
         DataJS(favorites, static_cast<std::size_t>(from), kPieceRows) + ");";
}

std::string Template() { return Theme::Style(platform::Resource("pages/bookmarks.html"), "bookmark"); }

std::string Fill(std::string page, int start, const std::string& data, std::size_t rows, std::size_t favorites,
                 std::uint64_t version) {
  Put(page, "/*START*/", std::to_string(start));
  Put(page, "/*COUNT*/", std::to_string(rows));
  Put(page, "/*FAVS*/", std::to_string(favorites));
  Put(page, "/*VERSION*/", std::to_string(version));
  Put(page, "/*DATA*/", data);
  return page;
}

std::string Write(const FavoritesStore& favorites, const std::string& name, int start) {
  const auto& urls = favorites.URLs();
  // Folder rows have an empty address and are left out here, while favorites.Count() below takes
  // them in: 2 folders and 5 favorites give 5 and 7.
  const auto count = static_cast<std::size_t>(
      std::count_if(urls.begin(), urls.end(), [](const std::string& url) { return !url.empty(); }));
  return PageFile::Write(name, Fill(Template(), start, DataJS(favorites, 0, kPieceRows), favorites.Count(), count,
                                    favorites.Version()));
}

}  // namespace BookmarkPage
