// The sealed vault file, its backup, and the text inside it.
#include <algorithm>
#include <cmath>
#include <ctime>
#include <exception>
#include <limits>
#include <utility>
#include <nlohmann/json.hpp>

#include "core/loc.h"
#include "core/numbers.h"
#include "core/settings.h"
#include "core/text.h"
#include "platform/files.h"
#include "platform/off_loop.h"
#include "vault/vault.h"
#include "vault/vault_crypto.h"
#include "vault/vault_state.h"

namespace Vault {
namespace {

using detail::S;
using Json = nlohmann::ordered_json;
namespace crypto = platform::crypto;
namespace files = platform::files;

constexpr std::string_view kMagic = "DORVVAULT1";
constexpr double kTombstoneDays = 90 * 86400.0;
constexpr double kTrashDays = 30 * 86400.0;
// Vault content is an object of arrays of flat objects.
constexpr int kMaxDepth = 4;
// The magic line and the Base64 of the version byte and the vector, and then some.
constexpr std::size_t kMarkHead = 64;
// How much of the text inside is sealed at a time.
constexpr std::size_t kSealPiece = 64 * 1024;

// Whether the JSON text holds a value deeper than kMaxDepth, depth counted
// as the parser counts it (the containers open around it). Scanned before
// the parse: a parser asked to check each value took time growing with the
// square of the entries.
bool TooDeep(std::string_view text) {
  int open = 0;
  bool in_string = false, escaped = false;
  for (char c : text) {
    if (in_string) {
      if (escaped)
        escaped = false;
      else if (c == '\\')
        escaped = true;
      else if (c == '"')
        in_string = false;
      continue;
    }
    if (c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == ',' || c == ':') continue;
    if (c == ']' || c == '}') {
      --open;
      continue;
    }
    if (open > kMaxDepth) return true;
    if (c == '"')
      in_string = true;
    else if (c == '[' || c == '{')
      ++open;
  }
  return false;
}

// Overwrites every text of a parsed or built document before it is released.
void WipeJson(Json& value) {
  if (value.is_string()) {
    crypto::Wipe(value.get_ref<std::string&>());
  } else if (value.is_structured()) {
    for (Json& child : value) WipeJson(child);
  }
}

// Appends the JSON text of value as a document's dump writes it: a text of
// plain printable ASCII goes as it is, any other through the same dump (its
// escapes, and its refusal of what is not UTF-8).
void AppendText(std::string& out, std::string_view value) {
  const bool plain = std::all_of(value.begin(), value.end(), [](char c) {
    const auto u = static_cast<unsigned char>(c);
    return u >= 0x20 && u < 0x7f && c != '"' && c != '\\';
  });
  if (plain) {
    out += '"';
    out += value;
    out += '"';
    return;
  }
  Json text = std::string(value);
  std::string dumped = text.dump();
  WipeJson(text);
  out += dumped;
  crypto::Wipe(dumped);
}

template <class Number>
void AppendNumber(std::string& out, Number value) {
  std::string dumped = Json(value).dump();
  out += dumped;
}

// Appends the entry's object, its members in the file's order, as a
// document of it would be dumped, without making one: a vault of many
// logins is sealed several times faster so.
void AppendEntry(std::string& out, const Entry& e) {
  const std::pair<const char*, std::string_view> texts[] = {
      {"{\"id\":", e.id},       {",\"t\":", e.title},         {",\"u\":", e.url},
      {",\"n\":", e.user},      {",\"p\":", e.pass.view()},   {",\"m\":", e.notes.view()},
      {",\"o\":", e.otp.view()}};
  for (const auto& [member, text] : texts) {
    out += member;
    AppendText(out, text);
  }
  out += ",\"y\":";
  AppendNumber(out, e.modified);
  out += ",\"d\":";
  AppendNumber(out, e.deleted);
  out += ",\"k\":";
  AppendNumber(out, e.leak);
  out += '}';
}

// Reads the text inside straight into entries and tombstones, with no
// document of the whole vault in between: each member as such a document
// gives it (the last of a repeated key decides, a value of another type
// counts as missing, anything else is passed over). Every text is wiped
// from the parser's buffer once taken.
class ContentReader {
 public:
  explicit ContentReader(bool keep_empty_ids) : keep_empty_ids_(keep_empty_ids) {}
  ~ContentReader() {
    for (Entry& e : entries) WipeSecrets(e);
    WipeSecrets(entry_);
  }

