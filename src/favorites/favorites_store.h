#pragma once
// The favorites: one ordered list of rows (title, address, folder) kept as
// three parallel lists of equal length. A row with an empty address is a
// folder named by its title; a favorite names its folder in its folder field,
// empty at the top level. Folders exist only at the top level. Names and
// addresses compare ignoring letter case. The changing operations never save:
// the caller makes its changes, then calls Save once.
//
// Lookups by folder name go through an index: each row's name (a folder
// row's title, a favorite's folder field) is folded once, when the row comes
// or changes, and the rows by folder are gathered again from those folds at
// the first lookup after a change, so that menus listing every folder never
// fold or scan the rows per folder. A favorite appended or removed (Ctrl+D)
// is put in or taken out of that index and of the lookup by address as they
// are, so that it costs no gathering from every row.
//
// At start the rows may be read on a worker (LoadOffLoop): every use of the
// store before they are taken waits for the worker, so that nothing ever
// sees the store without its rows.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

// The favorites file of the data folder: "title TAB address TAB folder" lines,
// then, when known, a fourth field: when the row last changed here or on the
// machine it came from (whole seconds since 1970), which readers of three
// fields pass over.
inline constexpr const char* kFavoritesFile = "favoris.txt";

class FavoritesStore {
 public:
  FavoritesStore() = default;
  FavoritesStore(const FavoritesStore&) = delete;
  FavoritesStore& operator=(const FavoritesStore&) = delete;
  ~FavoritesStore();

  const std::vector<std::string>& Titles() const { return Settled().titles_; }
  const std::vector<std::string>& URLs() const { return Settled().urls_; }
  const std::vector<std::string>& Folders() const { return Settled().folders_; }
  std::size_t Count() const { return Settled().urls_.size(); }
  bool Empty() const { return Settled().urls_.empty(); }
  // That row's field; empty outside the rows.
  const std::string& Title(int row) const;
  const std::string& URL(int row) const;
  const std::string& Folder(int row) const;
  // When each row last changed, in the rows' order (0: not known). A change
  // made through the operations below takes this machine's time then.
  const std::vector<std::int64_t>& Stamps() const { return Settled().stamps_; }

  // The rows become the given ones as they are (counted by urls, the others
  // padded or cut; stamps 0 where not given): nothing repaired, written or told.
  void SetRows(std::vector<std::string> titles, std::vector<std::string> urls, std::vector<std::string> folders,
               std::vector<std::int64_t> stamps = {});
  // Changes one field of a row in memory; nothing for an index outside the rows.
  void SetTitle(int row, std::string title);
  void SetURL(int row, std::string url);
  void SetFolder(int row, std::string folder);

  // Empties the rows, reads them from the favorites file and repairs them. A
  // missing file gives no rows; a line with fewer than two fields is skipped
  // and counted as damaged. Fields past the third are written back as read.
  void Load();
  // Load with the file's reading, its rows' parsing and their repair on a
  // worker, so that a large file does not hold up the start: the rows are
  // taken on the loop once the worker is done, or at the first use of the
  // store before then (which waits for it).
  //
  // With `with_rows`, what else is made of the rows is made on that worker
  // too, from its own copy of them before they are handed over, so that the
  // loop copies none of them: what it gives back runs on the loop with the
  // store just as the store takes those very rows, before anything can change
  // them (never when the store goes or loads anew first).
  using TakenRows = std::function<void(const FavoritesStore& store)>;
  using WithRows = std::function<TakenRows(const FavoritesStore& rows)>;
  void LoadOffLoop(WithRows with_rows = {});
  // Whether the rows of a LoadOffLoop are still to be taken, for what is
  // shown without waiting for them: the windows are told once they are.
  bool Loading() const;
  // Runs then on the loop once the rows of a LoadOffLoop are taken: at once
  // when none are to be taken, else after the worker has handed them over
  // (never by waiting for it). Dropped when the store goes or loads anew first.
  void WhenTaken(std::function<void()> then);
  // Gives a scheme to addresses without one ("http://" for this machine, else
  // "https://"; not to about: and file: addresses) and makes a folder row for
  // each folder that favorites name but no row is, before its first favorite.
  void Repair();
  // Saves the rows as they are now: the favorites file is written whole (fields
  // cleaned) off the interface thread, so that its flush to disk never holds up
  // the windows (Settings::FlushDataFileWrites waits for it); then tells the
  // favorites sync and has every open main window refresh its favorites. False,
  // telling nobody, when the write was refused at once; a write that fails
  // later goes to the error log.
  bool Save();
  // The sync's merge: the rows become the given ones (counted by urls; the
  // others padded), repaired, written and shown in every window, without
  // telling the sync. False when the file could not be written.
  bool Replace(const std::vector<std::string>& titles, const std::vector<std::string>& urls,
               const std::vector<std::string>& folders, const std::vector<std::int64_t>& stamps = {});
  // Empties the rows; writes nothing and tells nobody.
  void Clear();
  // The same, the rows freed on a worker: at the program's end, where freeing
  // a large store row by row held the quit up.
  void ClearOffLoop();

