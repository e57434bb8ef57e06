#pragma once
// What tests read of a window that its callers never need: the queue of
// page commands, the state of its components and its own state, which tests
// also set where no operation of the window leads there.

#include <cstddef>
#include <optional>
#include <string>

#include "addressbar/address_bar.h"
#include "autofill/login_watch.h"
#include "autofill/save_card.h"
#include "commands/page_bars.h"
#include "favorites_ui/favorite_commands.h"
#include "favorites_ui/favorites_bar.h"
#include "pages/ready_page.h"
#include "pageservices/pdf_bar.h"
#include "tabs/split_view.h"
#include "tabs/tab_overview.h"
#include "tabs/tab_strip.h"
#include "toolbar/toolbar.h"
#include "window/main_window.h"
#include "window/window_parts.h"

struct MainWindowProbe {
  // The window's controls in their fixed design.
  static MainWindowDesign& Controls(MainWindow& w) { return w; }
  static const MainWindowDesign& Controls(const MainWindow& w) { return w; }
  static std::size_t PageCommandsWaiting(const MainWindow& w) { return w.page_commands_.Size(); }
  static FavoritesBar& FavBar(MainWindow& w) { return w.parts_->FavBar(); }
  static FavoriteCommands& Favorites(MainWindow& w) { return w.parts_->Favorites(); }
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
  // The page of that kind made ahead, null when there is none.
  static BrowserTab* ReadyPage(const MainWindow& w, WindowPages::Ahead page) {
    const ::ReadyPage* ready = w.pages_.Ready(page);
    return ready ? ready->Ready() : nullptr;
  }
  // A highlight stored from the window, as its page tools store one.
  static void AddHighlight(MainWindow& w, const std::string& url, const std::string& text) {
    w.AddHighlight(url, text, "y", "");
  }
  // The window taken into use again, as its activation tells it.
  static void Activated(MainWindow& w) { w.Event_Activated(); }
  static void Deactivated(MainWindow& w) { w.Event_Deactivated(); }
  static constexpr int kReleaseUnfocusedMs = MainWindow::kReleaseUnfocusedMs;
  static bool FrameSaveScheduled(const MainWindow& w) { return w.frame_save_.Scheduled(); }

  // The window's own state, read and set as its operations leave it.
  static bool PrivateClosing(const MainWindow& w) { return w.PrivateClosing; }
  static bool PrivateFailed(const MainWindow& w) { return w.PrivateFailed; }
  static void SetClosed(MainWindow& w, bool closed) { w.WindowClosed = closed; }
  static void MakeWebApp(MainWindow& w, const std::string& id, const std::string& name) {
    w.AppModeID = id;
    w.AppModeName = name;
  }
  static BrowserTab* PendingFavTab(const MainWindow& w) { return w.PendingFavTab; }
  static const std::string& ResponsiveKey(const MainWindow& w) { return w.ResponsiveKey; }
  static int ResponsiveW(const MainWindow& w) { return w.ResponsiveW; }
  static int ResponsiveH(const MainWindow& w) { return w.ResponsiveH; }
  static void SetResponsiveKey(MainWindow& w, const std::string& key) { w.ResponsiveKey = key; }
  static void SetResponsiveW(MainWindow& w, int width) { w.ResponsiveW = width; }
  static void SetOwnTitleBar(MainWindow& w, bool own) { w.TitleBarApplied = own; }
  static const std::optional<platform::Color>& OwnBackground(const MainWindow& w) { return w.OwnBackground; }
  static void SetOwnBackground(MainWindow& w, std::optional<platform::Color> color) { w.OwnBackground = color; }
};
