// The program's texts and own pages in English show no French source text,
// neither one the tables would translate nor one they lack, and every text an
// own page shows is a key of the tables. No display: the pages are read as
// text, as the lookup translates them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <regex>
#include <string>
#include <string_view>
#include <vector>

#include "core/loc.h"
#include "core/settings_language.h"
#include "devtools/text_pages.h"
#include "downloads/download_item.h"
#include "downloads/download_manager.h"
#include "platform/resources.h"
#include "support/temp_home.h"
#include "translations/shown_texts.h"
#include "translations/table_data.h"

namespace {

namespace fs = std::filesystem;
using shown_texts::FrenchIn;
using shown_texts::FrenchPieces;
using shown_texts::Trimmed;

class PageTextsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Loc::testing::Reset();
    Settings::Language().AppLanguage = "en";
    pieces_ = FrenchPieces();
  }
  void TearDown() override { Loc::testing::Reset(); }

  testsupport::TempHome home_;
  std::vector<std::string> pieces_;
};

TEST_F(PageTextsTest, TheCheckFindsFrenchKeysAndFrenchPunctuation) {
  EXPECT_EQ(FrenchIn("Could not read: no such file", pieces_), "");
  EXPECT_EQ(FrenchIn("example.org  •  Bookmark", pieces_), "");
  EXPECT_EQ(FrenchIn("example.org  •  Signet", pieces_), "Signet");
  EXPECT_EQ(FrenchIn("Lecture impossible : no such file", pieces_), "Lecture impossible :");
  EXPECT_EQ(FrenchIn("Ready : 3 logins", pieces_), "y : ");
  EXPECT_EQ(FrenchIn("Actual size (100 %)", pieces_), "0 %");
  EXPECT_EQ(FrenchIn("Actual size (100%)", pieces_), "");
}

TEST_F(PageTextsTest, EveryTextAndShareIsWrittenTheEnglishWay) {
  for (const translations::Row& row : translations::Rows("en")) {
    const std::string shown = Loc::T(row.key);
    EXPECT_EQ(FrenchIn(shown, {}), "") << "row " << row.number << ": \"" << shown.substr(0, 160) << "\"";
  }
  DownloadItem item;
  item.Received = 958;
  item.Total = 958 * 2;
  EXPECT_EQ(FrenchIn(DownloadManager::ProgressText(item), pieces_), "") << DownloadManager::ProgressText(item);
}

// Page texts are scanned by hand: a backtracking regex over a whole page (or one long
// script) runs out of stack under the sanitizers.

// text with every piece from open to the next close (both included) taken out; a piece
// without its close stays.
std::string WithoutBlocks(const std::string& text, const std::string& open, const std::string& close) {
  std::string out;
  std::size_t at = 0;
  for (std::size_t found; (found = text.find(open, at)) != std::string::npos;) {
    const std::size_t end = text.find(close, found + open.size());
    if (end == std::string::npos) break;
    out.append(text, at, found - at);
    at = end + close.size();
  }
  return out.append(text, at);
}

// Each tag ("<" to the next ">") of text replaced by by; a "<" with no ">" after it stays.
std::string TagsReplaced(const std::string& text, const std::string& by) {
  std::string out;
  std::size_t at = 0;
  for (std::size_t open; (open = text.find('<', at)) != std::string::npos;) {
    const std::size_t close = text.find('>', open);
    if (close == std::string::npos) break;
    out.append(text, at, open - at).append(by);
    at = close + 1;
  }
  return out.append(text, at);
}

// The bodies of the scripts of html: from "<script" and its ">" to the next "</script>".
std::vector<std::string> Scripts(const std::string& html) {
  std::vector<std::string> scripts;
  for (std::size_t at = 0; (at = html.find("<script", at)) != std::string::npos; ++at) {
    const std::size_t open = html.find('>', at);
    const std::size_t close = open == std::string::npos ? open : html.find("</script>", open);
    if (close == std::string::npos) break;
    scripts.push_back(html.substr(open + 1, close - open - 1));
    at = close;
  }
  return scripts;
}

// The string literals of code, quoted with ' or ", that end on their line.
std::vector<std::string> Literals(const std::string& code) {
  std::vector<std::string> literals;
  for (std::size_t at = 0; at < code.size(); ++at) {
    const char quote = code[at];
    if (quote != '\'' && quote != '"') continue;
    std::size_t end = at + 1;
    while (end < code.size() && code[end] != quote && code[end] != '\n')
      end += code[end] == '\\' && end + 1 < code.size() && code[end + 1] != '\n' ? 2 : 1;
    if (end < code.size() && code[end] == quote) {
      literals.push_back(code.substr(at + 1, end - at - 1));
      at = end;
    }
  }
  return literals;
}

