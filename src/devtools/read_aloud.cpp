#include "devtools/read_aloud.h"

namespace ReadAloud {

// Reading aloud comes with the page tools; until then nothing is ever read.
void StopReading() {}

bool IsSpeakingTab(const BrowserTab*) { return false; }

}  // namespace ReadAloud
