#pragma once
// Notices that the machine slept: when the wall clock jumps more than 12 s
// ahead of the monotonic one (it runs on during a sleep, the monotonic one does
// not), every main window is asked to recover its tabs, 3, 10 and 25 s later.
// Nothing runs between two jumps.

namespace WakeMonitor {

void Start();    // once; later calls do nothing
void Jumped();   // told of each jump of the wall clock
void Recover();  // target of the recovery timers

}  // namespace WakeMonitor
