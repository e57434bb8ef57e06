// The new-tab background picture: the size it is stored at, the JPEG it is
// stored as, what is refused, and its copy the page loads.
#include "newtab/new_tab_background.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

#include "core/settings.h"
#include "platform/files.h"
#include "platform/graphics.h"
#include "platform/loop.h"
#include "platform/picture.h"
#include "support/french_test.h"
#include "support/temp_home.h"
#include "support/waits.h"

namespace {

namespace fs = std::filesystem;

class NewTabBackgroundTest : public testsupport::FrenchTest {
 protected:
  fs::path Fixture(const std::string& name, int width, int height) {
    platform::Picture picture(width, height);
    picture.Paint([](platform::Graphics& g) { g.Clear(platform::Color::Hex(0x3366cc)); });
    const fs::path path = home_.Root() / name;
    testsupport::WriteText(path, picture.EncodePNG());
    return path;
  }
};

// The first two luminance quantizer values of a baseline JPEG: 6 and 4 at quality 82.
std::pair<int, int> FirstQuantizers(const std::string& jpeg) {
  const std::size_t dqt = jpeg.find("\xFF\xDB");
  if (dqt == std::string::npos || dqt + 6 >= jpeg.size()) return {-1, -1};
  return {static_cast<unsigned char>(jpeg[dqt + 5]), static_cast<unsigned char>(jpeg[dqt + 6])};
}

TEST_F(NewTabBackgroundTest, WidePicturesAreStored1920WideWithTheHeightTruncated) {
  const struct {
    int w, h, stored_w, stored_h;
  } cases[] = {{3840, 2160, 1920, 1080},
               {4000, 3001, 1920, 1440},
               {1920, 700, 1920, 700},
               {1000, 5000, 1000, 5000},
               {1921, 1, 1920, 0}};
  for (const auto& c : cases)
    EXPECT_EQ(NewTabBackground::StoredSize(c.w, c.h), std::make_pair(c.stored_w, c.stored_h))
        << c.w << "x" << c.h;
}

TEST_F(NewTabBackgroundTest, APngBecomesAJpegOfQuality82AtTheStoredSize) {
  const struct { int w, h, stored_w, stored_h; } cases[] = {{3840, 2160, 1920, 1080}, {300, 200, 300, 200}};
  for (const auto& c : cases) {
    const std::optional<std::string> jpeg = NewTabBackground::Convert(Fixture("in.png", c.w, c.h));
    ASSERT_TRUE(jpeg);
    EXPECT_EQ(jpeg->substr(0, 2), "\xFF\xD8");
    EXPECT_EQ(FirstQuantizers(*jpeg), std::make_pair(6, 4));
    const std::optional<platform::Picture> back = platform::Picture::Decode(*jpeg);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->Width(), c.stored_w);
    EXPECT_EQ(back->Height(), c.stored_h);
  }
}

TEST_F(NewTabBackgroundTest, TextAndOversizedFilesAreRefused) {
  const fs::path text = home_.Root() / "notes.txt";
  testsupport::WriteText(text, "no picture here");
  EXPECT_FALSE(NewTabBackground::Convert(text));
  // Over 50 MB: refused before anything is read, whatever the bytes.
  const fs::path big = Fixture("big.png", 8, 8);
  fs::resize_file(big, NewTabBackground::kMaxFileBytes + 1);
  EXPECT_FALSE(NewTabBackground::Convert(big));
  EXPECT_FALSE(NewTabBackground::Convert(home_.Root() / "missing.png"));
}

TEST_F(NewTabBackgroundTest, StoringDecodesOffTheLoopAndKeepsTheOldPictureOnRefusal) {
  // The answer comes on the loop, never within the call: the decoding runs on a worker.
  auto store = [](const fs::path& path) {
    std::optional<bool> answer;
    NewTabBackground::Store(path, [&](bool stored) { answer = stored; });
    EXPECT_FALSE(answer.has_value());
    EXPECT_TRUE(platform::RunLoopUntil([&] { return answer.has_value(); }, testsupport::kWaitMs));
    return answer.value_or(false);
  };

  // The page loads a copy next to the page files, under an address of its own for each picture.
  const fs::path copy = platform::files::TempFolder() / NewTabBackground::kPageFileName;
  auto shown = [&] { return testsupport::ReadText(copy); };
  ASSERT_TRUE(store(Fixture("photo.png", 2400, 1200)));
  const std::string address = NewTabBackground::PageAddress();
  EXPECT_EQ(address.rfind(platform::files::FileURL(copy) + "?", 0), 0u) << address;
  EXPECT_EQ(shown(), testsupport::ReadText(Settings::DataFolder() / "fond-accueil.jpg"));
  EXPECT_EQ(platform::Picture::Decode(shown())->Width(), 1920);
  EXPECT_EQ(NewTabBackground::PageAddress(), address);

  const fs::path text = home_.Root() / "x.txt";
  testsupport::WriteText(text, "text");
  EXPECT_FALSE(store(text));
  EXPECT_EQ(NewTabBackground::PageAddress(), address);  // the stored picture stays

  // A lost copy is made again; another picture gets another address.
  platform::files::Delete(copy);
  EXPECT_EQ(NewTabBackground::PageAddress(), address);
  EXPECT_EQ(platform::Picture::Decode(shown())->Width(), 1920);
  ASSERT_TRUE(store(Fixture("small.png", 800, 600)));
  EXPECT_NE(NewTabBackground::PageAddress(), address);
  EXPECT_EQ(platform::Picture::Decode(shown())->Width(), 800);

  platform::files::Delete(NewTabBackground::ImageFile());
  EXPECT_EQ(NewTabBackground::PageAddress(), "");
}

}  // namespace
