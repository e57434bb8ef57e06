#include "pageservices/zelto_link.h"

#include <cstdint>

#include "platform/files.h"
#include "platform/launcher.h"
#include "platform/loop.h"

namespace ZeltoLink {
namespace {

constexpr std::int64_t kAnswerMicros = 20'000'000;
bool answer = false;
std::int64_t answered_at = -1;

}  // namespace

bool IsInstalled() {
  const std::int64_t now = platform::MonotonicMicros();
  if (answered_at < 0 || now - answered_at >= kAnswerMicros) {
    answer = platform::ApplicationInstalled("dorv-zelto");
    answered_at = now;
  }
  return answer;
}

void CleanTemp() {
  namespace files = platform::files;
  auto folder = files::TempFolder() / "RezuVid-PDF";
  for (const auto& entry : files::List(folder))
    if (!entry.is_directory) files::Delete(folder / entry.name);
}

}  // namespace ZeltoLink
