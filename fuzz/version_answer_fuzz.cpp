// A downloaded program's answer to --version as the updater reads it: one
// line, the identifier and the version without blanks around them; this
// program's own answer, whatever follows it, reads as itself.
#include <cstdlib>

#include "core/text.h"
#include "fuzz_home.h"
#include "updater/update_package.h"

namespace {

bool Bare(const std::string& text) { return text.find('\n') == std::string::npos && Text::Trim(text) == text; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string output(fuzzhome::Bytes(data, size));
  const Updater::VersionAnswer answer = Updater::ParseVersionAnswer(output);
  if (!Bare(answer.identifier) || !Bare(answer.version)) std::abort();
  if (answer.identifier.find(' ') != std::string::npos) std::abort();
  if (answer.identifier.empty() && !answer.version.empty()) std::abort();
  const Updater::VersionAnswer own = Updater::ParseVersionAnswer(Updater::OwnVersionAnswer() + "\n" + output);
  const Updater::VersionAnswer expected = Updater::ParseVersionAnswer(Updater::OwnVersionAnswer());
  if (own.identifier != expected.identifier || own.version != expected.version || own.version.empty()) std::abort();
  return 0;
}