// The texts of a page as it is shown: between its tags, and inside its scripts' strings.
std::vector<std::string> PageTexts(const std::string& html) {
  std::vector<std::string> texts;
  std::string body = WithoutBlocks(html, "<style", "</style>");
  for (const std::string& code : Scripts(body))
    for (const std::string& literal : Literals(code))
      if (!literal.empty()) texts.push_back(TagsReplaced(literal, " "));
  body = TagsReplaced(WithoutBlocks(body, "<script", "</script>"), "\n");
  std::size_t start = 0;
  for (std::size_t end; (end = body.find('\n', start)) != std::string::npos; start = end + 1)
    texts.push_back(body.substr(start, end - start));
  texts.push_back(body.substr(start));
  return texts;
}

// The scripts' comments are no texts of the page: a line that begins with "//" loses all but its line end.
std::string WithoutLineComments(const std::string& page) {
  std::string out;
  std::size_t start = 0;
  while (start <= page.size()) {
    std::size_t end = page.find('\n', start);
    if (end == std::string::npos) end = page.size();
    const std::size_t first = page.find_first_not_of(" \t", start);
    const bool comment = start > 0 && first != std::string::npos && first + 1 < end && page[first] == '/' &&
                         page[first + 1] == '/';
    if (!comment) out.append(page, start, end - start);
    if (end < page.size()) out += '\n';
    start = end + 1;
  }
  return out;
}

TEST_F(PageTextsTest, TheOwnPagesInEnglish) {
  int pages = 0;
  for (const auto& entry : fs::directory_iterator(std::string(DORV_SOURCE_DIR) + "/../resources/pages")) {
    if (entry.path().extension() != ".html") continue;
    ++pages;
    const std::string name = entry.path().filename().string();
    const std::string page = WithoutLineComments(platform::Resource("pages/" + name));
    for (const std::string& text : PageTexts(Loc::Page(page))) {
      const std::string french = FrenchIn(text, pieces_);
      EXPECT_EQ(french, "") << name << ": \"" << text.substr(0, 160) << "\"";
    }
  }
  EXPECT_GT(pages, 5);
}

TEST_F(PageTextsTest, TheSourceAndResourcesTabsInEnglish) {
  const std::string answer = "https://shop.test/\nscript\t2 Ko\thttps://shop.test/a.js\n";
  for (const std::string& page :
       {TextPages::Page(TextPages::SourceTitle("Shop"), TextPages::SourceBody("<p>x</p>")),
        TextPages::Page(TextPages::ResourcesTitle("Shop"), TextPages::ResourcesBody("https://shop.test/", answer))}) {
    const std::vector<std::string> texts = PageTexts(page);
    ASSERT_GT(texts.size(), 2u);
    for (const std::string& text : texts) {
      EXPECT_EQ(FrenchIn(text, pieces_), "") << "\"" << text << "\"";
      EXPECT_EQ(text.find(" Ko"), std::string::npos) << "\"" << text << "\"";
    }
  }
}

// What is left of a shown text once every key is taken out: words no table holds.
// Numbers, punctuation, symbols and the names of products stay as they are in every language.
std::string Untranslated(const std::string& shown) {
  // A piece of markup that a script puts together around its texts: a tag, one cut at the text's
  // end, or the end of one that began before the text.
  std::string text;
  std::size_t at = 0;
  if (const std::size_t first = shown.find_first_of("<>"); first != std::string::npos && shown[first] == '>') {
    text = " ";
    at = first + 1;
  }
  while (at < shown.size()) {
    if (shown[at] != '<') {
      text += shown[at] == '\x01' ? ' ' : shown[at];
      ++at;
      continue;
    }
    const std::size_t close = shown.find('>', at);
    text += ' ';
    at = close == std::string::npos ? shown.size() : close + 1;
  }
  static const char* const kKept[] = {"Dorv Web", "Dorv",    "iCloud", "macOS",      "Finder", "Touch ID",
                                      "Safari",   "Chrome",  "Edge",   "Firefox",    "Bing",   "Google",
                                      "DuckDuckGo", "Ecosia", "HTTPS", "HTML",       "CSV",    "PDF",
                                      "QR",       "URL",     "https",  "http",       "www"};
  auto letter = [](unsigned char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c >= 0x80; };
  std::string rest;
  for (std::size_t i = 0; i < text.size();) {
    if (!letter(static_cast<unsigned char>(text[i]))) {
      while (i < text.size() && !letter(static_cast<unsigned char>(text[i]))) ++i;
      rest += ' ';
      continue;
    }
    const char* const* name = std::find_if(std::begin(kKept), std::end(kKept), [&](const char* kept) {
      return std::string_view(text).substr(i).starts_with(kept);
    });
    if (name != std::end(kKept)) {
      rest += ' ';
      i += std::string_view(*name).size();
    } else {
      rest += text[i++];
    }
  }
  // Only letters count: the symbols ("—", "•", "×", "✕") are the same in every language.
  bool any = false;
  for (std::size_t i = 0; i < rest.size() && !any; ++i) {
    const auto c = static_cast<unsigned char>(rest[i]);
    const auto next = i + 1 < rest.size() ? static_cast<unsigned char>(rest[i + 1]) : 0;
    any = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
          (c == 0xC3 && next >= 0x80 && next <= 0xBF && next != 0x97 && next != 0xB7) ||
          ((c == 0xC4 || c == 0xC5) && next >= 0x80 && next <= 0xBF);
  }
  if (!any) return "";
  std::string single;
  for (char c : rest)
    if (c != ' ' || single.empty() || single.back() != ' ') single += c;
  return Trimmed(single);
}

