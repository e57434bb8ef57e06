// What the user sees in English: the painted suggestion card, the password
// import wizard's pages and the program's own pages show no French source
// text, neither one the tables would translate nor one they lack.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "addressbar/omnibox.h"
#include "core/loc.h"
#include "core/settings.h"
#include "core/settings_look.h"
#include "devtools/text_pages.h"
#include "downloads/download_item.h"
#include "downloads/download_manager.h"
#include "favorites/favorites_store.h"
#include "passwords/import_wizard.h"
#include "platform/dialogs.h"
#include "platform/graphics.h"
#include "platform/loop.h"
#include "platform/picture.h"
#include "platform/resources.h"
#include "support/profile_stores.h"
#include "support/waits.h"
#include "tab/page_index.h"
#include "translations/table_data.h"
#include "vault/vault_fixture.h"

namespace {

namespace fs = std::filesystem;

std::string Trimmed(std::string text) {
  const std::size_t a = text.find_first_not_of(" \u00a0");
  if (a == std::string::npos) return "";
  return text.substr(a, text.find_last_not_of(' ') - a + 1);
}

// The French pieces of every key whose English differs: each placeholder splits a key.
std::vector<std::string> FrenchPieces() {
  std::vector<std::string> pieces;
  const std::string mark = "\xC2\xA6";
  auto add = [&](std::string key, const std::string& english) {
    if (key.starts_with(mark)) key = key.substr(mark.size());
    if (Trimmed(key) == Trimmed(english)) return;
    static const std::regex placeholder(R"(\{[0-9]\})");
    for (auto it = std::sregex_token_iterator(key.begin(), key.end(), placeholder, -1);
         it != std::sregex_token_iterator(); ++it) {
      const std::string piece = Trimmed(it->str());
      if (piece.size() >= 5) pieces.push_back(piece);
    }
  };
  for (const translations::Row& row : translations::Rows("en")) add(row.key, row.value);
  for (const auto& [key, wording] : translations::PlatformWordings("en")) add(key, wording);
  // A piece that English shows too ("Dorv Web", "minutes") tells nothing.
  std::string english;
  for (const translations::Row& row : translations::Rows("en")) english += row.value + "\n";
  for (const auto& [key, wording] : translations::PlatformWordings("en")) english += wording + "\n";
  std::erase_if(pieces, [&](const std::string& piece) { return english.find(piece) != std::string::npos; });
  return pieces;
}

bool WordAt(const std::string& text, std::size_t at, std::size_t size) {
  auto letter = [](unsigned char c) { return std::isalnum(c) || c >= 0x80; };
  const bool before = at == 0 || !letter(static_cast<unsigned char>(text[at - 1]));
  const bool after = at + size >= text.size() || !letter(static_cast<unsigned char>(text[at + size]));
  return before && after;
}

// What is French in one shown text: a key the tables hold, or the French way of
// setting punctuation, which English never uses.
std::string FrenchIn(const std::string& text, const std::vector<std::string>& pieces) {
  for (const std::string& piece : pieces)
    for (std::size_t at = text.find(piece); at != std::string::npos; at = text.find(piece, at + 1))
      if (WordAt(text, at, piece.size())) return piece;
  static const std::regex typography(R"([^ ] [:;?!](?: |$)|« | »|[0-9] %)");
  std::smatch found;
  if (std::regex_search(text, found, typography)) return found.str();
  return "";
}

class ShownEnglishTest : public testsupport::VaultFakesFixture {
 protected:
  void SetUp() override {
    VaultFakesFixture::SetUp();
    Loc::testing::Reset();
    Settings::Look().AppLanguage = "en";
    pieces_ = FrenchPieces();
    platform::testing::SetDrawTextHook([this](std::string_view text) { drawn_.emplace_back(text); });
  }
  void TearDown() override {
    platform::testing::SetDrawTextHook(nullptr);
    platform::dialogs::testing::SetChooseFileHook(nullptr);
    Omnibox::testing::Reset();
    PageIndex::testing::Reset();
    testsupport::Favs().Clear();
    Loc::testing::Reset();
    VaultFakesFixture::TearDown();
  }
  // The texts drawn by paint, each checked.
  void ExpectEnglish(const std::string& what, const std::function<void(platform::Graphics&)>& paint) {
    drawn_.clear();
    platform::Picture picture(ImportWizard::kWidth, ImportWizard::kHeight);
    picture.Paint([&](platform::Graphics& g) {
      g.SetColor(platform::Color::Hex(0xF4F4F6));
      g.FillRect(0, 0, ImportWizard::kWidth, ImportWizard::kHeight);
      paint(g);
    });
    // A picture to look at when DORV_SHOTS names a folder.
    if (const char* folder = std::getenv("DORV_SHOTS"))
      std::ofstream(std::string(folder) + "/english-" + what + ".png", std::ios::binary) << picture.EncodePNG();
    EXPECT_FALSE(drawn_.empty()) << what;
    for (const std::string& text : drawn_) EXPECT_EQ(FrenchIn(text, pieces_), "") << what << ": \"" << text << "\"";
  }
  // Chooses path from the wizard's intro or failure page and waits for its read.
  void Pick(ImportWizard& w, const fs::path& path) {
    platform::dialogs::testing::SetChooseFileHook([path] { return std::optional<std::string>(path.string()); });
    w.Act(ImportWizard::kMain);
    ASSERT_TRUE(platform::RunLoopUntil([&] { return !w.Reading; }, testsupport::kWaitMs));
  }

