#include "webapps/webapps.h"

#include <algorithm>
#include <cctype>

#include "core/list_files.h"
#include "core/settings.h"
#include "core/store_source.h"
#include "core/text.h"
#include "platform/crypto.h"
#include "platform/files.h"
#include "platform/process_scan.h"
#include "platform/relaunch.h"

namespace WebApps {

namespace {

namespace fs = std::filesystem;

// What this run is: the browser or one web app.
bool mDetected = false;
bool mIsWebApp = false;
std::string mSelfID;
std::string mSelfName;
std::string mBrowserExecutable;  // tests name a harmless program here
std::function<void(const std::string& id)> mOpenWindow;

constexpr char kListFile[] = "webapps.txt";
constexpr char kListLock[] = "webapps.txt.lock";

// Bound to what a list or an identity file may hold: both are a few lines.
constexpr std::uintmax_t kMaxListBytes = 16 * 1024 * 1024;

// A name field that is not Base64 is taken as it stands, as valid UTF-8 like any name.
std::string DecodeName(const std::string& field) {
  std::optional<std::string> bytes = platform::crypto::Base64Decode(field);
  return Text::ValidUTF8(bytes ? *bytes : field);
}

void AddRowInMemory(InstalledList& list, const ListRow& row) {
  list.ids.push_back(row.id);
  list.names.push_back(row.name);
  list.urls.push_back(row.url);
  list.files.push_back(row.file);
}

bool Contains(const std::vector<std::string>& ids, const std::string& id) {
  return std::find(ids.begin(), ids.end(), id) != ids.end();
}

bool HasRow(const std::vector<ListRow>& rows, const std::string& id) {
  return std::any_of(rows.begin(), rows.end(), [&](const ListRow& row) { return row.id == id; });
}

std::vector<ListRow> RowsInMemory(const InstalledList& list) {
  std::vector<ListRow> rows;
  for (std::size_t i = 0; i < list.ids.size(); ++i)
    rows.push_back({list.ids[i], list.names[i], list.urls[i], list.files[i]});
  return rows;
}

void PutInMemory(InstalledList& list, const std::vector<ListRow>& rows) {
  list.ids.clear();
  list.names.clear();
  list.urls.clear();
  list.files.clear();
  for (const ListRow& row : rows) AddRowInMemory(list, row);
}

std::vector<ListRow> ReadList() {
  const std::optional<std::string> file = Settings::ReadDataFile(kListFile);
  return file ? ParseList(*file) : std::vector<ListRow>();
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
  platform::files::ReadResult file = platform::files::ReadFile(IdentityFile(bundle), kMaxListBytes);
  if (!file.ok()) return;
  const Identity identity = ParseIdentity(file.data);
  if (identity.id.empty() || identity.url.empty()) return;
  mIsWebApp = true;
  mSelfID = identity.id;
  mSelfName = identity.name;
  // A web app whose row went missing puts it back.
  if (IndexOfId(identity.id) >= 0) return;
  AddRow(identity.id, identity.name, identity.url, folder);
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

// A folder name as the list's last field holds it: no CR at its end, where a
// line end would take one on the next reading and leave the others.
std::string FileField(const std::string& field) {
  std::string file = Text::ValidUTF8(field);
  while (!file.empty() && file.back() == '\r') file.pop_back();
  return file;
}

}  // namespace

std::vector<ListRow> ParseList(const std::string& text) {
  std::vector<ListRow> rows;
  for (const std::string& line : Text::Lines(text)) {
    std::vector<std::string> fields = Text::Split(line, '\t');
    if (fields.size() < 4) continue;
    rows.push_back({fields[0], DecodeName(fields[1]), fields[2], FileField(fields[3])});
  }
  return rows;
}

std::string ListText(const std::vector<ListRow>& rows) {
  std::string text;
  for (const ListRow& row : rows)
    text += row.id + '\t' + platform::crypto::Base64Encode(row.name) + '\t' + row.url + '\t' + row.file + '\n';
  return text;
}

Identity ParseIdentity(const std::string& text) {
  std::vector<std::string> lines = Text::Lines(Text::ValidUTF8(text));
  lines.resize(std::max<std::size_t>(lines.size(), 4));
  return {Text::Trim(lines[0]), DecodeName(Text::Trim(lines[1])), Text::Trim(lines[2]), Text::Trim(lines[3])};
}

std::string IdentityText(const Identity& identity) {
  return identity.id + "\n" + platform::crypto::Base64Encode(identity.name) + "\n" + identity.url + "\n" +
         identity.version + "\n";
}

InstalledList& Installed() { return StoreSource<InstalledList>::Shared().Get(); }

void UseInstalled(std::function<InstalledList&()> list) { StoreSource<InstalledList>::Shared().Use(std::move(list)); }

void Load() {
  InstalledList& list = Installed();
  if (list.loaded) return;
  list.loaded = true;
  list.on_disk = ReadList();
  for (const ListRow& row : list.on_disk) AddRowInMemory(list, row);
}

void AddRow(const std::string& id, const std::string& name, const std::string& url, const std::string& file) {
  Load();
  InstalledList& list = Installed();
  AddRowInMemory(list, {id, name, url, file});
  list.added_here.push_back(id);
  std::erase(list.removed_here, id);
}

void RemoveRow(int index) {
  Load();
  InstalledList& list = Installed();
  if (index < 0 || index >= static_cast<int>(list.ids.size())) return;
  const std::string id = list.ids[static_cast<std::size_t>(index)];
  list.ids.erase(list.ids.begin() + index);
  list.names.erase(list.names.begin() + index);
  list.urls.erase(list.urls.begin() + index);
  list.files.erase(list.files.begin() + index);
  list.removed_here.push_back(id);
  std::erase(list.added_here, id);
}

void Save() {
  Load();
  InstalledList& list = Installed();
  // Another process may save between our read and our write: take turns.
  platform::files::FileLock lock(Settings::DataFolder() / kListLock);
  const std::vector<ListRow> here = RowsInMemory(list);
  // This process's changes: what it said it added or removed, and whatever
  // else differs from the list it last saw on disk.
  std::vector<std::string> removed = list.removed_here;
  for (const ListRow& row : list.on_disk)
    if (!HasRow(here, row.id)) removed.push_back(row.id);
  std::vector<ListRow> merged;
  for (const ListRow& row : ReadList())
    if (!Contains(removed, row.id)) merged.push_back(row);
  for (const ListRow& row : here)
    if ((Contains(list.added_here, row.id) || !HasRow(list.on_disk, row.id)) && !HasRow(merged, row.id))
      merged.push_back(row);
  if (!Settings::WriteDataFile(kListFile, ListText(merged))) return;
  list.on_disk = merged;
  list.added_here.clear();
  list.removed_here.clear();
  PutInMemory(list, merged);
}

bool IsWebAppProcess() {
  EnsureDetected();
  return mIsWebApp;
}

std::string SelfID() { return IsWebAppProcess() ? mSelfID : std::string(); }

std::string SelfName() { return IsWebAppProcess() ? mSelfName : std::string(); }

std::string ApplicationId() { return IsWebAppProcess() ? ApplicationIdOf(mSelfID) : "rir.ivevodu.vov"; }

std::string ApplicationIdOf(const std::string& id) {
  // An element of an application id may not begin with a digit, nor hold
  // anything but ASCII letters, digits, "_" and "-".
  std::string element;
  for (char c : id) element += std::isalnum(static_cast<unsigned char>(c)) || c == '-' ? c : '_';
  if (element.empty() || std::isdigit(static_cast<unsigned char>(element[0]))) element = "_" + element;
  return "zer.arrvweb.webapp." + element;
}

fs::path WebsiteDataFolder(const std::string& id) {
  // An id from an identity file never reaches a path as it stands.
  std::string name;
  for (char c : id)
    if (std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_') name += c;
  return Settings::DataFolder() / ("webapp-" + name);
}

std::optional<platform::Picture> SelfIcon() {
  if (!IsWebAppProcess()) return std::nullopt;
  platform::files::ReadResult file = platform::files::ReadFile(IconFile(mSelfID, 256), kMaxListBytes);
  if (file.ok())
    if (std::optional<platform::Picture> icon = platform::Picture::Decode(file.data)) return icon;
  const int row = IndexOfId(mSelfID);
  return DrawIcon(mSelfName, row >= 0 ? URLAt(row) : std::string());
}

void OpenSelfWindow() {
  if (!IsWebAppProcess()) return;
  if (mOpenWindow) mOpenWindow(mSelfID);
}

void SetWindowOpener(std::function<void(const std::string& id)> open) { mOpenWindow = std::move(open); }

int Count() {
  Load();
  return static_cast<int>(Installed().ids.size());
}

int IndexOfId(const std::string& id) {
  Load();
  const std::vector<std::string>& ids = Installed().ids;
  for (std::size_t i = 0; i < ids.size(); ++i)
    if (ids[i] == id) return static_cast<int>(i);
  return -1;
}

int IndexOfURL(const std::string& url) {
  Load();
  const std::vector<std::string>& urls = Installed().urls;
  for (std::size_t i = 0; i < urls.size(); ++i)
    if (urls[i] == url) return static_cast<int>(i);
  return -1;
}

std::string IdAt(int index) { return Row(Installed().ids, index); }
std::string NameAt(int index) { return Row(Installed().names, index); }
std::string URLAt(int index) { return Row(Installed().urls, index); }

std::string BrowserExecutable() {
  if (!mBrowserExecutable.empty()) return mBrowserExecutable;
  if (IsWebAppProcess()) {
    // Where our own link leads: the browser, not this web app again.
    std::error_code ec;
    const fs::path target = fs::read_symlink(platform::process_scan::OwnLaunchPath(), ec);
    if (!ec && target.is_absolute()) return target.string();
    return platform::relaunch::OwnExecutable().string();
  }
  return platform::relaunch::StableExecutable().string();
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
  AddRowInMemory(Installed(), {id, name, url, SafeFileName(name) + ".app"});
}

void Reset() { Installed() = InstalledList(); }

void DetectFrom(const fs::path& launch_path) { Detect(launch_path); }
}  // namespace testing

}  // namespace WebApps
