// The developer text pages from any page answer: the resource table and the
// source page hold no "<" but those of their own markup, so nothing a page
// answers can become a tag of the text page.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdlib>
#include <string>

#include "devtools/text_pages.h"

namespace {

// The body without the builder's own tags; any "<" left came from the input.
std::string WithoutOwnTags(std::string body) {
  for (const char* tag : {"<td class='u'>", "<h1>", "</h1>", "<table>", "</table>", "<tr>", "</tr>", "<th>",
                          "</th>", "<td>", "</td>", "<pre>", "</pre>"}) {
    const std::string t = tag;
    for (std::size_t at = body.find(t); at != std::string::npos; at = body.find(t, at)) body.erase(at, t.size());
  }
  return body;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider in(data, size);
  const std::string url = in.ConsumeRandomLengthString(256);
  const std::string answer = in.ConsumeRemainingBytesAsString();
  const std::string table = TextPages::ResourcesBody(url, answer);
  if (WithoutOwnTags(table).find('<') != std::string::npos) std::abort();
  if (table.rfind("</table>") != table.size() - 8) std::abort();
  if (WithoutOwnTags(TextPages::SourceBody(answer)).find('<') != std::string::npos) std::abort();
  // The title as well: its text ends at the page's own "</title>".
  const std::string page = TextPages::Page(answer, "");
  const std::size_t open = page.find("<title>") + 7;
  if (page.substr(open, page.find("</title>") - open).find('<') != std::string::npos) std::abort();
  return 0;
}
