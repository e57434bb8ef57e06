#include "core/data_folder.h"

#include "platform/files.h"

namespace Settings {

namespace fs = std::filesystem;
namespace files = platform::files;

fs::path DataFolder() {
  fs::path root = files::DataRoot();
  fs::path folder = root / "RezuVid";
  if (!files::Exists(folder)) {
    fs::path older = root / "NavigateurQelvo";
    if (files::IsDirectory(older)) files::Move(older, folder);
  }
  // The folder holds the user's history and logins: for the user's eyes only.
  if (!files::IsDirectory(folder)) files::MakeFolder(folder, true);
  return folder;
}

}  // namespace Settings
