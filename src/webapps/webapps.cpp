#include "webapps/webapps.h"

#include <cctype>

#include "core/list_files.h"
#include "core/settings.h"
#include "core/text.h"
#include "platform/crypto.h"
#include "platform/files.h"
#include "platform/process_scan.h"
#include "platform/relaunch.h"

namespace WebApps {

std::vector<std::string> Ids;
std::vector<std::string> Names;
std::vector<std::string> URLs;
std::vector<std::string> Files;

namespace {

namespace fs = std::filesystem;

bool mLoaded = false;
bool mDetected = false;
bool mIsWebApp = false;
std::string mSelfID;
std::string mSelfName;
std::string mBrowserExecutable;  // tests name a harmless program here
std::function<void()> mOpenWindow;

constexpr char kListFile[] = "webapps.txt";

// A name field that is not Base64 is taken as it stands.
std::string DecodeName(const std::string& field) {
  std::optional<std::string> bytes = platform::crypto::Base64Decode(field);
  return bytes ? Text::ValidUTF8(*bytes) : field;
}

void Detect(const fs::path& launch_path) {
  mDetected = true;
  mIsWebApp = false;
  mSelfID.clear();
  mSelfName.clear();
  if (launch_path.empty()) return;
  // The link sits in <bundle>/Contents/MacOS/.
  const fs::path bundle = launch_path.parent_path().parent_path().parent_path();
  const std::string folder = bundle.filename().string();
  if (folder.size() < 4 || !Text::EqualsNoCase(folder.substr(folder.size() - 4), ".app")) return;
  platform::files::ReadResult identity = platform::files::ReadFile(IdentityFile(bundle));
  if (!identity.ok()) return;
  std::vector<std::string> lines = Text::Lines(Text::ValidUTF8(identity.data));
  if (lines.size() < 3) return;
  const std::string id = Text::Trim(lines[0]);
  const std::string name = DecodeName(Text::Trim(lines[1]));
  const std::string url = Text::Trim(lines[2]);
  if (id.empty() || url.empty()) return;
  mIsWebApp = true;
  mSelfID = id;
  mSelfName = name;
  // A web app whose row went missing puts it back.
  if (IndexOfId(id) >= 0) return;
  Ids.push_back(id);
  Names.push_back(name);
  URLs.push_back(url);
  Files.push_back(folder);
  Save();
}

void EnsureDetected() {
  if (!mDetected) Detect(platform::process_scan::OwnLaunchPath());
}

std::string Row(const std::vector<std::string>& column, int index) {
  Load();
  if (index < 0 || index >= static_cast<int>(column.size())) return "";
  return column[static_cast<std::size_t>(index)];
}

}  // namespace

void Load() {
  if (mLoaded) return;
  mLoaded = true;
  const std::optional<std::string> file = Settings::ReadDataFile(kListFile);
  if (!file) return;
  for (const std::string& line : Text::Lines(*file)) {
    std::vector<std::string> fields = Text::Split(line, '\t');
    if (fields.size() < 4) continue;
    Ids.push_back(fields[0]);
    Names.push_back(DecodeName(fields[1]));
    URLs.push_back(fields[2]);
    Files.push_back(fields[3]);
  }
}

void Save() {
  std::string text;
  for (std::size_t i = 0; i < Ids.size(); ++i)
    text +=
        Ids[i] + '\t' + platform::crypto::Base64Encode(Names[i]) + '\t' + URLs[i] + '\t' + Files[i] + '\n';
  Settings::WriteDataFile(kListFile, text);
}

bool IsWebAppProcess() {
  EnsureDetected();
  return mIsWebApp;
}

std::string SelfID() { return IsWebAppProcess() ? mSelfID : std::string(); }

std::string SelfName() { return IsWebAppProcess() ? mSelfName : std::string(); }

std::string ApplicationId() {
  if (!IsWebAppProcess()) return "rir.ivevodu.vov";
  // An element of an application id may not begin with a digit, nor hold
  // anything but letters, digits, "_" and "-".
  std::string element;
  for (char c : mSelfID) element += std::isalnum(static_cast<unsigned char>(c)) || c == '-' ? c : '_';
  if (element.empty() || std::isdigit(static_cast<unsigned char>(element[0]))) element = "_" + element;
  return "zer.arrvweb.webapp." + element;
}

void OpenSelfWindow() {
  if (!IsWebAppProcess()) return;
  Settings::PendingApp = mSelfID;
  if (mOpenWindow) mOpenWindow();
}

void SetWindowOpener(std::function<void()> open) { mOpenWindow = std::move(open); }

int Count() {
  Load();
  return static_cast<int>(Ids.size());
}

int IndexOfId(const std::string& id) {
  Load();
  for (std::size_t i = 0; i < Ids.size(); ++i)
    if (Ids[i] == id) return static_cast<int>(i);
  return -1;
}

int IndexOfURL(const std::string& url) {
  Load();
  for (std::size_t i = 0; i < URLs.size(); ++i)
    if (URLs[i] == url) return static_cast<int>(i);
  return -1;
}

std::string IdAt(int index) { return Row(Ids, index); }
std::string NameAt(int index) { return Row(Names, index); }
std::string URLAt(int index) { return Row(URLs, index); }

std::string BrowserExecutable() {
  return mBrowserExecutable.empty() ? std::string(platform::relaunch::OwnExecutable()) : mBrowserExecutable;
}

namespace testing {
void SetWebAppProcess(bool on, const std::string& id, const std::string& name) {
  mDetected = true;
  mIsWebApp = on;
  mSelfID = id;
  mSelfName = name;
}

void SetBrowserExecutable(const std::string& path) { mBrowserExecutable = path; }

void AddInstalled(const std::string& id, const std::string& name, const std::string& url) {
  Load();
  Ids.push_back(id);
  Names.push_back(name);
  URLs.push_back(url);
  Files.push_back(SafeFileName(name) + ".app");
}

void DetectFrom(const fs::path& launch_path) { Detect(launch_path); }
}  // namespace testing

}  // namespace WebApps
