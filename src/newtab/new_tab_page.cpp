#include "newtab/new_tab_page.h"

#include <algorithm>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

#include "commands/bar_refresh.h"
#include "core/history_store.h"
#include "core/own_page.h"
#include "core/page_file.h"
#include "core/page_slots.h"
#include "core/script_literal.h"
#include "core/text.h"
#include "favorites/favorites_store.h"
#include "newtab/weather_services.h"
#include "platform/files.h"
#include "platform/resources.h"
#include "tab/favicons.h"
#include "tab/habits.h"
#include "theme/theme_style.h"

namespace NewTabPage {
namespace {

constexpr int kCandidateHosts = 200;

// The page as last written, to leave an unchanged file alone.
std::string mWritten;
std::uint64_t mGeneration = 0;
// The page as last written but its data, and the count of its changes.
std::string mShape;
std::uint64_t mShapeGeneration = 0;

// What the tiles need of the favorites, gathered again only for a new version
// of the store, so that writing the page costs the same however many there are.
struct FavoriteHosts {
  std::uint64_t version = 0;  // an empty store's, whose summary is empty
  // The hosts of the https favorites, each with its first such favorite in list order.
  std::unordered_map<std::string, std::size_t> first_of;
  // Each of those hosts once, with its first https favorite in tile order.
  std::vector<std::pair<std::string, std::size_t>> in_order;
};
FavoriteHosts mHosts;
// Each https favorite's host by its address, kept across changes so that a
// change reads only the hosts of the addresses it brings; begun again once it
// holds many more addresses than there are favorites. Never freed: the quit
// would wait for as many frees as there are favorites.
std::unordered_map<std::string, std::string>& mHostByURL = *new std::unordered_map<std::string, std::string>;
std::uint64_t mHostReads = 0;

std::string Str(const std::string& text) { return Js::BreaksAsSpacesInPage(text); }

bool IsHttps(const std::string& url) { return Text::StartsWithNoCase(url, "https://"); }

// The favorites' rows, top level first, then those inside folders; never a folder row.
std::vector<std::size_t> FavoriteOrder(const FavoritesStore& favorites) {
  std::vector<std::size_t> order;
  std::vector<bool> taken(favorites.URLs().size(), false);
  for (int row : favorites.RootEntries()) {
    const auto i = static_cast<std::size_t>(row);
    if (i < favorites.URLs().size() && !favorites.URLs()[i].empty()) {
      order.push_back(i);
      taken[i] = true;
    }
  }
  for (std::size_t i = 0; i < favorites.URLs().size(); ++i)
    if (!taken[i] && !favorites.URLs()[i].empty()) order.push_back(i);
  return order;
}

const FavoriteHosts& HostsOf(const FavoritesStore& favorites) {
  if (mHosts.version == favorites.Version()) return mHosts;
  if (mHostByURL.size() > 2 * favorites.Count() + 100) mHostByURL.clear();
  FavoriteHosts hosts;
  hosts.version = favorites.Version();
  std::vector<const std::string*> host_of(favorites.URLs().size(), nullptr);
  for (std::size_t row = 0; row < host_of.size(); ++row) {
    const std::string& url = favorites.URLs()[row];
    if (!IsHttps(url)) continue;
    auto at = mHostByURL.find(url);
    if (at == mHostByURL.end()) {
      ++mHostReads;
      at = mHostByURL.emplace(url, Habits::HostFor(url)).first;
    }
    host_of[row] = &at->second;
    hosts.first_of.try_emplace(at->second, row);
  }
  std::unordered_set<std::string_view> placed;
  for (std::size_t row : FavoriteOrder(favorites))
    if (host_of[row] && placed.insert(*host_of[row]).second) hosts.in_order.emplace_back(*host_of[row], row);
  mHosts = std::move(hosts);
  return mHosts;
}

std::string FavTitle(const FavoritesStore& favorites, std::size_t row) {
  return row < favorites.Titles().size() ? favorites.Titles()[row] : std::string();
}

std::string HistTitle(std::size_t i) {
  return i < Settings::History().Titles().size() ? Settings::History().Titles()[i] : std::string();
}

std::string List(const std::vector<std::string>& entries) {
  std::string out = "[";
  for (std::size_t i = 0; i < entries.size(); ++i) {
    if (i) out += ',';
    out += entries[i];
  }
  return out + "]";
}

}  // namespace

std::string Template() {
  std::vector<std::pair<std::string, std::string>> scripts;
  for (const char* name : {"newtab_core.js", "newtab.js", "newtab_weather.js", "newtab_sheet.js"})
    scripts.emplace_back(std::string("/*@") + name + "*/", platform::Resource(std::string("pages/") + name));
  const std::string page =
      Theme::Style(PageSlots::Fill(platform::Resource("pages/newtab.html"), scripts), "newtab");
  // The services' addresses go in after the translation, which must never touch them.
  return PageSlots::Fill(page, {{"/*@weather*/", WeatherServices::PageLiteral()}});
}

std::string Entry(const std::string& title, const std::string& url) {
  return "{t:" + Str(BarRefresh::ShortTitle(title, url)) + ",u:" + Str(url) +
         ",ic:" + Str(Favicons::DataURIFor(url)) + "}";
}

std::string TilesSlot(const FavoritesStore& favorites) {
  // One pass over history: the hosts reached over https (only they become
  // tiles: a tile's address is https) and each host's newest visit, which
  // names the site; the favorites' hosts are kept for their store's version.
  const FavoriteHosts& fav_hosts = HostsOf(favorites);
  const auto& favorite_of = fav_hosts.first_of;
  std::unordered_set<std::string> https_hosts;
  std::unordered_map<std::string, std::size_t> visit_of;
  for (std::size_t i = 0; i < Settings::History().URLs().size(); ++i) {
    const std::string& url = Settings::History().URLs()[i];
    std::string host = Habits::HostFor(url);
    if (IsHttps(url)) https_hosts.insert(host);
    visit_of.try_emplace(std::move(host), i);
  }

  std::vector<std::string> tiles;
  std::unordered_set<std::string> used;
  for (const std::string& host : Habits::TopHosts(kCandidateHosts)) {
    if (tiles.size() >= kMaxTiles) break;
    if (Text::EqualsNoCase(host, "localhost") || (!https_hosts.contains(host) && !favorite_of.contains(host)))
      continue;
    std::string url = "https://" + host + "/";
    std::string title = host;
    if (const auto fav = favorite_of.find(host); fav != favorite_of.end()) {
      url = favorites.URLs()[fav->second];
      title = FavTitle(favorites, fav->second);
    } else if (const auto visit = visit_of.find(host); visit != visit_of.end()) {
      // The newest visit of the site names it; an older one is not asked.
      if (!Text::Trim(HistTitle(visit->second)).empty()) title = HistTitle(visit->second);
    }
    used.insert(host);
    tiles.push_back(Entry(title, url));
  }
  for (const auto& [host, row] : fav_hosts.in_order) {
    if (tiles.size() >= kMaxTiles) break;
    if (!used.insert(host).second) continue;
    tiles.push_back(Entry(FavTitle(favorites, row), favorites.URLs()[row]));
  }
  return List(tiles);
}

std::string RecentSlot() {
  std::vector<std::string> rows;
  const std::size_t count = std::min(kRecentPages, Settings::History().URLs().size());
  for (std::size_t i = 0; i < count; ++i) rows.push_back(Entry(HistTitle(i), Settings::History().URLs()[i]));
  return List(rows);
}

std::string DownloadsSlot(const std::vector<Download>& downloads) {
  std::vector<std::string> rows;
  for (auto it = downloads.rbegin(); it != downloads.rend() && rows.size() < kDownloads; ++it) {
    const std::string& name = it->file_name.empty() ? it->final_name : it->file_name;
    rows.push_back("{n:" + Str(name) + ",d:" + Str(it->detail) + "}");
  }
  return List(rows);
}

namespace {

// The template with every slot filled, the data slots left empty when !data.
std::string FillSlots(const std::string& page, const FavoritesStore& favorites, const Inputs& inputs, bool data) {
  const std::pair<std::string_view, std::string> slots[] = {
      {"/*VERSION*/", Str(kVersion)},
      {"/*WEATHER*/", inputs.weather ? "true" : "false"},
      {"/*ENGINEN*/", Str(inputs.engine_name)},
      {"/*ENGINEU*/", Str(inputs.engine_url)},
      {"/*CFG*/", Str(inputs.config)},
      {"/*BGIMG*/", Str(inputs.background)},
      {"/*DLS*/", data ? DownloadsSlot(inputs.downloads) : ""},
      {"/*RECENT*/", data ? RecentSlot() : ""},
      {"/*FAVS*/", data ? TilesSlot(favorites) : ""},
  };
  // One pass over the template: a value is never searched for markers, so a
  // title that holds one cannot pull another slot into its string.
  std::string out;
  out.reserve(page.size() + inputs.background.size() + 4096);
  std::size_t at = 0;
  while (at < page.size()) {
    const std::size_t mark = page.find("/*", at);
    if (mark == std::string::npos) break;
    const auto slot = std::find_if(std::begin(slots), std::end(slots), [&](const auto& s) {
      return std::string_view(page).substr(mark, s.first.size()) == s.first;
    });
    if (slot == std::end(slots)) {
      out.append(page, at, mark + 2 - at);
      at = mark + 2;
      continue;
    }
    out.append(page, at, mark - at);
    out += slot->second;
    at = mark + slot->first.size();
  }
  out.append(page, std::min(at, page.size()));
  return out;
}

}  // namespace

std::string Fill(std::string page, const FavoritesStore& favorites, const Inputs& inputs) {
  return FillSlots(page, favorites, inputs, true);
}

std::string Write(const FavoritesStore& favorites, const Inputs& inputs) {
  const std::string templ = Template();
  if (std::string shape = FillSlots(templ, favorites, inputs, false); shape != mShape) {
    mShape = std::move(shape);
    ++mShapeGeneration;
  }
  std::string page = Fill(templ, favorites, inputs);
  const auto path = platform::files::TempFolder() / kFileName;
  // Opening a tab should not wait for the disk when nothing changed.
  if (page == mWritten && platform::files::FileSize(path) == page.size()) return OwnPage::FileURL(kFileName);
  std::string url = PageFile::Write(kFileName, page);
  mWritten = url.empty() ? std::string() : std::move(page);
  ++mGeneration;
  return url;
}

std::uint64_t Generation() { return mGeneration; }

std::uint64_t ShapeGeneration() { return mShapeGeneration; }

std::string DataScript(const FavoritesStore& favorites, const Inputs& inputs) {
  return "window.dorvData&&dorvData({r:" + RecentSlot() + ",f:" + TilesSlot(favorites) +
         ",d:" + DownloadsSlot(inputs.downloads) + "});";
}

namespace testing {
void Reset() {
  mWritten.clear();
  mShape.clear();
  mHostByURL.clear();
}
std::uint64_t FavoriteHostReads() { return mHostReads; }
}  // namespace testing

}  // namespace NewTabPage
