/*
 * Decides from environment variables and device files whether web processes paint on the
 * processor, and passes the answer on through the environment. ReadMachine gathers the facts,
 * PaintOnProcessor judges them without reading anything itself, and Choose joins the two and sets
 * the variable.
 */
#include "platform/web_painting.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace platform::web_painting {

namespace {

std::optional<std::string> Variable(const char* name) {
  const char* value = std::getenv(name);
  if (!value) return std::nullopt;
  return std::string(value);
}

std::string Lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
  return text;
}

// Mesa reads LIBGL_ALWAYS_SOFTWARE as a boolean: set and not false.
bool SaysTrue(const std::optional<std::string>& value) {
  if (!value) return false;
  std::string v = Lower(*value);
  // So "No" and "0" are false, while "2" is true.
  return !(v.empty() || v == "0" || v == "false" || v == "no" || v == "n" || v == "f");
}

bool IsSoftwareDriver(const std::optional<std::string>& driver) {
  if (!driver) return false;
  std::string d = Lower(*driver);
  return d == "llvmpipe" || d == "softpipe" || d == "swr";
}

bool HasGpuDevice() {
  std::error_code error;
  // Without /dev/dri the error code is set and the loop runs zero times, so the NVIDIA check still
  // decides.
  for (const auto& entry : std::filesystem::directory_iterator("/dev/dri", error)) {
    if (entry.path().filename().string().rfind("renderD", 0) == 0) return true;
  }
  // NVIDIA's driver without its DRM module has no render node, yet its OpenGL is the card's.
  return std::filesystem::exists("/dev/nvidiactl", error);
}

}  // namespace

bool PaintOnProcessor(const Machine& machine) {
  // Set at all counts as chosen, even to 0 or an empty text, since Variable gives nullopt only for
  // an unset name.
  if (machine.painting_already_set) return false;
  if (SaysTrue(machine.always_software) || IsSoftwareDriver(machine.gallium_driver)) return true;
  return !machine.has_gpu_device;
}

Machine ReadMachine() {
  Machine machine;
  machine.has_gpu_device = HasGpuDevice();
  machine.always_software = Variable("LIBGL_ALWAYS_SOFTWARE");
  machine.gallium_driver = Variable("GALLIUM_DRIVER");
  machine.painting_already_set = Variable(kProcessorPaintingVariable);
  return machine;
}

void Choose() {
  if (PaintOnProcessor(ReadMachine())) setenv(kProcessorPaintingVariable, "1", 0);
}

}  // namespace platform::web_painting