  std::vector<Entry> entries;
  Tombstones stones;
  // The text was an array or an object (neither a lone value nor nothing).
  bool Read() const { return top_ == Top::kContainer; }

  bool null() { return Other(); }
  bool boolean(bool) { return Other(); }
  bool binary(Json::binary_t&) { return Other(); }
  bool number_integer(Json::number_integer_t v) { return Number(static_cast<double>(v), v); }
  bool number_unsigned(Json::number_unsigned_t v) {
    const double d = static_cast<double>(v);
    return Number(d, CountOf(d));
  }
  bool number_float(Json::number_float_t v, const Json::string_t&) { return Number(v, CountOf(v)); }
  bool string(Json::string_t& text) {
    if (skip_ == 0 && !in_.empty() && in_.back() == In::kEntry) {
      switch (field_) {
        case 'i': entry_.id = text; break;
        case 't': entry_.title = text; break;
        case 'u': entry_.url = text; break;
        case 'n': entry_.user = text; break;
        case 'p': entry_.pass = Secret(text); break;
        case 'm': entry_.notes = Secret(text); break;
        case 'o': entry_.otp = Secret(text); break;
        default: break;
      }
    }
    const bool taken = Other();
    crypto::Wipe(text);
    return taken;
  }
  bool key(Json::string_t& name) {
    if (skip_ > 0 || in_.empty()) return true;
    switch (in_.back()) {
      case In::kTop:
        section_ = name == "e" ? 'e' : name == "x" ? 'x' : 0;
        break;
      case In::kStones:
        stone_ = name;
        stones.erase(stone_);
        break;
      case In::kEntry:
        field_ = FieldOf(name);
        ResetField();
        break;
      default:
        break;
    }
    return true;
  }
  bool start_object(std::size_t) { return Open(true); }
  bool start_array(std::size_t) { return Open(false); }
  bool end_object() { return Close(); }
  bool end_array() { return Close(); }
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) { return false; }

 private:
  enum class Top { kNone, kContainer, kValue };
  // kTop: the whole text as an object; kList: the entries, as the whole text or its "e".
  enum class In { kTop, kList, kStones, kEntry };

  static long long CountOf(double value) {
    constexpr double kLimit = 9.2e18;
    if (!std::isfinite(value) || value > kLimit || value < -kLimit) return -1;
    return static_cast<long long>(value);
  }
  static char FieldOf(const std::string& name) {
    if (name == "id") return 'i';
    if (name.size() != 1) return 0;
    const char c = name[0];
    return std::string_view("tunpmoydk").find(c) == std::string_view::npos ? 0 : c;
  }
  static void WipeSecrets(Entry& e) {
    e.pass.Clear();
    e.notes.Clear();
    e.otp.Clear();
  }
  void ResetField() {
    switch (field_) {
      case 'i': entry_.id.clear(); break;
      case 't': entry_.title.clear(); break;
      case 'u': entry_.url.clear(); break;
      case 'n': entry_.user.clear(); break;
      case 'p': entry_.pass.Clear(); break;
      case 'm': entry_.notes.Clear(); break;
      case 'o': entry_.otp.Clear(); break;
      case 'y': entry_.modified = 0; break;
      case 'd': entry_.deleted = 0; break;
      case 'k': entry_.leak = -1; break;
      default: break;
    }
  }
  // A value that opens no container, seen where it stands.
  bool Other() {
    if (skip_ > 0) return true;
    if (in_.empty()) {
      top_ = Top::kValue;
    } else if (in_.back() == In::kTop) {
      // "e" or "x" given another type: the earlier ones count no more.
      if (section_ == 'e') entries.clear();
      if (section_ == 'x') stones.clear();
    }
    return true;
  }
  bool Number(double value, long long count) {
    if (skip_ == 0 && !in_.empty()) {
      if (in_.back() == In::kStones) {
        stones[stone_] = value;
      } else if (in_.back() == In::kEntry) {
        const double finite = std::isfinite(value) ? value : 0;
        if (field_ == 'y') entry_.modified = finite;
        if (field_ == 'd') entry_.deleted = finite;
        if (field_ == 'k') entry_.leak = count;
      }
    }
    return Other();
  }
  bool Open(bool object) {
    if (skip_ > 0) {
      ++skip_;
      return true;
    }
    if (in_.empty()) {
      top_ = Top::kContainer;
      in_.push_back(object ? In::kTop : In::kList);
      return true;
    }
    const In where = in_.back();
    if (where == In::kTop && section_ == 'e') {
      entries.clear();
      if (!object) {
        in_.push_back(In::kList);
        return true;
      }
    } else if (where == In::kTop && section_ == 'x') {
      stones.clear();
      if (object) {
        in_.push_back(In::kStones);
        return true;
      }
    } else if (where == In::kList && object) {
      entry_ = Entry();
      in_.push_back(In::kEntry);
      return true;
    }
    // A value of no use here, with all it holds.
    skip_ = 1;
    return true;
  }
  bool Close() {
    if (skip_ > 0) {
      --skip_;
      return true;
    }
    if (in_.empty()) return true;
    const In closed = in_.back();
    in_.pop_back();
    if (closed == In::kEntry) {
      if (entry_.id.empty() && !keep_empty_ids_) entry_.id = NewID();
      entries.push_back(std::move(entry_));
      entry_ = Entry();
    }
    return true;
  }

