// A settings value that came from another machine: the key picked from the
// synced keys (or taken as it came), the value as it came.
#include <fuzzer/FuzzedDataProvider.h>

#include "core/synced_values.h"
#include "fuzz_home.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzzhome::Root();
  static const char* const kKeys[] = {"home",     "engine",   "zoom",    "startup",   "ua",          "theme",
                                      "favbar",   "weather",  "ntcfg",   "blockads",  "httpsonly",   "tabsleep",
                                      "notifask", "suggest",  "keephist", "vaultlock", "tabsleepmin", "nosave",
                                      "toolbar",  "askdl",    "showdl",  "prhead",    "prbg",        "sitezoom"};
  FuzzedDataProvider in(data, size);
  const std::size_t pick = in.ConsumeIntegralInRange<std::size_t>(0, std::size(kKeys));
  const std::string key = pick < std::size(kKeys) ? kKeys[pick] : in.ConsumeRandomLengthString(32);
  const std::string value = in.ConsumeRemainingBytesAsString();
  Settings::ApplySyncedValue(key, value);
  Settings::SyncedValue(key);
  return 0;
}
