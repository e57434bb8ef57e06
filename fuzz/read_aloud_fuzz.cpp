// The page's answer to the read-aloud script: JSON or plain text. What is read
// is trimmed, 3 to 60,000 characters, valid UTF-8 when it came as JSON, and
// the language is two lower-case letters or nothing; the language is then
// looked up in a voice list made of the same bytes.
#include <glib.h>

#include <algorithm>
#include <cstdlib>

#include "core/text.h"
#include "devtools/read_aloud.h"
#include "fuzz_home.h"

namespace {

bool ValidUTF8(std::string text) {
  std::erase(text, '\0');
  return g_utf8_validate_len(text.data(), text.size(), nullptr);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string answer(fuzzhome::Bytes(data, size));
  const std::optional<ReadAloud::Reading> reading = ReadAloud::ReadingOf(answer);
  if (!reading) return 0;
  const std::string& text = reading->text;
  const bool valid = ValidUTF8(text);
  if (Text::Trim(text) != text || (answer[0] == '{' && !valid)) std::abort();
  // Characters are counted in valid text; the page's plain text always is.
  if (valid && (fuzzhome::CodePoints(text) < 3 || fuzzhome::CodePoints(text) > 60000)) std::abort();
  if (text.size() < 3 || text.size() > 4 * 60000) std::abort();
  const std::string& language = reading->language;
  const auto letter = [](char c) { return c >= 'a' && c <= 'z'; };
  if (!language.empty() && (language.size() != 2 || !std::all_of(language.begin(), language.end(), letter)))
    std::abort();
  ReadAloud::ListHasLanguage(answer, language);
  return 0;
}
