#pragma once
// Platform-internal: the GTK page setup behind a PaperSetup. Only
// src/platform/*.cpp include this header.

#include <gtk/gtk.h>

#include "platform/print_job.h"

namespace platform {

struct PaperAccess {
  static GtkPageSetup* SetupOf(const PaperSetup& paper);
  // A paper holding a copy of setup.
  static PaperSetup From(GtkPageSetup* setup);
};

}  // namespace platform
