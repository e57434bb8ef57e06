/*
 * Checks the choice between painting web pages on the processor and on the graphics card. The
 * first test feeds made-up machines to the decision itself; the second lets Choose act on the real
 * environment and reads the variable back. Those variables belong to the whole process, so the
 * second test removes what it sets.
 */
#include "platform/web_painting.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

using platform::web_painting::Machine;

TEST(WebPainting, PagesArePaintedByTheProcessorOnlyWhereOpenGLCanOnlyBeSoftware) {
  struct Case {
    const char* what;
    Machine machine;
    bool on_processor;
  };
  // A forcing value is read as a word: "1" and "true" force software, while "0", empty and "FALSE"
  // do not. In the last two rows the user's own setting wins, even with no device or with software
  // forced.
  const Case cases[] = {
      {"a render node", {true, {}, {}, {}}, false},
      {"no device at all", {false, {}, {}, {}}, true},
      {"software forced", {true, "1", {}, {}}, true},
      {"software forced by a word", {true, "true", {}, {}}, true},
      {"software not forced", {true, "0", {}, {}}, false},
      {"software set empty", {true, "", {}, {}}, false},
      {"software said no", {true, "FALSE", {}, {}}, false},
      {"Mesa's software driver named", {true, {}, "llvmpipe", {}}, true},
      {"Mesa's slower software driver", {true, {}, "softpipe", {}}, true},
      {"a card's driver named", {true, {}, "radeonsi", {}}, false},
      {"the user chose the card's painting", {false, {}, {}, "0"}, false},
      {"the user chose it already", {false, "1", {}, "1"}, false},
  };
  for (const Case& c : cases) EXPECT_EQ(platform::web_painting::PaintOnProcessor(c.machine), c.on_processor) << c.what;
}

TEST(WebPainting, TheChoiceLeavesAUsersOwnSettingAsItIs) {
  const char* name = platform::web_painting::kProcessorPaintingVariable;
  setenv(name, "0", 1);
  platform::web_painting::Choose();
  EXPECT_STREQ(std::getenv(name), "0");
  // Choose keeps a value already there, so it must be gone before the second call can make its own
  // choice.
  unsetenv(name);
  // With the card's OpenGL unreachable the web processes paint on the processor.
  setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
  platform::web_painting::Choose();
  const char* chosen = std::getenv(name);
  EXPECT_STREQ(chosen ? chosen : "", "1");
  unsetenv("LIBGL_ALWAYS_SOFTWARE");
  unsetenv(name);
}

}  // namespace
