// Every French text that the program passes to Loc::T or Loc::F as a literal must be a key of
// the translation tables, or it would show in French in every language.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "support/temp_home.h"
#include "translations/table_data.h"

namespace {

namespace fs = std::filesystem;

fs::path SourceRoot() { return fs::path(DORV_SOURCE_DIR); }

struct Found {
  std::string file;
  std::string text;
};

// Reads the string literals (adjacent ones joined) that open the argument list of each call
// of Loc::T or Loc::F, or of a menu helper that translates its caption (Entry, MakeItem), in
// the C++ files under root. A call whose first argument is no literal
// is not a French text of the program's own and is skipped.
std::vector<Found> LiteralsPassedToLoc(const fs::path& root) {
  static const std::regex call(R"((?:\bLoc::[TF]|\bEntry|\bMakeItem)\s*\(\s*)");
  static const std::regex literal(R"re(^(u8)?"((?:[^"\\\n]|\\.)*)"\s*)re");
  std::vector<Found> found;
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    auto ext = entry.path().extension();
    if (!entry.is_regular_file() || (ext != ".cpp" && ext != ".h")) continue;
    std::ifstream in(entry.path(), std::ios::binary);
    std::stringstream buffer;
    buffer << in.rdbuf();
    const std::string source = buffer.str();
    for (auto it = std::sregex_iterator(source.begin(), source.end(), call); it != std::sregex_iterator(); ++it) {
      auto rest = source.cbegin() + it->position() + it->length();
      std::string text;
      bool any = false;
      std::smatch m;
      while (std::regex_search(rest, source.cend(), m, literal)) {
        any = true;
        const std::string raw = m[2].str();
        for (size_t i = 0; i < raw.size(); ++i) {
          if (raw[i] != '\\') {
            text += raw[i];
            continue;
          }
          char c = raw[++i];
          text += c == 'n' ? '\n' : c == 't' ? '\t' : c;
        }
        rest = m[0].second;
      }
      if (any) found.push_back({fs::relative(entry.path(), root).string(), text});
    }
  }
  return found;
}

// Whether the lookup finds the text in the table whose keys are given: the text as passed,
// or without its outer white space, each marked key first.
bool HasKey(const std::set<std::string>& keys, const std::string& text) {
  const char* blanks = " \t\r\n";
  size_t a = text.find_first_not_of(blanks);
  if (a == std::string::npos) return true;  // white space only is shown unchanged
  std::string core = text.substr(a, text.find_last_not_of(blanks) - a + 1);
  for (const std::string& t : {text, core})
    if (keys.count("\u00a6" + t) || keys.count(t)) return true;
  return false;
}

std::vector<std::string> TextsWithoutKey(const fs::path& root) {
  std::vector<std::string> missing;
  for (const Found& f : LiteralsPassedToLoc(root)) {
    for (const std::string& lang : translations::Languages()) {
      std::set<std::string> keys;
      for (const auto& row : translations::Rows(lang)) keys.insert(row.key);
      // A text that only this platform words differently is known to the lookup too.
      for (const auto& [key, wording] : translations::PlatformWordings(lang)) keys.insert(key);
      if (!HasKey(keys, f.text)) {
        missing.push_back(f.file + ": \"" + f.text + "\" (" + lang + ")");
        break;
      }
    }
  }
  return missing;
}

TEST(SourceKeysTest, EveryTextThatTheProgramTranslatesHasAKey) {
  ASSERT_TRUE(fs::is_directory(SourceRoot())) << SourceRoot();
  for (const std::string& m : TextsWithoutKey(SourceRoot())) ADD_FAILURE() << "no translation key: " << m;
}

TEST(SourceKeysTest, TheScanFindsLiteralsThatNoTableHolds) {
  testsupport::TempHome home;
  const fs::path root = home.Root() / "src";
  testsupport::WriteText(root / "window/main_window.cpp",
                         "void MainWindow::Build() {\n"
                         "  menu.Add(Loc::T(\"Fermer\"));\n"
                         "  status = Loc::F(\"Il reste {1} minutes\", std::to_string(n));\n"
                         "  label = Loc::T(\"Dossier\") + Loc::T(\" sur \");\n"
                         "  hint = Loc::T(\" Ouvrez un PDF pour voir cette barre d'outils.\");\n"
                         "  size = n + Loc::T(\" o\");\n"
                         "  note = Loc::T(u8\"T\u00e9l\u00e9\" \"chargements\");\n"
                         "  word = Loc::T(title);\n"
                         "  items.push_back(Entry(\"Ouvrir la porte\", \"door\"));\n"
                         "  bad = Loc::T(\"Fermer la porte\");\n"
                         "}\n");
  testsupport::WriteText(root / "notes.txt", "Loc::T(\"Pas du code\")\n");
  std::vector<Found> literals = LiteralsPassedToLoc(root);
  EXPECT_EQ(literals.size(), 9u);
  EXPECT_EQ(TextsWithoutKey(root), (std::vector<std::string>{"window/main_window.cpp: \"Ouvrir la porte\" (en)",
                                                              "window/main_window.cpp: \"Fermer la porte\" (en)"}));
}

}  // namespace
