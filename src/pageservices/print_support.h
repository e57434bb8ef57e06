#pragma once
// Printing a tab: GTK's print dialog with a "Dorv Web" tab holding the two
// switches (backgrounds, headers and footers), each saved as soon as it
// changes. Once the user prints, WebKit lays the page out as a PDF for the
// chosen paper; the print then draws that PDF's pages, with the title and
// address above and the date and "n / m" below when headers are on. A tab
// showing a PDF prints the document's own pages.

#include <functional>
#include <string>

namespace platform {
class WebView;
class Window;
}  // namespace platform

namespace PrintSupport {

// Told when a print or an export to PDF could not be made.
inline constexpr const char* kPrintFailed = "L'impression n'a pas abouti.";

// A tab as printing sees it; the tab implements it.
class Tab {
 public:
  virtual platform::WebView& Web() = 0;
  // The window the dialog stands over; null for none.
  virtual platform::Window* DialogParent() = 0;
  // The address of the page shown.
  virtual const std::string& ShownURL() const = 0;
  // The tab shows a PDF document.
  virtual bool ShowsPDF() const = 0;
  // The Cookie header for fetching the PDF shown again, or empty.
  virtual std::string PDFCookies() = 0;

 protected:
  ~Tab() = default;
};

// Prints the tab through the print dialog; title heads the pages. Nothing
// without a tab.
void Run(Tab* tab, const std::string& title);
// Prints the tab into a PDF file through the print-to-file printer, without
// a dialog, as the dialog's print would; done learns whether it was written.
void RunToFile(Tab* tab, const std::string& title, const std::string& path, std::function<void(bool ok)> done);
// The tab goes away: a print of it under way touches it no more.
void Forget(const Tab* tab);

// Background printing on or off for the tab's page: WebKit's setting and the
// page's print colour adjustment.
void SetBackgrounds(Tab& tab, bool on);

}  // namespace PrintSupport
