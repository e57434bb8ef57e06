// Whether the sibling PDF application is installed, asked again after 20 seconds.
#include "pageservices/zelto_link.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "support/temp_home.h"
#include "support/virtual_clock.h"

namespace {

TEST(ZeltoLinkTest, AProgramOnTheSearchPathCountsAndTheAnswerHoldsFor20Seconds) {
  testsupport::TempHome home;
  testsupport::VirtualClock clock;
  const std::filesystem::path bin = home.Root() / "bin";
  const std::string old_path = std::getenv("PATH") ? std::getenv("PATH") : "";
  setenv("PATH", (bin.string() + ":" + old_path).c_str(), 1);

  EXPECT_FALSE(ZeltoLink::IsInstalled());
  testsupport::WriteText(bin / "dorv-zelto", "#!/bin/sh\n");
  std::filesystem::permissions(bin / "dorv-zelto", std::filesystem::perms::owner_all);
  clock.Advance(19999);
  EXPECT_FALSE(ZeltoLink::IsInstalled());  // the first answer still holds
  clock.Advance(1);
  EXPECT_TRUE(ZeltoLink::IsInstalled());
  std::filesystem::remove(bin / "dorv-zelto");
  EXPECT_TRUE(ZeltoLink::IsInstalled());
  clock.Advance(20000);
  EXPECT_FALSE(ZeltoLink::IsInstalled());

  setenv("PATH", old_path.c_str(), 1);
}

}  // namespace
