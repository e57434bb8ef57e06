// Filling a template's marked places.
#include "core/page_slots.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(PageSlotsTest, EachMarkerTakesItsValueAtItsOwnPlace) {
  const std::string page = "a=/*A*/;b=/*B*/;";
  EXPECT_EQ(PageSlots::Fill(page, {{"/*B*/", "2"}, {"/*A*/", "1"}}), "a=1;b=2;");
  // A value holding the other marker is data, not a place.
  EXPECT_EQ(PageSlots::Fill(page, {{"/*A*/", "'/*B*/'"}, {"/*B*/", "{}"}}), "a='/*B*/';b={};");
  EXPECT_EQ(PageSlots::Fill(page, {{"/*C*/", "3"}}), page);
}

}  // namespace
