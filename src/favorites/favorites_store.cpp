#include "favorites/favorites_store.h"

#include <algorithm>
#include <atomic>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <unordered_set>
#include <utility>

#include "core/list_files.h"
#include "core/loc.h"
#include "core/settings.h"
#include "core/settings_notify.h"
#include "core/store_hooks.h"
#include "core/text.h"
#include "core/web_address.h"
#include "favorites/fav_address.h"
#include "platform/loop.h"
#include "platform/off_loop.h"
#include "platform/worker_end.h"
#include "sync/fav_sync.h"

namespace {

const std::string& Field(const std::vector<std::string>& list, int row) {
  static const std::string kNone;
  return row >= 0 && static_cast<std::size_t>(row) < list.size() ? list[static_cast<std::size_t>(row)]
                                                                 : kNone;
}

// A row's fourth field: plain digits, else not known.
std::int64_t StampOf(std::string_view field) {
  std::int64_t stamp = 0;
  const char* end = field.data() + field.size();
  if (field.empty() || field.front() == '-') return 0;
  const auto [ptr, ec] = std::from_chars(field.data(), end, stamp);
  return ec == std::errc() && ptr == end ? stamp : 0;
}

std::int64_t Now() {
  const double now = platform::WallSeconds();
  return std::isfinite(now) && now > 0 ? static_cast<std::int64_t>(std::floor(now)) : 0;
}

// Shared by every store, so that a version names one store's rows only.
std::atomic<std::uint64_t> mVersions{0};

}  // namespace

// The worker's reading: the file's text, then its rows parsed and repaired in
// a store of the worker's own, handed over once the worker is done.
struct FavoritesStore::Reading {
  Settings::DataFileRead read;
  FavoritesStore rows;
  platform::WorkerEnd end;
  bool taken = false;               // loop only: its rows are the store's
  bool shown_without = false;       // loop only: something was shown without them
  std::vector<std::function<void()>> then;  // loop only: to run once they are taken
  FavoritesStore* owner = nullptr;  // loop only; none once the owner is gone
  TakenRows taken_rows;             // made on the worker, run on the loop as the rows are taken
};

bool FavoritesStore::Pending() const { return reading_ && !reading_->taken; }

bool FavoritesStore::Loading() const {
  if (!Pending()) return false;
  reading_->shown_without = true;
  return true;
}

FavoritesStore::~FavoritesStore() {
  if (reading_) reading_->owner = nullptr;
}

const std::string& FavoritesStore::Title(int row) const { return Field(Settled().titles_, row); }
const std::string& FavoritesStore::URL(int row) const { return Field(Settled().urls_, row); }
const std::string& FavoritesStore::Folder(int row) const { return Field(Settled().folders_, row); }

// A favorite's text lowered, or the text itself where lowering leaves it as it is.
const std::string& FavoritesStore::LowText(int row, const std::vector<std::string>& texts,
                                           std::string Lowered::*lowered) const {
  Settled();
  static const std::string kNone;
  if (!IsRow(row) || IsFolder(row)) return kNone;
  const auto i = static_cast<std::size_t>(row);
  const std::string& low = lowered_[i].*lowered;
  return low.empty() ? texts[i] : low;
}

const std::string& FavoritesStore::LowURL(int row) const { return LowText(row, urls_, &Lowered::url); }
const std::string& FavoritesStore::LowTitle(int row) const { return LowText(row, titles_, &Lowered::title); }

const std::string& FavoritesStore::FoldedURL(int row) const {
  Settled();
  if (!IsRow(row) || lowered_[static_cast<std::size_t>(row)].folded_url.empty()) return LowURL(row);
  return lowered_[static_cast<std::size_t>(row)].folded_url;
}

std::string_view FavoritesStore::RowHost(std::size_t row) const {
  const Lowered& low = lowered_[row];
  return std::string_view(low.url.empty() ? urls_[row] : low.url).substr(low.host_at, low.host_size);
}

