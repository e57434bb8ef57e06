#pragma once
// Site icons: found in pages or fetched from sites, cached for the chrome.

class BrowserTab;

namespace Favicons {

// Looks for the icon of the site the tab shows.
void RequestFor(BrowserTab& tab);

}  // namespace Favicons
