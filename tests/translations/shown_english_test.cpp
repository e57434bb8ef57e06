// What the user sees in English: the painted suggestion card, the password
// import wizard's pages and the program's own pages show no French source
// text, neither one the tables would translate nor one they lack.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "addressbar/omnibox.h"
#include "core/loc.h"
#include "core/settings.h"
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
    Settings::Current().AppLanguage = "en";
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

// The texts of a page as it is shown: between its tags, and inside its scripts' strings.
std::vector<std::string> PageTexts(const std::string& html) {
  std::vector<std::string> texts;
  std::string body = std::regex_replace(html, std::regex(R"(<style[\s\S]*?</style>)"), "");
  static const std::regex script(R"(<script[^>]*>([\s\S]*?)</script>)");
  static const std::regex literal(R"re('((?:[^'\\\n]|\\.)*)'|"((?:[^"\\\n]|\\.)*)")re");
  static const std::regex tag(R"(<[^>]*>)");
  for (auto it = std::sregex_iterator(body.begin(), body.end(), script); it != std::sregex_iterator(); ++it) {
    const std::string code = (*it)[1].str();
    for (auto s = std::sregex_iterator(code.begin(), code.end(), literal); s != std::sregex_iterator(); ++s)
      for (const std::string& part : {(*s)[1].str(), (*s)[2].str()})
        if (!part.empty()) texts.push_back(std::regex_replace(part, tag, " "));
  }
  body = std::regex_replace(body, script, "");
  body = std::regex_replace(body, tag, "\n");
  std::size_t start = 0;
  for (std::size_t end; (end = body.find('\n', start)) != std::string::npos; start = end + 1)
    texts.push_back(body.substr(start, end - start));
  texts.push_back(body.substr(start));
  return texts;
}

TEST_F(ShownEnglishTest, TheOwnPagesInEnglish) {
  int pages = 0;
  for (const auto& entry : fs::directory_iterator(std::string(DORV_SOURCE_DIR) + "/../resources/pages")) {
    if (entry.path().extension() != ".html") continue;
    ++pages;
    const std::string name = entry.path().filename().string();
    // The scripts' comments are no texts of the page.
    static const std::regex comment(R"(\n[ \t]*//[^\n]*)");
    const std::string page = std::regex_replace(platform::Resource("pages/" + name), comment, "\n");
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
  static const std::regex marks("\x01");
  static const std::regex kept(R"((Dorv Web|Dorv|iCloud|macOS|Finder|Touch ID|Safari|Chrome|Edge|Firefox|Bing|Google|)"
                               R"(DuckDuckGo|Ecosia|HTTPS|HTML|CSV|PDF|QR|URL|https?|www|[^A-Za-z\x80-\xff]+))");
  // A piece of markup that a script puts together around its texts.
  static const std::regex markup(R"(<[^>]*(>|$)|^[^<]*>)");
  std::string rest = std::regex_replace(std::regex_replace(shown, markup, " "), marks, " ");
  rest = std::regex_replace(rest, kept, " ");
  // Only letters count: the symbols ("—", "•", "×", "✕") are the same in every language.
  static const std::regex letter(R"([A-Za-z]|\xC3[\x80-\x96\x98-\xB6\xB8-\xBF]|[\xC4\xC5][\x80-\xBF])");
  return std::regex_search(rest, letter) ? Trimmed(std::regex_replace(rest, std::regex(" +"), " ")) : "";
}

// A script's string shows as text when it reads as words: an accented letter, or a capital word
// and another; names of code ("pane on in", "data-k") never do.
bool ReadsAsWords(const std::string& text) {
  static const std::regex words(R"([\xC3-\xC5]|^[A-Z][a-z]+ [A-Za-z])");
  return std::regex_search(text, words) && text.find('(') == std::string::npos;
}

TEST_F(ShownEnglishTest, EveryTextOfTheOwnPagesIsAKeyOfTheTables) {
  // Every key stands for a mark: what a page shows outside the marks never reaches the lookup.
  Loc::Translations marked;
  for (const translations::Row& row : translations::Rows("en")) marked[row.key] = "\x01";
  for (const auto& [key, wording] : translations::PlatformWordings("en")) marked[key] = "\x01";
  Loc::testing::Reset();
  Loc::testing::SetTable("en", marked);
  Settings::Current().AppLanguage = "en";
  int pages = 0;
  for (const auto& entry : fs::directory_iterator(std::string(DORV_SOURCE_DIR) + "/../resources/pages")) {
    const std::string name = entry.path().filename().string();
    if (entry.path().extension() != ".html" && entry.path().extension() != ".js") continue;
    ++pages;
    // A script file goes into its page as it is, before the page is translated; its comments are
    // no texts of the page.
    std::string page = platform::Resource("pages/" + name);
    if (entry.path().extension() == ".js") page = "<script>\n" + page + "\n</script>";
    static const std::regex comment(R"(\n[ \t]*//[^\n]*)");
    page = std::regex_replace(page, comment, "\n");
    const std::string shown = Loc::Page(page);
    std::vector<std::string> texts = PageTexts(shown);
    // The texts a control or a hover shows.
    static const std::regex attribute(R"re(\b(?:title|placeholder|aria-label|alt)="([^"<>]+)")re");
    for (auto it = std::sregex_iterator(shown.begin(), shown.end(), attribute); it != std::sregex_iterator(); ++it)
      texts.push_back((*it)[1].str());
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
