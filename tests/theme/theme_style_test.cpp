/*
 * Checks how a page gets its dark look: ThemeCSS::ForPage gives the sheet for a page word, and
 * Theme::Style translates the page, then inserts that sheet, the shared transition and the colour
 * fades from Theme::OwnColourFades at the end of the first style block, with the context menu
 * guard before the first closing body tag. The sheet table is shared by the tests of the sheets
 * and of Style. The last test covers the colours of native text controls, which follow the mix at
 * the moment they are asked for.
 */
#include "theme/theme_style.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <regex>
#include <string>
#include <vector>

#include "core/loc.h"
#include "core/text.h"
#include "platform/resources.h"
#include "support/temp_home.h"
#include "theme/theme.h"
#include "theme/theme_css.h"

namespace {

// Counts UTF-8 characters by skipping continuation bytes, which have the form 10xxxxxx. An é takes
// two bytes and counts once, so the password sheet, with one é in each of two comments, has 2465
// characters in 2467 bytes.
std::size_t Characters(const std::string& utf8) {
  std::size_t n = 0;
  for (unsigned char c : utf8) n += (c & 0xC0) != 0x80;
  return n;
}

std::vector<std::string> SplitLines(const std::string& text) { return Text::Split(text, '\n'); }

const char kMediaOpen[] = "@media (prefers-color-scheme:dark){";
const char kRootDark[] = ":root{color-scheme:dark}";

// What a sheet must measure. With media set, the rules sit between two opening lines and a closing
// brace, and the rules field counts only the lines between them. Comment lines count as rules
// here, as in the password sheet. The sizes are exact, so an edit to a sheet needs its row updated
// too.
struct Sheet {
  const char* word;
  bool media;
  std::size_t rules, characters, bytes;
  const char* sample;  // one rule as it stands in the sheet
};

const Sheet kSheets[] = {
    {"newtab", false, 26, 1785, 1785, "body.t-night .swatch.on{box-shadow:0 0 0 2.5px rgba(10,100,216,0.6)}"},
    {"history", true, 13, 911, 911, "#q:focus{box-shadow:0 0 0 3px rgba(10,100,216,0.26)}"},
    {"notes", true, 15, 995, 995, ".tx .nt{background:rgba(255,159,10,0.16);color:#ffcf85}"},
    {"bookmark", true, 20, 991, 991, ".row.mk-after{box-shadow:inset 0 -2px 0 rgba(10,100,216,0.6)}"},
    {"tabsearch", true, 13, 738, 738, ".tag.cur{background:rgba(48,200,90,0.18);color:#36d662}"},
    {"taboverview", true, 16, 941, 941,
     ".t.cur .th{box-shadow:0 0 0 3px var(--acc),0 12px 32px rgba(10,100,216,0.36)}"},
    {"sitedata", true, 12, 817, 817, ".del:hover{background:#2f2f2f}"},
    {"prefs", true, 20, 1444, 1444, "body:not(.glass) #ind{background:rgba(35,35,35,0.8)}"},
    {"feedback", true, 22, 1448, 1448, "body.idea{--soft:rgba(110,100,246,0.12)}"},
    {"qr", true, 8, 505, 505, ".qr{background:#fff}"},
    {"password", true, 65, 2465, 2467, ".tile.on .ic{background:#252525 !important;color:#82a3eb}"},
    {"passwordform", true, 19, 718, 718, ".row input::placeholder,.row textarea::placeholder{color:#c5c5c9}"},
};

TEST(ThemeCSSTest, EachPageWordGivesItsWholeSheet) {
  // One whole rule per line, with no space at either end of the selector or of the declarations
  // and no semicolon before the closing brace: .qr{background:#fff} matches, .qr{background:#fff;}
  // does not. A rule broken over two lines fails as well.
  const std::regex rule(R"(^[^{}\s][^{}]*[^{}\s]\{[^{}\s][^{}]*[^{};\s]\}$)");
  for (const auto& s : kSheets) {
    SCOPED_TRACE(s.word);
    std::string css = ThemeCSS::ForPage(s.word);
    EXPECT_EQ(Characters(css), s.characters);
    EXPECT_EQ(css.size(), s.bytes);
    EXPECT_NE(css.back(), '\n');
    EXPECT_EQ(ThemeCSS::ForPage(s.word), css);

    std::vector<std::string> lines = SplitLines(css);
    std::vector<std::string> rules = lines;
    if (s.media) {
      // The three extra lines are the media opening, the :root rule and the closing brace, so
      // history with 13 rules has 16 lines. This is an ASSERT because the lines below index into
      // the list.
      ASSERT_EQ(lines.size(), s.rules + 3);
      EXPECT_EQ(lines[0], kMediaOpen);
      EXPECT_EQ(lines[1], kRootDark);
      EXPECT_EQ(lines.back(), "}");
      rules.assign(lines.begin() + 2, lines.end() - 1);
    } else {
      ASSERT_EQ(lines.size(), s.rules);
      EXPECT_FALSE(Text::ContainsNoCase(css, "@media"));
      EXPECT_FALSE(Text::ContainsNoCase(css, ":root"));
      // Without a media query, the body class alone has to keep these rules from applying in the
      // light look, so each line must start with it.
      for (const auto& line : lines) EXPECT_EQ(line.rfind("body.t-night ", 0), 0u) << line;
    }
    for (const auto& line : rules) {
      if (line.rfind("/*", 0) == 0) continue;
      EXPECT_TRUE(std::regex_match(line, rule)) << line;
      EXPECT_EQ(line.find("; "), std::string::npos) << line;
    }
    // The sample has to equal a whole line; finding it inside a longer rule is not enough.
    EXPECT_NE(std::find(lines.begin(), lines.end(), s.sample), lines.end()) << s.sample;
  }
}

TEST(ThemeCSSTest, SheetsThatTheTestsOfTheLooksNameStandAsWritten) {
  EXPECT_EQ(SplitLines(ThemeCSS::ForPage("newtab"))[0],
            "body.t-night #cz{color:#bfc1d2;background:rgba(35,35,35,0.7);border:1px solid "
            "rgba(255,255,255,0.2);box-shadow:0 6px 22px rgba(30,40,90,0.23)}");
  auto manager = SplitLines(ThemeCSS::ForPage("password"));
  auto form = SplitLines(ThemeCSS::ForPage("passwordform"));
  EXPECT_EQ(manager.size(), 68u);
  // Both password pages open with the same three lines: the media opening, the :root rule and the
  // body colours.
  EXPECT_EQ(std::vector<std::string>(manager.begin(), manager.begin() + 3),
            std::vector<std::string>(form.begin(), form.begin() + 3));
  EXPECT_EQ(manager[2], "body{color:#e0e0e2;background:#252525}");
  for (const char* comment : {"/* colonne des catégories */", "/* liste */", "/* détail */"})
    EXPECT_NE(std::find(manager.begin(), manager.end(), comment), manager.end()) << comment;
}

TEST(ThemeCSSTest, OnlyWholePageWordsHaveASheet) {
  // Near misses: plurals, stray spaces, a trailing newline and the beginning of a longer word.
  // ForPage and IsPageWord must agree on each, and an unknown word gives an empty sheet, not an
  // error.
  for (const char* word : {"", "passwords", "bookmarks", "history ", " history", "password form", "tab",
                           "newtab\n", "about", "qrcode"}) {
    EXPECT_EQ(ThemeCSS::ForPage(word), "") << '"' << word << '"';
    EXPECT_FALSE(ThemeCSS::IsPageWord(word)) << '"' << word << '"';
  }
  // Words compare ignoring letter case, like every text of the program.
  EXPECT_EQ(ThemeCSS::ForPage("History"), ThemeCSS::ForPage("history"));
}

TEST(ThemeStyleResourcesTest, GuardAndTransitionAreCompiledInAsWritten) {
  std::string guard = platform::Resource("theme/context-menu-guard.html");
  EXPECT_EQ(guard.size(), 282u);
  EXPECT_EQ(guard.rfind("<script>document.addEventListener('contextmenu',function(e){", 0), 0u);
  EXPECT_NE(guard.find("if(s.length>0)return;e.preventDefault()},true)</script>"), std::string::npos);
  EXPECT_EQ(platform::Resource("theme/transition.css"),
            "body{transition:background-color .25s ease,color .25s ease,border-color .25s ease}"
            "body *{transition:background-color .25s ease,border-color .25s ease}");
  // Asking for a resource that does not exist throws, so a caller unsure of a name asks
  // HasResource first.
  EXPECT_THROW(platform::Resource("theme/dark/missing.css"), std::runtime_error);
  EXPECT_FALSE(platform::HasResource("theme/dark/missing.css"));
  EXPECT_TRUE(platform::HasResource("theme/dark/qr.css"));
}

// Pages are built in French here unless a test says otherwise.
class ThemeStyleTest : public ::testing::Test {
 protected:
  // Loc keeps its state between tests, so it is reset before the language is chosen and again in
  // TearDown.
  void SetUp() override {
    Loc::testing::Reset();
    Loc::testing::SetPreferredLanguages({"fr-FR"});
  }
  void TearDown() override { Loc::testing::Reset(); }
  testsupport::TempHome home;
};

TEST_F(ThemeStyleTest, StylePutsGuardDarkRulesAndTransitionInTheirPlaces) {
  const std::string guard = platform::Resource("theme/context-menu-guard.html");
  // The pages here set no colour of their own beyond their body's: the fades are those of the dark rules.
  const std::string extra = ThemeCSS::ForPage("history") + "\n" + platform::Resource("theme/transition.css") + "\n" +
                            Theme::OwnColourFades("<style>" + ThemeCSS::ForPage("history") + "</style>");
  const std::string head = "<html><head><style>body{color:#111}\n";
  // Each insertion has its own anchor, so one can happen without the other: a page with no style
  // block still gets the guard, and an empty page becomes the guard alone. An unknown page word
  // switches both off and returns the page unchanged.
  struct Case {
    const char* what;
    std::string page, word, expected;
  } cases[] = {
      {"a whole page", head + "</style><style>p{}</style></head><body>x</body></html>", "history",
       head + extra + "</style><style>p{}</style></head><body>x" + guard + "</body></html>"},
      {"two closing body tags: the guard goes before the first", head + "</style><body>a</body>b</body>",
       "history", head + extra + "</style><body>a" + guard + "</body>b</body>"},
      {"no closing body tag: the guard goes at the end", head + "</style><body>x", "history",
       head + extra + "</style><body>x" + guard},
      {"no style block: the guard only", "<body>x</body>", "history", "<body>x" + guard + "</body>"},
      {"tags in capitals", "<STYLE>a{}</STYLE><BODY></BODY>", "history",
       "<STYLE>a{}" + extra + "</STYLE><BODY>" + guard + "</BODY>"},
      {"a word outside the twelve: nothing added", head + "</style><body>x</body>", "passwords",
       head + "</style><body>x</body>"},
      {"an empty page", "", "qr", guard},
  };
  for (const auto& c : cases) EXPECT_EQ(Theme::Style(c.page, c.word), c.expected) << c.what;
}

TEST_F(ThemeStyleTest, EveryPageWordGetsItsOwnSheetAndTheGuard) {
  for (const auto& s : kSheets) {
    std::string page = "<style>a{}</style><body></body>";
    std::string styled = Theme::Style(page, s.word);
    // The sheet must follow the page's own rule directly, with nothing between them.
    EXPECT_NE(styled.find("a{}" + ThemeCSS::ForPage(s.word) + "\n"), std::string::npos) << s.word;
    EXPECT_NE(styled.find(platform::Resource("theme/context-menu-guard.html") + "</body>"),
              std::string::npos);
  }
}

TEST_F(ThemeStyleTest, ThePageIsTranslatedFirstAndWhatStyleAddsNever) {
  // Drops the French choice made in SetUp, so that the page is translated to English.
  Loc::testing::Reset();
  Loc::testing::SetPreferredLanguages({"en-GB"});
  // "INPUT" stands quoted in the guard: translated after, the guard would break.
  Loc::testing::SetTable("en", {{"Historique", "History"}, {"INPUT", "ENTREE"}});
  // Translation also turns the lang attribute from fr to en. The expected text takes the guard
  // straight from the resource, so a guard passed through the table, with INPUT replaced, would
  // not match.
  std::string styled =
      Theme::Style("<html lang=\"fr\"><style>a{}</style><body><h1>Historique</h1></body></html>", "history");
  EXPECT_EQ(styled, "<html lang=\"en\"><style>a{}" + ThemeCSS::ForPage("history") + "\n" +
                        platform::Resource("theme/transition.css") + "\n" +
                        Theme::OwnColourFades("<style>" + ThemeCSS::ForPage("history") + "</style>") +
                        "</style><body><h1>History</h1>" +
                        platform::Resource("theme/context-menu-guard.html") + "</body></html>");
}

// Only the elements whose rules set their colour fade it, under the conditions of those rules: the
// others follow their parent's fade frame by frame.
TEST_F(ThemeStyleTest, OnlyTheElementsThatSetTheirOwnColourFadeIt) {
  // The :where() part adds no specificity, so a selector such as body :where(.a) weighs the same
  // as the body * of the shared transition. It wins only by standing later in the sheet, and
  // moving it before that rule would lose the colour fade.
  const std::string fade = "{transition:background-color .25s ease,color .25s ease,border-color .25s ease}";
  // Selectors are gathered over all style elements in order of first appearance and without
  // repeats, so .a in one block and .b,.a in the next give :where(.a,.b). A selector list is split
  // only at commas outside brackets, which keeps p:is(.b,.c)>i whole. A selector set both outside
  // and inside a media query gets only the unconditional fade; nested conditions are wrapped again
  // in the same nesting.
  struct Case {
    const char* what;
    std::string page, expected;
  } cases[] = {
      {"no colour set", "<style>body{background:#fff}.a{margin:0;background-color:red;border-color:#000}</style>", ""},
      {"colour set on the root and body only: they fade already",
       "<style>html{color:#111}:root{color:#111}body{color:#222}</style>", ""},
      {"a selector list, split outside brackets", "<style>.a,p:is(.b,.c)>i{font-size:2px;color:#333}</style>",
       "body :where(.a,p:is(.b,.c)>i)" + fade + "\n"},
      {"colours taken from the parent, other colours and comments: no fade",
       "<style>.a{color:inherit}.b{color:currentColor !important}.c{caret-color:red;outline-color:red;"
       "background-color:red}/* .d{color:red} */.e{border-color:red;text-decoration-color:red}</style>",
       ""},
      {"pseudo-elements never had a fade", "<style>.a::before,.b:after,.c::placeholder{color:red}</style>", ""},
      {"each style element, keyframes left out",
       "<style>@keyframes k{from{color:red}to{color:blue}}.a{color:red}</style><p>x</p><STYLE media=all>"
       ".b{COLOR: var(--ink)}.a{color:blue}</STYLE>",
       "body :where(.a,.b)" + fade + "\n"},
      {"under the conditions of its rule, unless also set outside any",
       "<style>.a{color:red}@media (prefers-color-scheme:dark){.a{color:blue}.b{color:#eee}"
       "@supports (display:grid){.c{color:#ddd}}}</style>",
       "body :where(.a)" + fade + "\n@media (prefers-color-scheme:dark){body :where(.b)" + fade +
           "}\n@media (prefers-color-scheme:dark){@supports (display:grid){body :where(.c)" + fade + "}}\n"},
  };
  for (const auto& c : cases) EXPECT_EQ(Theme::OwnColourFades(c.page), c.expected) << c.what;

  // Style adds them after the shared rule, read from the page with its dark rules in place.
  const std::string styled = Theme::Style("<style>.a{color:red}</style><body></body>", "history");
  const std::string shared = platform::Resource("theme/transition.css") + "\n";
  const std::size_t at = styled.find(shared);
  ASSERT_NE(at, std::string::npos);
  // Cuts out what stands between the shared transition and the end of the style block, which is
  // the fades alone. The page's .a comes first, without a condition, and the selectors of the dark
  // sheet follow inside its media query.
  const std::string added = styled.substr(at + shared.size(), styled.find("</style>") - at - shared.size());
  EXPECT_EQ(added.rfind("body :where(.a)" + fade + "\n@media (prefers-color-scheme:dark){body :where(", 0), 0u) << added;
}

TEST(ThemeAdaptTest, SecondaryWindowControlsTakeTheColoursOfTheMomentTheyOpen) {
  using platform::Color;
  using platform::TextControl;
  // Only some controls get a background. Without one the text is cut after the first eight digits,
  // which drops the " on 00000000" part.
  auto show = [](const platform::TextControlColours& c) {
    char text[64];
    std::snprintf(text, sizeof text, "%08X on %08X", c.text.value, c.background ? c.background->value : 0u);
    return std::string(c.background ? text : std::string(text).substr(0, 8));
  };
  // A label's colour is derived from the one it was given, but Field and Area ignore theirs:
  // 0x123456 comes back as Ink in both looks. The Field background equals Capsule at each end,
  // while Area has a darker one in the dark look.
  struct Case {
    double mix;
    TextControl kind;
    Color text;
    const char* expected;  // text colour, then background, as 0xTTRRGGBB
  } cases[] = {
      {0.0, TextControl::Label, Color::Hex(0x000000), "00000000"},
      {1.0, TextControl::Label, Color::Hex(0x000000), "00F2F2F6"},
      {0.5, TextControl::Label, Color::Hex(0x000000),
       "0079797B"},  // opened mid-fade: the blend of that moment
      {1.0, TextControl::Label, Color::RGB(0, 0, 0, 1), "00F2F2F2"},
      {0.0, TextControl::Field, Color::Hex(0x123456), "001D1D1F on 00FFFFFF"},
      {1.0, TextControl::Field, Color::Hex(0x123456), "00F2F2F6 on 003A3B42"},
      {1.0, TextControl::Area, Color::Hex(0x123456), "00F2F2F6 on 002C2D33"},
  };
  for (const auto& c : cases) {
    // The mix is read during the call below, so it has to be set first.
    Theme::testing::SetMix(c.mix);
    EXPECT_EQ(show(Theme::AdaptedColours(c.kind, c.text)), c.expected) << "mix " << c.mix;
  }
}

}  // namespace