std::string_view FavoritesStore::SiteHost(int row) const {
  return IsRow(row) ? RowHost(static_cast<std::size_t>(row)) : std::string_view();
}

std::optional<std::string_view> FavoritesStore::HttpsHost(int row) const {
  if (!IsRow(row) || !lowered_[static_cast<std::size_t>(row)].https) return std::nullopt;
  return RowHost(static_cast<std::size_t>(row));
}

std::size_t FavoritesStore::HttpsHostCount(std::string_view host) const {
  const auto found = Settled().https_hosts_.find(host);
  return found == https_hosts_.end() ? 0 : found->second;
}

void FavoritesStore::CountHost(std::size_t row) {
  if (!lowered_[row].https) return;
  const std::string_view host = RowHost(row);
  if (auto found = https_hosts_.find(host); found != https_hosts_.end())
    ++found->second;
  else
    https_hosts_.emplace(std::string(host), 1);
}

void FavoritesStore::UncountHost(std::size_t row) {
  if (!lowered_[row].https) return;
  if (auto found = https_hosts_.find(RowHost(row)); found != https_hosts_.end() && --found->second == 0)
    https_hosts_.erase(found);
}

namespace {

// The text in lower case, or empty when that is the text itself: an ASCII text
// without capitals (most addresses) is not copied to be compared.
std::string LowerOrNone(const std::string& text) {
  if (std::none_of(text.begin(), text.end(),
                   [](char c) { return (c >= 'A' && c <= 'Z') || static_cast<unsigned char>(c) >= 0x80; }))
    return {};
  std::string low = Text::Lower(text);
  if (low == text) low.clear();
  return low;
}

}  // namespace

FavoritesStore::Lowered FavoritesStore::LowerRow(std::size_t row) const {
  const std::string& url = urls_[row];
  if (url.empty()) return {};
  Lowered low{LowerOrNone(url), LowerOrNone(titles_[row]), {}};
  const std::string& low_url = low.url.empty() ? url : low.url;
  if (const std::string_view host = WebAddress::SiteHostIn(low_url); !host.empty()) {
    low.host_at = static_cast<std::uint32_t>(host.data() - low_url.data());
    low.host_size = static_cast<std::uint32_t>(host.size());
  }
  low.https = Text::StartsWithNoCase(url, "https://");
  // An ASCII address folds to its lower case.
  if (std::any_of(url.begin(), url.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; })) {
    low.folded_url = Text::FoldCase(url);
    if (low.folded_url == low_url) low.folded_url.clear();
  }
  return low;
}

std::string FavoritesStore::Fold(const std::string& text) const {
  ++folds_;
  return Text::FoldCase(text);
}

const std::string& FavoritesStore::NameOf(std::size_t row) const {
  return urls_[row].empty() ? titles_[row] : folders_[row];
}

std::string FavoritesStore::KeyOf(std::size_t row) const { return Fold(NameOf(row)); }

void FavoritesStore::Rekey(int row) {
  const auto i = static_cast<std::size_t>(row);
  keys_[i] = KeyOf(i);
  lowered_[i] = LowerRow(i);
  Touch(i);
  Changed();
}

void FavoritesStore::Touch(std::size_t row) { stamps_[row] = Now(); }

void FavoritesStore::Changed() {
  index_.reset();
  url_rows_.reset();
  version_ = ++mVersions;
}

const FavoritesStore::Index& FavoritesStore::Indexed() const {
  Settled();
  if (index_) return *index_;
  Index& index = index_.emplace();
  for (std::size_t i = 0; i < urls_.size(); ++i) IndexRow(index, i);
  return index;
}

void FavoritesStore::IndexRow(Index& index, std::size_t i) const {
  const int row = static_cast<int>(i);
  if (folders_[i].empty()) index.root.push_back(row);
  if (urls_[i].empty())
    index.folder_rows.try_emplace(keys_[i], row);
  else if (!folders_[i].empty())
    index.children[keys_[i]].push_back(row);
}

