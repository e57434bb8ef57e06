#include "core/burst_save.h"

#include <gtest/gtest.h>

#include <memory>

#include "support/virtual_clock.h"

namespace {

TEST(BurstSave, ABurstWritesOnceAfterItsFirstChangeUnlessFlushedOrDropped) {
  testsupport::VirtualClock clock;
  int writes = 0;
  auto write = [&] { ++writes; };
  auto save = std::make_unique<BurstSave>();

  save->Schedule(3000, write);
  clock.Advance(1000);
  save->Schedule(3000, write);  // joins the burst: no later write
  clock.Advance(1999);
  EXPECT_EQ(writes, 0);
  clock.Advance(1);
  EXPECT_EQ(writes, 1);
  clock.Advance(5000);
  EXPECT_EQ(writes, 1);

  save->Schedule(3000, write);
  save->Flush();
  save->Flush();  // nothing left to write
  clock.Advance(5000);
  EXPECT_EQ(writes, 2);

  save->Schedule(3000, write);
  save->Drop();
  clock.Advance(5000);
  EXPECT_EQ(writes, 2);

  // An owner that ends with a write scheduled takes it along.
  save->Schedule(3000, write);
  save.reset();
  clock.Advance(5000);
  EXPECT_EQ(writes, 2);
}

}  // namespace
