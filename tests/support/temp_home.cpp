/*
 * Gives a test its own folders and environment, and checks files that a background worker writes.
 * TempHome makes the folders, then points the variables at them through EnvironmentChange, which
 * puts the old values back at the end. ReadText and Exists wait for the worker first, while
 * OnDiskWhileWritesHeld looks at the disk with the worker stopped; ExpectWrittenByTheWorker uses
 * both views to show that a change is written later, not at once.
 */
#include "support/temp_home.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "core/list_files.h"

namespace testsupport {

namespace fs = std::filesystem;

void EnvironmentChange::Save(const std::string& name) {
  // The first value seen is the one kept: setting HOME twice still restores what it was before the
  // first.
  if (saved_.count(name)) return;
  const char* old = std::getenv(name.c_str());
  // Copied, since setenv may invalidate getenv's pointer. Nothing means unset, which differs from
  // set but empty.
  saved_[name] = old ? std::optional<std::string>(old) : std::nullopt;
}

void EnvironmentChange::Set(const std::string& name, const std::string& value) {
  Save(name);
  setenv(name.c_str(), value.c_str(), 1);
}

void EnvironmentChange::Unset(const std::string& name) {
  Save(name);
  unsetenv(name.c_str());
}

EnvironmentChange::~EnvironmentChange() {
  for (const auto& [name, value] : saved_) {
    if (value)
      setenv(name.c_str(), value->c_str(), 1);
    else
      unsetenv(name.c_str());
  }
}

TempHome::TempHome() {
  std::string tmpl = (fs::temp_directory_path() / "dorv-test-XXXXXX").string();
  // mkdtemp replaces the X's in place, so tmpl holds the real path only after this.
  if (!mkdtemp(tmpl.data())) throw std::runtime_error("mkdtemp failed");
  root_ = tmpl;
  fs::create_directories(Home() / ".config");
  fs::create_directories(Home() / ".cache");
  fs::create_directories(DataHome());
  fs::create_directories(RuntimeDir());
  chmod(RuntimeDir().c_str(), 0700);
  const std::map<std::string, std::string> vars = {
      {"HOME", Home().string()},
      {"XDG_DATA_HOME", DataHome().string()},
      {"XDG_CONFIG_HOME", (Home() / ".config").string()},
      {"XDG_CACHE_HOME", (Home() / ".cache").string()},
      {"XDG_RUNTIME_DIR", RuntimeDir().string()},
      // Not made: a test that wants a cloud folder makes it.
      {"DORV_CLOUD_DIR", (Home() / "Cloud").string()},
  };
  // Set last, so a failure while making the folders leaves the environment untouched.
  for (const auto& [name, value] : vars) environment_.Set(name, value);
}

// This body runs before environment_ is destroyed, so the variables still name this home during
// the flush.
TempHome::~TempHome() {
  // Saves still on their way into this home end before it goes.
  Settings::FlushDataFileWrites();
  std::error_code ec;
  // A test may have taken rights from the root folder. Errors go to ec, as a destructor must not
  // throw.
  fs::permissions(root_, fs::perms::owner_all, fs::perm_options::add, ec);
  fs::remove_all(root_, ec);
}

void WriteText(const fs::path& path, const std::string& text) {
  fs::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary);
  out << text;
}

// A missing file reads as empty text; Exists tells the two apart.
std::string ReadText(const fs::path& path) {
  // A file saved off the loop is read as the disk has it once written.
  Settings::testing::WaitForDataFileWrites();
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

bool Exists(const fs::path& path) {
  Settings::testing::WaitForDataFileWrites();
  return fs::exists(path);
}

std::optional<std::string> OnDiskWhileWritesHeld(const fs::path& path, const std::optional<std::string>& before,
                                                 const std::function<void()>& change) {
  // An earlier save landing later would overwrite the starting file.
  Settings::testing::WaitForDataFileWrites();
  fs::remove(path);
  if (before) WriteText(path, *before);
  Settings::testing::HoldDataFileWrites(true);
  change();
  std::optional<std::string> now;
  // Read directly, because ReadText would wait for the very writes being held.
  if (fs::exists(path)) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    now = text.str();
  }
  Settings::testing::HoldDataFileWrites(false);
  return now;
}

void ExpectWrittenByTheWorker(const fs::path& path, const std::vector<HeldWrite>& cases,
                              const std::function<void()>& reset) {
  for (const HeldWrite& c : cases) {
    SCOPED_TRACE(c.name);
    reset();
    // A null before must not reach std::string's constructor.
    const auto before = c.before ? std::optional<std::string>(c.before) : std::nullopt;
    EXPECT_EQ(OnDiskWhileWritesHeld(path, before, c.change), before);
    const std::string written = ReadText(path);
    if (c.whole)
      EXPECT_EQ(written, c.written);
    else
      EXPECT_EQ(written.rfind(c.written, 0), 0u) << written;
  }
}

}  // namespace testsupport
