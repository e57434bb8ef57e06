#include "pageservices/zelto_link.h"

#include <cmath>
#include <cstdint>
#include <memory>

#include "core/loc.h"
#include "core/settings.h"
#include "core/text.h"
#include "downloads/download_manager.h"
#include "platform/bell.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "platform/http.h"
#include "platform/launcher.h"
#include "platform/loop.h"
#include "platform/open_file.h"
#include "platform/resources.h"

namespace ZeltoLink {
namespace {

namespace fs = std::filesystem;
namespace files = platform::files;

constexpr std::int64_t kAnswerMicros = 20'000'000;
constexpr int kFetchSeconds = 120;
bool answer = false;
std::optional<platform::Picture> icon, disabled_icon;
std::int64_t answered_at = -1;

std::string ErrorText() { return Loc::T("Impossible de récupérer ce PDF pour l'ouvrir dans Dorv Zelto."); }

bool OpenIn(const std::string& application, const fs::path& file) {
  if (application == kZelto) return platform::OpenFileInApplication("dorv-zelto", file);
  return platform::OpenFileWithDefaultApp(file, "application/pdf");
}

// Only the first bytes say whether a PDF came: a large file is not read whole.
bool IsPDFBytes(const fs::path& file) { return files::ReadStart(file, 4) == "%PDF"; }

// One fetch of the address into the file; done learns whether a PDF came.
void Fetch(const std::string& address, const fs::path& file, const std::string& cookies,
           const std::string& user_agent, std::function<void(bool)> done) {
  platform::HttpRequest request;
  request.url = address;
  // The server answers the fetch as it answered the tab.
  if (!user_agent.empty()) request.headers.emplace_back("User-Agent", user_agent);
  request.file_path = file.string();
  request.timeout_seconds = kFetchSeconds;
  if (!cookies.empty()) {
    // The second try carries the page's cookies, so it must not wander off to another site.
    request.headers.emplace_back("Cookie", cookies);
    request.follow_redirects = false;
  }
  auto shared = std::make_shared<std::function<void(bool)>>(std::move(done));
  platform::HttpHandlers handlers;
  handlers.on_complete = [shared, file](const platform::HttpResult& r) {
    (*shared)(r.status >= 200 && r.status < 300 && IsPDFBytes(file));
  };
  handlers.on_error = [shared](const platform::HttpError&) { (*shared)(false); };
  platform::HttpConnection::Start(std::move(request), std::move(handlers));
}

// The hand-off has no window left to speak through: a fetch that brought no
// PDF loses its file and rings the bell; a PDF that nothing opens says so.
void Opened(bool pdf, const fs::path& file, const std::string& application) {
  if (pdf) {
    if (!OpenIn(application, file)) platform::dialogs::Alert(Loc::T(kNoViewer));
    return;
  }
  files::Delete(file);
  platform::Beep();
}

}  // namespace

bool IsInstalled() {
  const std::int64_t now = platform::MonotonicMicros();
  if (answered_at < 0 || now - answered_at >= kAnswerMicros) {
    answer = platform::ApplicationInstalled("dorv-zelto");
    answered_at = now;
  }
  return answer;
}

const platform::Picture* Icon() {
  if (!icon) {
    if (!platform::HasResource("icons/zelto.png")) return nullptr;
    icon = platform::Picture::Decode(platform::Resource("icons/zelto.png"));
    if (!icon || icon->IsEmpty()) {
      icon.reset();  // the next call tries again
      return nullptr;
    }
  }
  return &*icon;
}

platform::Color Greyed(platform::Color pixel) {
  const int grey = static_cast<int>(std::lround((pixel.Red() + pixel.Green() + pixel.Blue()) / 3.0));
  const int opacity = static_cast<int>(std::lround(pixel.Opacity() * 0.4));
  return platform::Color::RGB(grey, grey, grey, 255 - opacity);
}

const platform::Picture* DisabledIcon() {
  if (!disabled_icon) {
    const platform::Picture* colour = Icon();
    if (!colour) return nullptr;
    disabled_icon = colour->Mapped(Greyed);
  }
  return &*disabled_icon;
}

void CleanTemp() {
  auto folder = files::TempFolder() / "RezuVid-PDF";
  for (const auto& entry : files::List(folder))
    if (!entry.is_directory) files::Delete(folder / entry.name);
}

bool IsPDFFile(const fs::path& file) {
  const std::string name = file.filename().string();
  return name.size() >= 4 && Text::EqualsNoCase(name.substr(name.size() - 4), ".pdf");
}

void OpenFile(const fs::path& file) {
  if (!file.empty() && files::Exists(file)) platform::OpenFileInApplication("dorv-zelto", file);
}

std::string PdfNameFor(const std::string& address) {
  std::string clean = DownloadManager::CleanFileName(DownloadManager::FileNameFromURL(address));
  if (clean.empty()) clean = "document.pdf";
  if (!IsPDFFile(clean)) clean += ".pdf";
  return clean;
}

std::string OpenPDF(const std::string& address, const std::string& cookies, const std::string& application,
                    bool keep, const std::string& user_agent) {
  if (address.empty()) return ErrorText();
  if (Text::StartsWithNoCase(address, "file://")) {
    const fs::path local = files::PathOfFileURL(address);
    if (local.empty() || !files::Exists(local) || files::IsDirectory(local))
      return ErrorText();
    return OpenIn(application, local) ? "" : ErrorText();
  }
  if (!Text::StartsWithNoCase(address, "https://") && !Text::StartsWithNoCase(address, "http://"))
    return ErrorText();

  const fs::path folder = keep ? Settings::DownloadFolder() : files::TempFolder() / "RezuVid-PDF";
  if (!keep && !files::MakeFolder(folder, true)) return ErrorText();
  const fs::path file = DownloadManager::UniqueFile(folder, PdfNameFor(address));
  // An empty file holds the name until the fetch fills it.
  if (file.empty() || !files::WriteFileAtomic(file, "")) return ErrorText();

  Fetch(address, file, "", user_agent, [address, cookies, application, file, user_agent](bool pdf) {
    if (pdf || cookies.empty()) return Opened(pdf, file, application);
    Fetch(address, file, cookies, user_agent, [file, application](bool again) { Opened(again, file, application); });
  });
  return "";
}

}  // namespace ZeltoLink
