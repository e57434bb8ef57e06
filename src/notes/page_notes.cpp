#include "notes/page_notes.h"

#include <cstdint>
#include <exception>
#include <nlohmann/json.hpp>

#include "core/list_files.h"
#include "core/settings.h"
#include "core/text.h"
#include "passwords/pw_tools.h"
#include "platform/crypto.h"
#include "platform/loop.h"
#include "sync/notes_sync.h"
#include "tab/browser_tab.h"

namespace PageNotes {

std::vector<std::string> Ids;
std::vector<std::string> Colors;
std::vector<std::string> Keys;
std::vector<std::string> Texts;
std::vector<std::string> Notes;

namespace {

bool loaded = false;
std::string token;

constexpr const char* kFileName = "notes-pages.txt";

void Append(std::string id, std::string color, std::string key, std::string text, std::string note) {
  Ids.push_back(std::move(id));
  Colors.push_back(std::move(color));
  Keys.push_back(std::move(key));
  Texts.push_back(std::move(text));
  Notes.push_back(std::move(note));
}

void EraseAt(std::size_t i) {
  Ids.erase(Ids.begin() + static_cast<std::ptrdiff_t>(i));
  Colors.erase(Colors.begin() + static_cast<std::ptrdiff_t>(i));
  Keys.erase(Keys.begin() + static_cast<std::ptrdiff_t>(i));
  Texts.erase(Texts.begin() + static_cast<std::ptrdiff_t>(i));
  Notes.erase(Notes.begin() + static_cast<std::ptrdiff_t>(i));
}

// A damaged field gives "": the line is kept all the same. What it held need not be UTF-8.
std::string Unbase64(const std::string& field) {
  return Text::ValidUTF8(platform::crypto::Base64Decode(field).value_or(""));
}

// The tick count (sixtieths of a second) and a number from 0 to 1,000,000.
std::string MakeId() {
  const std::int64_t ticks = platform::MonotonicMicros() * 60 / 1000000;
  return std::to_string(ticks) + std::to_string(platform::crypto::RandomInRange(0, 1000000));
}

}  // namespace

void Load() {
  if (loaded) return;
  loaded = true;
  const std::optional<std::string> file = Settings::ReadDataFile(kFileName);
  if (!file) return;
  const std::string& data = *file;
  std::string text;
  text.reserve(data.size());
  for (std::size_t i = 0; i < data.size(); ++i) {
    if (data[i] != '\r') {
      text += data[i];
    } else if (i + 1 >= data.size() || data[i + 1] != '\n') {
      text += '\n';  // a lone CR ends a line too
    }
  }
  for (const std::string& line : Text::Split(text, '\n')) {
    std::vector<std::string> f = Text::Split(line, '\t');
    if (f.size() < 5) continue;
    Append(f[0], f[1], f[2], Unbase64(f[3]), Unbase64(f[4]));
  }
}

void Save() {
  NotesSync::Changed();
  std::string text;
  for (std::size_t i = 0; i < Ids.size(); ++i) {
    text += Ids[i] + '\t' + Colors[i] + '\t' + Keys[i] + '\t' + platform::crypto::Base64Encode(Texts[i]) +
            '\t' + platform::crypto::Base64Encode(Notes[i]) + '\n';
  }
  Settings::WriteDataFile(kFileName, text);
}

std::string Add(const std::string& url, const std::string& text, const std::string& color,
                const std::string& note) {
  Load();
  std::string id = MakeId();
  Append(id, color, KeyOf(url), text, note);
  Save();
  return id;
}

void SetNote(const std::string& id, const std::string& note, const std::string& color) {
  Load();
  for (std::size_t i = 0; i < Ids.size(); ++i) {
    if (!Text::EqualsNoCase(Ids[i], id)) continue;
    Notes[i] = Text::LeftChars(note, 500);
    if (!color.empty()) Colors[i] = color;
  }
  Save();
}

void RemoveById(const std::string& id) {
  Load();
  for (std::size_t i = Ids.size(); i-- > 0;)
    if (Text::EqualsNoCase(Ids[i], id)) EraseAt(i);
  Save();
}

void ClearPage(const std::string& url) {
  Load();
  const std::string key = KeyOf(url);
  for (std::size_t i = Keys.size(); i-- > 0;)
    if (Text::EqualsNoCase(Keys[i], key)) EraseAt(i);
  Save();
}

void ClearAll() {
  Load();
  Ids.clear();
  Colors.clear();
  Keys.clear();
  Texts.clear();
  Notes.clear();
  Save();
}

int CountFor(const std::string& url) {
  Load();
  const std::string key = KeyOf(url);
  int count = 0;
  for (const std::string& k : Keys)
    if (Text::EqualsNoCase(k, key)) ++count;
  return count;
}

std::string PageOf(const std::string& id) {
  Load();
  for (std::size_t i = 0; i < Ids.size(); ++i)
    if (Text::EqualsNoCase(Ids[i], id)) return Keys[i];
  return "";
}

std::string KeyOf(const std::string& url) { return url.substr(0, url.find('#')); }

std::string OneItemJSON(const std::string& id, const std::string& text, const std::string& color,
                        const std::string& note) {
  nlohmann::ordered_json item = {{"i", id}, {"t", text}, {"c", color}, {"n", note}};
  return item.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

std::string Token() {
  if (token.empty()) token = platform::crypto::HexEncode(platform::crypto::RandomBytes(16));
  return token;
}

void RunCommand(const std::string& tab_url, const std::string& command) {
  const std::size_t query = command.find('?');
  if (query == std::string::npos) return;
  std::string tok, act, id, note, color;
  bool has_tok = false, has_act = false, has_id = false;
  for (const std::string& part : Text::Split(std::string_view(command).substr(query + 1), '&')) {
    const std::size_t eq = part.find('=');
    if (eq == std::string::npos) continue;
    const std::string key = part.substr(0, eq);
    std::string value = platform::crypto::UrlDecode(std::string_view(part).substr(eq + 1));
    if (key == "tok") {
      tok = std::move(value), has_tok = true;
    } else if (key == "act") {
      act = std::move(value), has_act = true;
    } else if (key == "id") {
      id = std::move(value), has_id = true;
    } else if (key == "n") {
      note = std::move(value);
    } else if (key == "c") {
      color = std::move(value);
    }
  }
  if (!has_tok || !has_act || !has_id) return;
  if (!Text::EqualsNoCase(tok, Token())) return;
  const std::string page = PageOf(id);
  // An unknown id has no page; no page a tab shows may stand for it.
  if (page.empty() || !Text::EqualsNoCase(page, PageKey(tab_url))) return;
  if (Text::EqualsNoCase(act, "save")) {
    if (color != "y" && color != "g" && color != "p" && color != "b") color.clear();
    SetNote(id, note, color);
  } else if (Text::EqualsNoCase(act, "del")) {
    RemoveById(id);
  }
}

std::string DataJS() {
  Load();
  std::string out = "[";
  for (std::size_t i = Ids.size(); i-- > 0;) {
    if (out.size() > 1) out += ',';
    out += "{i:" + PwTools::JS(Ids[i]) + ",c:" + PwTools::JS(Colors[i]) + ",u:" + PwTools::JS(Keys[i]) +
           ",t:" + PwTools::JS(Texts[i]) + ",n:" + PwTools::JS(Notes[i]) + "}";
  }
  return out + "]";
}

std::vector<std::string> HostURLs() {
  Load();
  std::vector<std::string> keys;
  for (const std::string& key : Keys) {
    bool seen = false;
    for (const std::string& k : keys) seen = seen || k == key;
    if (!seen) keys.push_back(key);
  }
  return keys;
}

void Apply(BrowserTab& tab, const std::string& url) {
  if (!Text::StartsWithNoCase(url, "http://") && !Text::StartsWithNoCase(url, "https://")) return;
  if (CountFor(url) == 0) return;  // a page without highlights gets no script at all
  try {
    tab.Web().RunScript(Script(url, ""));
  } catch (const std::exception&) {
    // The page stays as it is; its highlights come back at its next load.
  }
}

// The highlight that the notes page asks to show comes with the notes page's commands.
std::string ScrollScript(const std::string&) { return ""; }

}  // namespace PageNotes
