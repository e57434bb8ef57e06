#pragma once
// Where the web processes paint pages. On a machine whose OpenGL can only be
// Mesa's software rasterizer, painting through it runs every tile through
// LLVM-compiled shaders: slower than the engine's own processor painting, and
// each web process compiles them anew. The web views still composite with
// OpenGL (transforms, filters, video), only their tiles are painted apart.

#include <optional>
#include <string>

namespace platform::web_painting {

inline constexpr char kProcessorPaintingVariable[] = "WEBKIT_SKIA_ENABLE_CPU_RENDERING";

// What the choice rests on, as read off the machine.
struct Machine {
  bool has_gpu_device = false;                      // a render node, or NVIDIA's own device
  std::optional<std::string> always_software;       // LIBGL_ALWAYS_SOFTWARE
  std::optional<std::string> gallium_driver;        // GALLIUM_DRIVER
  std::optional<std::string> painting_already_set;  // kProcessorPaintingVariable, set by the user
};

// True when pages should be painted by the processor: OpenGL here can only be
// software, and the user has not chosen either way.
bool PaintOnProcessor(const Machine& machine);

Machine ReadMachine();

// For main(), before any thread or web process starts: sets the variable the
// web processes inherit when PaintOnProcessor(ReadMachine()).
void Choose();

}  // namespace platform::web_painting
