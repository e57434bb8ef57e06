/*
 * Turns a requested address, a page's transfer, a partial file or bytes in memory into a saved
 * file, and keeps the views in step with the download list. Start claims an empty partial file,
 * lists a DownloadItem and hands the transfer over to it. SaveMeta stores the address, size and
 * validator with the partial file, and ReadMeta gives them back to ResumeFile, which rebuilds an
 * item the list no longer holds. SaveBytes goes past the list and writes its file directly. The
 * list comes from StoreSource and the view callbacks from one shared Views value, whose members
 * are tested before each call because they stay empty until SetViews runs.
 */
#include "downloads/download_manager.h"

#include <ctime>
#include <optional>
#include <utility>

#include "core/loc.h"
#include "core/main_windows.h"
#include "core/numbers.h"
#include "core/settings.h"
#include "core/settings_downloads.h"
#include "core/store_source.h"
#include "core/text.h"
#include "downloads/download_item.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "platform/loop.h"
#include "platform/web_download.h"
#include "platform/window.h"
#include "siteperms/notifier.h"

namespace DownloadManager {
namespace {

namespace fs = std::filesystem;
namespace files = platform::files;

constexpr std::uintmax_t kLogLimit = 100001;
// ReadMeta takes this attribute as the sign that attributes were kept at all: without it the other
// three are not read and the sidecar file is tried instead.
constexpr const char* kUrlAttribute = "zer.arrvweb.url";
constexpr const char* kTotalAttribute = "zer.arrvweb.total";
constexpr const char* kValidatorAttribute = "zer.arrvweb.validator";
// The three of one attempt in one value, written last in one call: a save cut
// between the three above never pairs one attempt's address with another's size.
constexpr const char* kAttemptAttribute = "zer.arrvweb.attempt";
// A larger sidecar counts as absent, so its content is never loaded.
constexpr std::uintmax_t kMaxSidecar = 16 * 1024;
// Bounds the address and also the validator that ReadMeta accepts, in bytes.
constexpr std::size_t kMaxAddress = 8 * 1024;
constexpr int kFlyoutAfterKnownMs = 500;
constexpr int kFlyoutAfterNewMs = 600;

// The local static is built on first use, so SetViews and the callers share one value whatever the
// order in which modules start.
Views& ViewsSet() {
  static Views views;
  return views;
}

fs::path LogFile() { return Settings::DataFolder() / "journal-telechargements.txt"; }

// Where the file system takes no user attributes, they live in a hidden file beside the partial file.
fs::path Sidecar(const fs::path& file) {
  // For "film.mp4.rezuvid" this gives ".film.mp4.rezuvid.attributes" in the same folder. The path
  // depends on the file's current name, so a renamed file no longer leads to its old sidecar.
  return file.parent_path() / ("." + file.filename().string() + ".attributes");
}

// Lines count from 0 in the order SaveMeta writes them: address, size, validator. A missing,
// oversized, unreadable or too short sidecar gives nothing.
std::optional<std::string> ReadSidecarLine(const fs::path& file, std::size_t line) {
  auto size = files::FileSize(Sidecar(file));
  if (!size || *size > kMaxSidecar) return std::nullopt;
  auto read = files::ReadFile(Sidecar(file));
  if (!read.ok()) return std::nullopt;
  std::vector<std::string> lines = Text::Lines(read.data);
  if (line >= lines.size()) return std::nullopt;
  return lines[line];
}

// A size kept as text; nothing when it is no whole number.
std::optional<std::int64_t> WholeNumber(const std::string& text) {
  std::string t = Text::Trim(text);
  bool negative = !t.empty() && t[0] == '-';
  if (negative) t.erase(0, 1);
  // A lone "-" is empty by now and is refused. Eighteen digits at most keep the sum below the
  // 64-bit limit, which has nineteen, so the loop cannot overflow.
  if (t.empty() || t.size() > 18) return std::nullopt;
  std::int64_t n = 0;
  for (char c : t) {
    if (c < '0' || c > '9') return std::nullopt;
    n = n * 10 + (c - '0');
  }
  return negative ? -n : n;
}

// Line breaks separate the stored fields, so one inside an address would push the size and
// validator into the wrong places. Each becomes a blank.
std::string OneLine(std::string text) {
  for (char& c : text)
    if (c == '\n' || c == '\r') c = ' ';
  return text;
}

}  // namespace

// ---- the list ----

ItemList& Items() { return StoreSource<ItemList>::Shared().Get(); }

void UseItems(std::function<ItemList&()> items) { StoreSource<ItemList>::Shared().Use(std::move(items)); }

// The returned vector is a copy that shares the items: adding or removing entries in it leaves the
// real list alone, while changes to an item show in both.
ItemList Listed(bool private_windows) {
  ItemList listed;
  for (const auto& item : Items())
    if (item && item->Private == private_windows) listed.push_back(item);
  return listed;
}

// A private download still running stays listed. The views are not told here.
void ForgetPrivate() {
  auto& items = Items();
  std::erase_if(items, [](const std::shared_ptr<DownloadItem>& item) { return item->Private && item->Finished; });
}

fs::path Folder() { return Settings::DownloadFolder(); }

void Start(const std::string& url, const std::string& suggested, const std::string& cookie,
           std::shared_ptr<platform::WebDownload> transfer, bool in_private, const std::string& ask_title) {
  if (Text::Trim(url).empty()) return;
  std::string name = CleanFileName(suggested);
  // Noted before the fallbacks below fill the name in, so that a name taken from the address does
  // not count as given.
  const bool given = !name.empty();
  if (name.empty()) name = CleanFileName(FileNameFromURL(url));
  if (name.empty()) name = Loc::T("Téléchargement");

  fs::path final_file;
  if (Settings::Downloads().AskWhereToSave || !ask_title.empty()) {
    auto chosen = platform::dialogs::ChooseFileToSave(
        name, nullptr, {ask_title.empty() ? Loc::T("Enregistrer le téléchargement") : ask_title, Folder().string()});
    // A cancelled dialog leaves no entry in the list and no file on disk.
    if (!chosen || chosen->empty()) return;
    final_file = *chosen;
  } else {
    // Comes back empty when no numbered name is free, which leads to the failure entry below.
    final_file = UniqueFile(Folder(), name);
  }
  fs::path partial;
  // "film.mp4" gets the partial file "film.mp4.rezuvid" in the same folder, or a numbered form of
  // that if the name is taken.
  if (!final_file.empty())
    partial = UniqueFile(final_file.parent_path(), final_file.filename().string() + kPartialEnding);
  // The empty partial file holds its name from the start, whatever the answer.
  if (partial.empty() || !files::CreateNewFile(partial)) {
    // Nothing was fetched, but the user asked: the list says what went wrong.
    if (transfer) transfer->Cancel();
    auto failed = std::make_shared<DownloadItem>();
    failed->Private = in_private;
    failed->SourceURL = url;
    failed->FileName = failed->FinalName = final_file.empty() ? name : final_file.filename().string();
    // This entry is finished from the outset and has no Target, so it counts neither as active nor
    // as a file to resume.
    failed->Finished = true;
    failed->Status = Loc::T("Échec : ") +
                     Loc::F("impossible de créer le fichier dans {1}",
                            (final_file.empty() ? Folder() : final_file.parent_path()).string());
    Items().push_back(failed);
    if (ViewsSet().rebuild_window) ViewsSet().rebuild_window();
    RefreshIcons();
    if (ViewsSet().refresh_panel) ViewsSet().refresh_panel();
    if (Settings::Downloads().ShowDownloadsOnStart) ShowFlyoutLater();
    return;
  }

  auto item = std::make_shared<DownloadItem>();
  item->Private = in_private;
  item->NameChosenByUser = Settings::Downloads().AskWhereToSave;
  item->NameGiven = given;
  item->SourceURL = url;
  item->CookieHeader = cookie;
  item->FinalName = final_file.filename().string();
  item->Target = partial;
  item->FileName = item->FinalName;
  // Listed before it starts, so that Changed can already find its row if an event arrives while
  // the request is being set up.
  Items().push_back(item);
  if (transfer)
    item->StartFrom(std::move(transfer));
  else
    item->Start();
  if (ViewsSet().rebuild_window) ViewsSet().rebuild_window();
  RefreshIcons();
  if (ViewsSet().refresh_panel) ViewsSet().refresh_panel();
  if (Settings::Downloads().ShowDownloadsOnStart) ShowFlyoutLater();
}

void Changed(DownloadItem* item) {
  RefreshIcons();
  if (ViewsSet().refresh_panel) ViewsSet().refresh_panel();
  if (ViewsSet().update_row) {
    // The index is the place in the whole list, not in one filtered by Listed. It stays -1 for a
    // null item or one no longer listed.
    int index = -1;
    const auto& items = Items();
    for (std::size_t i = 0; item && i < items.size(); ++i)
      if (items[i].get() == item) index = static_cast<int>(i);
    ViewsSet().update_row(index);
  }
}

namespace {

int ActiveCountOf(const ItemList& items) {
  int n = 0;
  for (const auto& item : items)
    if (!item->Finished) ++n;
  return n;
}

// Sums bytes rather than averaging percentages: 30 of 100 and 50 of 300 give 80 / 400, or 0.2.
double ActiveProgressOf(const ItemList& items) {
  std::int64_t received = 0, total = 0;
  bool any = false;
  for (const auto& item : items) {
    if (item->Finished) continue;
    // One running download of unknown size makes the common fraction meaningless, so the whole
    // result is -1.
    if (item->Total <= 0) return -1;
    any = true;
    received += item->Received;
    total += item->Total;
  }
  if (!any || total <= 0) return -1;
  return static_cast<double>(received) / static_cast<double>(total);
}

}  // namespace

int ActiveCount() { return ActiveCountOf(Items()); }
int ActiveCount(bool private_windows) { return ActiveCountOf(Listed(private_windows)); }
double ActiveProgress() { return ActiveProgressOf(Items()); }
double ActiveProgress(bool private_windows) { return ActiveProgressOf(Listed(private_windows)); }

void ResumeFile(const std::string& path) {
  if (path.empty() || !files::Exists(path)) return;
  const fs::path file(path);
  const std::string lower_name = Text::Lower(file.filename().string());
  // sizeof counts the closing zero of the text, hence the 1 taken off: 8 characters for
  // ".rezuvid".
  const std::size_t ending = sizeof(kPartialEnding) - 1;
  // The length test comes first because a shorter name would make the subtraction wrap around. The
  // lowered name lets ".REZUVID" pass too.
  if (lower_name.size() < ending || lower_name.compare(lower_name.size() - ending, ending, kPartialEnding) != 0)
    return;
  // File names here tell letter case apart.
  for (const auto& item : Items()) {
    if (item->Target.empty() || item->Target.string() != file.string()) continue;
    // A download still running is left alone; in either case the flyout then opens to show it.
    if (item->Finished && item->CanResume()) item->ResumeDownload();
    platform::CallLater(kFlyoutAfterKnownMs, [] { ShowFlyoutLater(); });
    return;
  }
  std::string address, validator;
  // ReadMeta leaves this untouched when no size is kept, and 0 means unknown.
  std::int64_t total = 0;
  if (!ReadMeta(file, address, total, &validator)) {
    platform::dialogs::Tell(Loc::T(
        "Ce téléchargement ne peut pas reprendre : l'adresse d'origine du fichier est introuvable."));
    return;
  }
  const std::string lower = Text::Lower(address);
  // ReadMeta accepts whatever begins with "http"; this stricter test also demands the "://" before
  // the user is asked.
  if (!Text::StartsWithNoCase(lower, "https://") && !Text::StartsWithNoCase(lower, "http://")) return;
  platform::dialogs::Question question;
  question.message = Loc::T("Reprendre ce téléchargement ?");
  question.explanation = Loc::F("Le fichier « {1} » sera complété depuis :", file.filename().string()) +
                         "\n" + ShortURL(address) + "\n\n" +
                         Loc::T("Ne continuez que si vous avez vous-même lancé ce téléchargement.");
  question.buttons = {Loc::T("Reprendre"), Loc::T("Annuler")};
  // Another program hands the file over: the question comes unasked.
  question.unasked = true;
  // The answer is the index of the button, so 0 is the first one, which resumes.
  if (platform::dialogs::Ask(question) != 0) return;

  auto item = std::make_shared<DownloadItem>();
  item->SourceURL = address;
  item->Target = file;
  const std::string name = file.filename().string();
  // The ending comes off again: "film.mp4.rezuvid" has 16 characters, and the first 8 give
  // "film.mp4".
  item->FinalName = name.substr(0, name.size() - ending);
  item->FileName = item->FinalName;
  item->Total = total;
  item->Validator = validator;
  item->Received = std::max<std::int64_t>(0, static_cast<std::int64_t>(files::FileSize(file).value_or(0)));
  // The item is put in the state of a download stopped in this run, the one CanResume describes,
  // so that ResumeDownload can take it from there.
  item->Finished = true;
  item->Stopped = true;
  item->Status = Loc::T("Arrêté");
  Items().push_back(item);
  item->ResumeDownload();
  platform::CallLater(kFlyoutAfterNewMs, [] { ShowFlyoutLater(); });
}

void SaveBytes(const std::string& given, const std::string& mime, const std::string& bytes,
               const std::string& origin) {
  if (bytes.empty()) return;
  std::string name = CleanFileName(given);
  if (name.empty()) {
    static const std::pair<const char*, const char*> kExtensions[] = {
        {"application/pdf", "pdf"},
        {"text/plain", "txt"},
        {"text/csv", "csv"},
        {"application/zip", "zip"},
        {"image/png", "png"},
        {"image/jpeg", "jpg"},
        {"application/json", "json"},
        {"text/html", "html"},
        {"application/vnd.openxmlformats-officedocument.wordprocessingml.document", "docx"},
        {"application/vnd.openxmlformats-officedocument.spreadsheetml.sheet", "xlsx"},
        {"application/vnd.openxmlformats-officedocument.presentationml.presentation", "pptx"},
    };
    std::string extension = "bin";
    // The type is compared as a whole and without regard to case; one that is not in the table
    // keeps the extension "bin".
    const std::string type = Text::Lower(mime);
    for (const auto& [known, ext] : kExtensions)
      if (type == known) extension = ext;
    name = Loc::T("Téléchargement.") + extension;
  }
  fs::path file;
  if (Settings::Downloads().AskWhereToSave) {
    // The chooser asks before it lets an existing file be replaced.
    auto chosen =
        platform::dialogs::ChooseFileToSave(name, nullptr, {Loc::T("Enregistrer le téléchargement"), Folder().string()});
    if (!chosen || chosen->empty()) return;
    file = *chosen;
  } else {
    file = UniqueFile(Folder(), name);
  }
  // The origin mark and the notice follow only once the file has been written.
  if (file.empty() || !files::WriteFileAtomic(file, bytes)) return;
  Quarantine(file, origin);
  Notifier::DownloadFinished(file.string());
}

// ---- attributes ----

void SaveMeta(const DownloadItem& item) {
  if (item.Target.empty() || !files::Exists(item.Target) || item.SourceURL.empty()) return;
  const std::string total = Numbers::Str(item.Total);
  // The validator tells, after a restart, whether the server still has the file these bytes began.
  bool kept = files::SetXattr(item.Target, kUrlAttribute, item.SourceURL) &&
              files::SetXattr(item.Target, kTotalAttribute, total);
  // An earlier attempt may have left a validator here; kept, it would be paired with the new
  // address and size.
  if (kept && item.Validator.empty()) files::RemoveXattr(item.Target, kValidatorAttribute);
  if (kept && !item.Validator.empty()) kept = files::SetXattr(item.Target, kValidatorAttribute, item.Validator);
  if (kept)
    kept = files::SetXattr(item.Target, kAttemptAttribute,
                           OneLine(item.SourceURL) + "\n" + total + "\n" + OneLine(item.Validator));
  // A single refused attribute is enough to write all three values to the sidecar, in the line
  // order ReadSidecarLine expects.
  if (!kept)
    files::WriteFileAtomic(Sidecar(item.Target),
                           OneLine(item.SourceURL) + "\n" + total + "\n" + OneLine(item.Validator) + "\n");
  // A private window's file does not say where it came from.
  if (!item.Private) Quarantine(item.Target, item.SourceURL);
}

bool ReadMeta(const fs::path& file, std::string& address, std::int64_t& total, std::string* validator) {
  if (file.empty()) return false;
  std::optional<std::string> url = files::GetXattr(file, kUrlAttribute);
  std::optional<std::string> size, version;
  // Three sources in order: the combined value, the separate attributes, then the sidecar. The
  // combined one wins because its fields come from the same attempt.
  if (const std::optional<std::string> attempt = url ? files::GetXattr(file, kAttemptAttribute) : std::nullopt) {
    const std::vector<std::string> fields = Text::Split(*attempt, '\n');
    url = fields[0];
    if (fields.size() > 1) size = fields[1];
    if (fields.size() > 2) version = fields[2];
  } else if (url) {
    size = files::GetXattr(file, kTotalAttribute);
    version = files::GetXattr(file, kValidatorAttribute);
  } else {
    url = ReadSidecarLine(file, 0);
    if (url) size = ReadSidecarLine(file, 1);
    if (url) version = ReadSidecarLine(file, 2);
  }
  if (!url || url->size() > kMaxAddress) return false;
  address = Text::Trim(*url);
  // Text that is no whole number leaves the caller's total as it was, without making the read
  // fail.
  if (size)
    if (auto n = WholeNumber(*size)) total = *n;
  if (validator && version && version->size() <= kMaxAddress) *validator = Text::Trim(*version);
  // The output values may already have been changed when this returns false, so callers must go by
  // the result.
  return Text::StartsWithNoCase(address, "http");
}

void ClearMeta(const fs::path& file) {
  // Call this while the file still bears the name its sidecar was made for; under another name the
  // sidecar would not be found.
  if (file.empty() || !files::Exists(file)) return;
  files::RemoveXattr(file, kUrlAttribute);
  files::RemoveXattr(file, kTotalAttribute);
  files::RemoveXattr(file, kValidatorAttribute);
  files::RemoveXattr(file, kAttemptAttribute);
  if (files::Exists(Sidecar(file))) files::Delete(Sidecar(file));
}

// ---- the log ----

void ClearLog() { files::Delete(LogFile()); }

void Log(const std::string& text) {
  if (!Settings::DownloadLog) return;
  std::filesystem::path file = LogFile();
  // The size is tested before the line is added, so a log just under the limit still grows by one
  // line and is deleted at the next call.
  if (auto size = files::FileSize(file); size && *size >= kLogLimit) files::Delete(file);
  std::time_t t = static_cast<std::time_t>(platform::WallSeconds());
  std::tm local{};
  // Fills the caller's own structure, unlike localtime, which shares one between callers.
  localtime_r(&t, &local);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y-%m-%d %H:%M:%S", &local);
  // A diagnostic line is worth no flush: it only goes onto the end.
  files::AppendToFile(file, std::string(stamp) + "  " + text + "\n");
}

std::string ShortURL(const std::string& url) {
  // Without a "?" find gives npos, and substr then keeps the whole address.
  std::string cut = url.substr(0, url.find('?'));
  std::string left = Text::LeftChars(cut, 140);
  // The left part is a prefix of the cut address, so fewer bytes means that something was dropped.
  return left.size() < cut.size() ? left + "…" : cut;
}

// ---- views ----

void SetViews(Views views) { ViewsSet() = std::move(views); }

void ShowWindow() {
  if (ViewsSet().show_window) ViewsSet().show_window();
}

MainWindowHooks* FrontMainWindow() {
  for (platform::Window* window : platform::WindowsFrontToBack()) {
    // Windows of other kinds give null here and are passed over, as are those MainWindows knows no
    // number for.
    auto* hooks = dynamic_cast<MainWindowHooks*>(window);
    if (hooks && MainWindows::IdOf(hooks) != 0) return hooks;
  }
  return nullptr;
}

// Acts at once despite its name; the delay, where there is one, comes from the CallLater in
// ResumeFile.
void ShowFlyoutLater() {
  if (MainWindowHooks* front = FrontMainWindow())
    front->ShowDownloadsFlyout();
  else
    ShowWindow();
}

void ClearFinished() {
  auto& items = Items();
  // Runs from the end so that an erased entry shifts only those already looked at. At 0 the test
  // fails before the unsigned index is used again.
  for (std::size_t i = items.size(); i-- > 0;)
    if (items[i]->Finished) items.erase(items.begin() + static_cast<std::ptrdiff_t>(i));
}

void RefreshIcons() {
  for (std::size_t i = 0; i < MainWindows::Count(); ++i)
    if (MainWindowHooks* window = MainWindows::At(i)) window->RefreshDownloadIcon();
}

}  // namespace DownloadManager