  // What a page listing the rows names a row by, beside its index: a short
  // digest of its title, address and folder. A command carrying an index and the
  // key of the row it meant acts only while that row is still there unchanged.
  // Empty outside the rows.
  std::string RowKey(int row) const;
  // Whether row is inside the rows and key is its RowKey.
  bool RowKeyIs(int row, const std::string& key) const;

  // A favorite's address and title in lower case (Text::Lower), and its address
  // folded (Text::FoldCase), as a search over every favorite compares them:
  // made when the row comes or changes, so that no search lowers them again.
  // Empty for a folder row and outside the rows.
  const std::string& LowURL(int row) const;
  const std::string& LowTitle(int row) const;
  const std::string& FoldedURL(int row) const;
  // A favorite's host as its site is known by (WebAddress::SiteHostIn of
  // LowURL, a view of it), made with its lowered texts: empty for an address
  // of no http or https site, a folder row and outside the rows. What the
  // habits seed a first run from and, for the favorites over https with the
  // count of them by host kept through every change, what the start page's
  // tiles look favorites up by: neither reads every address again.
  std::string_view SiteHost(int row) const;
  // The SiteHost of a favorite over https; none for every other row.
  std::optional<std::string_view> HttpsHost(int row) const;
  // How many favorites over https have that host (as HttpsHost gives it).
  std::size_t HttpsHostCount(std::string_view host) const;
  // How many different hosts those favorites have.
  std::size_t HttpsHostKinds() const { return Settled().https_hosts_.size(); }

  // Changes with every change of the rows; no two stores with different rows
  // ever share one, so that it may stand for the rows in a cache.
  std::uint64_t Version() const { return Settled().version_; }
  // How many texts the store has folded for its lookups so far: each row's
  // name as the row comes or its name changes, and each name looked up.
  std::uint64_t Folds() const { return Settled().folds_; }
  // How many times the lookup by address was gathered here from the rows: at
  // the first lookup after each change (but a favorite appended or removed at
  // an address of its own); rows read on the worker come with it.
  std::uint64_t AddressIndexGatherings() const { return Settled().url_gatherings_; }

  // Whether row is inside the rows.
  bool IsRow(int row) const { return row >= 0 && static_cast<std::size_t>(row) < Settled().urls_.size(); }
  // Whether row is a folder row; row must be a valid index.
  bool IsFolder(int row) const;
  // The first folder row of that name; -1 when there is none.
  int FolderIndex(const std::string& name) const;
  // The first favorite with that address (letter case ignored); -1 when there
  // is none, and for the empty address. The addresses are gathered, folded, at
  // the first such lookup after a change.
  int URLIndex(const std::string& url) const;
  // The same for an address already folded (FoldedURL, Text::FoldCase).
  int URLIndexOfFolded(const std::string& folded) const;
  // Whether another favorite has the same address (letter case ignored), from
  // the same gathering; false for a folder row and outside the rows.
  bool AddressShared(int row) const;
  // The top-level rows, in list order: folders and the favorites of no folder
  // (the rows whose folder field is empty).
  std::vector<int> RootEntries() const;
  // The favorites of that folder in list order; none for the empty name.
  std::vector<int> FolderChildren(const std::string& name) const;
  // The names of all folder rows, in list order.
  std::vector<std::string> FolderNames() const;

  // The name cleaned ("Nouveau dossier" when blank), made unique among the
  // folders other than row `ignore` by " 2", " 3"... (-1: ignore none).
  std::string UniqueFolderName(const std::string& name, int ignore = -1) const;
  // Appends a folder row under a unique name; its index.
  int AddFolder(const std::string& name);
  // Appends a row as given, nothing cleaned.
  void Add(const std::string& title, const std::string& url, const std::string& folder);
  // Gives a folder row a unique name; its favorites follow. Nothing for an
  // index outside the rows or a favorite row.
  void RenameFolder(int row, const std::string& name);
  // Removes that one row; row must be a valid index.
  void RemoveRow(int row);
  // Removes a favorite row, or a folder row with its favorites. Nothing for an
  // index outside the rows.
  void RemoveEntry(int row);
  // Moves row `from` by mode (letter case ignored): "rootend" to the end of the
  // list at the top level (`to` unused); "into" the folder row `to`, as its
  // last favorite (favorites only); "after" just after row `to`, any other word
  // just before it, taking that row's folder (a folder row stays at the top
  // level). Nothing when a needed index is outside the rows or the move is refused.
  void Move(int from, int to, const std::string& mode);

