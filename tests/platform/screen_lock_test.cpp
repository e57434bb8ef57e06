// The screen counts as locked when either source says so.
#include "platform/screen_lock.h"

#include <gtest/gtest.h>

namespace {

TEST(ScreenLockTest, EitherSourceSayingLockedLocks) {
  using platform::screen_lock::LockedBy;
  constexpr std::optional<bool> kUnknown;
  struct Case {
    std::optional<bool> logind, saver;
    bool locked;
  };
  // An unknown source weighs nothing: {true, kUnknown} is locked on logind's word alone, while two
  // unknowns leave the screen unlocked. The nine rows are every pairing of unknown, false and
  // true, so neither source can outvote the other.
  const Case cases[] = {
      {kUnknown, kUnknown, false}, {false, kUnknown, false}, {kUnknown, false, false}, {false, false, false},
      {true, kUnknown, true},      {kUnknown, true, true},   {true, false, true},     {false, true, true},
      {true, true, true},
  };
  for (const Case& c : cases)
    EXPECT_EQ(LockedBy(c.logind, c.saver), c.locked)
        << "logind " << (c.logind ? int(*c.logind) : -1) << ", screensaver " << (c.saver ? int(*c.saver) : -1);
}

}  // namespace
