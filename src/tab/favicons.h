#pragma once
// Site icons by icon key: found in pages or fetched from sites, kept in
// memory for the run and on disk as 32 x 32 PNG files in the data folder's
// "favicons" folder, drawn by the chrome, shown in menus, put into pages.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/picture.h"

class BrowserTab;

namespace Favicons {

// ---- the cache ----

// The icons one profile met, kept in memory: by key, the keys with no icon file, the menus'
// copies, the data addresses handed to the program's pages, and the hosts whose icon could not
// be had (with when each one's page was last looked through).
struct Cache {
  std::map<std::string, platform::Picture> icons;
  std::unordered_set<std::string> missing;
  std::map<std::string, platform::Picture> menu;
  std::unordered_map<std::string, std::string> data_uri;
  std::set<std::string> failed;
  std::map<std::string, double> page_tried;
};
// The icons of the profile in use; the application points this at the
// profile's, and until then it gives a cache of its own.
Cache& CurrentCache();
void UseCache(std::function<Cache&()> cache);

// The icon key of an address: http and https only, the host in lower case
// with a leading "www." kept and only letters, digits, "." and "-", then "_"
// and the port when the address names one other than its scheme's own. Empty: no icon.
std::string HostOf(const std::string& url);
// The "favicons" folder of the data folder, created when missing.
std::filesystem::path FaviconFolder();
// The icon of the address's key, from memory or else once from disk.
std::optional<platform::Picture> ForURL(const std::string& url);
// Whether the key's icon file is younger than 7 days (a failure to tell counts as fresh).
bool IsFresh(const std::string& host);
// Keeps the picture for the key, writes its file and tells the main windows.
void Store(const std::string& host, const platform::Picture& picture);
// Tells every open main window to repaint its site icons.
void NotifyChanged();
// A 16 x 16 copy of the address's icon for menus, made once per key.
std::optional<platform::Picture> MenuIcon(const std::string& url);
// The icon as "data:image/png;base64,..." for the program's pages; empty without one.
std::string DataURIFor(const std::string& url);
// The same for many addresses, in their order: the folder is listed once and
// only the files it holds are read, not one file looked for per address.
std::vector<std::string> DataURIsFor(const std::vector<std::string>& urls);
// Moves on whenever an icon kept in memory is replaced or forgotten: until
// then DataURIsFor gives the same for addresses it has been given before.
std::uint64_t Generation();

// ---- decoding (bytes from the web) ----

// A 32 x 32 icon from PNG, BMP or ICO bytes; nothing for other formats,
// pictures under 8 x 8 or over the size bound, and damaged bytes.
std::optional<platform::Picture> Decode(std::string_view bytes);
// The image of an ICO file whose width is nearest 64 pixels, as a PNG file or
// a BMP file; empty when the bytes are no usable ICO file.
std::string IcoBest(std::string_view bytes);

// Pixels decoded from a BMP file: straight RGBA, top row first.
struct Pixels {
  int width = 0;
  int height = 0;
  std::string rgba;
};
// Reads an uncompressed BMP file (1, 4, 8, 24 or 32 bits a pixel). Where the
// pixels are followed by a whole transparency mask (an icon's bitmap), the
// mask's set bits become transparent. Nothing for other layouts, truncated
// data or a side above the size bound.
std::optional<Pixels> DecodeBMP(std::string_view bytes);

// ---- discovery and fetching ----

// Looks for the icon of the site the tab shows: in the page first, then over HTTP.
void RequestFor(BrowserTab& tab);
// Fetches the icon of an address without a loaded page, unless it is known,
// being looked for, or failed earlier in this run.
void RequestForURL(const std::string& url);
// Starts a chain of requests over the candidates; nothing for an empty list.
void StartFetch(const std::string& host, const std::vector<std::string>& list);
void MarkFailed(const std::string& host);
// In the failed or the pending list.
bool Skipped(const std::string& host);
bool IsPending(const std::string& host);
bool HasFailed(const std::string& host);

// Distance of a declared icon size from the ideal 64 (0 or less counts as 32).
std::int64_t ScoreOf(std::int64_t size);
// The scheme and authority of an address ("https://user@host:8080"); empty without "://".
std::string OriginOf(const std::string& url);
// The in-page script that lists the page's declared icons ("size TAB address" lines).
std::string IconScript();
// The in-page script that renders the first usable icon of list (a JSON array
// text) into window.__dorvIconPNG as a PNG data URL, or "x" when none is usable.
std::string PageScript(const std::string& list);
// At most 4 absolute icon addresses declared by link tags, best first.
std::vector<std::string> LinksFromHTML(std::string_view html, const std::string& base);
// The value of one attribute of an HTML tag; empty when missing or empty.
std::string AttrOf(std::string_view tag, std::string_view name);

namespace testing {
// Forgets the icons, misses and data addresses kept in memory, as at the start of a run.
void Forget();
// How many icon files the cache has read.
int FilesRead();
}  // namespace testing

}  // namespace Favicons
