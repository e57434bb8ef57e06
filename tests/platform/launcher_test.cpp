// The desktop's other web browsers: listed by name, our own left out, and
// one of them started with an address.
#include "platform/launcher.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "support/temp_home.h"
#include "support/waits.h"

namespace {

// Writes a minimal desktop entry; the https scheme among its types is what marks it as a browser.
void WriteLauncher(const std::filesystem::path& folder, const std::string& id, const std::string& name,
                   const std::string& exec) {
  std::filesystem::create_directories(folder);
  std::ofstream(folder / (id + ".desktop")) << "[Desktop Entry]\nType=Application\nName=" << name
                                            << "\nExec=" << exec << "\nMimeType=x-scheme-handler/https;\n";
}

TEST(LauncherTest, OtherBrowsersAreListedAndOneOpensTheAddress) {
  testsupport::TempHome home;
  const std::filesystem::path apps = home.DataHome() / "applications";
  const std::filesystem::path marker = home.Home() / "started";
  // This browser is just touch: being started leaves a file behind that the test can look for.
  WriteLauncher(apps, "test-browser", "Test Browser", "/usr/bin/touch " + marker.string());
  WriteLauncher(apps, "dorv-web", "Dorv Web", "/usr/bin/true");
  // Maps the scheme to the entries that handle it. Desktop tools normally generate this cache, so
  // the test writes it by hand, naming both entries.
  std::ofstream(apps / "mimeinfo.cache")
      << "[MIME Cache]\nx-scheme-handler/https=test-browser.desktop;dorv-web.desktop;\n";

  const std::vector<std::string> names = platform::WebBrowserNames();
  // Searched for rather than compared whole, as the machine's own browsers may be listed too.
  EXPECT_NE(std::find(names.begin(), names.end(), "Test Browser"), names.end());
  EXPECT_EQ(std::find(names.begin(), names.end(), "Dorv Web"), names.end());

  // An unknown name and our own entry are both refused, although the latter is installed.
  EXPECT_FALSE(platform::OpenWithBrowser("Nobody", "https://shop.test/"));
  EXPECT_FALSE(platform::OpenWithBrowser("Dorv Web", "https://shop.test/"));
  ASSERT_TRUE(platform::OpenWithBrowser("Test Browser", "https://shop.test/"));
  // The browser runs apart from us: wait for its mark.
  EXPECT_TRUE(testsupport::PollUntil([&] { return std::filesystem::exists(marker); }));
}

}  // namespace
