#pragma once
// Printing through GTK's print dialog (or straight to a PDF file) pages
// that come from a PDF made once the paper is known, with an extra tab of
// switches in the dialog and an optional header and footer on each page.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/picture.h"

namespace platform {

class Window;

// The paper a print is laid out for, with its margins, as the dialog chose it.
class PaperSetup {
 public:
  // The desktop's default paper.
  PaperSetup();
  ~PaperSetup();
  PaperSetup(const PaperSetup&);
  PaperSetup& operator=(const PaperSetup&);
  // Sizes in points.
  double Width() const;
  double Height() const;

 private:
  struct Impl;
  std::shared_ptr<Impl> impl_;
  friend struct PaperAccess;
};

// Where the pages come from: a PDF file, its pages either laid out for the
// paper already (drawn as they are) or a document's own (each fitted into the
// paper's printable area).
struct PrintPages {
  std::string pdf_path;
  bool fit = false;
};

// Above each page the title (left) and address (right); below, the date
// (left) and "n / m" (right), in the margins.
struct PrintDecor {
  std::string title, address, date;
  std::function<std::string(int page, int pages)> page_of_pages;
};

// A switch in the dialog's extra tab.
struct PrintSwitch {
  std::string label;
  bool on = false;
  std::function<void(bool on)> toggled;
};

struct PrintJob {
  std::string tab_label;  // the extra tab's name
  std::vector<PrintSwitch> switches;
  // Once the paper is known (a print or a preview): makes the pages and
  // answers through ready; nothing ends the print unprinted.
  std::function<void(const PaperSetup& paper, std::function<void(std::optional<PrintPages>)> ready)> prepare;
  // The header and footer to draw now, or nothing; read at each page.
  std::function<std::optional<PrintDecor>()> decor;
  // The end, once: whether the pages went to the printer.
  std::function<void(bool printed)> done;
};

// Shows the print dialog over parent; returns at once.
void RunPrintDialog(PrintJob job, Window* parent);
// Prints to a PDF file through GTK's print-to-file printer, without a dialog.
void PrintJobToFile(PrintJob job, const std::string& path);

namespace testing {
// The print dialog as a test works it: the extra tab's real switches, and
// the dialog's two ends.
class PrintDialogStandIn {
 public:
  virtual ~PrintDialogStandIn() = default;
  virtual std::string TabLabel() const = 0;
  virtual int SwitchCount() const = 0;
  virtual std::string SwitchLabel(int index) const = 0;
  virtual bool SwitchOn(int index) const = 0;
  // Clicks the switch, as the user would.
  virtual void Click(int index) = 0;
  // Prints to a PDF file through the print-to-file printer.
  virtual void PrintToFile(const std::string& path) = 0;
  virtual void Cancel() = 0;
  // The tab's face as the dialog shows it, painted offscreen in the present look.
  virtual Picture Painted() = 0;
};
// While set, RunPrintDialog shows nothing and hands its dialog to the hook.
void SetPrintDialogHook(std::function<void(std::shared_ptr<PrintDialogStandIn>)> hook);
}  // namespace testing

}  // namespace platform