void FavoritesStore::SetRows(std::vector<std::string> titles, std::vector<std::string> urls,
                             std::vector<std::string> folders, std::vector<std::int64_t> stamps) {
  Settled();
  titles.resize(urls.size());
  folders.resize(urls.size());
  stamps.resize(urls.size());
  titles_ = std::move(titles);
  urls_ = std::move(urls);
  folders_ = std::move(folders);
  extras_.assign(urls_.size(), std::string());
  stamps_ = std::move(stamps);
  keys_.clear();
  lowered_.clear();
  https_hosts_.clear();
  for (std::size_t i = 0; i < urls_.size(); ++i) {
    keys_.push_back(KeyOf(i));
    lowered_.push_back(LowerRow(i));
    CountHost(i);
  }
  Changed();
}

void FavoritesStore::SetTitle(int row, std::string title) {
  if (!IsRow(row)) return;
  titles_[static_cast<std::size_t>(row)] = std::move(title);
  Rekey(row);
}

void FavoritesStore::SetURL(int row, std::string url) {
  if (!IsRow(row)) return;
  UncountHost(static_cast<std::size_t>(row));
  urls_[static_cast<std::size_t>(row)] = std::move(url);
  Rekey(row);  // a row may become a folder, or stop being one
  CountHost(static_cast<std::size_t>(row));
}

void FavoritesStore::SetFolder(int row, std::string folder) {
  if (!IsRow(row)) return;
  folders_[static_cast<std::size_t>(row)] = std::move(folder);
  Rekey(row);
}

bool FavoritesStore::Write() const {
  Settled();
  // The browser's file, which a web app (with no command that changes the
  // favorites) only reads: its copy would write over the browser's changes.
  if (Settings::InWebAppProcess()) return true;
  // Made in one piece of the size it comes to: a large store's text grown
  // field by field held the loop at each Ctrl+D.
  std::size_t size = 0;
  for (std::size_t i = 0; i < urls_.size(); ++i)
    size += titles_[i].size() + urls_[i].size() + folders_[i].size() + extras_[i].size() + 24;
  std::string text;
  text.reserve(size);
  for (std::size_t i = 0; i < urls_.size(); ++i) {
    Settings::AppendClean(text, titles_[i]);
    text += '\t';
    Settings::AppendClean(text, urls_[i]);
    text += '\t';
    Settings::AppendClean(text, folders_[i]);
    if (stamps_[i] > 0) {
      char digits[24];
      text += '\t';
      text.append(digits, std::to_chars(digits, digits + sizeof digits, stamps_[i]).ptr);
    }
    // Fields of a newer version, kept as they were read.
    if (!extras_[i].empty()) {
      text += '\t';
      text += extras_[i];
    }
    text += '\n';
  }
  return Settings::WriteDataFileOffLoop(kFavoritesFile, std::move(text));
}

void FavoritesStore::InsertRow(int at, std::string title, std::string url, std::string folder, std::string extra) {
  Settled();
  if (!IsRow(at)) {
    Add(title, url, folder);
    extras_.back() = std::move(extra);
    return;
  }
  const auto pos = static_cast<std::ptrdiff_t>(at);
  extras_.insert(extras_.begin() + pos, std::move(extra));
  titles_.insert(titles_.begin() + pos, std::move(title));
  urls_.insert(urls_.begin() + pos, std::move(url));
  folders_.insert(folders_.begin() + pos, std::move(folder));
  stamps_.insert(stamps_.begin() + pos, Now());
  keys_.insert(keys_.begin() + pos, KeyOf(static_cast<std::size_t>(at)));
  lowered_.insert(lowered_.begin() + pos, LowerRow(static_cast<std::size_t>(at)));
  CountHost(static_cast<std::size_t>(at));
  Changed();
}

