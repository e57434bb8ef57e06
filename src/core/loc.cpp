/*
 * Turns French source texts into the language of the run, one text at a time or over a whole HTML
 * page. Lang settles the language, Table builds that language's map from it, and the lookups read
 * that map through Entry, which puts marked keys first. The language, the table, the page keys and
 * the page cache live in module variables and are not rebuilt when the settings change later, so
 * the settings must be loaded before the first text is asked for. Page adds a sorted key list and
 * a bounded cache, while Window sends a window's title, captions and tooltips through T.
 */
#include "core/loc.h"

#include <algorithm>
#include <array>
#include <map>
#include <optional>
#include <utility>

#include "core/numbers.h"
#include "core/settings_language.h"
#include "core/text.h"
#include "platform/crypto.h"
#include "platform/languages.h"
#include "translations/loc_de.h"
#include "translations/loc_en.h"
#include "translations/loc_es.h"
#include "translations/loc_it.h"
#include "translations/loc_nl.h"
#include "translations/loc_pl.h"
#include "translations/table_data.h"

namespace Loc {
namespace {

// The mark that tells apart keys whose French texts differ only in letter case.
const std::string kMark = "\xC2\xA6";  // U+00A6

struct Language {
  const char* code;
  const char* name;
  const char* locale;
  std::array<const char*, 12> months;
};

// The order is the one Supported returns. A code added here also needs a branch in LanguageTable:
// without one Table gives nullptr and every text stays French.
const std::array<Language, 7> kLanguages = {{
    {"fr", "Français", "fr-BE",
     {"janvier", "février", "mars", "avril", "mai", "juin", "juillet", "août", "septembre", "octobre",
      "novembre", "décembre"}},
    {"en", "English", "en-GB",
     {"January", "February", "March", "April", "May", "June", "July", "August", "September", "October",
      "November", "December"}},
    {"nl", "Nederlands", "nl-BE",
     {"januari", "februari", "maart", "april", "mei", "juni", "juli", "augustus", "september", "oktober",
      "november", "december"}},
    {"de", "Deutsch", "de-DE",
     {"Januar", "Februar", "März", "April", "Mai", "Juni", "Juli", "August", "September", "Oktober",
      "November", "Dezember"}},
    {"es", "Español", "es-ES",
     {"enero", "febrero", "marzo", "abril", "mayo", "junio", "julio", "agosto", "septiembre", "octubre",
      "noviembre", "diciembre"}},
    {"it", "Italiano", "it-IT",
     {"gennaio", "febbraio", "marzo", "aprile", "maggio", "giugno", "luglio", "agosto", "settembre",
      "ottobre", "novembre", "dicembre"}},
    // Polish months in the genitive, as they follow a day number.
    {"pl", "Polski", "pl-PL",
     {"stycznia", "lutego", "marca", "kwietnia", "maja", "czerwca", "lipca", "sierpnia", "września",
      "października", "listopada", "grudnia"}},
}};

// Matches a whole code in any letter case, so "FR" is found but "fr-BE" is not; Lang cuts the
// region off first. The pointer leads into the constant array and stays valid for the whole run.
const Language* Find(std::string_view code) {
  for (const auto& language : kLanguages)
    if (Text::EqualsNoCase(code, language.code)) return &language;
  return nullptr;
}

constexpr std::size_t kPageCacheLimit = 40;

// Module state: decided once per run.
std::string mLang;
std::optional<Translations> mTable;
// Unmarked, longest first, without duplicates. Empty means not built yet; the list comes from
// mTable and must be dropped with it.
std::vector<std::string> mPageKeys;
std::map<std::string, std::string> mPageCache;

// Test stand-ins.
std::map<std::string, Translations> gInstalledTables;
// Set but empty still counts as an override: it stands for a user without preferred languages,
// which leads Lang to English.
std::optional<std::vector<std::string>> gPreferredOverride;

// An empty map and no map differ: French is known and starts without entries, while an unknown
// code gives nullopt.
std::optional<Translations> LanguageTable(const std::string& code) {
  if (code == "en") return LocEN::Table();
  if (code == "nl") return LocNL::Table();
  if (code == "de") return LocDE::Table();
  if (code == "es") return LocES::Table();
  if (code == "it") return LocIT::Table();
  if (code == "pl") return LocPL::Table();
  if (code == "fr") return Translations{};  // the source texts are French
  return std::nullopt;
}

// The one place that knows each language's table. Texts written for another system are
// replaced by their wording on this one, in every language, French included.
std::optional<Translations> BuildTable(const std::string& code) {
  // An installed table is returned as it is, without the platform wordings, so a test sees exactly
  // the entries it gave.
  if (auto it = gInstalledTables.find(code); it != gInstalledTables.end()) return it->second;
  std::optional<Translations> table = LanguageTable(code);
  // Assigning over existing keys lets the platform wording win over the language's own entry; for
  // French it fills the empty map.
  if (table)
    for (const auto& [key, text] : translations::PlatformWordings(code)) table->insert_or_assign(key, text);
  return table;
}

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

// Every occurrence of from replaced by to, scanning on after each inserted text.
void ReplaceAll(std::string& text, std::string_view from, std::string_view to) {
  // An empty pattern is found at every position, so the loop below would never end.
  if (from.empty()) return;
  std::size_t pos = 0;
  while ((pos = text.find(from, pos)) != std::string::npos) {
    text.replace(pos, from.size(), to);
    pos += to.size();
  }
}

}  // namespace

// ---- the language of the run ----

std::string Lang() {
  if (!mLang.empty()) return mLang;
  // The settings as they stand: the application loads them before its first text.
  if (const Language* chosen = Find(Settings::Language().AppLanguage)) {
    // The table's own spelling is kept rather than the setting's: "DE" becomes "de", which the
    // exact comparisons elsewhere rely on.
    mLang = chosen->code;
    return mLang;
  }
  // The first supported entry wins: with "pt_BR", "fr-BE", "en-GB" the bases are "pt", "fr" and
  // "en", and French is chosen. An entry without a separator is kept whole, since substr accepts
  // npos as a length.
  for (const std::string& entry : PreferredLanguages()) {
    std::string base = Text::Lower(entry);
    base = base.substr(0, base.find('-'));
    base = base.substr(0, base.find('_'));
    if (const Language* found = Find(base)) {
      mLang = found->code;
      return mLang;
    }
  }
  // French only when asked for: it is never the fallback.
  mLang = "en";
  return mLang;
}

std::vector<std::string> Supported() {
  std::vector<std::string> codes;
  for (const auto& language : kLanguages) codes.emplace_back(language.code);
  return codes;
}

std::string LanguageName(std::string_view code) {
  const Language* language = Find(code);
  return language ? language->name : std::string(code);
}

std::vector<std::string> PreferredLanguages() {
  if (gPreferredOverride) return *gPreferredOverride;
  return platform::languages::Preferred();
}

// Find cannot return null here, because Lang only yields codes taken from kLanguages or "en",
// which is among them.
std::string Locale() { return Find(Lang())->locale; }

std::string DecimalMark() { return Lang() == "en" ? "." : ","; }

std::string LongDate(int day, int month, int year) {
  std::string d = Numbers::Str(day), y = Numbers::Str(year);
  // This test also guards the month index below. The day is written as given, without a check.
  if (month < 1 || month > 12) return d + "/" + Numbers::Str(month) + "/" + y;
  const Language* language = Find(Lang());
  std::string name = language->months[static_cast<std::size_t>(month - 1)];
  std::string code = language->code;
  // German puts a point after the day ("5. März 2024") and Spanish links the parts with "de" ("5
  // de marzo de 2024"); the others need only blanks.
  if (code == "de") return d + ". " + name + " " + y;
  if (code == "es") return d + " de " + name + " de " + y;
  return d + " " + name + " " + y;
}

// ---- lookup ----

const Translations* Table() {
  if (mTable) return &*mTable;
  // The pointer handed out leads into mTable and holds until testing::Reset empties it.
  mTable = BuildTable(Lang());
  return mTable ? &*mTable : nullptr;
}

std::string Entry(const Translations& table, std::string_view text) {
  // The marked key decides even when its value is empty: the plain key is then not tried. Callers
  // read an empty result as no translation.
  if (auto it = table.find(kMark + std::string(text)); it != table.end()) return it->second;
  if (auto it = table.find(std::string(text)); it != table.end()) return it->second;
  return {};
}

// Outer blanks are set aside for the lookup and put back around the result: if "Annuler" maps to
// "Cancel", " Annuler\n" gives " Cancel\n".
std::string T(std::string_view text) {
  if (text.empty()) return std::string(text);
  std::size_t begin = 0, end = text.size();
  while (begin < end && IsBlank(text[begin])) ++begin;
  while (end > begin && IsBlank(text[end - 1])) --end;
  if (begin == end) return std::string(text);
  const Translations* table = Table();
  if (!table) return std::string(text);
  // A key may carry its outer blanks (" o"): the text as passed goes first.
  if (begin > 0 || end < text.size()) {
    std::string whole = Entry(*table, text);
    if (!whole.empty()) return whole;
  }
  std::string value = Entry(*table, text.substr(begin, end - begin));
  if (value.empty()) return std::string(text);
  return std::string(text.substr(0, begin)) + value + std::string(text.substr(end));
}

std::string TIn(std::string_view place, std::string_view text) {
  if (const Translations* table = Table()) {
    // The key needs the exact " : " between its parts, as in "Édition : Annuler". The fallback
    // passes only the text, so the place never reaches the screen.
    std::string value = Entry(*table, std::string(place) + " : " + std::string(text));
    if (!value.empty()) return value;
  }
  return T(text);
}

std::string F(std::string_view text, const std::vector<std::string>& values) {
  // Translation comes before filling, so the key holds the placeholders themselves and a
  // translation may reorder or repeat them. The closing brace is part of the pattern, which keeps
  // "{1}" from matching inside "{10}".
  std::string result = T(text);
  for (std::size_t i = 0; i < values.size(); ++i)
    ReplaceAll(result, "{" + Numbers::Str(static_cast<std::int64_t>(i + 1)) + "}", values[i]);
  return result;
}

// ---- whole pages ----

bool IsWordByte(std::string_view s) {
  if (s.empty()) return false;
  unsigned char c = static_cast<unsigned char>(s[0]);
  return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
}

bool PageKey(std::string_view key) {
  std::string core = Text::Trim(key);
  // Characters are counted, not bytes: "où" has three bytes but two characters and is left out,
  // while "Été" has three characters and takes part.
  std::size_t characters = 0;
  for (char c : core)
    if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++characters;  // not a continuation byte
  return characters > 2;
}

bool Bounded(std::string_view text, std::size_t start, std::size_t end, bool wordKey) {
  // Both ends are held within the text, and start no later than end, before they are used as
  // indexes.
  end = std::min(end, text.size());
  start = std::min(start, end);
  // The edges of the text count as blanks. "Nouvel onglet" is refused inside "Nouvel onglets"
  // because a word byte follows it.
  if (!wordKey) {
    char before = start > 0 ? text[start - 1] : ' ';
    char after = end < text.size() ? text[end] : ' ';
    return !IsWordByte(std::string_view(&before, 1)) && !IsWordByte(std::string_view(&after, 1));
  }
  // Blanks are skipped on both sides before looking at the neighbours. "Fermer" passes in "<b>
  // Fermer </b>" but not in "<b>Fermer la page</b>", where the next byte is "l". The edges of the
  // text count as tags.
  std::size_t left = start;
  while (left > 0 && text[left - 1] == ' ') --left;
  char before = left > 0 ? text[left - 1] : '>';
  std::size_t right = end;
  while (right < text.size() && text[right] == ' ') ++right;
  char after = right < text.size() ? text[right] : '<';
  auto quote = [](char c) { return c == '\'' || c == '"' || c == '`'; };
  return (before == '>' || quote(before)) && (after == '<' || quote(after));
}

std::string ReplaceText(std::string_view text, std::string_view key, std::string_view replacement) {
  if (key.empty()) return std::string(text);
  bool wordKey = key.find(' ') == std::string_view::npos;
  std::string out;
  out.reserve(text.size());
  std::size_t pos = 0;
  for (;;) {
    std::size_t found = text.find(key, pos);
    if (found == std::string_view::npos) {
      out.append(text.substr(pos));
      return out;
    }
    out.append(text.substr(pos, found - pos));
    // Tested on the text as it came in, never on what this pass has replaced.
    out.append(Bounded(text, found, found + key.size(), wordKey) ? replacement : key);
    // The scan goes on after the key whether it was replaced or kept, so matches never overlap.
    pos = found + key.size();
  }
}

std::string Page(const std::string& html) {
  std::string code = Lang();
  if (html.empty()) return html;
  const Translations* table = Table();
  if (!table) return html;

  if (mPageKeys.empty()) {
    for (const auto& [key, value] : *table) {
      // Pages hold the text without the mark, so the key is searched for without it; Entry tries
      // the marked form again when the value is fetched.
      std::string_view plain = key;
      if (plain.starts_with(kMark)) plain.remove_prefix(kMark.size());
      if (PageKey(plain)) mPageKeys.emplace_back(plain);
    }
    // Longest first, so that a phrase is translated before a shorter key can match its start.
    std::sort(mPageKeys.begin(), mPageKeys.end(), [](const std::string& a, const std::string& b) {
      return a.size() != b.size() ? a.size() > b.size() : a < b;
    });
    // A text present both marked and plain gives the same key twice. The alphabetical tie-break
    // puts equal keys side by side, which unique needs.
    mPageKeys.erase(std::unique(mPageKeys.begin(), mPageKeys.end()), mPageKeys.end());
  }

  // The digest stands for the page's content, so a changed page gets its own entry and the cache
  // need not hold the source pages.
  std::string cacheKey = code + ":" + platform::crypto::HexEncode(platform::crypto::Md5(html));
  if (auto it = mPageCache.find(cacheKey); it != mPageCache.end()) return it->second;

  std::string result = html;
  // Each pass works on the result of the ones before it, so the order of the keys affects the
  // outcome.
  for (const std::string& key : mPageKeys) {
    if (result.find(key) == std::string::npos) continue;
    std::string value = Entry(*table, key);
    if (!value.empty()) result = ReplaceText(result, key, value);
  }
  if (code != "fr") {
    ReplaceAll(result, "<html lang=\"fr\"", "<html lang=\"" + code + "\"");
    ReplaceAll(result, "<html lang='fr'", "<html lang='" + code + "'");
    std::string locale = "'" + Locale() + "'";
    ReplaceAll(result, "'fr-BE'", locale);
    ReplaceAll(result, "'fr-FR'", locale);
  }

  if (code == "fr") return result;  // a few keys only: cheaper than a cache entry
  // A full cache is emptied at once: with 40 pages stored, the next new one clears them and leaves
  // a single entry.
  if (mPageCache.size() >= kPageCacheLimit) mPageCache.clear();
  mPageCache[cacheKey] = result;
  return result;
}

// ---- windows ----

void Window(TranslatableWindow* window) {
  if (!window) return;
  window->SetTitle(T(window->Title()));
  for (std::size_t i = 0; i < window->ControlCount(); ++i) {
    // Controls of kind Other keep their text, but their tooltip is still translated.
    if (window->ControlKind(i) != TranslatableWindow::Kind::Other)
      window->SetFixedText(i, T(window->FixedText(i)));
    std::string tip = window->Tooltip(i);
    if (!tip.empty()) window->SetTooltip(i, T(tip));
  }
}

// ---- tests ----

namespace testing {

// Has no effect on a table already built: call it after Reset and before the first lookup.
void SetTable(const std::string& code, Translations table) { gInstalledTables[code] = std::move(table); }

void SetPreferredLanguages(std::vector<std::string> languages) { gPreferredOverride = std::move(languages); }

void Reset() {
  mLang.clear();
  mTable.reset();
  mPageKeys.clear();
  mPageCache.clear();
  gInstalledTables.clear();
  gPreferredOverride.reset();
}

std::size_t PageCacheSize() { return mPageCache.size(); }

}  // namespace testing

}  // namespace Loc
