// A page title as the tab reads it: a title message split into kind and
// payload, and the payload read the way each kind reads it.
#include "core/host_key.h"
#include "core/text.h"
#include "downloads/download_manager.h"
#include "fuzz_home.h"
#include "pageservices/page_capture.h"
#include "tab/page_signals.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string raw(fuzzhome::Bytes(data, size));
  for (const std::string& title : {raw, std::string(PageSignals::kTitleMarker) + raw}) {
    const auto message = PageSignals::ParseTitle(title);
    if (!message) continue;
    const std::string& payload = message->payload;
    Text::LeftChars(payload, 2000);
    DownloadManager::ShortURL(payload);
    Vault::HostOfURL(payload);
    PageCapture::ParseSize(payload);
  }
  return 0;
}
