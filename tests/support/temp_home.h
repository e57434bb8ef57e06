#pragma once
// A throw-away home for one test: HOME and the XDG folders point into a fresh
// temporary folder that is removed afterwards, so nothing touches the real home.

#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace testsupport {

// Environment variables set for a while: each is put back as it was (or
// unset) when this goes.
class EnvironmentChange {
 public:
  EnvironmentChange() = default;
  ~EnvironmentChange();
  EnvironmentChange(const EnvironmentChange&) = delete;
  EnvironmentChange& operator=(const EnvironmentChange&) = delete;
  void Set(const std::string& name, const std::string& value);
  void Unset(const std::string& name);

 private:
  void Save(const std::string& name);
  std::map<std::string, std::optional<std::string>> saved_;
};

class TempHome {
 public:
  TempHome();
  ~TempHome();
  TempHome(const TempHome&) = delete;
  TempHome& operator=(const TempHome&) = delete;

  const std::filesystem::path& Root() const { return root_; }
  std::filesystem::path Home() const { return root_ / "home"; }
  std::filesystem::path DataHome() const { return root_ / "home/.local/share"; }
  std::filesystem::path RuntimeDir() const { return root_ / "run"; }

 private:
  std::filesystem::path root_;
  EnvironmentChange environment_;
};

// Writes a file (creating its folders) for fixtures.
void WriteText(const std::filesystem::path& path, const std::string& text);
// The file's bytes once every save handed to the writing worker is on the disk.
std::string ReadText(const std::filesystem::path& path);
// Whether the file is there once every save handed to that worker is on the disk.
bool Exists(const std::filesystem::path& path);
// The file as the disk holds it once change() has run with the writing
// worker held, as a slow disk holds it: nothing when there is no file. It
// first holds `before` (no file when nothing), once the writes on their way
// have ended. The worker is let go before this returns.
std::optional<std::string> OnDiskWhileWritesHeld(const std::filesystem::path& path,
                                                 const std::optional<std::string>& before,
                                                 const std::function<void()>& change);
// A change a store writes by that worker: the file before it (no file for
// nullptr), the change, and the file once written, whole or its beginning.
struct HeldWrite {
  const char* name;
  const char* before;
  std::function<void()> change;
  const char* written;
  bool whole = true;
};
// For each case, after reset(): while the worker is held the old file stays
// as it was, and once let go the file is the one written.
void ExpectWrittenByTheWorker(const std::filesystem::path& path, const std::vector<HeldWrite>& cases,
                              const std::function<void()>& reset);

}  // namespace testsupport
