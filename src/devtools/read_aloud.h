#pragma once
// Reading a page aloud.

class BrowserTab;

namespace ReadAloud {

// Whether a reading runs that was started for that tab.
bool IsSpeakingTab(const BrowserTab* tab);
// Whether a page is being read aloud.
bool IsSpeaking();

// Stops a page being read aloud; nothing when nothing is being read.
void StopReading();

}  // namespace ReadAloud
