#include "platform/log.h"

#include <glib.h>

namespace platform {

void LogNote(const std::string& text) { g_log("dorv-web", G_LOG_LEVEL_MESSAGE, "%s", text.c_str()); }

}  // namespace platform
