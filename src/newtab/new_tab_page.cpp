#include "newtab/new_tab_page.h"

#include <algorithm>
#include <optional>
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

// How many favorites' hosts the tiles have read.
std::uint64_t mHostReads = 0;

std::string Str(const std::string& text) { return Js::BreaksAsSpacesInPage(text); }

bool IsHttps(const std::string& url) { return Text::StartsWithNoCase(url, "https://"); }

std::optional<std::string_view> HttpsHost(const FavoritesStore& favorites, int row) {
  ++mHostReads;
  return favorites.HttpsHost(row);
}

// Calls take(row, host, tile_host) for the favorites over https in tile order
// (those of the top level first, then those inside folders) while it returns
// true. A tile's host is the favorite's host, or "" (one tile for all such)
// when that host never counts.
template <typename Take>
void EachHttpsFavorite(const FavoritesStore& favorites, Take take) {
  std::unordered_map<std::string_view, bool> counts;
  const auto visit = [&](int row) {
    const std::optional<std::string_view> host = HttpsHost(favorites, row);
    if (!host) return true;
    auto known = counts.find(*host);
    if (known == counts.end()) known = counts.emplace(*host, Habits::Counts(*host)).first;
    return take(row, *host, known->second ? *host : std::string_view());
  };
  for (int row : favorites.RootEntries())
    if (!visit(row)) return;
  for (int row = 0; favorites.IsRow(row); ++row)
    if (!favorites.Folder(row).empty() && !visit(row)) return;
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
  // names the site. The favorites are looked up by host: with many of them,
  // only the few rows that give tiles are read.
  std::unordered_set<std::string> https_hosts;
  std::unordered_map<std::string, std::size_t> visit_of;
  for (std::size_t i = 0; i < Settings::History().URLs().size(); ++i) {
    const std::string& url = Settings::History().URLs()[i];
    std::string host = Habits::HostFor(url);
    if (IsHttps(url)) https_hosts.insert(host);
    visit_of.try_emplace(std::move(host), i);
  }

  // The top sites, each named by its first favorite over https in list order, else by its newest visit.
  std::vector<std::string> top;
  top.reserve(kMaxTiles);  // never moved: favorite_of holds views of its hosts
  std::unordered_map<std::string_view, int> favorite_of;
  for (const std::string& host : Habits::TopHosts(kCandidateHosts)) {
    if (top.size() >= kMaxTiles) break;
    if (Text::EqualsNoCase(host, "localhost")) continue;
    const bool favorite = favorites.HttpsHostCount(host) > 0 && Habits::Counts(host);
    if (!https_hosts.contains(host) && !favorite) continue;
    top.push_back(host);
    if (favorite) favorite_of.emplace(top.back(), -1);
  }
  std::size_t unnamed = favorite_of.size();
  for (int row = 0; unnamed > 0 && favorites.IsRow(row); ++row) {
    const std::optional<std::string_view> host = HttpsHost(favorites, row);
    if (!host) continue;
    if (const auto fav = favorite_of.find(*host); fav != favorite_of.end() && fav->second < 0) {
      fav->second = row;
      --unnamed;
    }
  }

  std::vector<std::string> tiles;
  std::unordered_set<std::string> used;
  for (const std::string& host : top) {
    std::string url = "https://" + host + "/";
    std::string title = host;
    if (const auto fav = favorite_of.find(host); fav != favorite_of.end() && fav->second >= 0) {
      url = favorites.URL(fav->second);
      title = favorites.Title(fav->second);
    } else if (const auto visit = visit_of.find(host); visit != visit_of.end()) {
      // The newest visit of the site names it; an older one is not asked.
      if (!Text::Trim(HistTitle(visit->second)).empty()) title = HistTitle(visit->second);
    }
    used.insert(host);
    tiles.push_back(Entry(title, url));
  }
  // Then one favorite of each other host, until the tiles are full or every host has been met.
  std::size_t hosts_left = favorites.HttpsHostKinds();
  std::unordered_set<std::string_view> met;
  if (tiles.size() < kMaxTiles && hosts_left > 0)
    EachHttpsFavorite(favorites, [&](int row, std::string_view host, std::string_view tile_host) {
      if (met.insert(host).second) --hosts_left;
      if (used.insert(std::string(tile_host)).second) tiles.push_back(Entry(favorites.Title(row), favorites.URL(row)));
      return tiles.size() < kMaxTiles && hosts_left > 0;
    });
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
}
std::uint64_t FavoriteHostReads() { return mHostReads; }
}  // namespace testing

}  // namespace NewTabPage
