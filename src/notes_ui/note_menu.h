#pragma once
// The note tool's menu: the four highlight colours and a highlight with a note.

#include <vector>

#include "platform/popup_menu.h"

namespace NoteMenu {

// Built anew at each opening; every item is enabled, the commands check the page.
std::vector<platform::popup::Item> Items();

}  // namespace NoteMenu
