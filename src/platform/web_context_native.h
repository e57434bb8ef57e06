#pragma once
// The WebKit side of a WebContext, for the files of the platform that work on it.

#include <webkit2/webkit2.h>

#include "platform/gobject_ref.h"
#include "platform/webview.h"

namespace platform {

struct WebContext::Impl {
  GRef<WebKitWebContext> context;
  bool ephemeral = false;
};

}  // namespace platform
