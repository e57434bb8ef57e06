// Reading icon links out of a page's HTML, and the small helpers of icon discovery.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tab/favicons.h"

namespace {

using Links = std::vector<std::string>;
const std::string kBase = "https://shop.test";

TEST(FaviconLinksTest, AttributesAreReadInAnyQuotingAndLetterCase) {
  struct Case {
    const char* tag;
    const char* name;
    const char* value;
  };
  const Case cases[] = {
      {R"(<link rel="icon" href="/a.png">)", "href", "/a.png"},
      {R"(<link REL='shortcut icon' href=/b.png>)", "rel", "shortcut icon"},
      {R"(<link rel=icon href=/b.png>)", "href", "/b.png"},
      {"<link\trel = \"icon\"\nhref\t=\t'/c.png' >", "href", "/c.png"},
      {R"(<link rel="icon" HREF="/d.png">)", "href", "/d.png"},
      {R"(<link data-rel="x" rel="icon">)", "rel", "icon"},  // only a whole name after white space
      {R"(<link rel="" href="/e.png">)", "rel", ""},
      {R"(<link href="/f.png">)", "rel", ""},
      {R"(<link rel="icon" sizes="32x32">)", "sizes", "32x32"},
      {R"(<link rel="icon" href="/g.png?a=1&amp;b=2">)", "href", "/g.png?a=1&amp;b=2"},
      {R"(<link rel=icon href="unclosed>)", "href", "\"unclosed"},
  };
  for (const Case& c : cases) EXPECT_EQ(Favicons::AttrOf(c.tag, c.name), c.value) << c.tag;
}

TEST(FaviconLinksTest, IconLinksComeBestFirstAndAbsolute) {
  std::string html = R"(<html><head>
    <link rel="stylesheet" href="/site.css">
    <link rel="icon" sizes="16x16" href="/i16.png">
    <LINK REL="icon" SIZES="32x32" HREF="i32.png">
    <link rel="apple-touch-icon" sizes="180x180" href="//cdn.test/touch.png">
    <link rel="mask-icon" href="/mask.png">
    <link rel="icon" type="image/svg+xml" href="/logo">
    <link rel="icon" href="/vector.SVG?v=2">
    <link rel="icon" href="data:image/png;base64,AAAA">
    <link rel="icon" sizes="any" href="https://other.test/any.png">
    <link rel="icon" href=" /i16.png ">
    <linkx rel="icon" href="/not-a-link.png">
  </head></html>)";
  EXPECT_EQ(Favicons::LinksFromHTML(html, kBase),
            (Links{"https://shop.test/i32.png", "https://other.test/any.png", "https://shop.test/i16.png",
                   "https://cdn.test/touch.png"}));

  // "&amp;" is read as "&"; relative addresses resolve against the site root.
  EXPECT_EQ(Favicons::LinksFromHTML(R"(<link rel=icon href="icons/app.png?a=1&amp;b=2">)", "http://plain.test"),
            Links{"http://plain.test/icons/app.png?a=1&b=2"});
  EXPECT_EQ(Favicons::LinksFromHTML(R"(<link rel=icon href="//cdn.test/a.png">)", "http://plain.test"),
            Links{"https://cdn.test/a.png"});
  EXPECT_TRUE(Favicons::LinksFromHTML("<p>no links</p>", kBase).empty());
  EXPECT_TRUE(Favicons::LinksFromHTML(R"(<link rel="icon" href="/a.png")", kBase).empty());  // never closed
}

TEST(FaviconLinksTest, OnlyTheFirst200000CharactersAreSearched) {
  std::string tag = R"(<link rel="icon" href="/late.png">)";
  std::string early(200000 - tag.size(), ' ');
  EXPECT_EQ(Favicons::LinksFromHTML(early + tag, kBase), Links{"https://shop.test/late.png"});
  EXPECT_TRUE(Favicons::LinksFromHTML(early + " " + tag, kBase).empty());
  // Characters, not bytes: "é" is two bytes and one character.
  std::string accented;
  for (std::size_t i = 0; i < early.size(); ++i) accented += "\xC3\xA9";
  EXPECT_EQ(Favicons::LinksFromHTML(accented + tag, kBase), Links{"https://shop.test/late.png"});
}

TEST(FaviconLinksTest, TextWhoseLowerCaseChangesLengthLeavesTheTagsWhole) {
  auto times = [](const char* piece, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += piece;
    return out;
  };
  const std::string icon = R"(<link rel="icon" href="/a.png">)";
  const std::string pair = R"(<link rel="icon" sizes="16" href="/small.png">)"
                           R"(<link rel="stylesheet" href="/site.css">)"
                           R"(<LINK REL="icon" sizes="64" HREF="/b.png">)";
  struct Case {
    std::string html;
    Links links;
  };
  const Case cases[] = {
      {times("\u0130", 100) + icon, {"https://shop.test/a.png"}},  // "İ" grows from 2 bytes to 3
      {times("\u212A", 100) + icon, {"https://shop.test/a.png"}},  // the Kelvin sign shrinks from 3 to 1
      {times("\u1E9E", 40) + icon, {"https://shop.test/a.png"}},   // "ẞ" shrinks from 3 to 2
      {times("\u212A", 20) + pair, {"https://shop.test/b.png", "https://shop.test/small.png"}},
      {pair + times("\u212A", 20) + icon,
       {"https://shop.test/b.png", "https://shop.test/a.png", "https://shop.test/small.png"}},
      {"<title>\u212A\u0130</title>" + pair, {"https://shop.test/b.png", "https://shop.test/small.png"}},
  };
  for (const Case& c : cases) EXPECT_EQ(Favicons::LinksFromHTML(c.html, kBase), c.links) << c.html;
}

TEST(FaviconLinksTest, ScoresOriginsAndTheInPageScripts) {
  for (auto [size, score] : {std::pair{64, 0}, {32, 32}, {96, 32}, {0, 32}, {-5, 32}, {16, 48}, {192, 128}})
    EXPECT_EQ(Favicons::ScoreOf(size), score) << size;

  struct Case {
    const char* url;
    const char* origin;
  };
  const Case cases[] = {
      {"https://shop.test/a/b?c#d", "https://shop.test"},
      {"http://user@shop.test:8080?x", "http://user@shop.test:8080"},
      {"https://shop.test#top", "https://shop.test"},
      {"https://shop.test", "https://shop.test"},
      {"shop.test/a", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(Favicons::OriginOf(c.url), c.origin) << c.url;

  EXPECT_NE(Favicons::IconScript().find("link[rel*=icon]"), std::string::npos);
  std::string page = Favicons::PageScript(R"(["https://shop.test/a.png"])");
  EXPECT_TRUE(page.ends_with(R"((["https://shop.test/a.png"]))"));
  EXPECT_NE(page.find("__dorvIconPNG"), std::string::npos);
}

}  // namespace
