#include "pageservices/page_capture.h"

#include <algorithm>
#include <cstdint>
#include <cmath>
#include <memory>
#include <filesystem>

#include "core/loc.h"
#include "core/numbers.h"
#include "core/text.h"
#include "downloads/download_manager.h"
#include "pageservices/capture_script.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "platform/graphics.h"
#include "platform/loop.h"
#include "platform/pdf_document.h"
#include "platform/picture.h"
#include "platform/webview.h"
#include "privacy/ad_shield.h"
#include "siteperms/notifier.h"

namespace PageCapture {
namespace {

constexpr int kLimit = 16000;  // the tallest part of a page captured
constexpr int kWatchdogMs = 25000;
constexpr std::int64_t kMaxAgeMs = 24000;

bool mBusy = false;
Tab* mTab = nullptr;
std::string mTarget;
bool mPDF = false;
bool mFull = false;
double mHeight = 0;  // the page's, in CSS pixels
double mStart = 0;
// Tells a late completion (after a time-out) from the capture running now.
std::uint64_t mGeneration = 0;

double NowMs() { return static_cast<double>(platform::MonotonicMicros()) / 1000.0; }

bool EndsWithNoCase(const std::string& text, const std::string& end) {
  return text.size() >= end.size() && Text::EqualsNoCase(text.substr(text.size() - end.size()), end);
}

void Finish(bool ok, const std::string& message = "") {
  if (!mBusy) return;
  mBusy = false;
  if (mTab) mTab->Web().RunScript("if(window.__dorvCapRestore){window.__dorvCapRestore();}");
  platform::Window* parent = mTab ? mTab->DialogParent() : nullptr;
  mTab = nullptr;
  if (ok) {
    Notifier::DownloadFinished(mTarget);
    return;
  }
  platform::dialogs::Alert(message.empty() ? Loc::T(kFailed) : message, parent);
}

// Why the file could not be written, naming its folder; empty when it was.
std::string WriteFile(const std::string& bytes) {
  if (mTarget.empty() || bytes.empty()) return Loc::T(kFailed);
  bool no_space = false;
  if (platform::files::WriteFileAtomic(mTarget, bytes, {}, nullptr, &no_space)) return "";
  const std::filesystem::path folder = std::filesystem::path(mTarget).parent_path();
  if (no_space) return Loc::F(kNoSpace, folder.string());
  if (!platform::files::IsDirectory(folder)) return Loc::F(kNoFolder, folder.string());
  if (!platform::files::CanWriteIn(folder)) return Loc::F(kNotWritable, folder.string());
  return Loc::F("Le fichier « {1} » n'a pas pu être enregistré.", mTarget);
}

// The most pixels a whole-page picture holds, and the tallest one a surface takes.
constexpr double kMaxPixels = 40'000'000;
constexpr double kMaxSide = 32000;

void Write(const platform::Picture& picture) {
  const std::string failure = WriteFile(mPDF ? platform::EncodePdfPage(picture) : picture.EncodePNG());
  Finish(failure.empty(), failure);
}

// The whole page, one view's height at a time: each band is scrolled to and
// pictured as the screen shows it (at the screen's scale), then drawn into one
// picture of the top of the page, so that no picture is ever taller than a
// surface allows. Bands go on from the offset the page really scrolled to;
// fixed and stuck elements show once, as in a picture of the whole page.
struct Bands {
  std::uint64_t generation = 0;
  double height = 0;  // CSS pixels captured
  double scale = 0;   // picture pixels per CSS pixel, once the first band came
  platform::Picture whole;
};

void NextBand(std::shared_ptr<Bands> bands, double y);

void DrawBand(std::shared_ptr<Bands> bands, double top, double view_height, const platform::Picture& band) {
  if (bands->whole.IsEmpty()) {
    const double screen = band.Height() / view_height;
    double fit = std::min(1.0, std::sqrt(kMaxPixels / (band.Width() * screen * bands->height)));
    fit = std::min(fit, kMaxSide / (screen * bands->height));
    bands->scale = screen * fit;
    bands->whole = platform::Picture(std::max(1, static_cast<int>(std::lround(band.Width() * fit))),
                                     std::max(1, static_cast<int>(std::lround(bands->height * bands->scale))));
  }
  const double fit = bands->scale * view_height / band.Height();
  bands->whole.Paint([&](platform::Graphics& g) {
    g.DrawPicture(band, 0, std::round(top * bands->scale), band.Width() * fit, band.Height() * fit);
  });
  if (top + view_height >= bands->height) return Write(bands->whole);
  NextBand(std::move(bands), top + view_height);
}

void NextBand(std::shared_ptr<Bands> bands, double y) {
  const std::string script =
      "(function(){window.scrollTo(0," + std::to_string(static_cast<long long>(y)) +
      ");if(window.__dorvCapPin)window.__dorvCapPin(" + (y > 0 ? "true" : "false") +
      ");var v=window.visualViewport;"
      "return String(window.scrollY)+','+String(v&&v.height>0?v.height:window.innerHeight);})()";
  mTab->Web().RunScript(script, [bands, y](const platform::ScriptResult& result) {
    if (!mBusy || !mTab || bands->generation != mGeneration) return;
    // The answer: where the page scrolled to, and the view's height.
    const std::size_t comma = result.ok ? result.text.find(',') : std::string::npos;
    const std::string_view answer = result.text;
    const double top = comma == std::string::npos ? -1 : Numbers::Val(answer.substr(0, comma));
    const double view_height = comma == std::string::npos ? 0 : Numbers::Val(answer.substr(comma + 1));
    if (top < 0 || view_height < 1) return Finish(false);
    // A page that scrolled no further than the band before has nothing more below.
    if (y > 0 && top + view_height <= y) return Write(bands->whole);
    mTab->Web().Snapshot(0, [bands, top, view_height](std::optional<platform::Picture> band) {
      if (!mBusy || !mTab || bands->generation != mGeneration) return;
      if (!band || band->Height() < 1) return Finish(false);
      DrawBand(bands, top, view_height, *band);
    });
  });
}

void Capture() {
  if (!mBusy || !mTab) return;
  const std::uint64_t generation = mGeneration;
  if (mFull) {
    auto bands = std::make_shared<Bands>();
    bands->generation = generation;
    bands->height = std::min(mHeight, static_cast<double>(kLimit));
    return NextBand(std::move(bands), 0);
  }
  // A PDF is the screen's look too: one page the size of the captured area.
  mTab->Web().Snapshot(0, [generation](std::optional<platform::Picture> picture) {
    if (!mBusy || generation != mGeneration) return;
    if (!picture) return Finish(false);
    Write(*picture);
  });
}

void Watchdog() {
  if (mBusy && NowMs() - mStart >= kMaxAgeMs) Finish(false);
}

}  // namespace

std::string CleanName(const std::string& title) {
  std::string name = title;
  for (char& c : name)
    if (c == '/' || c == ':' || c == '\\' || c == '\n' || c == '\r' || c == '\t') c = '-';
  name = Text::Trim(name);
  if (const std::string cut = Text::LeftChars(name, 80); cut != name) name = Text::Trim(cut);
  return name;
}

std::string TargetPath(const std::string& chosen) {
  if (EndsWithNoCase(chosen, ".png") || EndsWithNoCase(chosen, ".pdf")) return chosen;
  // The chooser asked about replacing the name chosen, not this one: never replace it unasked.
  const std::filesystem::path png(chosen + ".png");
  if (!std::filesystem::exists(png)) return png.string();
  return DownloadManager::UniqueFile(png.parent_path(), png.filename().string()).string();
}

std::optional<std::pair<double, double>> ParseSize(const std::string& payload) {
  const std::size_t comma = payload.find(',');
  if (comma == std::string::npos || comma == 0) return std::nullopt;
  const std::string_view text = payload;
  const double w = Numbers::Val(text.substr(0, comma)), h = Numbers::Val(text.substr(comma + 1));
  if (!(w >= 1) || !(h >= 1)) return std::nullopt;
  return std::make_pair(w, h);
}

std::string PrepareScript(bool full) {
  return "(" + std::string(kCaptureScript) + ")(" + (full ? "true" : "false") + "," +
         AdShield::DomainsJSON() + ");";
}

bool Busy() { return mBusy; }

void Start(Tab* tab, bool full, const std::string& title) {
  if (mBusy || !tab) return;
  std::string base = CleanName(title);
  if (base.empty()) base = "Capture";
  platform::Window* parent = tab->DialogParent();
  const auto chosen = platform::dialogs::ChooseFileToSave(
      base + ".png", parent, {Loc::T("Enregistrer la capture"), DownloadManager::Folder().string()});
  if (!chosen || chosen->empty()) return;
  mTarget = TargetPath(*chosen);
  mPDF = EndsWithNoCase(mTarget, ".pdf");
  mFull = full;
  mTab = tab;
  mBusy = true;
  mStart = NowMs();
  ++mGeneration;
  tab->Web().RunScript(PrepareScript(full));
  platform::CallLater(kWatchdogMs, Watchdog);
}

void Ready(Tab& tab, const std::string& payload) {
  if (!mBusy || &tab != mTab) return;
  const auto size = ParseSize(payload);
  if (!size) return Finish(false);
  mHeight = size->second;
  const std::uint64_t generation = mGeneration;
  platform::CallLater(150, [generation] {
    if (generation == mGeneration) Capture();
  });
}

void Forget(const Tab* tab) {
  if (tab && tab == mTab) mTab = nullptr;
}

}  // namespace PageCapture
