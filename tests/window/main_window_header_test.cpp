// The main window keeps its state to itself: no data member of it, or of a
// class it derives from publicly, is public. Read from the headers, so that a
// field made public again fails here before anything comes to lean on it.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The text without comments, preprocessor lines, and string or character literals.
std::string Code(const std::string& text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text.compare(i, 2, "//") == 0 || (text[i] == '#' && (i == 0 || text[i - 1] == '\n'))) {
      while (i < text.size() && text[i] != '\n') ++i;
      out += '\n';
    } else if (text.compare(i, 2, "/*") == 0) {
      i = text.find("*/", i + 2);
      if (i == std::string::npos) break;
      ++i;
    } else if (text[i] == '"' || text[i] == '\'') {
      const char quote = text[i];
      for (++i; i < text.size() && text[i] != quote; ++i)
        if (text[i] == '\\') ++i;
      out += "\"\"";
    } else {
      out += text[i];
    }
  }
  return out;
}

struct ClassBody {
  std::string head;  // from "class" to the opening brace
  std::string body;  // between the braces
  bool is_struct = false;
};

// The definition of class (or struct) name in code, if it has one there.
std::optional<ClassBody> FindClass(const std::string& code, const std::string& name) {
  const std::regex start("\\b(class|struct)\\s+" + name + "\\b[^;{]*\\{");
  std::smatch m;
  if (!std::regex_search(code, m, start)) return std::nullopt;
  const std::size_t open = static_cast<std::size_t>(m.position(0) + m.length(0)) - 1;
  int depth = 0;
  for (std::size_t i = open; i < code.size(); ++i) {
    if (code[i] == '{') ++depth;
    if (code[i] == '}' && --depth == 0)
      return ClassBody{m.str(0), code.substr(open + 1, i - open - 1), m.str(1) == "struct"};
  }
  return std::nullopt;
}

std::string Trim(const std::string& s) {
  const std::size_t b = s.find_first_not_of(" \t\n");
  if (b == std::string::npos) return "";
  return s.substr(b, s.find_last_not_of(" \t\n") - b + 1);
}

// Whether a member statement (up to its ';' or body) declares data: not a
// function, a type, a friend, an alias or an access label.
bool DeclaresData(std::string statement) {
  statement = Trim(statement);
  for (const char* word : {"using ", "friend ", "typedef ", "static_assert", "template", "enum ", "struct ",
                           "class ", "union "})
    if (statement.rfind(word, 0) == 0) return false;
  if (statement.empty() || statement.find("operator") != std::string::npos) return false;
  // Template arguments may hold parentheses (std::function<void(int)>): drop them.
  std::string flat;
  int angle = 0;
  for (char c : statement) {
    if (c == '<') ++angle;
    if (angle == 0) flat += c;
    if (c == '>' && angle > 0) --angle;
  }
  const std::size_t init = flat.find_first_of("={");
  return flat.substr(0, init).find('(') == std::string::npos;
}

// The public data members of a class body, and its public bases.
struct PublicParts {
  std::vector<std::string> data;
  std::vector<std::string> bases;
};

