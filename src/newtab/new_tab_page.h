#pragma once
// The new-tab page: one file for every ordinary window, "rezuvid_newtab.html",
// written from the themed template with this run's data in its nine slots.
// The written page is a snapshot: it shows new data only once written again.

#include <cstdint>
#include <string>
#include <vector>

class FavoritesStore;

namespace NewTabPage {

inline constexpr const char* kFileName = "rezuvid_newtab.html";
inline constexpr const char* kVersion = "1.0.6";
inline constexpr std::size_t kMaxTiles = 30;
inline constexpr std::size_t kRecentPages = 5;
inline constexpr std::size_t kDownloads = 3;

// One download as the page's card lists it.
struct Download {
  std::string file_name;   // empty while not known
  std::string final_name;  // shown when file_name is empty
  std::string detail;      // one line of progress or result, translated
};

// What the browser hands the page besides the favorites, history and habits.
struct Inputs {
  bool weather = false;
  std::string engine_name;
  std::string engine_url;
  std::string config;      // the page settings string, as stored
  std::string background;  // the background picture's address, or empty
  std::vector<Download> downloads;  // of this run, oldest first
};

// The page with its scripts put in, translated and themed, and the weather
// services' addresses set; its data slots untouched.
std::string Template();

// One tile or recent-page entry: "{t:'…',u:'…',ic:'…'}".
std::string Entry(const std::string& title, const std::string& url);
// The tiles: top https sites, then https favorites of other hosts, one per
// host key, at most kMaxTiles.
std::string TilesSlot(const FavoritesStore& favorites);
// The newest kRecentPages history entries, newest first.
std::string RecentSlot();
// The last kDownloads downloads started, newest first.
std::string DownloadsSlot(const std::vector<Download>& downloads);

// The template with every slot filled.
std::string Fill(std::string page, const FavoritesStore& favorites, const Inputs& inputs);
// Writes the page file (left alone when it already holds the same page); its
// address, or "" when it could not be written.
std::string Write(const FavoritesStore& favorites, const Inputs& inputs);
// Counts the writes that changed the page: a view that loaded the page at one
// count shows it as it is while the count stays the same.
std::uint64_t Generation();
// Counts the writes that changed more than the page's data (its recent pages,
// tiles and downloads): while it stays the same, DataScript brings a view that
// loaded the page up to date.
std::uint64_t ShapeGeneration();
// The script that hands a loaded page its data as Write would write it now.
std::string DataScript(const FavoritesStore& favorites, const Inputs& inputs);

namespace testing {
// Forgets what was written last, so that the next Write writes the file.
void Reset();
// How many favorites' hosts the tiles have read so far.
std::uint64_t FavoriteHostReads();
}  // namespace testing

}  // namespace NewTabPage
