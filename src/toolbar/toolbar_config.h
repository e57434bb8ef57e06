#pragma once
// The configurable part of the toolbar: which items it holds, in which order.
// The list lives in Settings::Look().ToolbarItems as lower-case kinds joined by ","
// ("nav,home,addr"); an empty value means the user never changed it. Every
// reader goes through Current, which cleans what it finds.

#include <string>
#include <vector>

class ToolbarEditWindow;

namespace ToolbarConfig {

// The eleven configurable kinds, in palette order.
std::vector<std::string> AllKinds();
// "nav", "home", "addr".
std::vector<std::string> DefaultItems();
// "nav" and "zoom" stand for two buttons each.
bool IsPair(const std::string& kind);
// The translated label of a configurable or fixed kind; any other word unchanged.
std::string ItemName(const std::string& kind);
// The list in force: known kinds in stored order, each once, lower case; the
// default list when the value is empty or lacks "addr". Never writes.
std::vector<std::string> Current();
// The kinds joined by "," as the setting stores them.
std::string Join(const std::vector<std::string>& items);
// Stores the list as given, saves the settings and has every main window lay
// its toolbar out again.
void Store(const std::vector<std::string>& items);

// The one open toolbar editor, or null.
extern ToolbarEditWindow* EditorWin;

}  // namespace ToolbarConfig
