/*
 * Runs throwing and quiet callbacks through Guard and GuardValue and checks what the error hook
 * receives and what the caller gets back. The hook is shared by the whole process, so each test
 * installs its own and clears it at the end; the first one's refers to a local vector and must not
 * outlive it.
 */
#include "platform/guard.h"

#include <gtest/gtest.h>

#include <stdexcept>

// Outside the anonymous namespace so that the stack can name it.
[[gnu::noinline]] void ThrowDeepInside() { throw std::out_of_range("index 7"); }

namespace {

// Has no std::exception base, so there is a type to report but no message.
struct CustomError {};

TEST(GuardTest, CatchesEverythingAndReportsTypeMessageAndThrowSite) {
  std::vector<platform::CaughtError> seen;
  platform::SetErrorHook([&](const platform::CaughtError& e) { seen.push_back(e); });

  EXPECT_FALSE(platform::Guard("menu", [] { ThrowDeepInside(); }));
  EXPECT_FALSE(platform::Guard("timer", [] { throw CustomError{}; }));
  EXPECT_TRUE(platform::Guard("fine", [] {}));
  // A handled exception inside the callback does not leave its stack behind.
  EXPECT_FALSE(platform::Guard("later", [] {
    try {
      ThrowDeepInside();
    } catch (...) {
    }
    throw std::runtime_error("");
  }));
  EXPECT_EQ(platform::GuardValue("value", 5, [] { return 9; }), 9);
  EXPECT_EQ(platform::GuardValue("value", 5, []() -> int { throw 1; }), 5);
  platform::SetErrorHook(nullptr);

  // "menu", "timer", "later" and the throwing GuardValue report, in that order; the two callbacks
  // that return normally add nothing.
  ASSERT_EQ(seen.size(), 4u);
  EXPECT_EQ(seen[0].type, "std::out_of_range");
  EXPECT_EQ(seen[0].message, "index 7");
  EXPECT_EQ(seen[0].where, "menu");
  ASSERT_FALSE(seen[0].stack.empty());
  bool named = false;
  for (const auto& frame : seen[0].stack) named |= frame.find("ThrowDeepInside") != std::string::npos;
  EXPECT_TRUE(named) << seen[0].stack.front();

  EXPECT_EQ(seen[1].type, "(anonymous namespace)::CustomError");
  EXPECT_EQ(seen[1].message, "");
  EXPECT_EQ(seen[2].type, "std::runtime_error");
  // The stack must belong to the error that escaped, not to the one caught earlier in the same
  // callback.
  for (const auto& frame : seen[2].stack) EXPECT_EQ(frame.find("ThrowDeepInside"), std::string::npos);
  EXPECT_EQ(seen[3].type, "int");
}

TEST(GuardTest, AThrowingHookFallsBackWithoutEscaping) {
  platform::SetErrorHook([](const platform::CaughtError&) { throw std::runtime_error("hook"); });
  EXPECT_FALSE(platform::Guard("x", [] { throw std::runtime_error("first"); }));
  platform::SetErrorHook(nullptr);
}

}  // namespace
