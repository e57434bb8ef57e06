#include "pageservices/page_capture.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>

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
  platform::dialogs::Alert(message.empty() ? kFailed : message, parent);
}

bool WriteFile(const std::string& bytes) {
  if (mTarget.empty() || bytes.empty()) return false;
  return platform::files::WriteFileAtomic(mTarget, bytes);
}

// A picture no taller than the captured part of a page.
platform::Picture Limited(const platform::Picture& picture) {
  if (picture.Height() <= kLimit) return picture;
  platform::Picture top(picture.Width(), kLimit);
  top.Paint([&](platform::Graphics& g) { g.DrawPicture(picture, 0, 0); });
  return top;
}

void Capture() {
  if (!mBusy || !mTab) return;
  const std::uint64_t generation = mGeneration;
  // A PDF is the screen's look too: one page the size of the captured area.
  auto written = [generation](std::optional<platform::Picture> picture) {
    if (!mBusy || generation != mGeneration) return;
    if (!picture) return Finish(false);
    const platform::Picture area = Limited(*picture);
    Finish(WriteFile(mPDF ? platform::EncodePdfPage(area) : area.EncodePNG()));
  };
  if (mFull)
    mTab->Web().SnapshotDocument(written);
  else
    mTab->Web().Snapshot(0, written);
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
  auto number = [](const std::string& text) {
    const char* start = text.c_str();
    char* end = nullptr;
    const double value = std::strtod(start, &end);
    return end == start ? 0.0 : value;
  };
  const double w = number(payload.substr(0, comma)), h = number(payload.substr(comma + 1));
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
  const auto chosen = platform::dialogs::ChooseFileToSave(base + ".png", parent);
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
  // The snapshot takes its own measure of the page; the size only shows it is ready.
  if (!ParseSize(payload)) return Finish(false);
  const std::uint64_t generation = mGeneration;
  platform::CallLater(150, [generation] {
    if (generation == mGeneration) Capture();
  });
}

void Forget(const Tab* tab) {
  if (tab && tab == mTab) mTab = nullptr;
}

}  // namespace PageCapture
