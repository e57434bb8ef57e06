// The address capsule (addressbar/address_bar) as the tab list reaches it.
#include "addressbar/address_bar.h"
#include "window/main_window.h"
#include "window/window_parts.h"

AddressTyping& MainWindow::Address() { return parts_->Address(); }
