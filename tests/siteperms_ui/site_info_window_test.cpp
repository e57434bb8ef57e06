// The site card as a window on the virtual clock: its frames, the details
// sliding open and shut, copying, and its three states painted offscreen in
// the light and the dark look (kept as PNGs when DORV_SITE_CARD_SHOTS names a
// folder).
#include "siteperms_ui/site_info_window.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "core/loc.h"
#include "core/settings_language.h"
#include "platform/clipboard.h"
#include "platform/picture.h"
#include "privacy/privacy_log.h"
#include "support/colours.h"
#include "support/display.h"
#include "support/painted_texts.h"
#include "support/test_ca.h"
#include "support/virtual_clock.h"
#include "theme/theme.h"

namespace {

using platform::Color;

constexpr std::int64_t kNow = 1'800'000'000;
constexpr std::int64_t kDay = 86400;

class SiteInfoWindowTest : public testsupport::DisplayTest {
 protected:
  void SetUp() override {
    DisplayTest::SetUp();
    if (HasFatalFailure()) return;
    Loc::testing::Reset();
    Loc::testing::SetPreferredLanguages({});
    Settings::Language().AppLanguage = "fr";
    PrivacyLog::testing::Reset();
  }
  void TearDown() override {
    if (card_) card_->Close();
    clock_.Advance(1);
    Theme::testing::SetMix(0);
    PrivacyLog::testing::Reset();
    Loc::testing::Reset();
    DisplayTest::TearDown();
  }

  // A card at (100, 200) on the page, its rows in and its opening played.
  SiteInfoWindow* Open(const std::string& url, std::optional<platform::CertificateInfo> cert = std::nullopt) {
    card_ = SiteInfoWindow::Make();
    card_->Info().Now = [] { return kNow; };
    card_->Place(100, 200);
    card_->Show();
    card_->Setup(url, [cert] { return cert; });
    return card_;
  }
  // The authority's certificate for shop.example, fine or faulted.
  static platform::CertificateInfo Certificate(bool trusted) {
    testsupport::TestCA ca;
    testsupport::LeafOptions leaf;
    leaf.organisation = "Shop SA";
    leaf.names = {"shop.example", "www.shop.example"};
    leaf.not_before = kNow - 30 * kDay;
    leaf.not_after = kNow + 60 * kDay;
    auto cert = platform::CertificateFromDer(ca.Issue(leaf));
    EXPECT_TRUE(cert.has_value());
    cert->trusted = trusted;
    return *cert;
  }
  // The window system takes a new size on a later turn.
  static bool HeightBecomes(SiteInfoWindow* card, double height) {
    return WaitUntil([&] { return card->ContentSize().height == static_cast<int>(height); });
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) clock_.Advance(16);
  }

  testsupport::VirtualClock clock_;
  SiteInfoWindow* card_ = nullptr;
};

// The card painted over the look's window colour.
platform::Picture Painted(SiteInfoWindow* card, double mix, const std::string& name) {
  Theme::testing::SetMix(mix);
  const int height = card->CardHeight();
  platform::Picture p(SiteInfoWindow::kWidth, height);
  p.Paint([&](platform::Graphics& g) {
    g.SetColor(mix < 0.5 ? Color::Hex(0xECECEE) : Color::Hex(0x2A2B30));
    g.FillRect(0, 0, SiteInfoWindow::kWidth, height);
    card->Stage_Paint(g);
  });
  if (const char* folder = std::getenv("DORV_SITE_CARD_SHOTS"))
    std::ofstream(std::string(folder) + "/" + name + ".png", std::ios::binary) << p.EncodePNG();
  return p;
}

TEST_F(SiteInfoWindowTest, TheOpeningPlaysFrameByFrameAndTheHeightFollowsTheRows) {
  SiteInfoWindow* card = Open("http://shop.example/a");
  EXPECT_EQ(card->BaseTop, 200);
  clock_.Advance(16);
  EXPECT_NEAR(card->AppearE, 1 - std::pow(1 - 0.016 / 0.38, 3), 1e-6);
  EXPECT_DOUBLE_EQ(card->BadgeT, 0);
  EXPECT_EQ(card->Frame().y, 200 - 10 + static_cast<int>(std::lround(card->AppearE * 10)));
  clock_.Advance(48);  // the rows come 50 ms after the opening
  ASSERT_EQ(card->Info().Rows.size(), 4u);
  Frames(1);
  EXPECT_TRUE(HeightBecomes(card, 208 + card->SummaryH)) << card->ContentSize().height;
  EXPECT_EQ(card->RowH.size(), 4u);
  Frames(24);  // 0.46 s
  EXPECT_TRUE(card->TopSettled);
  EXPECT_EQ(card->Frame().y, 200);
  EXPECT_DOUBLE_EQ(card->AppearE, 1);
  EXPECT_GT(card->LockT, 0);
  EXPECT_DOUBLE_EQ(card->RingT, 0);
  Frames(50);  // 1.26 s: the ring spreads
  EXPECT_NEAR(card->RingT, 0.46, 0.02);
  EXPECT_TRUE(card->TickRunning);
  Frames(40);  // past 1.8 s nothing moves
  EXPECT_DOUBLE_EQ(card->RingT, 1);
  EXPECT_FALSE(card->TickRunning);
}

