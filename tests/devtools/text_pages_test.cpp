// The developer text pages: what the resource table keeps of a page's answer,
// and that nothing of the page becomes markup.
#include "devtools/text_pages.h"

#include <gtest/gtest.h>

#include <string>

#include "support/french_test.h"

namespace {

const char kHead[] = "<h1>Ressources de la page : https://x.org/?a=1&amp;b</h1><table><tr><th>Type</th>"
                     "<th>Taille</th><th>Adresse</th></tr>";

class TextPagesTest : public testsupport::FrenchTest {};

TEST_F(TextPagesTest, ResourceRowsKeepThreeFieldsAsText) {
  const std::string answer =
      "https://x.org/moved\r\n"
      "script\t2 Ko\thttps://x.org/<script>a&b.js\r\n"
      "   \n"
      "\n"
      "img\t0 Ko\n"                           // too few fields
      "css\t1 Ko\thttps://x.org/s.css\textra\n"  // fields past three dropped
      "fetch\t0 Ko\t";                        // an empty third field still counts
  EXPECT_EQ(TextPages::ResourcesBody("https://x.org/?a=1&b", answer),
            std::string(kHead) +
                "<tr><td>document</td><td></td><td class='u'>https://x.org/moved</td></tr>"
                "<tr><td>script</td><td>2 Ko</td><td class='u'>https://x.org/&lt;script&gt;a&amp;b.js</td></tr>"
                "<tr><td>css</td><td>1 Ko</td><td class='u'>https://x.org/s.css</td></tr>"
                "<tr><td>fetch</td><td>0 Ko</td><td class='u'></td></tr></table>");
  // No resources: the document row alone.
  EXPECT_EQ(TextPages::ResourcesBody("https://x.org/?a=1&b", "https://x.org/"),
            std::string(kHead) + "<tr><td>document</td><td></td><td class='u'>https://x.org/</td></tr></table>");
}

TEST_F(TextPagesTest, SourceAndTitleAreTextAndFilesAreNumbered) {
  EXPECT_EQ(TextPages::SourceBody("<script>alert('&')</script>"),
            "<pre>&lt;script&gt;alert(&#39;&amp;&#39;)&lt;/script&gt;</pre>");
  const std::string page = TextPages::Page("Code source — <b>\"T\"</b>", "<pre>x</pre>");
  EXPECT_EQ(page.find(
                "<!DOCTYPE html><html><head><meta charset='utf-8'><title>Code source — &lt;b&gt;&quot;T&quot;&lt;/b&gt;"
                "</title><style>body{"),
            0u);
  EXPECT_NE(page.find("</style></head><body><pre>x</pre></body></html>"), std::string::npos);
  EXPECT_EQ(page.find("<script"), std::string::npos);
  EXPECT_EQ(TextPages::FileName("rezuvid_source", 1), "rezuvid_source_1.html");
  EXPECT_EQ(TextPages::FileName("rezuvid_ressources", 12), "rezuvid_ressources_12.html");
}

}  // namespace
