// The list files of the data folder: the first byte picks the file, the rest
// is its text, read by that file's own reader.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdlib>

#include "core/history_store.h"
#include "core/list_files.h"
#include "core/site_lists.h"
#include "profile/profile.h"
#include "fuzz_home.h"
#include "siteperms/site_perm_store.h"
#include "siteperms/site_perms.h"
#include "window/window_frame.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzzhome::Root();
  FuzzedDataProvider in(data, size);
  const int kind = in.ConsumeIntegralInRange(0, 7);
  if (kind == 5) {
    // Two files read together: the titles and addresses, then their dates.
    const std::string list = in.ConsumeRandomLengthString(size);
    fuzzhome::WriteDataFile("historique.txt", list);
    fuzzhome::WriteDataFile("historique-dates.txt", in.ConsumeRemainingBytesAsString());
    Settings::History().Load();
    if (Settings::History().Times().size() != Settings::History().URLs().size()) std::abort();
    return 0;
  }
  const std::string text = in.ConsumeRemainingBytesAsString();
  switch (kind) {
    case 0:
      fuzzhome::WriteDataFile("session.txt", text);
      Settings::SessionURLs();
      break;
    case 1:
      fuzzhome::WriteDataFile("epingles.txt", text);
      Settings::LoadPinned();
      break;
    case 2:
      fuzzhome::WriteDataFile("sites-www.txt", text);
      Settings::Sites().WwwOnlyLoaded = false;
      Settings::Sites().WwwOnlyHosts.clear();
      Settings::WwwOnlyHas("www.example.test");
      break;
    case 3:
      fuzzhome::WriteDataFile("zoom-sites.txt", text);
      Settings::LoadSiteZoom();
      Settings::ZoomForURL("https://example.test/");
      break;
    case 4:
      fuzzhome::WriteDataFile(kFavoritesFile, text);
      Profile::Current().Favorites().Load();
      break;
    case 7: {
      fuzzhome::WriteDataFile("permissions-sites.txt", text);
      SitePerms::testing::Unload();
      SitePerms::StateJS();
      SitePerms::DecidedOrigins();
      // Every row read has a code of four letters.
      for (const std::string& host : SitePerms::Hosts())
        for (const char* kind : {"c", "m", "l", "x"})
          if (SitePerms::Perm(host, kind).size() != 1) std::abort();
      break;
    }
    default:
      // A web app's window frame.
      WindowFrame::ParseAppFrame(text);
      break;
  }
  return 0;
}
