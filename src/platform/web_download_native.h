#pragma once
// Platform-internal: the web view hands WebKit's downloads to WebDownload.

#include <webkit2/webkit2.h>

#include <functional>
#include <memory>

#include "platform/web_download.h"

namespace platform {

struct WebDownloadAccess {
  // Takes over a download WebKit has started; once its answer is known,
  // hand_over gets the handle (a handle it does not keep stops the transfer).
  static void Watch(WebKitDownload* download, std::function<void(std::shared_ptr<WebDownload>)> hand_over);
};

}  // namespace platform