void FavoritesStore::RemoveRow(int row) {
  Settled();
  UncountHost(static_cast<std::size_t>(row));
  ForgetRow(static_cast<std::size_t>(row));
  const auto at = static_cast<std::ptrdiff_t>(row);
  titles_.erase(titles_.begin() + at);
  extras_.erase(extras_.begin() + at);
  urls_.erase(urls_.begin() + at);
  folders_.erase(folders_.begin() + at);
  stamps_.erase(stamps_.begin() + at);
  keys_.erase(keys_.begin() + at);
  lowered_.erase(lowered_.begin() + at);
  version_ = ++mVersions;
}

void FavoritesStore::ForgetRow(std::size_t row) {
  const int gone = static_cast<int>(row);
  const auto later = [gone](int& other) {
    if (other > gone) --other;
  };
  // A folder row, or an address some other favorite has too: which row comes
  // first, and which stay shared, is gathered again.
  if (urls_[row].empty()) index_.reset();
  if (urls_[row].empty() || (url_rows_ && url_shared_[row])) url_rows_.reset();
  if (index_) {
    std::vector<int>& rows = folders_[row].empty() ? index_->root : index_->children[keys_[row]];
    if (const auto at = std::lower_bound(rows.begin(), rows.end(), gone); at != rows.end() && *at == gone)
      rows.erase(at);
    if (rows.empty() && !folders_[row].empty()) index_->children.erase(keys_[row]);
    std::for_each(index_->root.begin(), index_->root.end(), later);
    for (auto& [name, children] : index_->children) std::for_each(children.begin(), children.end(), later);
    for (auto& [name, first] : index_->folder_rows) later(first);
  }
  if (url_rows_) {
    url_rows_->erase(FoldedURL(gone));
    url_shared_.erase(url_shared_.begin() + static_cast<std::ptrdiff_t>(row));
    for (auto& [folded, first] : *url_rows_) later(first);
  }
}

void FavoritesStore::TakeInLastRow() {
  const std::size_t row = urls_.size() - 1;
  const int added = static_cast<int>(row);
  version_ = ++mVersions;
  if (index_) IndexRow(*index_, row);
  if (url_rows_) {
    url_shared_.push_back(false);
    AddressRow(added);
  }
}

void FavoritesStore::Load() {
  Clear();
  Parse(Settings::ReadDataFile(kFavoritesFile));
  Settings::NoteBadRows(kFavoritesFile, std::exchange(unread_rows_, 0));
}

void FavoritesStore::LoadOffLoop(WithRows with_rows) {
  Clear();
  if (reading_) reading_->owner = nullptr;  // an earlier reading's, taken by the Clear
  auto job = std::make_shared<Reading>();
  job->read = Settings::BeginDataFileRead(kFavoritesFile);
  job->owner = this;
  reading_ = job;
  platform::RunOffLoop(
      [job, with_rows = std::move(with_rows)] {
        job->end.Run([&job, &with_rows] {
          Settings::ReadDataFileOnWorker(job->read);
          job->rows.Parse(job->read.text);
          // The window's star asks for it with its first page: a large store's would hold the loop.
          job->rows.URLRows();
          if (with_rows) job->taken_rows = with_rows(job->rows);
        });
      },
      [job] {
        if (!job->owner) return;  // the store is gone, or loads anew
        if (!job->taken) job->owner->TakeReading();
        // The windows showed their favorites bar, star or menus without the rows.
        if (job->shown_without) Settings::NotifyFavoritesChanged();
        for (const std::function<void()>& then : std::exchange(job->then, {})) then();
      });
}

void FavoritesStore::WhenTaken(std::function<void()> then) {
  if (Pending())
    reading_->then.push_back(std::move(then));
  else
    then();
}