// A script's string shows as text when it reads as words: an accented letter, or a capital word
// and another; names of code ("pane on in", "data-k") never do.
bool ReadsAsWords(const std::string& text) {
  if (text.find('(') != std::string::npos) return false;
  for (char c : text)
    if (static_cast<unsigned char>(c) >= 0xC3 && static_cast<unsigned char>(c) <= 0xC5) return true;
  auto lower = [](char c) { return c >= 'a' && c <= 'z'; };
  if (text.empty() || text[0] < 'A' || text[0] > 'Z') return false;
  std::size_t i = 1;
  while (i < text.size() && lower(text[i])) ++i;
  return i > 1 && i + 1 < text.size() && text[i] == ' ' && std::isalpha(static_cast<unsigned char>(text[i + 1]));
}

// The values of the attributes whose texts a control or a hover shows.
std::vector<std::string> ShownAttributes(const std::string& html) {
  std::vector<std::string> values;
  auto word = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; };
  for (std::size_t at = 0; at < html.size(); ++at) {
    if (at > 0 && word(html[at - 1])) continue;
    for (const std::string_view name : {"title", "placeholder", "aria-label", "alt"}) {
      if (std::string_view(html).substr(at).starts_with(std::string(name) + "=\"")) {
        const std::size_t begin = at + name.size() + 2;
        const std::size_t end = html.find_first_of("\"<>", begin);
        if (end != std::string::npos && end > begin && html[end] == '"') values.push_back(html.substr(begin, end - begin));
        break;
      }
    }
  }
  return values;
}

TEST_F(PageTextsTest, EveryTextOfTheOwnPagesIsAKeyOfTheTables) {
  // Every key stands for a mark: what a page shows outside the marks never reaches the lookup.
  Loc::Translations marked;
  for (const translations::Row& row : translations::Rows("en")) marked[row.key] = "\x01";
  for (const auto& [key, wording] : translations::PlatformWordings("en")) marked[key] = "\x01";
  Loc::testing::Reset();
  Loc::testing::SetTable("en", marked);
  Settings::Language().AppLanguage = "en";
  int pages = 0;
  for (const auto& entry : fs::directory_iterator(std::string(DORV_SOURCE_DIR) + "/../resources/pages")) {
    const std::string name = entry.path().filename().string();
    if (entry.path().extension() != ".html" && entry.path().extension() != ".js") continue;
    ++pages;
    // A script file goes into its page as it is, before the page is translated; its comments are
    // no texts of the page.
    std::string page = platform::Resource("pages/" + name);
    if (entry.path().extension() == ".js") page = "<script>\n" + page + "\n</script>";
    page = WithoutLineComments(page);
    const std::string shown = Loc::Page(page);
    std::vector<std::string> texts = PageTexts(shown);
    // The texts a control or a hover shows.
    for (std::string& value : ShownAttributes(shown)) texts.push_back(std::move(value));
    for (const std::string& text : texts) {
      if (text.find('\x01') == std::string::npos && !ReadsAsWords(text)) continue;
      EXPECT_EQ(Untranslated(text), "") << name << ": \"" << text.substr(0, 160) << "\"";
    }
    // A field's hint is shown as it stands, a single word or a made-up name too: it is always a key.
    static const std::regex hint(R"re(\bplaceholder="([^"<>']+)")re");
    for (auto it = std::sregex_iterator(shown.begin(), shown.end(), hint); it != std::sregex_iterator(); ++it)
      EXPECT_NE((*it)[1].str().find('\x01'), std::string::npos) << name << ": hint \"" << (*it)[1].str() << "\"";
  }
  EXPECT_GT(pages, 5);
}

}  // namespace
