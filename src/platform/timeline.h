#pragma once
// The program's own steps, noted for the benchmark that lines them up with
// what the screen shows: with $DORV_TIMELINE naming a file, each note is
// appended to it as monotonic milliseconds and the step's name; else nothing.

#include <string>

namespace platform::timeline {

bool On();
void Note(const char* step);
// The first call with a step's name only: a start-up step that later views repeat. True when noted now.
bool NoteOnce(const char* step);

// Tests: the notes go to path from now on ("" for none), each step noted once anew.
void WriteToForTests(const std::string& path);

}  // namespace platform::timeline
