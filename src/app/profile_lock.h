#pragma once
// One program writes a data folder at a time, whatever the session bus says:
// the browser holds a lock on a file in the folder for its whole run (a web
// app one in its own folder there). A start that finds the lock held by another
// process, which no bus could reach, writes nothing and ends.

#include <filesystem>

namespace ProfileLock {

// The file whose lock this process mode takes.
std::filesystem::path LockFile();
enum class Taken {
  Yes,
  InUse,        // another process holds it
  NotWritable,  // the data folder cannot be written (nor the lock made)
};
// Takes the lock for the rest of the run (a second call keeps it).
Taken Take();

}  // namespace ProfileLock
