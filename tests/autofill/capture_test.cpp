// What the save-password card offers for a submitted login.
#include "autofill/capture.h"

#include <gtest/gtest.h>

namespace {

// Hands Capture::Decide a login record with facts about its site and checks the mode that comes
// back: "new", "update", or empty text when no card is due. The vault's state is passed as plain
// flags, so these tests open neither a vault nor a window. The other tests cover Capture::Parse,
// which turns JSON text into a record or nothing, and Capture::OriginOf, which cuts a page's
// address down to its origin.
constexpr double kNow = 1.8e12;

TEST(CaptureTest, DecidesNewUpdateOrNothing) {
  Capture::Record login{"ann", platform::crypto::Secret("Secret1"), false, kNow, "https://shop.test/login"};
  Capture::Facts site;
  site.host = "shop.test";
  site.now_ms = kNow;
  site.vault_exists = true;
  site.index_loaded = true;

  // Takes base by value, so a row changes its own copy and login and site stay as they are for the
  // next one.
  auto with = [](auto base, auto change) {
    change(base);
    return base;
  };
  using R = Capture::Record;
  using F = Capture::Facts;
  const auto known_open = with(site, [](F& f) { f.known = f.vault_open = true; });
  const auto known_locked = with(site, [](F& f) { f.known = true; });
  // The vault still exists here, unlike in the "no vault yet" row. That difference decides a plain
  // login: no vault gives "new", an unreadable index gives nothing, and only a change form is
  // still offered.
  const auto no_index = with(site, [](F& f) { f.index_loaded = false; });
  // The age limit is inclusive: 180000 ms, or 3 minutes, still counts, and 180001 ms is too much,
  // in the past as in the future.
  const struct {
    const char* what;
    R record;
    F facts;
    const char* mode;
  } cases[] = {
      {"a login the index does not know", login, site, "new"},
      {"no vault yet", login, with(site, [](F& f) { f.vault_exists = f.index_loaded = false; }), "new"},
      {"empty password", with(login, [](R& r) { r.pass.Clear(); }), site, ""},
      {"3 minutes old", with(login, [](R& r) { r.time_ms = kNow - 180000; }), site, "new"},
      {"older", with(login, [](R& r) { r.time_ms = kNow - 180001; }), site, ""},
      {"from the future", with(login, [](R& r) { r.time_ms = kNow + 180001; }), site, ""},
      {"no host", login, with(site, [](F& f) { f.host.clear(); }), ""},
      {"never for this site", login, with(site, [](F& f) { f.never_save = true; }), ""},
      {"known, open, no entry", login, known_open, "new"},
      {"known, open, same password", login,
       with(known_open, [](F& f) { f.entry_found = true, f.stored_pass = platform::crypto::Secret("Secret1"); }), ""},
      {"known, open, the password's case changed", login,
       with(known_open, [](F& f) { f.entry_found = true, f.stored_pass = platform::crypto::Secret("secret1"); }), "update"},
      {"known, locked, login form", login, known_locked, ""},
      {"known, locked, change form", with(login, [](R& r) { r.change_form = true; }), known_locked, "update"},
      {"vault without a readable index", login, no_index, ""},
      {"vault without a readable index, change form", with(login, [](R& r) { r.change_form = true; }),
       no_index, "new"},
  };
  for (const auto& c : cases) EXPECT_EQ(Capture::Decide(c.record, c.facts), c.mode) << c.what;
}

// Text that is not a complete JSON object gives no record at all, while a wrong type inside an
// object only empties that one field.
TEST(CaptureTest, ReadsOnlyAnObjectAndTakesWrongTypesAsEmpty) {
  const auto record =
      Capture::Parse(R"({"u":"ann","p":"pw","c":1,"t":1800000000000,"o":"https://a.test/x"})");
  ASSERT_TRUE(record);
  EXPECT_EQ(record->user, "ann");
  EXPECT_EQ(record->pass, "pw");
  EXPECT_TRUE(record->change_form);
  EXPECT_EQ(record->time_ms, 1.8e12);
  EXPECT_EQ(record->page, "https://a.test/x");
  for (const char* text : {"", "[1]", "\"x\"", "{\"u\":", "null"}) EXPECT_FALSE(Capture::Parse(text)) << text;
  // The number as user, the text "1" as flag and the text "9" as time are not converted: they read
  // as empty, false and 0.
  const auto odd = Capture::Parse(R"({"u":5,"p":"pw","c":"1","t":"9"})");
  ASSERT_TRUE(odd);
  EXPECT_EQ(odd->user, "");
  EXPECT_FALSE(odd->change_form);
  EXPECT_EQ(odd->time_ms, 0);
  // A flag of any size reads by its whole part.
  for (const auto& [flag, change] : {std::pair{"1.9", true}, {"1e300", false}, {"-1e300", false}, {"0.99", false}})
    EXPECT_EQ(Capture::Parse(std::string(R"({"p":"pw","c":)") + flag + "}")->change_form, change) << flag;
}

TEST(CaptureTest, TheOriginKeepsSchemeHostAndPortInTheirCase) {
  const struct {
    const char* url;
    const char* origin;
  } cases[] = {
      {"https://Shop.test:8443/a/b?c#d", "https://Shop.test:8443"},
      {"https://a.test?x=1", "https://a.test"},
      {"http://localhost:8080#top", "http://localhost:8080"},
      {"https://a.test", "https://a.test"},
      {"about:blank", "about:blank"},
  };
  for (const auto& c : cases) EXPECT_EQ(Capture::OriginOf(c.url), c.origin) << c.url;
}

}  // namespace
