#include "devtools/read_aloud.h"

namespace ReadAloud {

// Reading aloud comes with the page tools.
void StopReading() {}
bool IsSpeakingTab(const BrowserTab*) { return false; }
bool IsSpeaking() { return false; }

}  // namespace ReadAloud