  std::vector<std::string> pieces_;
  std::vector<std::string> drawn_;
};

TEST_F(ShownEnglishTest, TheCheckFindsFrenchKeysAndFrenchPunctuation) {
  EXPECT_EQ(FrenchIn("Could not read: no such file", pieces_), "");
  EXPECT_EQ(FrenchIn("example.org  •  Bookmark", pieces_), "");
  EXPECT_EQ(FrenchIn("example.org  •  Signet", pieces_), "Signet");
  EXPECT_EQ(FrenchIn("Lecture impossible : no such file", pieces_), "Lecture impossible :");
  EXPECT_EQ(FrenchIn("Ready : 3 logins", pieces_), "y : ");
  EXPECT_EQ(FrenchIn("Actual size (100 %)", pieces_), "0 %");
  EXPECT_EQ(FrenchIn("Actual size (100%)", pieces_), "");
}

TEST_F(ShownEnglishTest, EveryTextAndShareIsWrittenTheEnglishWay) {
  for (const translations::Row& row : translations::Rows("en")) {
    const std::string shown = Loc::T(row.key);
    EXPECT_EQ(FrenchIn(shown, {}), "") << "row " << row.number << ": \"" << shown.substr(0, 160) << "\"";
  }
  DownloadItem item;
  item.Received = 958;
  item.Total = 958 * 2;
  EXPECT_EQ(FrenchIn(DownloadManager::ProgressText(item), pieces_), "") << DownloadManager::ProgressText(item);
}

TEST_F(ShownEnglishTest, TheSuggestionCardInEnglish) {
  testsupport::Favs().SetRows({"Red shoes shop"}, {"https://red.test/shoes"}, {""});
  const auto two_hours_ago = static_cast<long long>(platform::WallSeconds()) - 7200;
  testsupport::WriteText(Settings::DataFolder() / "pages.txt",
                         "Red boots\t" + std::to_string(two_hours_ago) + " 3 https://red.test/boots\n");
  PageIndex::testing::Reset();
  Omnibox::RequestIcon = [](const std::string&) {};
  Omnibox::Model card(testsupport::Favs());
  card.Typed = "red";
  card.BuildRows("red");
  ASSERT_GE(card.RowCount(), 3);
  ExpectEnglish("suggestion card", [&card](platform::Graphics& g) { card.Draw(g, 0, 0, 520, 400); });
}

TEST_F(ShownEnglishTest, ThePasswordImportWizardInEnglish) {
  ImportWizard wizard;
  ExpectEnglish("intro", [&](platform::Graphics& g) { wizard.DrawPage(g, ImportWizard::kIntroPage, 0, 1); });
  const fs::path csv = home_.Root() / "logins.csv";
  testsupport::WriteText(csv, "name,url,username,password\nMail,https://mail.test,bob,pw2\n"
                              "Bank,https://bank.test,alice,pw1\n");
  Pick(wizard, csv);
  ExpectEnglish("ready", [&](platform::Graphics& g) { wizard.DrawPage(g, ImportWizard::kReadyPage, 0, 1); });
  ImportWizard failing;
  Pick(failing, home_.Root() / "missing.csv");
  ASSERT_FALSE(failing.ErrText.empty());
  ExpectEnglish("failure", [&](platform::Graphics& g) { failing.DrawPage(g, CardKit::kFailurePage, 0, 1); });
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

TEST_F(ShownEnglishTest, TheOwnPagesInEnglish) {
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

TEST_F(ShownEnglishTest, TheSourceAndResourcesTabsInEnglish) {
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

TEST_F(ShownEnglishTest, EveryTextOfTheOwnPagesIsAKeyOfTheTables) {
  // Every key stands for a mark: what a page shows outside the marks never reaches the lookup.
  Loc::Translations marked;
  for (const translations::Row& row : translations::Rows("en")) marked[row.key] = "\x01";
  for (const auto& [key, wording] : translations::PlatformWordings("en")) marked[key] = "\x01";
  Loc::testing::Reset();
  Loc::testing::SetTable("en", marked);
  Settings::Look().AppLanguage = "en";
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