  const bool keep_empty_ids_;
  Top top_ = Top::kNone;
  std::vector<In> in_;
  int skip_ = 0;
  char section_ = 0;  // the top object's member being read: 'e', 'x' or another
  char field_ = 0;    // the entry's member being read
  std::string stone_;
  Entry entry_;
};

}  // namespace

// Written entry by entry, each sealed as it is made: a document of the whole
// vault would hold every password many times over.
bool detail::WriteSealedText(const std::vector<Entry>& list, const Tombstones& purges, std::string_view key,
                             const std::function<bool(std::string_view)>& out) {
  if (!out(std::string(kMagic) + "\n")) return false;
  VaultCrypto::Sealer sealer(key, out);
  std::string plain = "{\"e\":[";
  bool first = true;
  plain.reserve(kSealPiece + 4096);
  for (const Entry& e : list) {
    if (!first) plain += ',';
    first = false;
    AppendEntry(plain, e);
    if (plain.size() >= kSealPiece) {
      const bool added = sealer.Add(plain);
      crypto::Wipe(plain);
      if (!added) return false;
    }
  }
  const double now = Stamp();
  Json tombstones = Json::object();
  for (const auto& [id, stamp] : purges)
    if (stamp > now - kTombstoneDays) tombstones[id] = stamp;
  plain += "],\"x\":" + tombstones.dump() + "}";
  const bool added = sealer.Add(plain);
  crypto::Wipe(plain);
  return added && sealer.Finish() && out("\n");
}

std::string detail::SealedText(const std::vector<Entry>& list, const Tombstones& purges, std::string_view key) {
  std::string text;
  const bool written = WriteSealedText(list, purges, key, [&text](std::string_view piece) {
    text += piece;
    return true;
  });
  return written ? text : "";
}

namespace {

std::string VaultText(std::string_view key) { return detail::SealedText(S().entries, Purges(), key); }

std::string_view TrimView(std::string_view text) {
  auto space = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f'; };
  while (!text.empty() && space(text.front())) text.remove_prefix(1);
  while (!text.empty() && space(text.back())) text.remove_suffix(1);
  return text;
}

// A name for the unreadable vault file that no other file has.
std::filesystem::path AsideName() {
  const std::time_t now = static_cast<std::time_t>(Stamp());
  std::tm parts{};
  gmtime_r(&now, &parts);
  char date[32];
  std::strftime(date, sizeof date, "%Y%m%d-%H%M%S", &parts);
  std::string base = std::string("coffre.endommage-") + date;
  std::filesystem::path path = detail::DataFile(base);
  for (int n = 2; files::Exists(path) && n < 1000; ++n)
    path = detail::DataFile(base + "-" + std::to_string(n));
  return path;
}

// Whether the file opens under the vault key.
bool Opens(const std::filesystem::path& path) {
  files::ReadResult file = files::ReadFile(path, detail::MaxReadSize());
  std::vector<Entry> entries;
  Tombstones tombstones;
  return file.ok() && DecodeContent(file.data, S().key->view(), entries, tombstones, true);
}

// Merges the vault text that another process may have written; a text that
// does not open under the key is left to the backup.
void MergeFile(std::string_view text) {
  std::vector<Entry> entries;
  Tombstones tombstones;
  if (DecodeContent(text, S().key->view(), entries, tombstones, true))
    detail::MergeEntries(entries, tombstones, false);
}

// Temporary files of the vault and its backup that a write cut short left
// behind. Every writer of those two holds the lock while it writes, but for
// an import, which writes its file beforehand and holds it locked: while this
// process holds the lock, an unlocked one is nobody's.
void SweepLeftovers() {
  for (const files::Entry& item : files::List(Settings::DataFolder())) {
    for (const char* name : {detail::kVaultFile, detail::kBackupFile}) {
      const std::string prefix = std::string(".") + name + ".";
      if (!item.is_directory && item.name.rfind(prefix, 0) == 0)
        files::RemoveAbandonedTemporary(detail::DataFile(item.name));
    }
  }
}

// How many turns this process holds at once; the outermost takes the lock.
int mTurns = 0;

}  // namespace

