#pragma once
// Downloads: the list of this run, the naming rules of downloaded files, the
// partial files' attributes, the download log and the address tests.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class DownloadItem;
class MainWindowHooks;
namespace platform {
class WebDownload;
}

namespace DownloadManager {

// ---- the list ----

using ItemList = std::vector<std::shared_ptr<DownloadItem>>;
// The downloads of the profile in use in the order they started; never saved.
ItemList& Items();
// Those that windows of that kind list: a private window's downloads show in
// private windows only, the others everywhere else.
ItemList Listed(bool private_windows);
// Drops the finished downloads of private windows, once the last one has closed.
void ForgetPrivate();
// Where Items finds the list: the application points it at the profile's;
// without that, a list of the module's own.
void UseItems(std::function<ItemList&()> items);
// Downloads the address: the name suggested, else the address's own, into a
// free name in the download folder (or where the user says when asked); the
// Cookie header goes with every request of the download. With a transfer,
// the page's own request, already answered, is the first request: nothing
// is asked again (and without a download it stops). A download a private
// window starts is its own (DownloadItem::Private). With an ask_title the user is asked where
// to save in a dialog of that title, whatever the setting says.
void Start(const std::string& url, const std::string& suggested_name, const std::string& cookie_header,
           std::shared_ptr<platform::WebDownload> transfer = nullptr, bool in_private = false,
           const std::string& ask_title = "");
// The item changed (or, with none, the list as a whole): the views catch up.
void Changed(DownloadItem* item);
// Resumes the partial download kept in a ".rezuvid" file: the download of this
// run that writes it, else a new one after the user agrees.
void ResumeFile(const std::string& path);
// Saves bytes that a page made as a finished download; origin is the page's
// address for the file's origin mark ("" for none).
void SaveBytes(const std::string& name, const std::string& mime, const std::string& bytes,
               const std::string& origin = "");
// Where downloads go: Settings::DownloadFolder, the folder the preferences show.
std::filesystem::path Folder();

// ---- status texts ----

// The byte count in o, Ko, Mo or Go (a comma before the decimals in every
// language; only the three larger units are translated).
std::string SizeText(std::int64_t bytes);
// "p % (received / total)", or the received size alone while no size is known.
std::string ProgressText(const DownloadItem& item);
// The detail line under a download: sizes, then speed and time left while it
// runs; the size once completed; the stopped form; else the failure text.
std::string DetailText(const DownloadItem& item);

// The downloads of this run that are not finished (completed, failed and
// stopped ones are finished); with a kind of window, only those it lists.
int ActiveCount();
int ActiveCount(bool private_windows);
// Bytes received over bytes expected of the unfinished downloads (above 1
// when more came than announced); -1 when one has no expected size or none
// is unfinished. With a kind of window, of those it lists.
double ActiveProgress();
double ActiveProgress(bool private_windows);

// ---- the partial file's attributes ----

// Writes the source address, expected size and validator (ETag or
// Last-Modified) on the item's partial file, and its origin mark.
void SaveMeta(const DownloadItem& item);
// Reads them back: false when no address is kept or it does not begin with
// "http"; total and validator keep their values when none is kept.
bool ReadMeta(const std::filesystem::path& file, std::string& address, std::int64_t& total,
              std::string* validator = nullptr);
// Removes them (and the file that holds them where attributes are refused).
void ClearMeta(const std::filesystem::path& file);

// ---- names ----

// What a partial download file's name adds to the final name.
inline constexpr char kPartialEnding[] = ".rezuvid";

// A name safe for a file: no folder separators, no invisible or control
// characters, no leading dots or blanks, at most 180 characters and few
// enough bytes that its numbered partial form and that file's hidden
// attributes file stay within the system's name limit.
std::string CleanFileName(const std::string& name);
// The name in folder if free, else "base (n).ext" for the first free n up to
// 999; empty when there is none. Creates nothing. The file own, about to be
// renamed, leaves its name free for itself.
std::filesystem::path UniqueFile(const std::filesystem::path& folder, const std::string& name,
                                 const std::filesystem::path& own = {});
// The address's last path segment, decoded; "telechargement" when empty.
std::string FileNameFromURL(const std::string& url);
// The file name a Content-Disposition value gives ("filename*" wins); "" for none.
std::string FileNameFromDisposition(const std::string& header);
// The file extension of a Content-Type, without a dot; "" for an unknown type.
std::string ExtensionForType(const std::string& content_type);
// Marks a downloaded file with the address it came from (and the page that
// led to it, when known). Silent.
void Quarantine(const std::filesystem::path& file, const std::string& origin,
                const std::string& referrer = "");
// Takes those marks off again: the engine writes them on the files of its own
// transfers, a private window's too. Silent.
void ClearQuarantine(const std::filesystem::path& file);

// ---- the log ----

// Deletes the download log "journal-telechargements.txt"; errors are dropped.
void ClearLog();
// Appends "date time", two spaces and the text to the download log while it
// is switched on for this run (Settings::DownloadLog); a log of 100,001 bytes
// or more starts afresh.
void Log(const std::string& text);
// The address cut at its first "?", and to 140 characters and "…" when longer.
std::string ShortURL(const std::string& url);

// ---- address tests ----

// The address's path ends in a download file extension.
bool LooksLikeDownload(const std::string& url);
// An http or https address with a download-like word that is no sign-in address.
bool MightBeDownload(const std::string& url);
// A sign-in or single-sign-on address.
bool IsAuthURL(const std::string& url);

// ---- views ----

// The downloads popover and window as the list sees them; the downloads views
// set them at start-up, and until then there are none to tell.
struct Views {
  std::function<void()> rebuild_window;       // an open downloads window lists the downloads anew
  std::function<void(int index)> update_row;  // ... shows the download at index (-1: none) anew
  std::function<void()> refresh_panel;        // an open popover shows the downloads anew
  std::function<void()> show_window;          // the one downloads window, made on first use, shows
};
void SetViews(Views views);
// Makes the one downloads window on first use and shows it.
void ShowWindow();
// The main window nearest the front (private, web-app and closing ones
// count), or nullptr.
MainWindowHooks* FrontMainWindow();
// Removes every finished download (completed, failed, stopped); tells no one.
void ClearFinished();
// Opens the downloads popover of the frontmost main window, or the window.
void ShowFlyoutLater();
// Every open main window brings its downloads tool up to date.
void RefreshIcons();

}  // namespace DownloadManager
