#pragma once
// Reading a page aloud.

class BrowserTab;

namespace ReadAloud {

// Stops a page being read aloud; nothing when nothing is being read.
void StopReading();
// Whether a reading runs and was started for that tab.
bool IsSpeakingTab(const BrowserTab* tab);

}  // namespace ReadAloud
