#pragma once
// Web apps: a site opened as an application of its own.
//
// A web app is a folder "<name>.app" in ~/Applications holding its identity
// file Contents/Resources/webapp.txt, its icon and Contents/MacOS/dorv-web, a
// link to the browser's program; a desktop launcher starts that link. A
// process started through such a link finds the identity file beside it and
// runs as that web app. The list of installed web apps is "webapps.txt" in the
// data folder, shared by the browser and every web-app process.

#include <filesystem>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/picture.h"

namespace WebApps {

// One row of "webapps.txt", and the reading and writing of its text.
struct ListRow {
  std::string id, name, url, file;
};
std::vector<ListRow> ParseList(const std::string& text);
std::string ListText(const std::vector<ListRow>& rows);

// The installed web apps of one profile, as this process knows them.
struct InstalledList {
  // Row i across the four: id, display name (safe name), start address, and
  // the name of the web app's folder in AppsFolder().
  std::vector<std::string> ids, names, urls, files;
  bool loaded = false;
  // The list as this process last read or wrote it, and the rows it added and
  // removed by id since: what Save applies to the file as it is then.
  std::vector<ListRow> on_disk;
  std::vector<std::string> added_here, removed_here;
};
// The list of the profile in use; the application points it at the
// profile's, and until then it gives a list of its own.
InstalledList& Installed();
void UseInstalled(std::function<InstalledList&()> list);

// Reads "webapps.txt" once per process. Save writes it whole, but under a
// lock and over the list as it is on disk then: the browser and the web-app
// processes share the file, so only this process's own additions and
// removals since it last read or wrote the list are applied to it, and the
// rows in memory become the merged list.
void Load();
void Save();
// Appends a row, or removes one, in the four columns together.
void AddRow(const std::string& id, const std::string& name, const std::string& url, const std::string& file);
void RemoveRow(int index);


// The identity file of a web-app folder: id, display name, start address and
// the version of the program that built it (each trimmed; missing lines empty).
struct Identity {
  std::string id, name, url, version;
};
Identity ParseIdentity(const std::string& text);
std::string IdentityText(const Identity& identity);

// True when this run is a web app's (its install folder holds a web-app
// identity file); decided once per run.
bool IsWebAppProcess();
// The running web app's id and display name; empty in a browser process.
std::string SelfID();
std::string SelfName();
// The application id of this run: the browser's, or the web app's own.
std::string ApplicationId();
// A web app's application id: its program name, window class, launcher file
// name and icon name.
std::string ApplicationIdOf(const std::string& id);
// The folder of the web app's own website data (cookies, storage, cache).
std::filesystem::path WebsiteDataFolder(const std::string& id);
// The running web app's icon: the one its launcher shows; none in the browser.
std::optional<platform::Picture> SelfIcon();
// In a web-app process: opens the web app's window again through the window opener.
void OpenSelfWindow();
// How the window of the web app with the id opens (MainWindow::Open); the
// application supplies it at start-up.
void SetWindowOpener(std::function<void(const std::string& id)> open);

// The installed web apps: the place of an id or start address in the list
// (-1 when absent), and the id, name and start address at a place ("" out of range).
int Count();
int IndexOfId(const std::string& id);
int IndexOfURL(const std::string& url);
std::string IdAt(int index);
std::string NameAt(int index);
std::string URLAt(int index);

// ~/Applications, created when missing.
std::filesystem::path AppsFolder();
// The web app's folder of a row (whether it exists or not); none out of range.
std::optional<std::filesystem::path> BundleOf(int index);
// A folder name that may be acted on: ends in ".app", no "/" and no "..".
bool IsSafeBundleName(const std::string& file);
// The display name made fit for a folder name; may be empty.
std::string SafeFileName(const std::string& name);
// The web app's identity file and its desktop launcher.
std::filesystem::path IdentityFile(const std::filesystem::path& bundle);
std::filesystem::path LauncherFile(const std::string& id);
// The icon theme's sizes the web app's icon is written at, and the file of one.
inline constexpr int kIconSizes[] = {16, 24, 32, 48, 64, 128, 256, 512};
std::filesystem::path IconFile(const std::string& id, int size);
// The web app's icon at 512 pixels: the site's icon when one of at least
// kMinIconSide pixels is given (or cached), or else a blue tile with the
// name's first letter.
inline constexpr int kMinIconSide = 128;
platform::Picture DrawIcon(const std::string& name, const std::string& url,
                           const platform::Picture* site_icon = nullptr);
// Writes the web app's icon files (the theme's sizes and the folder's own).
void SetIcon(const std::string& id, const platform::Picture& icon);

// The icons a page declares (link icons, apple-touch-icon, the usual
// touch-icon address), each with the largest side it names (0 for none).
struct IconCandidate {
  std::string url;
  std::int64_t side = 0;
};
std::vector<IconCandidate> IconCandidates(std::string_view html, const std::string& page_url);
// The address of the page's web app manifest; empty when it names none.
std::string ManifestAddress(std::string_view html, const std::string& page_url);
// The icons of a web app manifest.
std::vector<IconCandidate> ManifestIcons(std::string_view json, const std::string& manifest_url);
// Looks for the site's largest icon and, when one is at least kMinIconSide
// pixels, makes it the web app's icon.
void FindSiteIcon(const std::string& id, const std::string& name, const std::string& url);

// Makes a web app of an http or https address and appends it to the list:
// "" on success, else the text to show.
std::string Install(const std::string& name, const std::string& url);
// Builds (or rebuilds) the web app's folder and launcher: "" or the text to show.
std::string BuildBundle(const std::string& id, const std::string& name, const std::string& url,
                        const std::filesystem::path& bundle);

// Starts the installed web app of that id, building its folder again when it
// is missing; an unknown id does nothing.
void OpenById(const std::string& id);
// Whether a process runs from the web app's folder.
bool IsRunning(const std::filesystem::path& bundle);
// Rebuilds the installed web apps made by another version of the program.
void RefreshAll();
// Ends the web app's processes, deletes its folder, launcher, icons, website
// data, row and window frame file; false only for an index out of range.
bool Uninstall(int index);

// The program that a web-app process hands other addresses to, and that web
// apps are linked to.
std::string BrowserExecutable();

namespace testing {
// Forgets the list read and the changes not yet saved, as a fresh run.
void Reset();
// Makes this run count as a web app's, or not.
void SetWebAppProcess(bool on, const std::string& id = "", const std::string& name = "");
// Installs a web app in the list (for this run only).
void AddInstalled(const std::string& id, const std::string& name, const std::string& url);
// The program addresses are handed to, in place of this one.
void SetBrowserExecutable(const std::string& path);
// Detects again from the given launch path, as a fresh run would.
void DetectFrom(const std::filesystem::path& launch_path);
}  // namespace testing

}  // namespace WebApps