detail::FileTurn::FileTurn() {
  if (mTurns++ == 0) lock_.emplace(detail::DataFile(detail::kLockFile));
}

detail::FileTurn::~FileTurn() { --mTurns; }

bool detail::FileTurn::Held() const { return !lock_ || lock_->Held(); }

bool DecodeContent(std::string_view text, std::string_view key, std::vector<Entry>& entries,
                   Tombstones& tombstones, bool keep_empty_ids) {
  const std::string_view all = TrimView(text);
  const std::size_t end_of_first = all.find('\n');
  if (end_of_first == std::string_view::npos) return false;
  if (!Text::EqualsNoCase(TrimView(all.substr(0, end_of_first)), kMagic)) return false;
  std::string_view envelope = all.substr(end_of_first + 1);
  envelope = envelope.substr(0, envelope.find('\n'));

  bool ok = false;
  Secret plain = VaultCrypto::Unseal(key, envelope, ok);
  if (!ok) return false;

  if (TooDeep(plain.view())) return false;
  ContentReader reader(keep_empty_ids);
  bool parsed = false;
  try {
    parsed = Json::sax_parse(plain.view(), &reader);
  } catch (const std::exception&) {
    parsed = false;
  }
  plain.Clear();
  if (!parsed || !reader.Read()) return false;
  for (Entry& e : reader.entries) entries.push_back(std::move(e));
  for (auto& [id, stamp] : reader.stones) tombstones[id] = stamp;
  return true;
}

bool ReadVaultFile(const std::string& name) {
  if (!S().key || S().opening) return false;
  const bool vault_file = name == detail::kVaultFile;
  const detail::FileMark before = vault_file ? detail::MarkOfFile() : detail::FileMark();
  // A large vault takes seconds to read, open and parse: that goes off the
  // loop, the vault locked meanwhile so that nothing the windows do in the
  // while sees it half made. A lock or another opening in the while wins.
  Secret key = std::move(*S().key);
  S().key.reset();
  S().opening = true;
  S().open_dropped = false;
  const std::uint64_t generation = S().generation;
  const std::filesystem::path path = detail::DataFile(name);
  const std::uintmax_t limit = detail::MaxReadSize();
  const double now = Stamp();
  // An index this process has not marked is written again, as WriteIndex would: off the loop too.
  const std::optional<Secret> index_key = S().index_mark ? std::nullopt : IndexKey(true);
  const std::filesystem::path index_path = detail::DataFile(detail::kIndexFile);
  std::unique_ptr<files::PendingFile> index;
  std::vector<Entry> entries;
  std::set<std::string> gone;
  Tombstones tombstones;
  detail::KnownRows rows;
  bool read = false;
  try {
    platform::WaitOffLoop([&] {
      if (detail::read_hook) detail::read_hook();
      files::ReadResult file = files::ReadFile(path, limit);
      if (!file.ok() || !DecodeContent(file.data, key.view(), entries, tombstones)) return;
      // Trash past its days goes now, as an opening always let it go.
      std::erase_if(entries, [&](Entry& e) {
        if (!(e.deleted > 0 && e.deleted < now - kTrashDays)) return false;
        gone.insert(Text::Lower(e.id));
        e.pass.Clear();
        e.notes.Clear();
        e.otp.Clear();
        return true;
      });
      rows = detail::KnownRowsOf(entries);
      if (index_key) {
        index = std::make_unique<files::PendingFile>(index_path, files::WriteOptions{.private_mode = true});
        if (!detail::WriteIndexText(rows.hosts, rows.users, rows.stamps, index_key->view(),
                                    [&index](std::string_view piece) { return index->Write(piece); }) ||
            !index->Finish())
          index.reset();
      }
      if (detail::read_watcher) detail::read_watcher(entries);
      read = true;
    });
  } catch (...) {
    S().opening = false;
    throw;
  }
  S().opening = false;
  if (S().generation != generation || S().key) {
    key.Clear();
    S().open_dropped = true;
    return false;
  }
  S().key = std::move(key);
  if (!read) return false;
  S().purged = std::move(tombstones);
  detail::ClearEntries();
  S().entries = std::move(entries);
  S().dropped = std::move(gone);
  // Replaced while it was read, the file may hold what was not read.
  if (vault_file && before.exists && detail::MarkOfFile() == before) S().file_mark = before;
  detail::TakeKnownRows(rows);
  if (index && index->Commit())
    S().index_mark.reset();  // the file put in place is not one this process has marked
  else
    WriteIndex();
  S().read_generation = S().generation;
  return true;
}

