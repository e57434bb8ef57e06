// The settings file "reglages.txt" as a new run reads it.
#include "core/setting_values.h"
#include "core/settings.h"
#include "fuzz_home.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzzhome::Root();
  fuzzhome::WriteDataFile("reglages.txt", fuzzhome::Bytes(data, size));
  Settings::Current().Loaded = false;
  Settings::Load();
  return 0;
}
