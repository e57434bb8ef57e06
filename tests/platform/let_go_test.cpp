/*
 * Checks that large containers are emptied in slices, with memory handed back after each one.
 * Counted's destructor and the hand-back hook both write to the shared tally, which shows how many
 * entries went between two hand-backs.
 */
#include "platform/let_go.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

namespace {

// Counts the entries destroyed so far, and those between each two hand-backs.
struct Tally {
  int destroyed = 0;
  int since_hand_back = 0;
  int most_between = 0;
  int hand_backs = 0;
};
// Global because neither the destructor nor the hook, a lambda without captures, can be given a
// reference.
Tally tally;

struct Counted {
  std::string text = std::string(40, 'x');  // a block of its own
  Counted() = default;
  Counted(const Counted&) = default;
  Counted& operator=(const Counted&) = default;
  ~Counted() {
    ++tally.destroyed;
    ++tally.since_hand_back;
  }
};

class LetGoTest : public ::testing::Test {
 protected:
  void SetUp() override {
    tally = {};
    platform::testing::OnHandBack([] {
      tally.most_between = std::max(tally.most_between, tally.since_hand_back);
      tally.since_hand_back = 0;
      ++tally.hand_backs;
    });
  }
  void TearDown() override { platform::testing::OnHandBack(nullptr); }
};

TEST_F(LetGoTest, ALongCollectionGoesBackInBoundedSlicesAndNothingOfItIsLeft) {
  // Three full slices and seven entries over, so at least four hand-backs are needed and the last
  // slice is a partial one.
  constexpr int kMany = 3 * static_cast<int>(platform::kLetGoSlice) + 7;
  std::vector<Counted> list(kMany);
  std::unordered_map<int, Counted> map;
  for (int i = 0; i < kMany; ++i) map[i];
  const int made = tally.destroyed;  // the map's temporaries, if any

  struct Case {
    const char* what;
    std::function<void()> empty;
    std::function<bool()> left;
  };
  const Case cases[] = {
      {"list", [&] { platform::EmptyInSlices(list); }, [&] { return !list.empty() || list.capacity() != 0; }},
      {"map", [&] { platform::EmptyInSlices(map); }, [&] { return !map.empty() || map.bucket_count() > 1; }},
  };
  for (const Case& c : cases) {
    tally.destroyed = made;
    // Starts each case afresh, keeping made as the baseline for the count.
    tally.since_hand_back = tally.most_between = tally.hand_backs = 0;
    std::thread worker(c.empty);
    // Joining before the tally is read lets its counters be plain integers.
    worker.join();
    EXPECT_EQ(tally.destroyed - made, kMany) << c.what;
    EXPECT_LE(tally.most_between, static_cast<int>(platform::kLetGoSlice)) << c.what;
    EXPECT_EQ(tally.since_hand_back, 0) << c.what << ": the last slice is handed back too";
    EXPECT_GE(tally.hand_backs, 4) << c.what;
    // Empty is not enough: the vector's block and the map's buckets must be gone too.
    EXPECT_FALSE(c.left()) << c.what;
  }
}

}  // namespace
