#pragma once
// Translation of the interface. Every text is written in French where it is
// used; Loc turns it into the language of the run, decided once per run from
// the settings or the user's preferred languages. The other six languages each
// map French source texts to their own; in every language, French included, a
// text that speaks of another system is shown in its wording for this one.

#include <concepts>
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace Loc {

// French source text -> text of one language. Keys compare exactly.
using Translations = std::unordered_map<std::string, std::string>;

// ---- the language of the run ----

// "fr", "en", "nl", "de", "es", "it" or "pl"; the first call decides it for the
// run, from the loaded settings' choice, else from the user's languages.
std::string Lang();
// The seven codes, in menu order.
std::vector<std::string> Supported();
// The language's own name ("Deutsch"); any other code comes back unchanged.
std::string LanguageName(std::string_view code);
// The user's languages, most preferred first ("en-GB", "fr-BE").
std::vector<std::string> PreferredLanguages();
// The locale code of the run's language ("en-GB").
std::string Locale();
// What stands between a number's whole part and its fraction in the run's language: "." or ",".
std::string DecimalMark();
// "5 March 2024" in the run's language; "5/13/2024" in every language when
// the month (from 1) is not 1 to 12.
std::string LongDate(int day, int month, int year);

// ---- lookup ----

// The text in the run's language; a text the table lacks comes back unchanged.
std::string T(std::string_view text);
// The text as one place of the interface shows it, where the usual translation
// would say another thing ("Annuler" is Undo in the "Édition" menu, Cancel on a
// button): the table's entry for "place : text" when it has one, else T(text).
std::string TIn(std::string_view place, std::string_view text);
// T of the text, then "{1}", "{2}", ... replaced by the values, in turn.
std::string F(std::string_view text, const std::vector<std::string>& values);
template <typename... Values>
  requires(std::convertible_to<const Values&, std::string_view> && ...)
std::string F(std::string_view text, const Values&... values) {
  return F(text, std::vector<std::string>{std::string(std::string_view(values))...});
}
// The table's value for the text, its marked form ("¦" + text) first; empty when neither is there.
std::string Entry(const Translations& table, std::string_view text);
// The run's table, with this platform's wordings in place; in French only those
// wordings. nullptr while no table is available.
const Translations* Table();

// ---- whole pages ----

// The internal page translated: every page key standing on its own is
// replaced, longest first, then the page's language and locale codes.
std::string Page(const std::string& html);
// The text with every occurrence of key that passes Bounded replaced.
std::string ReplaceText(std::string_view text, std::string_view key, std::string_view replacement);
// Whether the key found at bytes [start, end) stands on its own: a phrase key
// must not touch a word byte; a word key (no blank) must be the whole text
// between tags or the whole of a quoted string, blanks around it allowed.
bool Bounded(std::string_view text, std::size_t start, std::size_t end, bool wordKey);
// ASCII letter, digit or underscore, tested on the first byte; false for "".
bool IsWordByte(std::string_view s);
// Whether a table key (its mark removed) takes part in page translation:
// longer than two characters once trimmed.
bool PageKey(std::string_view key);

// ---- windows ----

// What Window needs of a window: its title and its controls' fixed texts.
class TranslatableWindow {
 public:
  enum class Kind { PushButton, CheckBox, Label, TextField, Other };
  virtual ~TranslatableWindow() = default;
  virtual std::string Title() const = 0;
  virtual void SetTitle(const std::string& title) = 0;
  virtual std::size_t ControlCount() const = 0;
  virtual Kind ControlKind(std::size_t index) const = 0;
  // A button's or check box's caption, a label's text, a text field's hint (never its content).
  virtual std::string FixedText(std::size_t index) const = 0;
  virtual void SetFixedText(std::size_t index, const std::string& text) = 0;
  virtual std::string Tooltip(std::size_t index) const = 0;
  virtual void SetTooltip(std::size_t index, const std::string& text) = 0;
};

// Translates the window's title, fixed texts and tooltips in place, once, when it opens.
void Window(TranslatableWindow* window);

namespace testing {
// A table for a language, used in place of the program's own.
void SetTable(const std::string& code, Translations table);
// The user's languages as the system would give them.
void SetPreferredLanguages(std::vector<std::string> languages);
// Forgets the decided language, the table, the page keys and cache, and everything set above.
void Reset();
std::size_t PageCacheSize();
}  // namespace testing

}  // namespace Loc
