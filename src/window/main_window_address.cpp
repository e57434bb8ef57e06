// The window's forwarders to its address capsule (addressbar/address_bar).
#include "addressbar/address_bar.h"
#include "window/main_window.h"
#include "window/window_parts.h"

bool MainWindow::AddressEditing() { return parts_->Address().Editing(); }

void MainWindow::EndAddressEditing() { parts_->Address().EndEditing(); }
