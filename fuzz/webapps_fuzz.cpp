// The web apps' list "webapps.txt" and a web app's identity file: the first
// byte picks the reader, the rest is the file. What is read and written back
// reads the same again.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdlib>

#include "fuzz_home.h"
#include "webapps/webapps.h"

namespace {

// A last line with no line feed may end its last field in a CR, which a
// line feed written after it turns into a line end.
std::string WithoutLastCR(std::string field) {
  if (!field.empty() && field.back() == '\r') field.pop_back();
  return field;
}

bool SameRows(const std::vector<WebApps::ListRow>& a, const std::vector<WebApps::ListRow>& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (a[i].id != b[i].id || a[i].name != b[i].name || a[i].url != b[i].url ||
        WithoutLastCR(a[i].file) != WithoutLastCR(b[i].file))
      return false;
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzzhome::Root();
  FuzzedDataProvider in(data, size);
  const bool identity = in.ConsumeBool();
  const std::string text = in.ConsumeRemainingBytesAsString();
  if (identity) {
    const WebApps::Identity read = WebApps::ParseIdentity(text);
    const WebApps::Identity again = WebApps::ParseIdentity(WebApps::IdentityText(read));
    if (again.id != read.id || again.name != read.name || again.url != read.url || again.version != read.version)
      std::abort();
    return 0;
  }
  // The list as the program reads it from the data folder, and saved back.
  fuzzhome::WriteDataFile("webapps.txt", text);
  WebApps::testing::Reset();
  const int count = WebApps::Count();
  const WebApps::InstalledList& list = WebApps::Installed();
  if (list.names.size() != static_cast<std::size_t>(count) || list.urls.size() != list.ids.size() ||
      list.files.size() != list.ids.size())
    std::abort();
  const std::vector<WebApps::ListRow> rows = WebApps::ParseList(text);
  if (!SameRows(WebApps::ParseList(WebApps::ListText(rows)), rows)) std::abort();
  return 0;
}
