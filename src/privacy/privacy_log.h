#pragma once
// Per-day counts of blocked trackers.

#include <string>

namespace PrivacyLog {

// Counts one blocked tracker for today and the site of an http or https address.
void Record(const std::string& url);

}  // namespace PrivacyLog
