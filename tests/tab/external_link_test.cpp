/*
 * Checks how addresses meant for other applications are recognised, how a bare email address is
 * told from other text, and which addresses are refused on opening. The first two are tables of
 * text and expected answer; the last runs in a temporary home, so that no registered handler can
 * turn a refusal into a success.
 */
#include "tab/external_link.h"

#include <gtest/gtest.h>

#include <string>

#include "support/temp_home.h"

namespace {

TEST(ExternalLinkTest, FiveSchemesAreExternal) {
  // Surrounding spaces and capitals are ignored, but the colon is required: mailto alone is not
  // external.
  struct Case {
    std::string url;
    bool external;
  };
  const Case cases[] = {
      {"  MAILTO:Someone@Shop.test ", true}, {"tel:+331234", true}, {"sms:0612", true},
      {"facetime:a@b.test", true},           {"facetime-audio:0612", true},
      {"mailto", false},                     {"callto:0612", false}, {"https://shop.test/", false},
      {"about:blank", false},                {"", false},
  };
  for (const Case& c : cases) EXPECT_EQ(ExternalLink::IsExternal(c.url), c.external) << c.url;
}

TEST(ExternalLinkTest, TheShapeOfABareEmailAddress) {
  // 250 letters and the 4 of @b.c make the longest accepted address; one more letter, 255, is
  // refused.
  const std::string local254 = std::string(250, 'a') + "@b.c";  // 254 characters
  struct Case {
    std::string text;
    bool email;
  };
  const Case cases[] = {
      {"a@b.c", true},
      {" jean.dupont@shop.test ", true},
      {"a@b..c", true},
      {local254, true},
      {"a" + local254, false},
      {"a@bc", false},
      {"a@.bc", false},
      {"a@bc.", false},
      {"a@b", false},
      {"@b.c", false},
      {"a@b@c.d", false},
      {"a b@c.d", false},
      {"mailto:a@b.c", false},
      {"a/b@c.d", false},
      {"", false},
  };
  for (const Case& c : cases) EXPECT_EQ(ExternalLink::LooksLikeEmail(c.text), c.email) << c.text;
}

TEST(ExternalLinkTest, RefusedAddressesNeverReachTheDesktop) {
  testsupport::TempHome home;  // no handler is registered in it
  EXPECT_FALSE(ExternalLink::OpenLink(""));
  EXPECT_FALSE(ExternalLink::OpenLink("https://shop.test/"));
  EXPECT_FALSE(ExternalLink::OpenLink("mailto:a@b.test\nBcc: x@y.test"));
  EXPECT_FALSE(ExternalLink::OpenLink("mailto:" + std::string(3994, 'a')));  // 4,001 characters
  // The explicit length of 6 keeps the zero character, which would otherwise end the string at
  // tel:1.
  EXPECT_FALSE(ExternalLink::OpenLink(std::string("tel:1\0", 6) + "2"));
  // A well-formed address that no application takes is a failure, not a success.
  EXPECT_FALSE(ExternalLink::OpenLink("mailto:a@b.test"));
}

}  // namespace
