/*
 * Checks how a page's signals are read from plain text: a title that starts with the marker splits
 * into kind and payload, and an address on the command host carries a name and one value. The
 * functions take strings and need no page or window. CommandValue returns the value still encoded,
 * and DecodeComponent is the separate step that turns it into text.
 */
#include "tab/page_signals.h"

#include <gtest/gtest.h>

namespace {

TEST(PageSignalsTest, TitleMessagesSplitIntoKindAndPayload) {
  struct Case {
    const char* title;
    bool message;
    const char* kind;
    const char* payload;
  };
  // The marker counts only at the very start, in any case, and the first "|" ends the kind. Rows
  // that are no message leave kind and payload unchecked.
  const Case cases[] = {
      {"§DORV§urlchange|https://shop.test/b", true, "urlchange", "https://shop.test/b"},
      {"§DORV§filepick|req-7|1", true, "filepick", "req-7|1"},  // the payload keeps its own "|"
      {"§DORV§dlready|", true, "dlready", ""},
      {"§DORV§dlready", true, "dlready", ""},  // no "|": all of it is the kind
      {"§dorv§Blocked|x", true, "Blocked", "x"},
      {"§DORV§|only payload", true, "", "only payload"},
      {"Shop §DORV§dlready|", false, "", ""},
      {"DORV dlready|", false, "", ""},
      {"", false, "", ""},
  };
  for (const Case& c : cases) {
    auto m = PageSignals::ParseTitle(c.title);
    ASSERT_EQ(m.has_value(), c.message) << c.title;
    if (!m) continue;
    EXPECT_EQ(m->kind, c.kind) << c.title;
    EXPECT_EQ(m->payload, c.payload) << c.title;
  }
}

TEST(PageSignalsTest, CommandsAreKnownByTheirHostAndCarryOneValue) {
  EXPECT_TRUE(PageSignals::IsCommand("HTTP://VovAzur.ido/newtab"));
  EXPECT_FALSE(PageSignals::IsCommand("https://vovazur.ido/newtab"));
  // The whole host has to match: this one merely begins with the command host.
  EXPECT_FALSE(PageSignals::IsCommand("http://vovazur.ido.evil.test/newtab"));
  EXPECT_TRUE(PageSignals::IsCommandNamed("http://vovazur.ido/HTTPOK?u=x", "httpok"));
  EXPECT_FALSE(PageSignals::IsCommandNamed("http://vovazur.ido/httpback", "httpok"));

  struct Case {
    const char* url;
    const char* key;
    const char* value;
  };
  // The key is found in any case, and its value runs to the end of the address, so a second "?u="
  // stays part of it. A missing key gives an empty value.
  const Case cases[] = {
      {"http://vovazur.ido/blocked?u=https://ads.test/x?u=2", "u=", "https://ads.test/x?u=2"},  // to the end
      {"http://vovazur.ido/httpok?U=http%3A%2F%2Fold.test", "u=", "http%3A%2F%2Fold.test"},
      {"http://vovazur.ido/dltrace?i=Bouton%20bleu", "i=", "Bouton%20bleu"},
      {"http://vovazur.ido/blocked", "u=", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(PageSignals::CommandValue(c.url, c.key), c.value) << c.url;

  EXPECT_EQ(PageSignals::DecodeComponent("http%3A%2F%2Fold.test%2F"), "http://old.test/");
  // %C3%A9 is two bytes forming one letter. Broken escapes stay as they are: "zz" is not
  // hexadecimal and "%4" lacks a digit.
  EXPECT_EQ(PageSignals::DecodeComponent("caf%C3%A9 %zz %4"), "café %zz %4");
}

}  // namespace
