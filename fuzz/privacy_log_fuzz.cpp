// The tracker log "privacy-log.txt" as a new run reads it; what it keeps is
// written back and read again unchanged, and counting goes on from it.
#include <cstdlib>
#include <vector>

#include "fuzz_home.h"
#include "platform/loop.h"
#include "privacy/privacy_log.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzzhome::Root();
  // A fixed day, so that the seeds' rows stay within the kept days.
  static const bool clock = (platform::virtual_clock::Enable(20000 * 86400.0 + 43200), true);
  (void)clock;
  fuzzhome::WriteDataFile("privacy-log.txt", fuzzhome::Bytes(data, size));
  PrivacyLog::testing::Reset();
  PrivacyLog::WeekFor("");
  PrivacyLog::WeekFor("shop.test");
  PrivacyLog::TopSites(3);
  const std::vector<PrivacyLog::Row> read = PrivacyLog::Rows();
  PrivacyLog::Save();
  PrivacyLog::testing::Reset();
  PrivacyLog::Load();
  const std::vector<PrivacyLog::Row>& again = PrivacyLog::Rows();
  if (again.size() != read.size()) std::abort();
  for (std::size_t i = 0; i < read.size(); ++i) {
    if (again[i].site != read[i].site) std::abort();
    if (again[i].day != read[i].day || again[i].count != read[i].count) std::abort();
  }
  PrivacyLog::Record("https://www.shop.test/");
  PrivacyLog::Flush();
  PrivacyLog::testing::Reset();
  return 0;
}
