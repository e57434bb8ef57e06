#include "favorites_ui/bookmark_page.h"

#include <cctype>
#include <filesystem>
#include <string_view>

#include "favorites/favorites_store.h"
#include "core/own_page.h"
#include "core/page_file.h"
#include "platform/files.h"
#include "platform/resources.h"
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

constexpr std::string_view kStem = "rezuvid_signets";
constexpr std::string_view kExtension = ".html";

// The page file name at the end of an own page's address, without query or fragment.
std::string NameIn(const std::string& url) {
  if (!OwnPage::IsOwn(url)) return "";
  const std::string path = url.substr(0, url.find_first_of("?#"));
  return path.substr(path.rfind('/') + 1);
}

bool IsPageName(std::string_view name) {
  if (name.size() < kStem.size() + kExtension.size() || name.substr(0, kStem.size()) != kStem ||
      name.substr(name.size() - kExtension.size()) != kExtension)
    return false;
  std::string_view middle = name.substr(kStem.size(), name.size() - kStem.size() - kExtension.size());
  if (middle.empty()) return true;
  if (middle.front() != '-' || middle.size() < 2 || middle.size() > 10) return false;
  for (char c : middle.substr(1))
    if (!std::isdigit(static_cast<unsigned char>(c))) return false;
  return true;
}

}  // namespace

bool IsPageURL(const std::string& url) { return IsPageName(NameIn(url)); }

std::string FileNameFor(const std::string& url) {
  const std::string own = NameIn(url);
  if (IsPageName(own) && own.size() > kStem.size() + kExtension.size()) return own;
  static unsigned counter = 0;
  std::string name;
  std::error_code error;
  do {
    counter = counter % 999999999u + 1;
    name = std::string(kStem) + "-" + std::to_string(counter) + std::string(kExtension);
  } while (std::filesystem::exists(platform::files::TempFolder() / name, error));
  return name;
}

std::string ViewOf(const std::string& url) {
  constexpr std::size_t kMaxView = 16000;
  if (!IsPageURL(url)) return "";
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

std::string DataJS() {
  std::string data = "[";
  for (std::size_t i = 0; i < Settings::FavURLs.size(); ++i) {
    const std::string& url = Settings::FavURLs[i];
    if (i > 0) data += ',';
    data += "{i:" + std::to_string(i) + ",t:" + OwnPage::JSData(At(Settings::FavTitles, i)) +
            ",u:" + OwnPage::JSData(url) + ",f:" + OwnPage::JSData(At(Settings::FavFolders, i)) +
            ",ic:" + OwnPage::JSData(url.empty() ? std::string() : Favicons::DataURIFor(url)) + "}";
  }
  return data + "]";
}

std::string Template() { return Theme::Style(platform::Resource("pages/bookmarks.html"), "bookmark"); }

std::string Fill(std::string page, int start, const std::string& data) {
  Put(page, "/*START*/", std::to_string(start));
  Put(page, "/*DATA*/", data);
  return page;
}

std::string Write(const std::string& name, int start) {
  return PageFile::Write(name, Fill(Template(), start, DataJS()));
}

}  // namespace BookmarkPage
