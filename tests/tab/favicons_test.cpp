// The site icon cache: icon keys, the memory tables, the files and their age,
// menu copies, data URIs and the notice to the main windows.
#include "tab/favicons.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>

#include "core/settings.h"
#include "platform/crypto.h"
#include "platform/files.h"
#include "platform/picture_pixels.h"
#include "support/icon_files.h"
#include "support/stand_in_window.h"
#include "support/temp_home.h"
#include "support/virtual_clock.h"

namespace {

namespace fs = std::filesystem;
using platform::Color;
using platform::Picture;

Picture Filled(int size, Color color) {
  Picture p(size, size);
  p.Paint([&](platform::Graphics& g) { g.Clear(color); });
  return p;
}

fs::path FileOf(const std::string& key) { return Settings::DataFolder() / "favicons" / (key + ".png"); }

TEST(FaviconsTest, IconKeysKeepWwwAndAPortOfTheirOwnAndDropUserAndOddCharacters) {
  struct Case {
    const char* url;
    const char* key;
  };
  const Case cases[] = {
      {"https://www.Example.com/path?q#f", "www.example.com"},
      {"https://example.com/", "example.com"},
      {"http://example.com:8080/a", "example.com_8080"},
      {"https://example.com:8443/a", "example.com_8443"},
      {"  HTTPS://user:pw@Shop.Test:443/x  ", "shop.test"},  // the scheme's own port
      {"http://shop.test:80/", "shop.test"},
      {"http://shop.test:0080/", "shop.test"},
      {"https://shop.test:80/", "shop.test_80"},
      {"http://shop.test:/", "shop.test"},
      {"http://shop.test:99999/", "shop.test"},  // no port: the host's icon
      {"http://shop.test:8x/", "shop.test"},
      {"https://my_site.test/", "mysite.test"},
      {"https://example.com#top", "example.com"},
      {"https://example.com?x=1", "example.com"},
      {"https://a@b@host.test/", "bhost.test"},
      {"https://[::1]:8080/", ""},
      {"http://127.0.0.1:5000/", "127.0.0.1_5000"},
      {"http://127.0.0.1/", "127.0.0.1"},
      {"file:///home/user/page.html", ""},
      {"about:blank", ""},
      {"data:text/html,hi", ""},
      {"ftp://example.com/", ""},
      {"example.com", ""},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(Favicons::HostOf(c.url), c.key) << c.url;
}

TEST(FaviconsTest, FreshnessFollowsTheFilesAgeOnTheWallClock) {
  testsupport::TempHome home;
  testsupport::VirtualClock clock;
  EXPECT_FALSE(Favicons::IsFresh("example.com"));  // no file
  Favicons::Store("example.com", Filled(32, Color::Hex(0xFF0000)));
  double stored = *platform::files::ModifiedTime(FileOf("example.com"));
  struct Case {
    double age;
    bool fresh;
  };
  for (Case c : {Case{0, true}, {604799, true}, {604800, false}, {604801, false}, {-86400, true}}) {
    clock.SetWall(stored + c.age);
    EXPECT_EQ(Favicons::IsFresh("example.com"), c.fresh) << c.age;
  }
  EXPECT_FALSE(Favicons::IsFresh("../example.com"));  // not a key: never a path
}

TEST(FaviconsTest, AStoreKeepsTheIconWritesA32PixelFileAndTellsTheWindows) {
  testsupport::TempHome home;
  testsupport::StandInWindow window;
  testsupport::StandInWindow closing;
  closing.closing = true;
  Favicons::Store("www.example.com", *Favicons::Decode(icontest::Png(16, 16, Color::Hex(0x00FF00))));
  EXPECT_EQ(window.calls, "favicons");
  EXPECT_EQ(closing.calls, "favicons");  // a closing window returns by its own rule

  auto file = platform::files::ReadFile(FileOf("www.example.com"));
  ASSERT_TRUE(file.ok());
  auto saved = platform::DecodePNG(file.data, 64);
  ASSERT_TRUE(saved);
  EXPECT_EQ(saved->Width(), 32);
  EXPECT_EQ(saved->Height(), 32);
  EXPECT_EQ(saved->PixelAt(16, 16), Color::Hex(0x00FF00));

  // The key with and without "www." are two icons, and so are the host's sites on other ports.
  EXPECT_TRUE(Favicons::ForURL("https://www.example.com/a"));
  EXPECT_FALSE(Favicons::ForURL("https://example.com/"));
  EXPECT_FALSE(Favicons::ForURL("https://www.example.com:8443/a"));
}

TEST(FaviconsTest, AStoreWithNoWindowOpenStillKeepsAndWrites) {
  testsupport::TempHome home;
  Favicons::Store("quiet.test", Filled(32, Color::Hex(0xFF0000)));
  EXPECT_TRUE(platform::files::Exists(FileOf("quiet.test")));
  EXPECT_TRUE(Favicons::ForURL("https://quiet.test/"));
}

TEST(FaviconsTest, AMissIsRememberedUntilAStoreAndAHitNeverRereadsTheDisk) {
  testsupport::TempHome home;
  EXPECT_FALSE(Favicons::ForURL("https://late.test/"));
  // A file written by other means meanwhile is not seen in this run.
  testsupport::WriteText(FileOf("late.test"), icontest::Png(32, 32, Color::Hex(0xFF0000)));
  EXPECT_FALSE(Favicons::ForURL("https://late.test/"));
  Favicons::Store("late.test", Filled(32, Color::Hex(0x0000FF)));
  platform::files::Delete(FileOf("late.test"));
  auto icon = Favicons::ForURL("https://late.test/");
  ASSERT_TRUE(icon);
  EXPECT_EQ(icon->PixelAt(5, 5), Color::Hex(0x0000FF));

  // A file from an earlier run is read once, whatever its age, then kept.
  testsupport::WriteText(FileOf("old.test"), icontest::Png(32, 32, Color::Hex(0x00FF00)));
  ASSERT_TRUE(Favicons::ForURL("http://old.test/"));
  platform::files::Delete(FileOf("old.test"));
  EXPECT_TRUE(Favicons::ForURL("http://old.test/"));

  // A damaged file counts as missing.
  testsupport::WriteText(FileOf("bad.test"), "not a picture");
  EXPECT_FALSE(Favicons::ForURL("https://bad.test/"));
  for (const char* url : {"file:///tmp/a.html", "about:blank", "data:text/html,x"}) {
    EXPECT_FALSE(Favicons::ForURL(url));
    EXPECT_FALSE(Favicons::MenuIcon(url));
    EXPECT_EQ(Favicons::DataURIFor(url), "");
  }
}

TEST(FaviconsTest, MenuIconsAre16PixelCopiesMadeAgainAfterAStore) {
  testsupport::TempHome home;
  EXPECT_FALSE(Favicons::MenuIcon("https://menu.test/"));
  Favicons::Store("menu.test", Filled(32, Color::Hex(0xFF0000)));
  auto first = Favicons::MenuIcon("https://menu.test/page");
  ASSERT_TRUE(first);
  EXPECT_EQ(first->Width(), 16);
  EXPECT_EQ(first->Height(), 16);
  EXPECT_EQ(first->PixelAt(8, 8), Color::Hex(0xFF0000));
  Favicons::Store("menu.test", Filled(32, Color::Hex(0x0000FF)));
  auto second = Favicons::MenuIcon("https://menu.test/");
  ASSERT_TRUE(second);
  EXPECT_EQ(second->PixelAt(8, 8), Color::Hex(0x0000FF));
}

TEST(FaviconsTest, DataUrisHoldTheIconAsPngInBase64) {
  testsupport::TempHome home;
  EXPECT_EQ(Favicons::DataURIFor("https://none.test/"), "");
  Favicons::Store("uri.test", Filled(32, Color::Hex(0x00FF00)));
  std::string uri = Favicons::DataURIFor("https://uri.test/");
  const std::string prefix = "data:image/png;base64,";
  ASSERT_TRUE(uri.starts_with(prefix));
  EXPECT_EQ(uri.find_first_of("\r\n"), std::string::npos);
  auto png = platform::crypto::Base64Decode(uri.substr(prefix.size()));
  ASSERT_TRUE(png);
  auto picture = platform::DecodePNG(*png, 64);
  ASSERT_TRUE(picture);
  EXPECT_EQ(picture->Width(), 32);
  EXPECT_EQ(picture->PixelAt(3, 3), Color::Hex(0x00FF00));
}

// The PNG with a text chunk after its header: a picture decoded and encoded
// again would lose it.
std::string PngWithText(const std::string& png) {
  auto crc = [](const std::string& bytes) {
    std::uint32_t c = 0xFFFFFFFFu;
    for (unsigned char b : bytes) {
      c ^= b;
      for (int k = 0; k < 8; ++k) c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1u)));
    }
    return c ^ 0xFFFFFFFFu;
  };
  auto be32 = [](std::uint32_t v) {
    return std::string{static_cast<char>(v >> 24), static_cast<char>(v >> 16), static_cast<char>(v >> 8),
                       static_cast<char>(v)};
  };
  const std::string body = std::string("tEXt") + "Comment" + '\0' + "kept as it is";
  const std::string chunk = be32(static_cast<std::uint32_t>(body.size() - 4)) + body + be32(crc(body));
  return png.substr(0, 33) + chunk + png.substr(33);  // signature (8) and header chunk (25) first
}

