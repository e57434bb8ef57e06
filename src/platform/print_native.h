#pragma once
// Platform-internal: the GTK page setup behind a PaperSetup. Only
// src/platform/*.cpp include this header.

#include <gtk/gtk.h>

#include <string>

#include "platform/print_job.h"

namespace platform {

struct PaperAccess {
  static GtkPageSetup* SetupOf(const PaperSetup& paper);
  // A paper holding a copy of setup.
  static PaperSetup From(GtkPageSetup* setup);
};

// The name of GTK's print-to-file printer, found by its backend: the name it
// shows is translated into the user's language. Empty when there is none.
std::string FilePrinterName();

}  // namespace platform