TEST_F(SiteInfoWindowTest, TheSpinnerTurnsWhileTheCertificateIsRead) {
  SiteInfoWindow* card = Open("https://shop.example/", Certificate(true));
  card->Info().Certificate = [] { return std::optional<platform::CertificateInfo>(); };
  clock_.Advance(50);
  card->Info().ClearRows();  // as while a slow read runs
  card->Info().Loading = true;
  card->Relayout();
  const int phase = card->SpinPhase;
  Frames(6);
  EXPECT_EQ(card->SpinPhase, phase + 6);
  Frames(120);
  EXPECT_TRUE(card->TickRunning) << "the spinner keeps the frames going";
  EXPECT_FALSE(card->CanCopy);
  EXPECT_EQ(card->CardHeight(), 284);
  for (double mix : {0.0, 1.0}) Painted(card, mix, std::string("site_card_loading") + (mix ? "_dark" : ""));
}

TEST_F(SiteInfoWindowTest, TheDetailsSlideOpenAndShutFromWhereTheyAre) {
  SiteInfoWindow* card = Open("https://shop.example/", Certificate(true));
  Frames(5);
  ASSERT_FALSE(card->Info().Loading);
  ASSERT_GT(card->DetailH, 0);
  Frames(120);
  const double shut = 208 + card->SummaryH + 56;
  EXPECT_TRUE(HeightBecomes(card, shut)) << card->ContentSize().height;
  EXPECT_EQ(card->HitAt(100, static_cast<int>(card->DiscY) + 20), SiteCardLayout::kExpander);

  card->Act(SiteCardLayout::kExpander);
  Frames(3);
  const double partway = card->DetailsAnim;
  EXPECT_NEAR(partway, 1 - std::pow(0.78, 3), 1e-9);
  card->Act(SiteCardLayout::kExpander);  // back from where it stands
  Frames(1);
  EXPECT_NEAR(card->DetailsAnim, partway * 0.78, 1e-9);
  card->Act(SiteCardLayout::kExpander);
  Frames(60);
  EXPECT_DOUBLE_EQ(card->DetailsAnim, 1);
  EXPECT_FALSE(card->TickRunning);
  EXPECT_TRUE(HeightBecomes(card, 208 + card->SummaryH + 66 + card->DetailH)) << card->ContentSize().height;
}

TEST_F(SiteInfoWindowTest, CopyPutsTheAddressAndEveryRowOnTheClipboard) {
  platform::clipboard::testing::UseMemoryBoard(true);
  SiteInfoWindow* card = Open("http://shop.example/a");
  clock_.Advance(50);
  card->CopyDetails();
  const std::string text = platform::clipboard::testing::Text();
  EXPECT_EQ(text.rfind("Site : http://shop.example/a\nConnexion : Non chiffrée (http://)\nRisque : ", 0), 0u)
      << text;
  EXPECT_NE(text.find("\nÉléments bloqués : Aucun élément bloqué cette semaine."), std::string::npos);
  EXPECT_TRUE(card->Copied);
  clock_.Advance(1000);
  card->CopyDetails();
  clock_.Advance(799);
  EXPECT_TRUE(card->Copied);
  clock_.Advance(1);
  EXPECT_FALSE(card->Copied) << "the mark goes 1.8 s after the first copy";
  platform::clipboard::testing::UseMemoryBoard(false);
}

TEST_F(SiteInfoWindowTest, ALongWordIsCutIntoPiecesThatFit) {
  const platform::Font font{"", 13, false, false};
  const std::string fingerprint(95, 'A');
  const std::vector<std::string> lines = SiteInfoWindow::WrapText(fingerprint, font, 300);
  ASSERT_GT(lines.size(), 1u);
  std::string joined;
  for (const std::string& line : lines) {
    EXPECT_LE(platform::MeasureText(line, font).width, 300);
    joined += line;
  }
  EXPECT_EQ(joined, fingerprint);
  EXPECT_EQ(SiteInfoWindow::WrapText("", font, 300), std::vector<std::string>{""});
  EXPECT_EQ(SiteInfoWindow::WrapText("W", font, 1), std::vector<std::string>{"W"});
}

TEST_F(SiteInfoWindowTest, TheThreeStatesPaintedInBothLooks) {
  struct Case {
    const char* name;
    const char* url;
    std::optional<platform::CertificateInfo> cert;
    Color inner;
  };
  const Case cases[] = {
      {"plain", "http://shop.example/", std::nullopt, Color::RGB(236, 74, 65)},
      {"secure", "https://shop.example/", Certificate(true), Color::RGB(48, 192, 85)},
      {"faulted", "https://shop.example/", Certificate(false), Color::RGB(236, 74, 65)},
  };
  for (const Case& c : cases) {
    SiteInfoWindow* card = Open(c.url, c.cert);
    Frames(130);
    if (std::string(c.name) == "secure") {
      card->Act(SiteCardLayout::kExpander);
      Frames(60);
    }
    for (double mix : {0.0, 1.0}) {
      const std::string name = std::string("site_card_") + c.name + (mix ? "_dark" : "");
      const testsupport::MeasuredPicture measured = testsupport::Measured([&] { return Painted(card, mix, name); });
      // Every text reads on the card, the risk and the certificate's verdict in their colours too.
      testsupport::ExpectTextsRead(measured.texts, name, 4);
      const platform::Picture& p = measured.picture;
      EXPECT_TRUE(testsupport::Near(p.PixelAt(31, 62), c.inner, 8, false)) << c.name << " " << mix;
      // "OK" in its blue, left of its caption.
      EXPECT_TRUE(testsupport::Near(p.PixelAt(SiteInfoWindow::kWidth - 116, static_cast<int>(card->FootY) + 6),
                                    Color::RGB(10, 100, 216), 8, false))
          << c.name;
    }
    card->Close();
    card_ = nullptr;
    clock_.Advance(1);
  }
}

}  // namespace
