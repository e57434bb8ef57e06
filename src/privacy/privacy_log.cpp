#include "privacy/privacy_log.h"

namespace PrivacyLog {

// The tracker log comes with the privacy work.
void Record(const std::string&) {}

}  // namespace PrivacyLog
