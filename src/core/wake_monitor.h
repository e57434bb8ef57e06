#pragma once
// Notices that the machine slept: a tick due every 3 s that finds more than
// 12 s of wall-clock time gone asks every main window to recover its tabs,
// 3, 10 and 25 s later.

namespace WakeMonitor {

void Start();    // once; later calls do nothing
void Tick();     // target of the 3 s tick
void Recover();  // target of the recovery timers

}  // namespace WakeMonitor
