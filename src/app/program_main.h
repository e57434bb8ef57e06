#pragma once
// The whole of the program's main(): shared with builds of it that differ only
// in what they set before it runs.

int RunProgram(int argc, char** argv);