bool ReadFile() {
  if (ReadVaultFile(detail::kVaultFile)) return true;
  if (S().open_dropped) return false;
  // Larger than any vault is not damaged: it stays where it is, and its backup is not taken for it.
  if (files::FileSize(detail::DataFile(detail::kVaultFile)).value_or(0) > detail::MaxReadSize()) return false;
  if (!files::Exists(detail::DataFile(detail::kBackupFile))) return false;
  if (!ReadVaultFile(detail::kBackupFile)) return false;
  // The vault file is damaged while the backup opens under the same key. The
  // damaged file goes aside, the backup takes its place, and no save of this
  // open period refreshes the backup, which may be the only good copy.
  S().keep_backup = true;
  const std::filesystem::path damaged = detail::DataFile(detail::kVaultFile);
  detail::FileTurn turn;
  // Another process may have set it aside already while this one waited.
  if (!turn.Held() || !files::Exists(damaged) || Opens(damaged)) return true;
  const std::filesystem::path aside = AsideName();
  const bool moved = files::Move(damaged, aside);
  if (moved) {
    files::ReadResult backup = files::ReadFile(detail::DataFile(detail::kBackupFile), detail::MaxReadSize());
    if (backup.ok()) files::WriteFileAtomic(damaged, backup.data, {.private_mode = true});
  }
  const std::filesystem::path kept = moved ? aside : damaged;
  S().file_notice =
      Loc::T("Le coffre est illisible : fichier endommagé, ou clé différente de celle qui l'a chiffré.") + " " +
      Loc::F("Le fichier endommagé est « {1} », dans le dossier {2}. La sauvegarde précédente a été ouverte : "
             "les identifiants ajoutés ou modifiés depuis cette sauvegarde n'y figurent pas.",
             kept.filename().string(), kept.parent_path().string());
  return true;
}

bool Save() {
  // Every edit ends in a save: an import's copy made before it is no longer the vault.
  detail::Changed();
  S().too_large = false;
  if (!S().key || S().key->empty()) return false;
  detail::FileTurn turn;
  if (!turn.Held()) return false;
  SweepLeftovers();
  const std::filesystem::path vault = detail::DataFile(detail::kVaultFile);
  const std::filesystem::path backup = detail::DataFile(detail::kBackupFile);
  // Other processes of the program save the same vault: what they wrote since
  // this one last read or wrote the file goes into what is written here. The
  // file this one last read or wrote holds nothing more, and is not read again.
  const bool ours = S().file_mark && *S().file_mark == detail::MarkOfFile();
  files::ReadResult old;
  if (!ours) {
    old = files::ReadFile(vault, detail::MaxReadSize());
    if (old.status == files::ReadStatus::Unreadable && !S().keep_backup) return false;
    if (old.ok()) {
      ++detail::files_merged;
      MergeFile(old.data);
    }
  }
  // What the copy holds goes into what is written here.
  if (SyncActive()) MergeRemote();
  const std::string text = VaultText(S().key->view());
  if (text.empty()) return false;
  // Never a file that the reader would refuse.
  if (!detail::WithinBound(text.size(), files::FileSize(vault).value_or(0))) {
    S().too_large = true;
    return false;
  }
  const files::WriteOptions secret{.private_mode = true};
  if (!S().keep_backup && ours && !files::LinkInPlaceOf(vault, backup)) {
    old = files::ReadFile(vault, detail::MaxReadSize());  // a copy where the file system has no links
    if (!old.ok()) return false;
  }
  if (!S().keep_backup && old.ok() && !files::WriteFileAtomic(backup, old.data, secret)) return false;
  if (!files::WriteFileAtomic(vault, text, secret)) return false;
  S().file_mark = detail::MarkOfFile();
  S().dropped.clear();
  if (SyncActive()) PushRemote(text);
  RememberHosts();
  return true;
}

