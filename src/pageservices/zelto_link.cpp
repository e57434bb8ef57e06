#include "pageservices/zelto_link.h"

#include "platform/files.h"

namespace ZeltoLink {

void CleanTemp() {
  namespace files = platform::files;
  auto folder = files::TempFolder() / "RezuVid-PDF";
  for (const auto& entry : files::List(folder))
    if (!entry.is_directory) files::Delete(folder / entry.name);
}

}  // namespace ZeltoLink
