#pragma once
// Gives every test of the one-process test program what a process of its own
// would give it: a throw-away home, a profile of its own, the module state of
// a fresh start (every `extern` variable of src/ back to its value at
// start-up, the modules' own resets called) and no timer left over from an
// earlier test.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace testsupport {

class FreshState : public ::testing::EmptyTestEventListener {
 public:
  // Takes the start-up values; make it before the first test runs.
  FreshState();
  ~FreshState() override;

  void OnTestStart(const ::testing::TestInfo& test) override;
  void OnTestEnd(const ::testing::TestInfo& test) override;

  // The qualified names of the variables put back before every test.
  static std::vector<std::string> KeptNames();

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace testsupport