PublicParts Scan(const ClassBody& c) {
  PublicParts parts;
  // The bases listed as public in the head.
  const std::size_t colon = c.head.find(':');
  if (colon != std::string::npos) {
    std::stringstream list(c.head.substr(colon + 1, c.head.size() - colon - 2));
    std::string base;
    while (std::getline(list, base, ',')) {
      base = Trim(base);
      const bool is_public = base.rfind("public ", 0) == 0 ||
                             (c.is_struct && base.rfind("private ", 0) != 0 && base.rfind("protected ", 0) != 0);
      if (!is_public) continue;
      base = base.substr(base.rfind(' ') == std::string::npos ? 0 : base.rfind(' ') + 1);
      parts.bases.push_back(base.substr(base.rfind(':') == std::string::npos ? 0 : base.rfind(':') + 1));
    }
  }
  bool in_public = c.is_struct;
  std::string statement;
  for (std::size_t i = 0; i < c.body.size(); ++i) {
    const char ch = c.body[i];
    if (ch == ':' && (i + 1 >= c.body.size() || c.body[i + 1] != ':') &&
        (i == 0 || c.body[i - 1] != ':')) {
      const std::string label = Trim(statement);
      if (label == "public" || label == "private" || label == "protected") {
        in_public = label == "public";
        statement.clear();
        continue;
      }
    }
    if (ch == '{') {
      // A function's body, a nested type's or a brace initialiser: skip it whole.
      const bool initialiser = DeclaresData(statement);
      int inner = 0;
      for (; i < c.body.size(); ++i) {
        if (c.body[i] == '{') ++inner;
        if (c.body[i] == '}' && --inner == 0) break;
      }
      if (initialiser) {
        statement += "{}";
        continue;
      }
      // A function's body ends its statement (a nested type's ends at its ';').
      if (Trim(statement).find('(') != std::string::npos) statement.clear();
      continue;
    }
    if (ch == ';') {
      if (in_public && DeclaresData(statement)) parts.data.push_back(Trim(statement));
      statement.clear();
      continue;
    }
    statement += ch;
  }
  return parts;
}

std::string Read(const fs::path& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Every public data member of the class and of the bases it derives from
// publicly that are defined under root, named "Class::member".
std::vector<std::string> PublicData(const fs::path& root, const std::string& header, const std::string& name) {
  std::vector<std::string> found;
  std::vector<std::pair<std::string, std::string>> todo{{Code(Read(root / header)), name}};
  std::vector<std::string> seen;
  while (!todo.empty()) {
    auto [code, cls] = todo.back();
    todo.pop_back();
    std::optional<ClassBody> body = FindClass(code, cls);
    if (!body) {
      // A base defined elsewhere under root.
      for (const auto& entry : fs::recursive_directory_iterator(root)) {
        if (entry.path().extension() != ".h") continue;
        const std::string other = Code(Read(entry.path()));
        if ((body = FindClass(other, cls))) break;
      }
    }
    if (!body) continue;  // a library's class
    PublicParts parts = Scan(*body);
    for (const std::string& d : parts.data) found.push_back(cls + "::" + d);
    for (const std::string& base : parts.bases) {
      if (std::find(seen.begin(), seen.end(), base) != seen.end()) continue;
      seen.push_back(base);
      todo.push_back({"", base});
    }
  }
  return found;
}

TEST(MainWindowHeaderTest, TheScanFindsPublicDataInTheShapesHeadersUse) {
  const std::string code = Code(R"(
    class Base { public: int Counter = 0; };
    class Quiet { public: void Run(); };
    class Sample : public Base, private Quiet {
     public:
      struct Facts { int n; };
      enum class Mode { A, B };
      using Tabs = int;
      friend struct Probe;
      Sample();
      Sample& operator=(const Sample&) = delete;
      void Run() override { if (x) { y(); } }
      std::function<void(int)> OnChange;
      platform::Menu* Menu = nullptr;
      WwwRace Race{*this};
      static constexpr int kMost = 3;
      const std::string& Name() const { return name_; }
     private:
      int hidden_ = 0;
     public:
      std::optional<Color> Background;
    };
  )");
  std::optional<ClassBody> body = FindClass(code, "Sample");
  ASSERT_TRUE(body);
  PublicParts parts = Scan(*body);
  EXPECT_EQ(parts.data, (std::vector<std::string>{"std::function<void(int)> OnChange",
                                                  "platform::Menu* Menu = nullptr", "WwwRace Race{}",
                                                  "static constexpr int kMost = 3",
                                                  "std::optional<Color> Background"}));
  EXPECT_EQ(parts.bases, std::vector<std::string>{"Base"});
}

TEST(MainWindowHeaderTest, TheMainWindowHasNoPublicDataMember) {
  const fs::path src = DORV_SOURCE_DIR;
  const std::vector<std::string> found = PublicData(src, "window/main_window.h", "MainWindow");
  std::string list;
  for (const std::string& d : found) list += "\n  " + d;
  EXPECT_TRUE(found.empty()) << "public data:" << list;
}

}  // namespace
