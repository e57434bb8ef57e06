// The thumbnail queue on the virtual clock with a stand-in camera: one
// capture at a time in request order, shown and idle tabs only, the 5 s
// watchdog, and answers that come too late.
#include "tab/tab_thumbs.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/crypto.h"
#include "platform/graphics.h"
#include "support/virtual_clock.h"

namespace {

using platform::Picture;

// A camera whose pictures arrive when the test says so.
class StandInCamera : public ThumbCapture::Camera {
 public:
  struct Shot {
    TabState* tab;
    std::function<void(std::optional<Picture>)> done;
  };
  std::map<const TabState*, bool> hidden;
  bool refuse = false;      // no capture can start
  std::vector<Shot> shots;  // every capture started, in order

  bool Shown(TabState& tab) override { return !hidden[&tab]; }
  bool Start(TabState& tab, std::function<void(std::optional<Picture>)> done) override {
    if (refuse) return false;
    shots.push_back({&tab, std::move(done)});
    return true;
  }
};

Picture Coloured(platform::Color colour) {
  Picture p(8, 5);
  p.Paint([&](platform::Graphics& g) {
    g.SetColor(colour);
    g.FillRect(0, 0, 8, 5);
  });
  return p;
}

class ThumbCaptureTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto camera = std::make_unique<StandInCamera>();
    camera_ = camera.get();
    ThumbCapture::UseCamera(std::move(camera));
  }
  void TearDown() override { ThumbCapture::UseCamera(nullptr); }

  // Answers the n-th capture started (counting from 0).
  void Answer(std::size_t n, std::optional<Picture> picture) {
    ASSERT_LT(n, camera_->shots.size());
    auto done = camera_->shots[n].done;
    done(std::move(picture));
  }
  std::vector<TabState*> Started() const {
    std::vector<TabState*> out;
    for (const auto& s : camera_->shots) out.push_back(s.tab);
    return out;
  }

  testsupport::VirtualClock clock_;
  StandInCamera* camera_ = nullptr;
  TabState a_, b_, c_, d_;
};

TEST_F(ThumbCaptureTest, OneCaptureAtATimeInRequestOrderSkippingHiddenAndLoadingTabs) {
  a_.KeepThumb("old a");
  ThumbCapture::Request(&a_);
  // An idle module starts at once, before the request returns.
  ASSERT_EQ(Started(), std::vector<TabState*>{&a_});
  EXPECT_TRUE(ThumbCapture::Busy());

  // While it runs, requests only queue, each tab once.
  b_.KeepThumb("old b");
  c_.KeepThumb("old c");
  for (TabState* t : {&b_, &c_, &b_, &d_, &c_}) ThumbCapture::Request(t);
  ThumbCapture::Request(nullptr);
  EXPECT_EQ(ThumbCapture::Queued(), 3u);
  EXPECT_EQ(Started().size(), 1u);

  // By their turn b is loading and c hidden: both are dropped with their old pictures; d is taken.
  b_.BeginLoad(0);
  camera_->hidden[&c_] = true;
  Answer(0, Coloured(platform::Color::Hex(0xFF0000)));
  EXPECT_EQ(Started(), (std::vector<TabState*>{&a_, &d_}));
  EXPECT_EQ(ThumbCapture::Queued(), 0u);
  EXPECT_EQ(b_.Thumb(), "old b");
  EXPECT_EQ(c_.Thumb(), "old c");

  // The picture became a one-line JPEG data address of the picture.
  ASSERT_EQ(a_.Thumb().rfind(ThumbCapture::kPrefix, 0), 0u) << a_.Thumb().substr(0, 40);
  EXPECT_EQ(a_.Thumb().find_first_of("\r\n"), std::string::npos);
  auto jpeg = platform::crypto::Base64Decode(a_.Thumb().substr(ThumbCapture::kPrefix.size()));
  ASSERT_TRUE(jpeg);
  std::optional<Picture> back = Picture::Decode(*jpeg);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->Width(), 8);
  EXPECT_GT(back->PixelAt(4, 2).Red(), 230);
  EXPECT_LT(back->PixelAt(4, 2).Blue(), 25);

  // An answer without a picture ends the capture and keeps the tab's old one.
  d_.KeepThumb("old d");
  Answer(1, std::nullopt);
  EXPECT_EQ(d_.Thumb(), "old d");
  EXPECT_FALSE(ThumbCapture::Busy());

  // A tab requested again is captured again.
  ThumbCapture::Request(&a_);
  EXPECT_EQ(Started().size(), 3u);
}

