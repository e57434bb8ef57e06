// Inline completion of the address field, case by case.
#include "addressbar/address_bar.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace {

TEST(AddressBarCompletion, CompletesOnlyWhatTheUserAddedToAndSelectsTheTail) {
  // What the host habits would propose: the text as typed and the rest of a known host.
  const std::map<std::string, std::string> known = {
      {"g", "google.com"}, {"goo", "google.com"}, {"goog", "google.com"}, {"GOO", "GOOgle.com"},
      {"google.com", "google.com"}, {"\u00e9t", "\u00e9t\u00e9.fr"}};
  int asked = 0;
  const auto suggest = [&](const std::string& text) {
    ++asked;
    const auto it = known.find(text);
    return it == known.end() ? std::string() : it->second;
  };
  struct Case {
    const char* previous;
    const char* text;
    std::optional<Completion> want;
    bool asks;
  };
  const Case cases[] = {
      {"", "g", Completion{"google.com", 1, 9}, true},
      {"go", "goo", Completion{"google.com", 3, 7}, true},
      // Typed over the selected tail: the next letter completes again, one letter less selected.
      {"goo", "goog", Completion{"google.com", 4, 6}, true},
      // Capitals typed stay as typed before the completed tail.
      {"GO", "GOO", Completion{"GOOgle.com", 3, 7}, true},
      {"G", "goo", Completion{"google.com", 3, 7}, true},
      // Characters measured as characters, not bytes.
      {"\u00e9", "\u00e9t", Completion{"\u00e9t\u00e9.fr", 2, 4}, true},
      // Backspace over the tail, an edit inside, a text no longer than before: no completion.
      {"goog", "goo", std::nullopt, false},
      {"goo", "gox", std::nullopt, false},
      {"abc", "xbcd", std::nullopt, false},
      // Nothing known, or nothing beyond the text.
      {"zz", "zzz", std::nullopt, true},
      {"google.co", "google.com", std::nullopt, true},
  };
  for (const Case& c : cases) {
    asked = 0;
    const std::optional<Completion> got = CompleteInline(c.previous, c.text, suggest);
    EXPECT_EQ(got.has_value(), c.want.has_value()) << c.previous << " -> " << c.text;
    if (got && c.want) {
      EXPECT_EQ(got->text, c.want->text) << c.text;
      EXPECT_EQ(got->select_from, c.want->select_from) << c.text;
      EXPECT_EQ(got->select_length, c.want->select_length) << c.text;
    }
    EXPECT_EQ(asked > 0, c.asks) << c.previous << " -> " << c.text;
  }
}

}  // namespace
