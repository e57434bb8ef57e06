#pragma once
// Reading a page aloud.

namespace ReadAloud {

// Stops a page being read aloud; nothing when nothing is being read.
void StopReading();

}  // namespace ReadAloud