void FavoritesStore::TakeReading() {
  Reading& job = *reading_;
  job.end.Wait();
  job.taken = true;
  Settings::NoteDataFileRead(job.read);
  FavoritesStore& rows = job.rows;
  Settings::NoteBadRows(kFavoritesFile, rows.unread_rows_);
  titles_ = std::move(rows.titles_);
  extras_ = std::move(rows.extras_);
  urls_ = std::move(rows.urls_);
  folders_ = std::move(rows.folders_);
  stamps_ = std::move(rows.stamps_);
  keys_ = std::move(rows.keys_);
  lowered_ = std::move(rows.lowered_);
  https_hosts_ = std::move(rows.https_hosts_);
  folds_ += rows.folds_;
  Changed();
  index_ = std::move(rows.index_);  // gathered by the repair, from these very rows
  url_rows_ = std::move(rows.url_rows_);
  url_shared_ = std::move(rows.url_shared_);
  if (TakenRows taken = std::exchange(job.taken_rows, {})) taken(*this);
}

void FavoritesStore::Parse(const std::optional<std::string>& text) {
  if (!text) return;
  // Read in place, line by line and field by field: a large file's rows are
  // each copied once, into lists of the size they come to.
  const std::string_view all = *text;
  const auto lines = static_cast<std::size_t>(std::count(all.begin(), all.end(), '\n')) + 1;
  for (auto* list : {&titles_, &urls_, &folders_, &keys_, &extras_}) list->reserve(list->size() + lines);
  lowered_.reserve(lowered_.size() + lines);
  stamps_.reserve(stamps_.size() + lines);
  // The favorites of a folder come one after another: a name as the row
  // before it is folded once for them all.
  for (std::size_t start = 0; start < all.size();) {
    const std::size_t at = all.find('\n', start);
    std::string_view line = all.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start);
    start = at == std::string_view::npos ? all.size() : at + 1;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    // "title TAB address[ TAB folder[ TAB ...]]": fewer than two fields is no row.
    const std::size_t tab = line.find('\t');
    if (tab == std::string_view::npos) {
      unread_rows_ += !line.empty();
      continue;
    }
    const std::string_view rest = line.substr(tab + 1);
    const std::size_t second = rest.find('\t');
    std::string_view folder, stamp, extra;
    if (second != std::string_view::npos) {
      folder = rest.substr(second + 1);
      if (const std::size_t third = folder.find('\t'); third != std::string_view::npos) {
        // The fourth field is the row's edit time; what is not a time, and every
        // field past it, is kept as read for a newer version.
        extra = folder.substr(third + 1);
        stamp = extra.substr(0, extra.find('\t'));
        if (StampOf(stamp) > 0)
          extra = stamp.size() < extra.size() ? extra.substr(stamp.size() + 1) : std::string_view();
        else
          stamp = {};
        folder = folder.substr(0, third);
      }
    }
    extras_.emplace_back(extra);
    titles_.emplace_back(line.substr(0, tab));
    urls_.emplace_back(rest.substr(0, second));
    folders_.emplace_back(folder);
    stamps_.push_back(StampOf(stamp));
    const std::size_t row = urls_.size() - 1;
    const bool as_before = row > 0 && NameOf(row) == NameOf(row - 1);
    keys_.push_back(as_before ? keys_.back() : KeyOf(row));
    lowered_.push_back(LowerRow(row));
    CountHost(row);
  }
  Changed();
  Repair();
}

void FavoritesStore::Repair() {
  Settled();
  AddMissingFolderRows();
  // Nothing below makes or unmakes a folder row: the folders looked up stay as indexed.
  const Index& index = Indexed();
  bool moved = false;
  for (std::size_t i = 0; i < urls_.size(); ++i) {
    std::string& url = urls_[i];
    if (!url.empty() && url.find("://") == std::string::npos && !Text::StartsWithNoCase(url, "about:") &&
        !Text::StartsWithNoCase(url, "file:")) {
      UncountHost(i);
      url = FavAddress::Completed(url);
      lowered_[i] = LowerRow(i);
      CountHost(i);
    }
    if (folders_[i].empty()) continue;
    const bool favorite = !url.empty();
    if (index.folder_rows.contains(favorite ? keys_[i] : Fold(folders_[i]))) continue;
    folders_[i].clear();
    if (favorite) keys_[i].clear();
    moved = true;
  }
  if (moved) Changed();
}

