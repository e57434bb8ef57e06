#include "siteperms/site_perm_store.h"

#include <vector>

#include "core/list_files.h"
#include "core/script_literal.h"
#include "core/settings.h"
#include "core/store_hooks.h"
#include "core/store_source.h"
#include "core/text.h"
#include "platform/webview.h"

namespace SitePerms {
namespace {

// A web app keeps its own rules, in its own folder: what the user allows a web
// app is not allowed the site in the browser, nor the other way round.
constexpr const char* kFileName = "permissions-sites.txt";
constexpr const char* kKinds = "cmlx";
constexpr const char* kNoRule = "dddd";
constexpr const char* kAllAsk = "aaaa";

using Row = Rules::Row;

std::vector<Row>& Rows() { return StoreSource<Rules>::Shared().Get().rows; }

bool& Loaded() { return StoreSource<Rules>::Shared().Get().loaded; }

// The first row of the host, or null.
Row* Find(const std::string& host) {
  for (Row& row : Rows())
    if (Text::EqualsNoCase(row.host, host)) return &row;
  return nullptr;
}

void RemoveRow(const Row* gone) {
  auto& rows = Rows();
  for (auto it = rows.begin(); it != rows.end(); ++it)
    if (&*it == gone) {
      rows.erase(it);
      return;
    }
}

// Adds, changes or drops the host's row so that it holds code; a neutral
// code means no row at all.
void Store(const std::string& host, const std::string& code, const std::string& neutral) {
  Row* row = Find(host);
  if (code == neutral) {
    if (row) RemoveRow(row);
  } else if (row) {
    row->code = code;
  } else {
    Rows().push_back({host, code});
  }
}

}  // namespace

void UseRules(std::function<Rules&()> rules) { StoreSource<Rules>::Shared().Use(std::move(rules)); }

void Load() {
  if (Loaded()) return;
  Loaded() = true;  // a failed read is not tried again in this run
  Rows().clear();
  const std::optional<std::string> file = Settings::ReadDataFile(Settings::OwnDataFile(kFileName));
  if (!file) return;
  std::size_t bad = 0;
  for (const std::string& line : Text::Lines(*file)) {
    const std::vector<std::string> fields = Text::Split(line, '\t');
    if (fields.size() < 2 || fields[0].empty() || !ValidCode(fields[1])) {
      bad += !line.empty();
      continue;
    }
    std::string code = Text::Lower(fields[1]);
    if (code.size() == 3) code += 'd';
    Rows().push_back({fields[0], code});
  }
  Settings::NoteBadRows(Settings::OwnDataFile(kFileName), bad);
}

void Save() {
  std::string text;
  for (const Row& row : Rows()) text += row.host + '\t' + row.code + '\n';
  Settings::WriteDataFile(Settings::OwnDataFile(kFileName), text);  // a failed write keeps the rows in memory
}

bool ValidCode(const std::string& code) {
  if (code.size() != 3 && code.size() != 4) return false;
  for (char c : Text::Lower(code))
    if (c != 'a' && c != 'n' && c != 'd' && c != 'g') return false;
  return true;
}

int KindIndex(const std::string& kind) {
  if (kind.size() != 1) return -1;
  const std::string lower = Text::Lower(kind);
  for (int i = 0; i < 4; ++i)
    if (lower[0] == kKinds[i]) return i;
  return -1;
}

std::string DefaultFor(const std::string& kind) {
  Load();
  const int at = KindIndex(kind);
  if (at < 0) return "a";
  const Row* row = Find("*");
  return row && row->code[at] == 'n' ? "n" : "a";
}

std::string Perm(const std::string& host, const std::string& kind) {
  Load();
  const int at = KindIndex(kind);
  if (at < 0 || host.empty()) return "a";
  const Row* row = Find(host);
  if (!row) return DefaultFor(kind);
  const char letter = row->code[at];
  if (letter == 'a' || letter == 'n' || letter == 'g') return std::string(1, letter);
  return DefaultFor(kind);
}

void SetPerm(const std::string& host, const std::string& kind, const std::string& letter) {
  Load();
  const int at = KindIndex(kind);
  if (at < 0 || host.empty() || host == "*") return;  // the defaults change through SetDefault only
  char value = letter.size() == 1 ? Text::Lower(letter)[0] : 'd';
  if (value == 'g' && at != 3) value = 'a';  // only notifications can be granted outright
  if (value != 'a' && value != 'n' && value != 'g') value = 'd';
  const Row* row = Find(host);
  std::string code = row ? row->code : kNoRule;
  code[at] = value;
  Store(host, code, kNoRule);
  Save();
  if (at == 3) platform::WebContext::NotificationOriginsChanged();
}

void SetDefault(const std::string& kind, const std::string& letter) {
  Load();
  const int at = KindIndex(kind);
  if (at < 0) return;
  const Row* row = Find("*");
  std::string code = row ? row->code : kAllAsk;
  // Letters other than a and n read as ask in the defaults row.
  for (char& c : code)
    if (c != 'n') c = 'a';
  code[at] = Text::EqualsNoCase(letter, "n") ? 'n' : 'a';
  Store("*", code, kAllAsk);
  Save();
  if (at == 3) platform::WebContext::NotificationOriginsChanged();
}

std::string StateJS() {
  Load();
  std::string js = "{sites:{";
  for (int at = 0; at < 4; ++at) {
    if (at > 0) js += ',';
    js += kKinds[at];
    js += ":[";
    bool first = true;
    for (const Row& row : Rows()) {
      const char letter = row.code[at];
      if (row.host == "*" || (letter != 'a' && letter != 'n' && letter != 'g')) continue;
      if (!first) js += ',';
      first = false;
      js += "{h:" + Js::BreaksEscapedInPage(row.host) + ",v:'" + letter + "'}";
    }
    js += ']';
  }
  js += "},def:{";
  for (int at = 0; at < 4; ++at) {
    if (at > 0) js += ',';
    js += kKinds[at];
    js += ":'" + DefaultFor(std::string(1, kKinds[at])) + "'";
  }
  return js + "}}";
}

std::vector<std::string> Hosts() {
  Load();
  std::vector<std::string> hosts;
  for (const Row& row : Rows())
    if (row.host != "*") hosts.push_back(row.host);
  return hosts;
}

int Count() {
  Load();
  int count = 0;
  bool defaults = false;
  for (const Row& row : Rows()) {
    if (row.host == "*" && !defaults)
      defaults = true;
    else
      ++count;
  }
  return count;
}

void ResetAll() {
  Load();
  Rows().clear();
  Save();
  platform::WebContext::NotificationOriginsChanged();
}

namespace testing {
void Unload() {
  Loaded() = false;
  Rows().clear();
}
}  // namespace testing

}  // namespace SitePerms
