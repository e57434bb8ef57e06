// Page commands as their receivers read them, and the queue that runs them.
#include "pages/page_command.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "pages/command_queue.h"
#include "support/virtual_clock.h"

namespace {

using Pairs = std::map<std::string, std::string>;

// The name keeps its letter case, while keys are lowered: "I=1&i=4" leaves one pair, i with 4.
// Only the first question mark ends the name, so a later one becomes part of a key, as in "b?c".
TEST(PageCommandTest, TheNameEndsAtTheFirstQuestionMarkAndPairsSplitAtTheirFirstEquals) {
  struct Case {
    std::string url;
    std::string name;
    Pairs pairs;
  };
  const Case cases[] = {
      {"http://vovazur.ido/close?&_=1700000000000", "close", {{"_", "1700000000000"}}},
      {"http://vovazur.ido/managefavs", "managefavs", {}},
      {"HTTP://VOVAZUR.IDO/ManageFavs", "ManageFavs", {}},
      {"http://vovazur.ido/tabgo?w=1&i=3&_=17", "tabgo", {{"w", "1"}, {"i", "3"}, {"_", "17"}}},
      // "&" and "=" of a value arrive encoded; later "=" signs stay in the value.
      {"http://vovazur.ido/rename?i=2&v=a%26b%3Dc&x=1=2",
       "rename",
       {{"i", "2"}, {"v", "a&b=c"}, {"x", "1=2"}}},
      // A piece without "=" or without a key carries nothing; the later of two equal keys wins.
      {"http://vovazur.ido/go?u&=5&I=1&i=4", "go", {{"i", "4"}}},
      {"http://vovazur.ido/go?u=caf%C3%A9%20%E2%80%A6", "go", {{"u", "café …"}}},
      {"http://vovazur.ido/go?u=%zz%4", "go", {{"u", "%zz%4"}}},       // broken escapes stay
      {"http://vovazur.ido/go?u=%FF", "go", {{"u", "\xEF\xBF\xBD"}}},  // never invalid UTF-8
      {"http://vovazur.ido/?a=1", "", {{"a", "1"}}},
      {"http://vovazur.ido/a?b?c=d", "a", {{"b?c", "d"}}},
  };
  for (const Case& c : cases) {
    const std::optional<PageCommand::Command> command = PageCommand::Decode(c.url);
    // ASSERT and not EXPECT: the lines below read through the optional, which must not be empty.
    ASSERT_TRUE(command) << c.url;
    EXPECT_EQ(command->name, c.name) << c.url;
    EXPECT_EQ(command->pairs, c.pairs) << c.url;
  }
}

// The slash after the host belongs to what is compared: the bare host has none, and "vovazur.idol"
// differs before it. The scheme must be http.
TEST(PageCommandTest, OtherAddressesAndOversizedCommandsAreNotRead) {
  EXPECT_FALSE(PageCommand::Decode("http://vovazur.ido"));
  EXPECT_FALSE(PageCommand::Decode("https://vovazur.ido/go?u=x"));
  EXPECT_FALSE(PageCommand::Decode("http://vovazur.idol/go"));
  EXPECT_FALSE(PageCommand::Decode(""));
  // The value alone has the greatest length allowed, so the whole address is over it.
  EXPECT_FALSE(
      PageCommand::Decode("http://vovazur.ido/ntcfg?v=" + std::string(PageCommand::kMaxLength, 'x')));
  std::string many = "http://vovazur.ido/go?";
  // Counting up to and including kMaxPairs writes one pair more than the limit. They share one
  // key, so a map of them would hold a single entry.
  for (std::size_t i = 0; i <= PageCommand::kMaxPairs; ++i) many += "a=1&";
  EXPECT_FALSE(PageCommand::Decode(many));
}

// A default stands in for an absent key only: "abc" is present and reads as 0, not -1. Reading
// stops at the first sign that is no digit, so "7abc" gives 7, and 2.9 is cut to 2.
TEST(PageCommandTest, NumbersAndTextsKeepTheirDefaultsWhenAbsent) {
  const PageCommand::Command c =
      *PageCommand::Decode("http://vovazur.ido/OPEN?i=7abc&j=abc&k=2.9&m=-1&d=1.5e3");
  EXPECT_TRUE(c.Is("open"));
  EXPECT_FALSE(c.Is("ope"));
  EXPECT_EQ(c.Number("i", -1), 7);
  EXPECT_EQ(c.Number("j", -1), 0);
  EXPECT_EQ(c.Number("k", -1), 2);
  EXPECT_EQ(c.Number("m", 5), -1);
  EXPECT_EQ(c.Number("absent", -1), -1);
  EXPECT_EQ(c.Real("d", 0), 1500.0);
  EXPECT_TRUE(c.Has("I"));
  EXPECT_FALSE(c.Has("v"));
  EXPECT_EQ(c.Text("v"), "");
}

// Both commands are pushed before the clock moves, so they carry the same instant and their order
// must come from the queue itself.
TEST(CommandQueueTest, CommandsRunOnePerTurnInTheOrderSentEvenWithinOneMillisecond) {
  testsupport::VirtualClock clock;
  std::vector<std::string> ran;
  CommandQueue queue([&](const CommandQueue::Entry& e) { ran.push_back(e.url); });
  queue.Push("http://vovazur.ido/move?from=1&to=2");
  queue.Push("http://vovazur.ido/open?i=2");
  EXPECT_TRUE(ran.empty());  // never inside the navigation decision
  clock.Advance(1);
  EXPECT_EQ(ran,
            (std::vector<std::string>{"http://vovazur.ido/move?from=1&to=2", "http://vovazur.ido/open?i=2"}));
  EXPECT_EQ(queue.Size(), 0u);
}

// A forgotten origin does not cancel its command: "x" still runs, with a null origin, so the
// runner never gets a pointer to something gone.
TEST(CommandQueueTest, AGoneOriginIsForgottenAndAQueueGoneRunsNothing) {
  testsupport::VirtualClock clock;
  std::vector<const void*> origins;
  int a = 0, b = 0;
  {
    CommandQueue queue([&](const CommandQueue::Entry& e) { origins.push_back(e.origin); });
    queue.Push("x", &a);
    queue.Push("y", &b);
    queue.Forget(&a);
    clock.Advance(1);
    EXPECT_EQ(origins, (std::vector<const void*>{nullptr, &b}));
    // Five more than the limit are pushed, and the size stops at the limit. They are still waiting
    // when the block ends and destroys the queue.
    for (std::size_t i = 0; i < CommandQueue::kMaxQueued + 5; ++i) queue.Push("z");
    EXPECT_EQ(queue.Size(), CommandQueue::kMaxQueued);
  }
  clock.Advance(1);  // the timers of a destroyed queue find nobody
  // Still the two from before: a timer that reached the destroyed queue could have added more.
  EXPECT_EQ(origins.size(), 2u);
}

}  // namespace
