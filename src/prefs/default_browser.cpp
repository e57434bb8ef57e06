#include "prefs/default_browser.h"

#include <algorithm>
#include <memory>

#include "core/app_icon.h"
#include "core/loc.h"
#include "core/script_literal.h"
#include "core/text.h"
#include "platform/files.h"
#include "platform/launcher.h"
#include "platform/off_loop.h"
#include "platform/picture.h"
#include "platform/process.h"
#include "updater/install_kind.h"

namespace DefaultBrowser {
namespace {

constexpr int kIconPixels = 256;  // the launcher's icon

// A value of a desktop entry: the string escapes, then Exec's own quoting,
// only where a character calls for it. A program path in quotes is one that
// xdg-settings and xdg-mime find no program for, and then they disagree with
// the desktop on the default browser.
std::string ExecArgument(const std::string& arg) {
  constexpr std::string_view kReserved = " \t\n\r\"'\\><~|&;$*?#()`%=";
  if (!arg.empty() && arg.find_first_of(kReserved) == std::string::npos) return arg;
  std::string quoted = "\"";
  for (char c : arg) {
    if (c == '"' || c == '`' || c == '$' || c == '\\') quoted += '\\';
    quoted += c;
  }
  quoted += '"';
  std::string out;
  for (char c : quoted) {
    if (c == '\\') out += "\\\\";
    else if (c == '%') out += "%%";
    else if (c == '\n' || c == '\r') out += ' ';
    else out += c;
  }
  return out;
}

std::string OneLine(std::string text) {
  for (char& c : text)
    if (c == '\n' || c == '\r') c = ' ';
  return text;
}

// Partial download files open here, whatever their name before ".rezuvid".
// True when the file was written and the type database wants updating.
bool WritePartialDownloadType() {
  auto mime = platform::files::DataRoot() / "mime";
  auto file = mime / "packages" / "dorv-web-rezuvid.xml";
  const std::string text =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n"
      "  <mime-type type=\"application/x-rezuvid-partial\">\n"
      "    <comment>Partial download</comment>\n"
      "    <glob pattern=\"*.rezuvid\"/>\n"
      "  </mime-type>\n"
      "</mime-info>\n";
  auto old = platform::files::ReadFile(file);
  if (old.ok() && old.data == text) return false;
  return platform::files::MakeFolder(file.parent_path()) && platform::files::WriteFileAtomic(file, text);
}

bool SameID(const std::string& a, const std::string& b) { return Text::EqualsNoCase(a, b); }

bool Holds(const std::vector<std::string>& ids, const std::string& id) {
  return std::any_of(ids.begin(), ids.end(), [&](const std::string& each) { return SameID(each, id); });
}

bool Listed(const std::vector<Entry>& list, const std::string& id) {
  return std::any_of(list.begin(), list.end(), [&](const Entry& e) { return SameID(e.first, id); });
}

// Installed, the launcher joins the handlers of the types it opens, and its
// folder's cache would rank it above the system's launchers where the user
// never chose a default: the defaults of now are written down first, so that
// only the preferences' choice makes this program the default.
void KeepDefaults() {
  for (const char* type : {"x-scheme-handler/http", "x-scheme-handler/https", "text/html", "application/xhtml+xml"}) {
    const std::string current = platform::DefaultTypeHandlerID(type);
    if (!current.empty() && !SameID(current, BundleID())) platform::SetDefaultHandler(current, type);
  }
}

// What registering writes, taken on the main loop: the launcher's text is translated.
struct Self {
  std::string launcher;  // empty when the program has no stable path
  bool update_types = false, update_launchers = false;  // what the writing leaves to the desktop's tools
};

Self SelfNow() {
  // Through "current" in a user-local install, so that the launcher outlives updates.
  const std::string exe = Updater::StableProgram();
  return {exe.empty() ? std::string() : DesktopEntryText(exe)};
}

std::function<void()>& WriteWatch() {
  static std::function<void()> watch;
  return watch;
}

// The files only, so that it may run off the main loop.
void WriteSelf(Self& self) {
  if (const std::function<void()>& watch = WriteWatch()) watch();
  if (self.launcher.empty()) return;
  // The launcher's icon, by its name in the desktop's icon theme folders.
  const auto icons = platform::files::DataRoot() / "icons/hicolor/256x256/apps";
  const std::string png = AppIcon::Make(kIconPixels).EncodePNG();
  const auto icon_file = platform::files::ReadFile(icons / "dorv-web.png");
  if (!png.empty() && !(icon_file.ok() && icon_file.data == png) && platform::files::MakeFolder(icons))
    platform::files::WriteFileAtomic(icons / "dorv-web.png", png);
  auto folder = platform::files::DataRoot() / "applications";
  auto path = folder / "dorv-web.desktop";
  auto old = platform::files::ReadFile(path);
  if (old.ok() && old.data == self.launcher && platform::files::Exists(folder / "mimeinfo.cache")) return;
  if (!platform::files::MakeFolder(folder)) return;
  KeepDefaults();
  platform::files::WriteFileAtomic(path, self.launcher);
  self.update_types = WritePartialDownloadType();
  self.update_launchers = true;
}

void RunTools(const Self& self) {
  platform::process::Options options;
  options.timeout_ms = 0;  // a short run, and no timer left behind
  if (self.update_types)
    platform::process::RunAsync({"update-mime-database", (platform::files::DataRoot() / "mime").string()}, options,
                                [](platform::process::Result) {});
  // The folder's handler cache, which GIO reads for a type's default while
  // xdg-mime reads the launchers themselves: without it the two disagree.
  if (self.update_launchers)
    platform::process::RunAsync({"update-desktop-database", (platform::files::DataRoot() / "applications").string()},
                                options, [](platform::process::Result) {});
}

// The desktop as it is now; GIO's lookups may run on any thread.
Desktop ReadNow() {
  const std::string current = CurrentID();
  Desktop desktop{Candidates(platform::HandlerIDs("x-scheme-handler/https"), platform::HandlerIDs("text/html"),
                             BundleID(), current, AppNameFor)};
  desktop.shown = current;
  for (const Entry& e : desktop.browsers)
    if (!current.empty() && SameID(e.first, current)) desktop.shown = e.first;
  return desktop;
}

std::function<Desktop()>& Reader() {
  static std::function<Desktop()> reader;
  return reader;
}

std::vector<Entry> DesktopCandidates() {
  Self self = SelfNow();
  WriteSelf(self);
  RunTools(self);
  return ReadNow().browsers;
}

}  // namespace

std::string BundleID() { return "dorv-web.desktop"; }

std::string CurrentID() { return platform::DefaultHandlerID("https"); }

std::string AppNameFor(const std::string& id) { return platform::HandlerName(id); }

void RegisterSelf() {
  // Drawing the icon and writing its files can hold a busy disk for a second, a while after the start.
  auto self = std::make_shared<Self>(SelfNow());
  platform::RunOffLoop([self] { WriteSelf(*self); }, [self] { RunTools(*self); });
}

void ReadLater(std::function<void(Desktop)> done) {
  auto self = std::make_shared<Self>(SelfNow());
  platform::RunOffLoop<Desktop>(
      [self, reader = Reader()] {
        WriteSelf(*self);
        return reader ? reader() : ReadNow();
      },
      [self, done = std::move(done)](Desktop desktop) {
        RunTools(*self);
        done(std::move(desktop));
      });
}

namespace testing {
void SetReader(std::function<Desktop()> reader) { Reader() = std::move(reader); }
void SetWriteWatch(std::function<void()> watch) { WriteWatch() = std::move(watch); }
}  // namespace testing

std::string DesktopEntryText(const std::string& exe) {
  std::string exec = ExecArgument(exe);
  std::string text =
      "[Desktop Entry]\n"
      "Type=Application\n"
      "Version=1.0\n"
      "Name=Dorv Web\n"
      "Exec=" + exec + " %U\n"
      "Icon=dorv-web\n"
      "Terminal=false\n"
      "StartupNotify=true\n"
      "StartupWMClass=dorv-web\n"
      "X-GNOME-UsesNotifications=true\n"
      "Categories=Network;WebBrowser;\n"
      "MimeType=text/html;application/xhtml+xml;x-scheme-handler/http;x-scheme-handler/https;"
      "x-scheme-handler/zovivorera;application/x-rezuvid-partial;\n"
      "Actions=new-window;new-private-window;\n";
  const std::pair<const char*, const char*> actions[] = {{"new-window", "Nouvelle fenêtre"},
                                                        {"new-private-window", "Nouvelle fenêtre privée"}};
  for (const auto& [id, caption] : actions) {
    text += std::string("\n[Desktop Action ") + id + "]\n";
    text += "Name=" + OneLine(Loc::T(caption)) + "\n";
    text += "Exec=" + exec + " --" + id + "\n";
  }
  return text;
}

std::vector<Entry> Candidates(const std::vector<std::string>& https, const std::vector<std::string>& html,
                              const std::string& own, const std::string& current,
                              const std::function<std::string(const std::string&)>& name_for) {
  std::vector<Entry> list;
  for (const std::string& id : https) {
    if (id.empty() || Listed(list, id)) continue;
    if (!Holds(html, id) && !SameID(id, own) && !SameID(id, current)) continue;
    const std::string name = name_for(id);
    if (!name.empty()) list.emplace_back(id, name);
  }
  if (!own.empty() && !Listed(list, own)) {
    const std::string name = name_for(own);
    list.emplace_back(own, name.empty() ? "Dorv Web" : name);
  }
  if (!current.empty() && !Listed(list, current)) {
    const std::string name = name_for(current);
    list.emplace_back(current, name.empty() ? current : name);
  }
  std::stable_sort(list.begin(), list.end(),
                   [](const Entry& a, const Entry& b) { return Text::Lower(a.second) < Text::Lower(b.second); });
  return list;
}

std::string BrowsersJS() { return BrowsersJS(DesktopCandidates()); }

std::string BrowsersJS(const std::vector<Entry>& browsers) {
  std::string js = "[";
  for (const Entry& e : browsers) {
    if (js.size() > 1) js += ',';
    js += "{id:" + Js::BreaksEscapedInPage(e.first) + ",n:" + Js::BreaksEscapedInPage(e.second) + "}";
  }
  return js + "]";
}

std::string ListedID(const std::string& id) {
  if (id.empty()) return "";
  for (const Entry& e : DesktopCandidates())
    if (SameID(e.first, id)) return e.first;
  return "";
}

std::string ShownID() {
  const std::string current = CurrentID();
  const std::string listed = ListedID(current);
  return listed.empty() ? current : listed;
}

int SetTo(const std::string& id) {
  if (id.empty()) return -1;
  const int https = platform::SetDefaultHandler(id, "x-scheme-handler/https");
  const int http = platform::SetDefaultHandler(id, "x-scheme-handler/http");
  platform::SetDefaultHandler(id, "text/html");
  return https != 0 ? https : http;
}

}  // namespace DefaultBrowser