void FavoritesStore::AddMissingFolderRows() {
  // A favorite's folder with no folder row (a hand edit, another tool, a folder
  // removed on one machine while another added to it) stays its folder: the
  // row is made, just before the folder's first favorite, in one pass.
  const Index& index = Indexed();
  std::unordered_set<std::string> missing;
  for (std::size_t i = 0; i < urls_.size(); ++i)
    if (!urls_[i].empty() && !folders_[i].empty() && !index.folder_rows.contains(keys_[i])) missing.insert(keys_[i]);
  if (missing.empty()) return;
  const std::size_t total = urls_.size() + missing.size();
  std::vector<std::string> titles, urls, folders, keys, extras;
  std::vector<Lowered> lowered;
  std::vector<std::int64_t> stamps;
  for (auto* list : {&titles, &urls, &folders, &keys, &extras}) list->reserve(total);
  lowered.reserve(total);
  stamps.reserve(total);
  for (std::size_t i = 0; i < urls_.size(); ++i) {
    if (!urls_[i].empty() && !folders_[i].empty() && missing.erase(keys_[i])) {
      titles.push_back(folders_[i]);
      urls.emplace_back();
      folders.emplace_back();
      keys.push_back(keys_[i]);
      extras.emplace_back();
      lowered.emplace_back();
      stamps.push_back(0);
    }
    titles.push_back(std::move(titles_[i]));
    urls.push_back(std::move(urls_[i]));
    folders.push_back(std::move(folders_[i]));
    keys.push_back(std::move(keys_[i]));
    extras.push_back(std::move(extras_[i]));
    lowered.push_back(std::move(lowered_[i]));
    stamps.push_back(stamps_[i]);
  }
  titles_ = std::move(titles);
  urls_ = std::move(urls);
  folders_ = std::move(folders);
  keys_ = std::move(keys);
  extras_ = std::move(extras);
  lowered_ = std::move(lowered);
  stamps_ = std::move(stamps);
  Changed();
}

bool FavoritesStore::Save() {
  Settled();
  // Nothing is told of rows that were refused a write: the sync would carry
  // them off and the windows show what the next start does not find.
  if (!Write()) return false;
  FavSync::Cycle().Changed();
  Settings::NotifyFavoritesChanged();
  return true;
}

bool FavoritesStore::Replace(const std::vector<std::string>& titles, const std::vector<std::string>& urls,
                             const std::vector<std::string>& folders, const std::vector<std::int64_t>& stamps) {
  Settled();
  // Copies first, since the lists given may be the store's own.
  SetRows(titles, urls, folders, stamps);
  Repair();
  if (!Write()) return false;
  Settings::NotifyFavoritesChanged();
  return true;
}

void FavoritesStore::Clear() {
  Settled();
  titles_.clear();
  urls_.clear();
  folders_.clear();
  extras_.clear();
  stamps_.clear();
  keys_.clear();
  lowered_.clear();
  https_hosts_.clear();
  Changed();
}

void FavoritesStore::ClearOffLoop() {
  Settled();
  struct Rows {
    std::vector<std::string> titles, urls, folders, keys;
    std::vector<Lowered> lowered;
    HostCounts https_hosts;
    std::optional<Index> index;
    std::optional<std::unordered_map<std::string, int>> url_rows;
  };
  auto rows = std::make_shared<Rows>(Rows{std::move(titles_), std::move(urls_), std::move(folders_), std::move(keys_),
                                          std::move(lowered_), std::move(https_hosts_), std::move(index_),
                                          std::move(url_rows_)});
  Clear();
  platform::RunOffLoop([rows = std::move(rows)]() mutable { rows.reset(); }, [] {});
}