TEST(FaviconsTest, DataUrisCarryTheIconFilesBytesAndAreMadeOncePerSite) {
  testsupport::TempHome home;
  const std::string file = PngWithText(icontest::Png(32, 32, Color::Hex(0x3366FF)));
  testsupport::WriteText(FileOf("file.test"), file);
  const std::string uri = Favicons::DataURIFor("https://file.test/a");
  EXPECT_EQ(uri, "data:image/png;base64," + platform::crypto::Base64Encode(file));
  // Asked again for another page of the site, with the file gone meanwhile: the same, made once.
  fs::remove(FileOf("file.test"));
  EXPECT_EQ(Favicons::DataURIFor("https://file.test/b"), uri);
  // A new icon of the site is taken from its new file.
  Favicons::Store("file.test", Filled(32, Color::Hex(0x00FF00)));
  EXPECT_EQ(Favicons::DataURIFor("https://file.test/a"),
            "data:image/png;base64," + platform::crypto::Base64Encode(testsupport::ReadText(FileOf("file.test"))));
}

TEST(FaviconsTest, TheFolderComesBackWhenDeleted) {
  testsupport::TempHome home;
  platform::files::Delete(Favicons::FaviconFolder());
  Favicons::Store("again.test", Filled(32, Color::Hex(0xFF0000)));
  EXPECT_TRUE(platform::files::Exists(FileOf("again.test")));
}

