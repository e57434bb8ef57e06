#include "pageservices/print_support.h"

#include <cstdint>
#include <ctime>
#include <optional>
#include <utility>

#include "core/loc.h"
#include "core/settings.h"
#include "core/settings_printing.h"
#include "core/text.h"
#include "platform/files.h"
#include "platform/http.h"
#include "platform/loop.h"
#include "platform/dialogs.h"
#include "platform/pdf_document.h"
#include "platform/print_job.h"
#include "platform/webview.h"

namespace PrintSupport {
namespace {

constexpr int kBackgrounds = 1, kHeaders = 2;

// One print at a time: the tab being printed (null once it went) and the
// pages it still owes the print under way.
bool mBusy = false;
Tab* mTab = nullptr;
std::function<void(std::optional<platform::PrintPages>)> mOwed;
std::vector<std::string> mTemps;  // removed once the print is done
std::uint64_t mCounter = 0;
// The pages could not be made: the print ends unprinted, and not by the user.
bool mFailed = false;

std::string TempPDF() {
  const auto path = platform::files::TempFolder() /
                    ("rezuvid_print_" + std::to_string(++mCounter) + "_" +
                     std::to_string(platform::MonotonicMicros()) + ".pdf");
  mTemps.push_back(path.string());
  return path.string();
}

void Pay(std::optional<platform::PrintPages> pages) {
  auto owed = std::move(mOwed);
  mOwed = nullptr;
  if (owed) owed(std::move(pages));
}

std::string Today() {
  const std::time_t now = static_cast<std::time_t>(platform::WallSeconds());
  std::tm local{};
  localtime_r(&now, &local);
  return Loc::LongDate(local.tm_mday, local.tm_mon + 1, local.tm_year + 1900);
}

void Apply(Tab& tab) { SetBackgrounds(tab, Settings::Printing().PrintBackgrounds); }

// A switch of the dialog's tab changed: its setting is saved at once.
void Toggle(int tag, bool on) {
  if (tag == kBackgrounds) {
    Settings::Printing().PrintBackgrounds = on;
    if (mTab) SetBackgrounds(*mTab, on);
  } else if (tag == kHeaders) {
    Settings::Printing().PrintHeaders = on;
  } else {
    return;
  }
  Settings::Save();
}

// The page's print colour adjustment, as the backgrounds setting says.
std::string ColorAdjustScript(bool on) {
  const std::string value = on ? "exact" : "economy";
  return "try{var s=document.documentElement.style;s.setProperty('-webkit-print-color-adjust','" + value +
         "','important');s.setProperty('print-color-adjust','" + value + "','important');}catch(e){}";
}

std::string PageOfPages(int page, int pages) { return std::to_string(page) + " / " + std::to_string(pages); }

// What the print needs: the switches, the pages (the document's own for a
// tab showing a PDF, else WebKit's layout of the page for the chosen paper) and
// the header and footer.
platform::PrintJob MakeJob(Tab& tab, const std::string& title, std::optional<std::string> document,
                           std::function<void(bool)> done) {
  platform::PrintJob job;
  job.tab_label = "Dorv Web";
  job.switches = {{Loc::T("Imprimer l'arrière-plan"), Settings::Printing().PrintBackgrounds,
                   [](bool on) { Toggle(kBackgrounds, on); }},
                  {Loc::T("Imprimer les en-têtes et pieds de page"), Settings::Printing().PrintHeaders,
                   [](bool on) { Toggle(kHeaders, on); }}};
  job.prepare = [document](const platform::PaperSetup& paper,
                           std::function<void(std::optional<platform::PrintPages>)> ready) {
    if (document) return ready(platform::PrintPages{*document, true});
    if (!mTab) return ready(std::nullopt);
    Apply(*mTab);
    const std::string path = TempPDF();
    mOwed = std::move(ready);
    mTab->Web().PrintToPDF(path, paper, [path](bool ok) {
      if (!ok) mFailed = true;
      Pay(ok ? std::make_optional(platform::PrintPages{path, false}) : std::nullopt);
    });
  };
  const std::string address = tab.ShownURL();
  job.decor = [title, address, date = Today()]() -> std::optional<platform::PrintDecor> {
    if (!Settings::Printing().PrintHeaders) return std::nullopt;
    return platform::PrintDecor{title, address, date, PageOfPages};
  };
  job.done = [done = std::move(done)](bool printed) {
    platform::Window* parent = mTab ? mTab->DialogParent() : nullptr;
    const bool failed = !printed && std::exchange(mFailed, false);
    mBusy = false;
    mTab = nullptr;
    mOwed = nullptr;
    for (const std::string& temp : mTemps) platform::files::Delete(temp);
    mTemps.clear();
    if (failed) platform::dialogs::Alert(Loc::T(kPrintFailed), parent);
    if (done) done(printed);
  };
  return job;
}

// The file of the PDF the tab shows: a local one as it is, a web one fetched
// into the temporary folder with the tab's cookies; nothing when it cannot be had.
void FetchDocument(Tab& tab, std::function<void(std::optional<std::string>)> done) {
  const std::string url = tab.ShownURL();
  if (Text::StartsWithNoCase(url, "file:")) {
    const auto path = platform::files::PathOfFileURL(url);
    return done(path.empty() ? std::nullopt : std::make_optional(path.string()));
  }
  if (!Text::StartsWithNoCase(url, "http://") && !Text::StartsWithNoCase(url, "https://")) return done(std::nullopt);
  platform::HttpRequest request;
  request.url = url;
  request.use_cookies = false;
  if (const std::string cookies = tab.PDFCookies(); !cookies.empty()) request.headers.push_back({"Cookie", cookies});
  request.file_path = TempPDF();
  request.timeout_seconds = 120;
  auto shared = std::make_shared<std::function<void(std::optional<std::string>)>>(std::move(done));
  platform::HttpHandlers handlers;
  handlers.on_complete = [shared](const platform::HttpResult& result) {
    const bool ok = result.status >= 200 && result.status < 300 && !result.file_path.empty();
    (*shared)(ok ? std::make_optional(result.file_path) : std::nullopt);
  };
  handlers.on_error = [shared](const platform::HttpError&) { (*shared)(std::nullopt); };
  platform::HttpConnection::Start(std::move(request), std::move(handlers));
}

// Starts the print once its pages' source is known; WebKit's own dialog for
// a document the reader cannot read.
void Begin(Tab* tab, const std::string& title, const std::optional<std::string>& path,
           std::function<void(bool)> done) {
  if (tab->ShowsPDF()) {
    FetchDocument(*tab, [title, path, done](std::optional<std::string> document) {
      if (!mTab || !document || !platform::PdfDocument::Open(*document)) {
        for (const std::string& temp : mTemps) platform::files::Delete(temp);
        mTemps.clear();
        mBusy = false;
        Tab* tab = std::exchange(mTab, nullptr);
        if (!tab || path) {
          if (done) done(false);
          return;
        }
        Apply(*tab);
        tab->Web().Print();
        return;
      }
      platform::PrintJob job = MakeJob(*mTab, title, document, done);
      if (path)
        platform::PrintJobToFile(std::move(job), *path);
      else
        platform::RunPrintDialog(std::move(job), mTab->DialogParent());
    });
    return;
  }
  Apply(*tab);
  platform::PrintJob job = MakeJob(*tab, title, std::nullopt, std::move(done));
  if (path)
    platform::PrintJobToFile(std::move(job), *path);
  else
    platform::RunPrintDialog(std::move(job), tab->DialogParent());
}

void Start(Tab* tab, const std::string& title, const std::optional<std::string>& path,
           std::function<void(bool)> done) {
  if (!tab) return;
  if (mBusy) {
    if (done) done(false);
    return;
  }
  mBusy = true;
  mTab = tab;
  mFailed = false;
  Begin(tab, title, path, std::move(done));
}

}  // namespace

void Run(Tab* tab, const std::string& title) { Start(tab, title, std::nullopt, nullptr); }

void RunToFile(Tab* tab, const std::string& title, const std::string& path, std::function<void(bool ok)> done) {
  Start(tab, title, path, std::move(done));
}

void Forget(const Tab* tab) {
  if (!tab || tab != mTab) return;
  mTab = nullptr;
  Pay(std::nullopt);  // its web view will never answer now
}

void SetBackgrounds(Tab& tab, bool on) {
  tab.Web().SetPrintBackgrounds(on);
  tab.Web().RunScript(ColorAdjustScript(on));
}

}  // namespace PrintSupport