std::string FavoritesStore::RowKey(int row) const {
  if (!IsRow(row)) return "";
  // FNV-1a over the three fields, each ended by a byte no field holds.
  std::uint64_t hash = 14695981039346656037ull;
  for (const std::string* field : {&Title(row), &URL(row), &Folder(row)}) {
    for (unsigned char c : *field) hash = (hash ^ c) * 1099511628211ull;
    hash = (hash ^ 0xFFu) * 1099511628211ull;
  }
  static constexpr char kHex[] = "0123456789abcdef";
  std::string key(16, '0');
  for (int i = 15; i >= 0; --i, hash >>= 4) key[static_cast<std::size_t>(i)] = kHex[hash & 0xF];
  return key;
}

bool FavoritesStore::RowKeyIs(int row, const std::string& key) const { return !key.empty() && RowKey(row) == key; }

bool FavoritesStore::IsFolder(int row) const { return URL(row).empty(); }

int FavoritesStore::FolderIndex(const std::string& name) const {
  const Index& index = Indexed();
  const auto found = index.folder_rows.find(Fold(name));
  return found == index.folder_rows.end() ? -1 : found->second;
}

const std::unordered_map<std::string, int>& FavoritesStore::URLRows() const {
  if (url_rows_) return *url_rows_;
  ++url_gatherings_;
  auto& rows = url_rows_.emplace();
  url_shared_.assign(urls_.size(), false);
  for (int i = 0; IsRow(i); ++i) AddressRow(i);
  return rows;
}

void FavoritesStore::AddressRow(int row) const {
  if (IsFolder(row)) return;
  const auto [first, added] = url_rows_->try_emplace(FoldedURL(row), row);
  if (!added) url_shared_[static_cast<std::size_t>(row)] = url_shared_[static_cast<std::size_t>(first->second)] = true;
}

int FavoritesStore::URLIndex(const std::string& url) const {
  Settled();
  if (url.empty()) return -1;
  return URLIndexOfFolded(Text::FoldCase(url));
}

int FavoritesStore::URLIndexOfFolded(const std::string& folded) const {
  Settled();
  if (folded.empty()) return -1;
  const auto& rows = URLRows();
  const auto found = rows.find(folded);
  return found == rows.end() ? -1 : found->second;
}

bool FavoritesStore::AddressShared(int row) const {
  Settled();
  if (!IsRow(row)) return false;
  URLRows();
  return url_shared_[static_cast<std::size_t>(row)];
}

std::vector<int> FavoritesStore::RootEntries() const { return Indexed().root; }

std::vector<int> FavoritesStore::FolderChildren(const std::string& name) const {
  if (name.empty()) return {};
  const Index& index = Indexed();
  const auto found = index.children.find(Fold(name));
  return found == index.children.end() ? std::vector<int>() : found->second;
}

std::vector<std::string> FavoritesStore::FolderNames() const {
  std::vector<std::string> names;
  for (int i = 0; IsRow(i); ++i)
    if (IsFolder(i)) names.push_back(Title(i));
  return names;
}

std::string FavoritesStore::UniqueFolderName(const std::string& name, int ignore) const {
  std::string base = Settings::Clean(name);
  if (base.empty()) base = Loc::T("Nouveau dossier");
  std::string candidate = base;
  for (int n = 2;; ++n) {
    const int taken = FolderIndex(candidate);
    if (taken < 0 || taken == ignore) return candidate;
    candidate = base + " " + std::to_string(n);
  }
}

int FavoritesStore::AddFolder(const std::string& name) {
  Add(UniqueFolderName(name), "", "");
  return static_cast<int>(Count()) - 1;
}