// The icons of many addresses at once are those each address gets alone:
// keys with and without a file, subdomains, ports, letter case, a user name,
// international names, a damaged file, a miss remembered from before.
TEST(FaviconsTest, ManyAddressesGetTheIconsEachGetsAlone) {
  testsupport::TempHome home;
  const std::string png = icontest::Png(32, 32, Color::Hex(0x3366FF));
  for (const char* key : {"shop.test", "www.shop.test", "sub.shop.test", "xn--bcher-kva.test"})
    testsupport::WriteText(FileOf(key), png);
  testsupport::WriteText(FileOf("bad.test"), "not a picture");
  const std::vector<std::string> urls = {
      "https://shop.test/a",      "https://SHOP.test:8443/x", "http://ann@shop.test/",       "https://www.shop.test/",
      "https://a.sub.shop.test/", "https://sub.shop.test/",   "https://none.test/",          "https://bücher.test/",
      "https://xn--bcher-kva.test/", "ftp://shop.test/",      "",                            "https://bad.test/",
      "https://late.test/",       "HTTPS://WWW.SHOP.TEST/b"};
  // As a new run: the memory empty, one miss met before its file came.
  const auto fresh = [&] {
    Favicons::testing::Forget();
    fs::remove(FileOf("late.test"));
    EXPECT_EQ(Favicons::DataURIFor("https://late.test/"), "");
    testsupport::WriteText(FileOf("late.test"), png);
  };
  // A long list, whose files are read by several threads: icons, damaged
  // ones (cut short, a PNG of another size bound) and sites without a file.
  std::vector<std::string> long_list = urls;
  int long_files = 5;
  for (int i = 0; i < 1200; ++i) {
    const std::string key = "s" + std::to_string(i) + ".many.test";
    if (i % 3 == 0) {
      testsupport::WriteText(FileOf(key), i % 9 == 0 ? png.substr(0, png.size() / 2) : png);
      ++long_files;
    }
    long_list.push_back("https://" + key + "/p" + std::to_string(i % 2));
    if (i % 5 == 0) long_list.push_back("https://" + key + "/again");
  }
  for (const auto& [list, files] : {std::pair{urls, 5}, std::pair{long_list, long_files}}) {
    SCOPED_TRACE(list.size());
    fresh();
    std::vector<std::string> alone;
    for (const std::string& url : list) alone.push_back(Favicons::DataURIFor(url));
    fresh();
    const int before = Favicons::testing::FilesRead();
    EXPECT_EQ(Favicons::DataURIsFor(list), alone);
    EXPECT_EQ(Favicons::testing::FilesRead() - before, files);  // each file once, the damaged ones too
    // Taken in as a look-up of its own would have: the picture and the remembered miss.
    EXPECT_TRUE(Favicons::ForURL("https://www.shop.test/"));
    EXPECT_EQ(Favicons::testing::FilesRead() - before, files);
  }
  fresh();
  std::vector<std::string> alone;
  for (const std::string& url : urls) alone.push_back(Favicons::DataURIFor(url));
  // Not the site on port 8443: its icon is its own.
  EXPECT_EQ(std::count_if(alone.begin(), alone.end(), [](const std::string& u) { return !u.empty(); }), 6);
}

}  // namespace
