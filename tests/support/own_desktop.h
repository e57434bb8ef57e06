#pragma once
// A desktop of the test's own: the system data and config folders are
// replaced by folders in the test's home that show everything of the
// machine's (icons, MIME types, schemas...) but its launchers and its default
// applications, so that the programs installed here never reach a test. GLib
// fixes these folders at first use: made before anything of GLib runs (a
// fixture's first base), in a folder of its own that goes with it.

#include <filesystem>

#include "support/temp_home.h"

namespace testsupport {

class OwnDesktop {
 public:
  OwnDesktop();
  ~OwnDesktop();
  OwnDesktop(const OwnDesktop&) = delete;
  OwnDesktop& operator=(const OwnDesktop&) = delete;

  // Where the test puts launchers the whole desktop sees (a system folder's "applications").
  std::filesystem::path Applications() const { return data_ / "applications"; }

 private:
  std::filesystem::path root_, data_;
  EnvironmentChange environment_;
};

}  // namespace testsupport
