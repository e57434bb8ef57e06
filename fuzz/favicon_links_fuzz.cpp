// A page's HTML as the site-icon link scanner reads it.
#include "fuzz_home.h"
#include "tab/favicons.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view html = fuzzhome::Bytes(data, size);
  Favicons::LinksFromHTML(html, "https://www.example.test/dir/page.html?q=1");
  Favicons::AttrOf(html, "href");
  return 0;
}
