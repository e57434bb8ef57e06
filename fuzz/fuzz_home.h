#pragma once
// A throw-away home for a fuzz program: HOME and the XDG folders point into a
// folder made once per process, so that the readers of data files read what
// the target wrote there and nothing touches the real home.

#include <stdlib.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "core/settings.h"

namespace fuzzhome {

namespace fs = std::filesystem;

// Never destroyed, so that the exit handler that removes it can still name it.
inline const fs::path& Root() {
  static const fs::path* root = [] {
    std::string pattern = (fs::temp_directory_path() / "dorv-fuzz-XXXXXX").string();
    if (!mkdtemp(pattern.data())) {
      std::perror("mkdtemp");
      std::abort();
    }
    const fs::path r = pattern;
    for (const char* folder : {"home/.local/share", "home/.config", "run", "work"})
      fs::create_directories(r / folder);
    fs::permissions(r / "run", fs::perms::owner_all, fs::perm_options::replace);
    setenv("HOME", (r / "home").c_str(), 1);
    setenv("XDG_DATA_HOME", (r / "home/.local/share").c_str(), 1);
    setenv("XDG_CONFIG_HOME", (r / "home/.config").c_str(), 1);
    setenv("XDG_RUNTIME_DIR", (r / "run").c_str(), 1);
    std::atexit([] {
      Settings::FlushDataFileWrites();  // a save still on the worker would write into a removed folder
      std::error_code ec;
      fs::remove_all(Root(), ec);
    });
    return new fs::path(r);
  }();
  return *root;
}

// A folder of the home for the target's own files.
inline fs::path Work() { return Root() / "work"; }

inline void WriteFile(const fs::path& path, std::string_view bytes) {
  fs::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Puts bytes into the data folder under name.
inline void WriteDataFile(const std::string& name, std::string_view bytes) {
  WriteFile(Settings::DataFolder() / name, bytes);
}

// Every from in text replaced by to.
inline std::string Replaced(std::string text, const std::string& from, const std::string& to) {
  for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
  return text;
}

// The characters (UTF-8 lead bytes) of the text.
inline std::size_t CodePoints(std::string_view text) {
  std::size_t n = 0;
  for (char c : text) n += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  return n;
}

inline std::string_view Bytes(const std::uint8_t* data, std::size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}

}  // namespace fuzzhome