TEST_F(ThumbCaptureTest, ACaptureWithoutAnswerIsGivenUpAfterFiveSecondsAndItsLateAnswerIsDropped) {
  ThumbCapture::Request(&a_);
  ThumbCapture::Request(&b_);
  clock_.Advance(ThumbCapture::kWatchdogMs - 1);
  EXPECT_EQ(Started().size(), 1u);
  clock_.Advance(1);
  // The first capture was given up once and for all; b's started.
  ASSERT_EQ(Started(), (std::vector<TabState*>{&a_, &b_}));

  // a's answer comes now: it must not land on b, nor end b's capture.
  Answer(0, Coloured(platform::Color::Hex(0x00FF00)));
  EXPECT_EQ(a_.Thumb(), "");
  EXPECT_EQ(b_.Thumb(), "");
  EXPECT_TRUE(ThumbCapture::Busy());
  Answer(1, Coloured(platform::Color::Hex(0x0000FF)));
  EXPECT_NE(b_.Thumb(), "");
  EXPECT_EQ(a_.Thumb(), "");

  // Later captures are never held up: each one that does not answer frees the queue in turn.
  for (int round = 0; round < 3; ++round) {
    ThumbCapture::Request(&c_);
    ThumbCapture::Request(&d_);
    clock_.Advance(ThumbCapture::kWatchdogMs);
    clock_.Advance(ThumbCapture::kWatchdogMs);
    EXPECT_FALSE(ThumbCapture::Busy()) << round;
  }
  EXPECT_EQ(Started().size(), 8u);
  // A watchdog of a capture that did answer does nothing to the next one.
  ThumbCapture::Request(&a_);
  Answer(8, Coloured(platform::Color::Hex(0x00FF00)));
  clock_.Advance(ThumbCapture::kWatchdogMs - 10);
  ThumbCapture::Request(&b_);
  clock_.Advance(10);  // a's watchdog falls due while b's capture runs
  EXPECT_TRUE(ThumbCapture::Busy());
  EXPECT_EQ(Started().back(), &b_);
}

TEST_F(ThumbCaptureTest, AGoneTabLeavesTheQueueAndItsCaptureFreesTheModule) {
  ThumbCapture::Request(&a_);
  ThumbCapture::Request(&b_);
  ThumbCapture::Request(&c_);
  ThumbCapture::Forget(&b_);  // waiting
  ThumbCapture::Forget(&a_);  // being captured
  EXPECT_FALSE(ThumbCapture::Busy());
  clock_.Advance(0);
  ASSERT_EQ(Started(), (std::vector<TabState*>{&a_, &c_}));
  Answer(0, Coloured(platform::Color::Hex(0xFF0000)));  // the gone tab's answer finds nobody
  EXPECT_TRUE(ThumbCapture::Busy());
  EXPECT_EQ(c_.Thumb(), "");
}

TEST_F(ThumbCaptureTest, ACaptureThatCannotStartMovesOnToTheNextTab) {
  camera_->refuse = true;
  ThumbCapture::Request(&a_);
  EXPECT_FALSE(ThumbCapture::Busy());
  EXPECT_EQ(ThumbCapture::Queued(), 0u);
  camera_->refuse = false;
  ThumbCapture::Request(&b_);
  EXPECT_EQ(Started(), std::vector<TabState*>{&b_});
}

TEST(ThumbDataURITest, JpegBytesUpToFourMillionAreKept) {
  struct Case {
    std::size_t bytes;
    bool kept;
  };
  for (const Case& c :
       {Case{0, false}, Case{1, true}, Case{3, true}, Case{4'000'000, true}, Case{4'000'001, false}}) {
    std::string uri = ThumbCapture::DataURIOfJPEG(std::string(c.bytes, '\xAB'));
    EXPECT_EQ(!uri.empty(), c.kept) << c.bytes;
    if (!c.kept) continue;
    EXPECT_EQ(uri.rfind("data:image/jpeg;base64,", 0), 0u);
    EXPECT_EQ(uri.find('\n'), std::string::npos);
    EXPECT_EQ(platform::crypto::Base64Decode(uri.substr(23)), std::string(c.bytes, '\xAB')) << c.bytes;
  }
  EXPECT_EQ(ThumbCapture::ToDataURI(Picture()), "");
}

}  // namespace

// Whoever waits for a tab's picture hears once it waits for none: taken, dropped at its turn,
// given up, or its tab gone; on a later turn, the next for a tab that waits for nothing.
TEST_F(ThumbCaptureTest, AWaiterHearsOnceItsTabWaitsForNoCaptureHoweverItEnds) {
  struct Case {
    const char* name;
    std::function<void()> end;  // ends the capture of b_, which waits behind a_'s
  };
  const Case cases[] = {
      {"taken", [this] { Answer(0, Coloured(platform::Color::Hex(0xFF0000))); Answer(1, std::nullopt); }},
      {"dropped as loading", [this] { b_.BeginLoad(0); Answer(0, std::nullopt); }},
      {"given up", [this] { Answer(0, std::nullopt); clock_.Advance(ThumbCapture::kWatchdogMs); }},
      {"tab gone", [this] { ThumbCapture::Forget(&b_); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto camera = std::make_unique<StandInCamera>();
    camera_ = camera.get();
    ThumbCapture::UseCamera(std::move(camera));
    b_.EndLoad();
    ThumbCapture::Request(&a_);
    ThumbCapture::Request(&b_);
    int heard = 0;
    ThumbCapture::WhenDone(&b_, [&] { ++heard; });
    clock_.Advance(0);
    EXPECT_EQ(heard, 0);
    c.end();
    clock_.Advance(0);
    EXPECT_EQ(heard, 1);
    clock_.Advance(ThumbCapture::kWatchdogMs);
    EXPECT_EQ(heard, 1);
  }
  // A tab that waits for nothing (and no tab at all) is heard on the next turn.
  int heard = 0;
  ThumbCapture::WhenDone(&c_, [&] { ++heard; });
  ThumbCapture::WhenDone(nullptr, [&] { ++heard; });
  clock_.Advance(0);
  EXPECT_EQ(heard, 2);
}
