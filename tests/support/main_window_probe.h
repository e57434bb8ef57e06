#pragma once
// What tests read of a window that its callers never need: the queue of
// page commands and the state of its components.

#include <cstddef>

#include "addressbar/address_bar.h"
#include "autofill/login_watch.h"
#include "autofill/save_card.h"
#include "commands/page_bars.h"
#include "favorites_ui/favorites_bar.h"
#include "newtab/ready_start_page.h"
#include "pageservices/pdf_bar.h"
#include "tabs/split_view.h"
#include "tabs/tab_overview.h"
#include "tabs/tab_strip.h"
#include "toolbar/toolbar.h"
#include "window/main_window.h"
#include "window/window_parts.h"

struct MainWindowProbe {
  static std::size_t PageCommandsWaiting(const MainWindow& w) { return w.page_commands_.Size(); }
  static FavoritesBar& FavBar(MainWindow& w) { return w.parts_->FavBar(); }
  static Toolbar& Tools(MainWindow& w) { return w.parts_->Tools(); }
  static AddressBar& Address(MainWindow& w) { return w.parts_->Address(); }
  static PageBars& Bars(MainWindow& w) { return w.parts_->Bars(); }
  static PdfBar& Pdf(MainWindow& w) { return w.parts_->Pdf(); }
  static LoginWatch& Login(MainWindow& w) { return w.parts_->Login(); }
  static SaveCard& Save(MainWindow& w) { return w.parts_->Save(); }
  static TabOverview& Overview(MainWindow& w) { return w.parts_->Overview(); }
  static SplitView& Split(MainWindow& w) { return w.parts_->Split(); }
  static TabStrip& Strip(MainWindow& w) { return w.parts_->Strip(); }
  static BrowserTab* ReadyStartPage(const MainWindow& w) { return w.parts_->ReadyStart().Ready(); }
};
