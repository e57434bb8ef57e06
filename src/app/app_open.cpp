// The application object's events from outside: reopen, addresses and files.

#include <algorithm>
#include <cctype>
#include <filesystem>

#include "app/app.h"
#include "core/loc.h"
#include "core/main_windows.h"
#include "core/text.h"
#include "downloads/download_manager.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "platform/plist.h"
#include "platform/process.h"
#include "webapps/webapps.h"

namespace {

namespace fs = std::filesystem;

constexpr std::uintmax_t kMaxShortcutBytes = 65536;
constexpr std::string_view kWebAppScheme = "zovivorera://";
// Commas stand at both ends and between entries, so that IsViewableFile can look for ",ext," and
// match whole extensions only. A new entry must keep this, also where the two literals join.
const char* const kViewable =
    ",html,htm,xhtml,pdf,png,jpg,jpeg,gif,webp,avif,svg,ico,bmp,tif,tiff,heic,mp4,m4v,mov,webm,mp3,m4a,wav,"
    "ogg,oga,ogv,aac,flac,opus,txt,text,json,xml,css,js,mjs,";

bool EndsWith(const std::string& text, std::string_view end) {
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

bool IsShortcutName(const std::string& lower) {
  return EndsWith(lower, ".webloc") || EndsWith(lower, ".inetloc") || EndsWith(lower, ".url");
}

bool HasScheme(const std::string& text) {
  auto end = text.find("://");
  return end != std::string::npos && end > 0 && std::isalpha(static_cast<unsigned char>(text[0])) &&
         std::all_of(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(end), [](char c) {
           return std::isalnum(static_cast<unsigned char>(c)) || c == '+' || c == '-' || c == '.';
         });
}

}  // namespace

// ---- events ----

void App::Event_Reopen() {
  if (mRefused) return;
  // The launch's own activation: the default window is on its way.
  if (mDefaultWindowPending) return;
  // False means that a window is open and none is minimised.
  if (!Event_AppleEventReceived("aevt", "rapp", "")) {
    // Left to the system, which brings the program's window forward.
    for (std::size_t i = 0; i < MainWindows::Count(); ++i)
      if (MainWindowHooks* w = MainWindows::At(i); w && !w->IsClosing()) {
        w->Restore();
        break;
      }
  }
}

// Each item is tried as a command switch, then as an existing file, and last as an address.
// Switches must match in full.
void App::Event_Open(const std::vector<std::string>& items, const std::string& working_folder) {
  if (mRefused) {
    // Switches are left out, because the refusal lists these items as addresses that were not
    // opened.
    for (const std::string& item : items)
      if (std::none_of(CommandSwitches().begin(), CommandSwitches().end(),
                       [&](const auto& entry) { return entry.second == item; }))
        mRefusedItems.push_back(item);
    return;
  }
  for (const std::string& item : items) {
    auto command = std::find_if(CommandSwitches().begin(), CommandSwitches().end(),
                                [&](const auto& entry) { return entry.second == item; });
    if (command != CommandSwitches().end()) {
      if (mDefaultWindowPending && !mLaunchSwitchTaken) {
        // The launch's own switch chooses the kind of its one window.
        mLaunchSwitchTaken = true;
        // "newwindow" needs no step here, as the default window is coming anyway. A second switch
        // of the same launch goes to IdleAction below and opens a window of its own.
        if (command->first == "newprivate") mNextWindow.is_private = true;
        continue;
      }
      IdleAction(command->first);
      continue;
    }
    std::string path = platform::files::PathOfFileURL(item).string();
    if (path.empty() && !HasScheme(item) && !item.empty()) {
      fs::path candidate(item);
      if (candidate.is_relative() && !working_folder.empty()) candidate = fs::path(working_folder) / candidate;
      std::error_code ec;
      // Only regular files take the document path. A folder leaves path empty and becomes a file
      // address in AddressFromArgument, which accepts whatever exists.
      if (fs::is_regular_file(candidate, ec)) path = candidate.lexically_normal().string();
    }
    if (!path.empty() && platform::files::Exists(path))
      Event_DocumentOpened(path);
    else
      Event_AppleEventReceived("GURL", "GURL", AddressFromArgument(item, working_folder));
  }
}

bool App::Event_AppleEventReceived(const std::string& event_class, const std::string& event_id,
                                   const std::string& direct_parameter) {
  if (event_class == "aevt" && event_id == "rapp") {
    for (std::size_t i = 0; i < MainWindows::Count(); ++i) {
      MainWindowHooks* w = MainWindows::At(i);
      if (w && !w->IsClosing() && w->IsMinimized()) {
        w->Restore();
        return true;
      }
    }
    if (HasBrowserWindow()) return false;
    if (WebApps::IsWebAppProcess())
      WebApps::OpenSelfWindow();
    else
      OpenBrowserWindow(false);
    return true;
  }
  if (event_class == "GURL" && event_id == "GURL") {
    std::string address = Text::Trim(direct_parameter);
    if (Text::StartsWithNoCase(address, kWebAppScheme)) {
      std::string id = address.substr(kWebAppScheme.size());
      id.erase(std::remove(id.begin(), id.end(), '/'), id.end());
      WebApps::OpenById(Text::Trim(id));
      return true;
    }
    OpenExternalURL(address);
    return true;
  }
  return false;
}

// With false an unknown kind of file is passed over silently; a shortcut without a web address
// still brings its alert.
void App::Event_DocumentOpened(const std::string& path) { OpenLocalFile(path, false); }

// ---- files ----

void App::OpenLocalFile(const std::string& path, bool report) {
  if (path.empty()) return;
  // The name tests below compare with lower-case endings, so "PAGE.HTML" is recognised only
  // through this step.
  std::string lower = Text::Lower(fs::path(path).filename().string());
  if (IsShortcutName(lower)) {
    // Only web addresses open from a shortcut: a shortcut is outside input.
    std::string address = Text::Trim(ShortcutURL(path));
    // Tested here because OpenExternalURL also accepts file addresses, which a shortcut must not
    // open.
    if (Text::StartsWithNoCase(address, "http://") || Text::StartsWithNoCase(address, "https://")) {
      OpenExternalURL(address);
    } else {
      platform::dialogs::Alert(Loc::T(
          "Ce raccourci ne contient pas d'adresse web (http ou https) lisible : rien à ouvrir."));
    }
    return;
  }
  if (EndsWith(lower, ".rezuvid")) {
    DownloadManager::ResumeFile(path);
    return;
  }
  if (IsViewableFile(lower)) {
    std::error_code ec;
    // A file address needs a full path; a relative one is resolved against the process's current
    // folder.
    fs::path absolute = fs::absolute(path, ec);
    if (!ec) OpenExternalURL(platform::files::FileURL(absolute.lexically_normal()));
    return;
  }
  if (report)
    platform::dialogs::Alert(Loc::T(
        "Dorv Web ne peut pas afficher ce type de fichier. Il ouvre les pages web, PDF, images, sons, vidéos, "
        "textes et raccourcis web."));
}

std::string App::ShortcutURL(const std::string& path) {
  try {
    auto size = platform::files::FileSize(path);
    // The size is checked before reading, so that a huge file with a shortcut's name is never
    // loaded. An unknown size counts as unreadable.
    if (!size || *size > kMaxShortcutBytes) return {};
    auto read = platform::files::ReadFile(path);
    if (!read.ok()) return {};
    std::string lower = Text::Lower(fs::path(path).filename().string());
    if (EndsWith(lower, ".url")) {
      std::string text = read.data;
      // Lines may end in CR LF; without the CR, splitting at LF is enough.
      text.erase(std::remove(text.begin(), text.end(), '\r'), text.end());
      for (const std::string& line : Text::Split(text, '\n')) {
        std::string trimmed = Text::Trim(line);
        if (Text::StartsWithNoCase(trimmed, "url=")) return Text::Trim(trimmed.substr(4));
      }
      return {};
    }
    // The other two shortcut kinds are read as property lists; a missing "URL" entry gives an
    // empty address.
    return platform::plist::DictionaryString(read.data, "URL").value_or("");
  } catch (...) {
    // Any failure reads as "no address", which the caller answers with its alert.
    return {};
  }
}

bool App::IsViewableFile(const std::string& lower_name) {
  auto dot = lower_name.rfind('.');
  if (dot == std::string::npos) return false;
  // Only the part after the last dot counts: "a.tar.png" looks for ",png,", while "a." looks for
  // ",,", which the list does not hold.
  std::string needle = "," + lower_name.substr(dot + 1) + ",";
  return std::string_view(kViewable).find(needle) != std::string_view::npos;
}

// ---- addresses ----

void App::OpenExternalURL(const std::string& url) {
  std::string address = Text::Trim(url);
  if (address.empty()) return;
  // Other schemes, such as "about:" and "data:", are dropped without a word, even where
  // AddressFromArgument let them through.
  if (!Text::StartsWithNoCase(address, "http://") && !Text::StartsWithNoCase(address, "https://") &&
      !Text::StartsWithNoCase(address, "file://"))
    return;
  if (WebApps::IsWebAppProcess()) {
    // The browser takes it: a launch of the browser hands it to the running one.
    platform::process::StartDetached({WebApps::BrowserExecutable(), address});
    return;
  }
  for (std::size_t i = 0; i < MainWindows::Count(); ++i) {
    MainWindowHooks* w = MainWindows::At(i);
    // Private windows and web app windows are passed over: an address from outside goes to an
    // ordinary browser window.
    if (w && !w->PrivateWindow() && w->WebAppID().empty()) {
      w->ReceiveTab(address);
      return;
    }
  }
  // The launch's own addresses all go to its default window, in order.
  if (mDefaultWindowPending && !mNextWindow.first_url.empty()) {
    // Of three launch addresses the first waits in first_url and the other two here.
    // MakeDefaultWindow sends these through this method again once its window is made.
    mLaunchAddresses.push_back(address);
    return;
  }
  mNextWindow.first_url = address;
  // Before the launch counts as done the address only waits in mNextWindow. MakeNextWindow empties
  // that when it takes it, so no later window opens the address again.
  if (mLaunchDone) MakeNextWindow();
}

std::string App::AddressFromArgument(const std::string& argument, const std::string& working_folder) {
  if (HasScheme(argument) || argument.rfind("about:", 0) == 0 || argument.rfind("data:", 0) == 0)
    return argument;
  if (argument.empty()) return "about:blank";
  fs::path path(argument);
  if (path.is_relative() && !working_folder.empty()) path = fs::path(working_folder) / path;
  std::error_code ec;
  if (fs::exists(path, ec)) {
    fs::path absolute = fs::absolute(path, ec);
    if (!ec) return platform::files::FileURL(absolute.lexically_normal());
  }
  return "http://" + argument;
}