detail::FileMark detail::MarkOfFile() {
  std::error_code error;
  const std::filesystem::path vault = detail::DataFile(detail::kVaultFile);
  FileMark mark;
  const auto size = std::filesystem::file_size(vault, error);
  if (error) return mark;
  const auto time = std::filesystem::last_write_time(vault, error);
  if (error) return mark;
  mark.exists = true;
  mark.size = size;
  mark.time = time.time_since_epoch().count();
  mark.head = files::ReadStart(vault, kMarkHead);
  return mark;
}

detail::FileMark detail::TakeInFile() {
  FileTurn turn;
  const FileMark mark = MarkOfFile();
  if (!turn.Held()) return mark;
  // The file this process last read or wrote holds nothing more.
  if (S().file_mark && *S().file_mark == mark) return mark;
  files::ReadResult old = files::ReadFile(detail::DataFile(detail::kVaultFile), detail::MaxReadSize());
  if (old.ok()) MergeFile(old.data);
  return mark;
}

detail::Prepared::~Prepared() {
  for (Entry& e : entries) {
    e.pass.Clear();
    e.notes.Clear();
    e.otp.Clear();
  }
}

detail::Written detail::WriteSealed(Prepared& made, const FileMark& mark) {
  if (!S().key || S().key->empty() || !made.file || !made.file->ok()) return Written::kFailed;
  FileTurn turn;
  if (!turn.Held()) return Written::kFailed;
  // Another process wrote meanwhile: this text does not hold what it added.
  if (!(MarkOfFile() == mark)) return Written::kStale;
  SweepLeftovers();
  const std::filesystem::path vault = detail::DataFile(detail::kVaultFile);
  const std::filesystem::path backup = detail::DataFile(detail::kBackupFile);
  if (!S().keep_backup && mark.exists) {
    // The old file itself becomes the backup, without being read again;
    // a copy where the file system has no links.
    if (!files::LinkInPlaceOf(vault, backup)) {
      files::ReadResult old = files::ReadFile(vault, detail::MaxReadSize());
      if (!old.ok() || !files::WriteFileAtomic(backup, old.data, {.private_mode = true})) return Written::kFailed;
    }
  }
  if (!made.file->Commit()) return Written::kFailed;
  // The old entries go with made, whose owner lets them go off the loop.
  Changed();
  S().entries.swap(made.entries);
  S().file_mark = MarkOfFile();
  S().dropped.clear();
  if (SyncActive()) {
    if (made.remote) detail::PushRemoteWith([&made](const std::filesystem::path&) { return made.remote->Commit(); });
    else if (files::ReadResult text = files::ReadFile(vault, detail::MaxReadSize()); text.ok()) PushRemote(text.data);
  }
  // The index of these very entries, made beside them.
  detail::TakeKnownRows(made.known);
  S().index_mark.reset();  // the file put in place is not one this process has marked
  if (!made.index || !made.index->Commit()) WriteIndex();
  return Written::kDone;
}

std::string SaveRefusal() {
  if (!S().too_large) return "";
  return Loc::F("Le coffre dépasserait sa taille maximale ({1} Mo) : rien n'a été enregistré ni modifié.",
                Numbers::Str(static_cast<std::int64_t>(detail::max_file_size >> 20)));
}

std::string TakeFileNotice() {
  std::string notice = std::move(S().file_notice);
  S().file_notice.clear();
  return notice;
}

}  // namespace Vault
