#include "importexport/importer.h"

#include "platform/files.h"

namespace Importer {
namespace {

constexpr std::size_t kStepsPerBreath = std::size_t{1} << 22;

std::size_t g_work = 0;
std::size_t g_since_breath = 0;
std::function<void()> g_breathe;

}  // namespace

std::size_t WorkCount() { return g_work; }

void AddWork(std::size_t steps) {
  g_work += steps;
  g_since_breath += steps;
  if (g_since_breath < kStepsPerBreath) return;
  g_since_breath = 0;
  if (g_breathe) g_breathe();
}

void SetBreather(std::function<void()> breathe) {
  g_breathe = std::move(breathe);
  g_since_breath = 0;
}

void CleanupTemp() {
  namespace files = platform::files;
  files::Delete(files::TempFolder() / "rezuvid_import_db");
  files::Delete(files::TempFolder() / "rezuvid_import_bm");
}

}  // namespace Importer