 private:
  struct Reading;
  // The rows by folder name, gathered from the rows' folded names.
  struct Index {
    std::unordered_map<std::string, int> folder_rows;             // name -> its first folder row
    std::unordered_map<std::string, std::vector<int>> children;  // name -> its favorites, in list order
    std::vector<int> root;                                        // rows of no folder, in list order
  };

  // The store, once the rows of a reading on its worker are taken.
  const FavoritesStore& Settled() const {
    if (Pending()) const_cast<FavoritesStore*>(this)->TakeReading();
    return *this;
  }
  FavoritesStore& Settled() {
    if (Pending()) TakeReading();
    return *this;
  }
  bool Pending() const;
  void TakeReading();
  // Load's part after the file's reading.
  void Parse(const std::optional<std::string>& text);
  bool Write() const;
  // Puts the row at `at` (appended past the end).
  void InsertRow(int at, std::string title, std::string url, std::string folder, std::string extra = {});
  // Makes a folder row for each folder that favorites name but no row is.
  void AddMissingFolderRows();
  // Drops the index after a change of the rows; the next lookup gathers it again.
  void Changed();
  // The lookups kept as they are gathered, for the row just appended or the
  // row about to go (the rows after it one place up), rather than dropped:
  // a large store's regathering held the loop at each Ctrl+D.
  void TakeInLastRow();
  void ForgetRow(std::size_t row);
  const Index& Indexed() const;
  // Puts the row in the index, after the rows before it.
  void IndexRow(Index& index, std::size_t row) const;
  // Puts the row in the lookup by address, after the rows before it.
  void AddressRow(int row) const;
  const std::unordered_map<std::string, int>& URLRows() const;
  std::string Fold(const std::string& text) const;
  // The row's name: its title for a folder row, else its folder field.
  const std::string& NameOf(std::size_t row) const;
  // The row's name folded: its title for a folder row, else its folder field.
  std::string KeyOf(std::size_t row) const;
  void Rekey(int row);
  // The row changed now.
  void Touch(std::size_t row);
  // A favorite's lowered texts, each left empty when it is the text it comes
  // from (most addresses are in lower case already), the folded address when
  // it is the lowered one (every ASCII address): not kept twice.
  struct Lowered {
    std::string url, title, folded_url;
    // The SiteHost, as its place in LowURL.
    std::uint32_t host_at = 0, host_size = 0;
    bool https = false;
  };
  // Hashes a host looked up as a view the way it is kept, as a text.
  struct HostHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view host) const { return std::hash<std::string_view>()(host); }
  };
  using HostCounts = std::unordered_map<std::string, std::size_t, HostHash, std::equal_to<>>;
  Lowered LowerRow(std::size_t row) const;
  const std::string& LowText(int row, const std::vector<std::string>& texts, std::string Lowered::*lowered) const;
  // The row's SiteHost; row must be a valid index.
  std::string_view RowHost(std::size_t row) const;
  // Counts the row's HttpsHost in, or out before the row changes its address or goes.
  void CountHost(std::size_t row);
  void UncountHost(std::size_t row);

  std::vector<std::string> titles_;
  std::vector<std::string> urls_;
  std::vector<std::string> folders_;
  std::vector<std::string> extras_;  // each row's fields past the third, as read
  std::vector<std::int64_t> stamps_;  // each row's Stamps entry, kept with the rows
  std::vector<std::string> keys_;  // each row's KeyOf, kept with the rows
  std::vector<Lowered> lowered_;   // each row's LowerRow, kept with the rows
  HostCounts https_hosts_;         // HttpsHost -> its favorites, kept with the rows
  mutable std::optional<Index> index_;
  mutable std::optional<std::unordered_map<std::string, int>> url_rows_;  // folded address -> first row
  mutable std::vector<bool> url_shared_;  // each row's AddressShared, gathered with url_rows_
  mutable std::uint64_t folds_ = 0;
  mutable std::uint64_t url_gatherings_ = 0;
  std::uint64_t version_ = 0;
  std::shared_ptr<Reading> reading_;  // the last LoadOffLoop's
  std::size_t unread_rows_ = 0;       // lines of the file Parse could not take
};