void FavoritesStore::Add(const std::string& title, const std::string& url, const std::string& folder) {
  Settled();
  titles_.push_back(title);
  urls_.push_back(url);
  folders_.push_back(folder);
  extras_.emplace_back();
  stamps_.push_back(Now());
  keys_.push_back(KeyOf(urls_.size() - 1));
  lowered_.push_back(LowerRow(urls_.size() - 1));
  CountHost(urls_.size() - 1);
  TakeInLastRow();
}

void FavoritesStore::RenameFolder(int row, const std::string& name) {
  if (!IsRow(row) || !IsFolder(row)) return;
  const std::string old_name = Title(row);
  const std::string old_key = keys_[static_cast<std::size_t>(row)];
  const std::string new_name = UniqueFolderName(name, row);
  const std::string new_key = Fold(new_name);
  for (std::size_t i = 0; i < urls_.size(); ++i) {
    if (urls_[i].empty()) {  // a folder row's own folder field, which its key is not
      if (Text::EqualsNoCase(folders_[i], old_name)) folders_[i] = new_name;
    } else if (keys_[i] == old_key) {
      folders_[i] = new_name;
      keys_[i] = new_key;
      Touch(i);
    }
  }
  titles_[static_cast<std::size_t>(row)] = new_name;
  keys_[static_cast<std::size_t>(row)] = new_key;
  Touch(static_cast<std::size_t>(row));
  Changed();
}

void FavoritesStore::RemoveEntry(int row) {
  if (!IsRow(row)) return;
  if (!IsFolder(row)) {
    RemoveRow(row);
    return;
  }
  // A folder goes with every row that names it, in one pass over the rows.
  const std::string name = Title(row);
  const std::string key = keys_[static_cast<std::size_t>(row)];
  std::size_t kept = 0;
  for (std::size_t i = 0; i < urls_.size(); ++i) {
    const bool names_it = urls_[i].empty() ? Text::EqualsNoCase(folders_[i], name) : keys_[i] == key;
    if (i == static_cast<std::size_t>(row) || names_it) {
      UncountHost(i);
      continue;
    }
    if (kept != i) {
      titles_[kept] = std::move(titles_[i]);
      urls_[kept] = std::move(urls_[i]);
      folders_[kept] = std::move(folders_[i]);
      extras_[kept] = std::move(extras_[i]);
      stamps_[kept] = stamps_[i];
      keys_[kept] = std::move(keys_[i]);
      lowered_[kept] = std::move(lowered_[i]);
    }
    ++kept;
  }
  titles_.resize(kept);
  urls_.resize(kept);
  folders_.resize(kept);
  extras_.resize(kept);
  stamps_.resize(kept);
  keys_.resize(kept);
  lowered_.resize(kept);
  Changed();
}

void FavoritesStore::Move(int from, int to, const std::string& mode) {
  if (!IsRow(from)) return;
  const std::string title = Title(from), url = URL(from);
  std::string extra = extras_[static_cast<std::size_t>(from)];
  const bool favorite = !url.empty();
  if (Text::EqualsNoCase(mode, "rootend")) {
    RemoveRow(from);
    InsertRow(static_cast<int>(Count()), title, url, "", std::move(extra));
    return;
  }
  if (!IsRow(to)) return;
  if (Text::EqualsNoCase(mode, "into")) {
    if (!favorite || !IsFolder(to)) return;
    const std::string folder = Title(to);
    RemoveRow(from);
    InsertRow(static_cast<int>(Count()), title, url, folder, std::move(extra));
    return;
  }
  if (from == to) return;
  // The neighbour's folder, read before anything moves; a folder stays at the top level.
  const std::string folder = favorite ? Folder(to) : std::string();
  int target = to + (Text::EqualsNoCase(mode, "after") ? 1 : 0);
  RemoveRow(from);
  if (from < target) --target;
  InsertRow(target, title, url, folder, std::move(extra));
}
