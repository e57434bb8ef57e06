#pragma once
// The error log "journal-erreurs.txt" in the data folder: one entry per
// unhandled error, appended; the file starts over once it passes 200,000 bytes.

#include <string>

#include "platform/guard.h"

namespace ErrorLog {

constexpr const char* kFileName = "journal-erreurs.txt";
constexpr long long kMaxBytes = 200000;

// The entry's text: the header line, then one line per stack frame.
std::string FormatEntry(const platform::CaughtError& error, double wall_seconds);

// Appends one entry; false when it could not be written (nothing is reported).
bool Append(const platform::CaughtError& error);

// Makes every error caught by the platform's callback guard land in the log.
void Install();

}  // namespace ErrorLog
