#pragma once
// The public suffix list (libpsl): which domains hand out names to others.

#include <string_view>

namespace platform::public_suffix {

// Loads the newest list on the machine (the system file or libpsl's own copy),
// once per run; later calls do nothing.
void Load();

// True when the text, lower case and of two or more labels, is a suffix under
// which names are registered ("co.uk", "github.io", any name under "*.ck").
// Rules of a single label are never consulted: the caller decides for those.
bool IsListed(std::string_view suffix);

}  // namespace platform::public_suffix
