#include "core/pw_tools.h"

#include <gtest/gtest.h>

#include "platform/clipboard.h"
#include "support/virtual_clock.h"

namespace {

namespace board = platform::clipboard::testing;

TEST(PwToolsTest, StrengthCountsClassesDistinctCharactersAndRepeats) {
  const struct {
    std::string password;
    int score;
  } cases[] = {
      {"", 0},
      {"abcdefga", 1},      // 7 distinct, 1 repeat: about 34.1 bits
      {"abcdef", 1},        // about 28.2 bits, just over the first step
      {"12345678", 0},      // about 26.6 bits
      {"aB3dE6gH9", 2},     // pool 62: about 53.6 bits
      {std::string(100, 'a'), 4},
      {"ÉÉÉÉÉÉ", 0},        // one character of the other class: about 11.4 bits
      {"aAaAaAaA", 0},      // "a" and "A" are one character
      {"abcdefgh", 1},      // about 37.6 bits
      {"Tr0ub4dor&3xyzQ!", 4},
      {"abcdefghijkl", 2},  // about 56.4 bits
      {"abcdefghijklm", 3}, // about 61.1 bits
      // Letter case beyond ASCII: folded forms decide which characters are one.
      {"ßẞ€£¥©", 0},        // "ß" and "ẞ" are one: 5 distinct of 6
      {"ß€£¥©¤", 1},        // 6 distinct, about 30.3 bits
      {"abck\u212A", 0},    // the Kelvin sign folds to "k"
      {"abcd\u212A", 1},
      {"ΣσςΩωΔ", 0},        // three characters, each twice
      {"ΣΤΥΦΧΨ", 1},
      {"ſSsabc", 1},        // the long s is an "s"
      {"İiıIxyz", 2},       // dotted and dotless i stay apart: about 40.06 bits
      {"é\xFFÉ\xFE\xFD\xFC", 0},  // bytes that are no character count one by one
      {"Ab1!Ab1!Ab1!", 1},
      {"ПАРОЛЬпароль", 1},
      {"correct horse battery staple", 4},
      {"P@ssw0rd", 2},
  };
  for (const auto& c : cases) EXPECT_EQ(PwTools::Strength(c.password), c.score) << c.password;

  // A long password of 20,000 distinct characters, and one character 24 times over.
  std::string wide;
  for (char32_t n = 0; n < 20000; ++n) {
    const char32_t cp = 0x4E00 + (n * 131) % 20000;
    wide += static_cast<char>(0xE0 | (cp >> 12));
    wide += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    wide += static_cast<char>(0x80 | (cp & 0x3F));
  }
  EXPECT_EQ(PwTools::Strength(wide), 4);
  std::string keys;
  for (int n = 0; n < 24; ++n) keys += "🔑";
  EXPECT_EQ(PwTools::Strength(keys), 1);  // about 34.1 bits
}

class PwToolsClipboardTest : public ::testing::Test {
 protected:
  void SetUp() override {
    board::UseMemoryBoard(true);
    PwTools::testing::Reset();
  }
  void TearDown() override {
    PwTools::testing::Reset();
    board::UseMemoryBoard(false);
  }
  testsupport::VirtualClock clock_;
};

TEST_F(PwToolsClipboardTest, ACopyIsMarkedSecretAndLeavesSixtySecondsAfterTheLastCopy) {
  PwTools::CopyText("first-secret");
  EXPECT_EQ(board::Text(), "first-secret");
  EXPECT_TRUE(board::MarkedSecret());
  clock_.Advance(30000);
  PwTools::CopyText("second-secret");
  clock_.Advance(30000);  // the first copy's minute: a later copy is pending
  EXPECT_EQ(board::Text(), "second-secret");
  clock_.Advance(29999);
  EXPECT_EQ(board::Text(), "second-secret");
  clock_.Advance(1);
  EXPECT_EQ(board::Text(), "");
}

TEST_F(PwToolsClipboardTest, WhatAnotherProgramCopiedStays) {
  PwTools::CopyText("secret");
  board::OtherProgramCopies("secret");  // the same text, but no longer ours
  clock_.Advance(PwTools::kClipClearMs);
  EXPECT_EQ(board::Text(), "secret");

  PwTools::CopyText("secret");
  board::OtherProgramCopies("notes of mine");
  clock_.Advance(PwTools::kClipClearMs);
  EXPECT_EQ(board::Text(), "notes of mine");
}

TEST_F(PwToolsClipboardTest, QuittingClearsAtOnceAndLaterClearsDoNothing) {
  PwTools::CopyText("secret");
  clock_.Advance(10000);
  PwTools::FlushClipboard();
  EXPECT_EQ(board::Text(), "");
  board::OtherProgramCopies("after");
  clock_.Advance(PwTools::kClipClearMs);  // the copy's own clear finds nothing recorded
  EXPECT_EQ(board::Text(), "after");

  // A copy after the flush still clears itself.
  PwTools::CopyText("again");
  clock_.Advance(PwTools::kClipClearMs);
  EXPECT_EQ(board::Text(), "");
}

}  // namespace
