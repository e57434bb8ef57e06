#pragma once
// What tests read of a window that its callers never need: the queues of
// page commands, the favorites bar's and the login cards' state.

#include <cstddef>

#include "autofill/login_watch.h"
#include "autofill/save_card.h"
#include "favorites_ui/favorites_bar.h"
#include "window/main_window.h"
#include "window/window_parts.h"

struct MainWindowProbe {
  static std::size_t PageCommandsWaiting(const MainWindow& w) { return w.fav_queue_.Size(); }
  static std::size_t OverviewWaiting(const MainWindow& w) { return w.overview_queue_.Size(); }
  static FavoritesBar& FavBar(MainWindow& w) { return w.parts_->FavBar(); }
  static LoginWatch& Login(MainWindow& w) { return w.parts_->Login(); }
  static SaveCard& Save(MainWindow& w) { return w.parts_->Save(); }
};
