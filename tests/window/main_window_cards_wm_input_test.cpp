// The site card and the window's frame under a real window manager, which
// places a new window on a later turn than the one it is shown in: nothing
// takes a frame read back before the manager answered.
#include <gtest/gtest.h>

#include <cstdint>
#include <ctime>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <utility>

#include "core/settings.h"
#include "core/settings_look.h"
#include "platform/certificate.h"
#include "platform/files.h"
#include "platform/graphics.h"
#include "platform/pointer_input.h"
#include "platform/snapshot.h"
#include "platform/window.h"
#include "siteperms_ui/site_info_window.h"
#include "support/main_window_probe.h"
#include "support/profile_stores.h"
#include "support/test_ca.h"
#include "support/window_manager.h"
#include "theme/theme.h"
#include "window/main_window_fixture.h"

namespace {

class MainWindowCardsWmTest : public testsupport::PrivateScreenWindowFixture {
 protected:
  void SetUp() override {
    std::string error;
    ASSERT_TRUE(testsupport::UseManagedDisplay(&error, "1400x1000x24")) << error;
    PrivateScreenWindowFixture::SetUp();
    if (HasFatalFailure()) return;
    server_.Route("/a", testsupport::ColouredPage("A", "#fff"));
  }

  // A picture once drawn and still: two takes alike, of more than a plain ground.
  platform::Picture Painted(const std::function<platform::Picture()>& take) {
    platform::Picture last, shot;
    WaitUntil([&] {
      last = std::exchange(shot, take());
      if (shot.IsEmpty() || last.Width() != shot.Width() || last.Height() != shot.Height()) return false;
      std::set<std::uint32_t> colours;
      for (int y = 0; y < shot.Height(); y += 3)
        for (int x = 0; x < shot.Width(); x += 3) {
          if (shot.PixelAt(x, y).value != last.PixelAt(x, y).value) return false;
          colours.insert(shot.PixelAt(x, y).value);
        }
      return colours.size() > 20;
    });
    return shot;
  }

  static SiteInfoWindow* OpenCard() {
    for (platform::Window* window : platform::OpenWindows())
      if (auto* card = dynamic_cast<SiteInfoWindow*>(window)) return card;
    return nullptr;
  }
};

TEST_F(MainWindowCardsWmTest, TheSiteCardSettlesUnderThePadlockEveryTime) {
  MainWindow* window = Open();
  const std::string url = server_.URL("/a");
  window->NavigateTo(url);
  clock_.Advance(10);
  WaitLoaded(window, url);
  // The manager has placed the window itself: the padlock's place on the screen is known.
  ASSERT_TRUE(WaitUntil([&] { return window->Frame().x == 40 && window->Frame().y == 30; }))
      << window->Frame().x << "," << window->Frame().y;
  const platform::Rect frame = window->Frame(), padlock = MainWindowProbe::Controls(*window).AddressDisplay.Frame();
  const int want_x = frame.x + padlock.x - 6, want_y = frame.y + padlock.y + padlock.height + 6;
  for (int opening = 0; opening < 3; ++opening) {
    // As a user's click on the padlock, the card opens from the active window: the manager has
    // handed the focus back from the card before, or the new card would lose it to that hand-back
    // and close as a card does when the user leaves it.
    ASSERT_TRUE(WaitUntil([&] { return window->IsActive(); })) << "opening " << opening;
    window->HandleMenu("siteinfo");
    ASSERT_NE(OpenCard(), nullptr);
    // Looked up at each turn: a card that closed has gone, and its frame is no longer there to read.
    platform::Rect at{};
    EXPECT_TRUE(WaitUntil([&] {
      clock_.Advance(16);
      SiteInfoWindow* card = OpenCard();
      if (!card) return true;
      at = card->Frame();
      return card->TopSettled && at.x == want_x && at.y == want_y;
    }));
    SiteInfoWindow* card = OpenCard();
    ASSERT_NE(card, nullptr) << "opening " << opening << ": the card closed by itself";
    EXPECT_TRUE(at.x == want_x && at.y == want_y)
        << "opening " << opening << ": " << at.x << "," << at.y << " for " << want_x << "," << want_y;
    card->Close();
    ASSERT_TRUE(WaitUntil([&] {
      clock_.Advance(1);
      return OpenCard() == nullptr;
    }));
  }
}

TEST_F(MainWindowCardsWmTest, AWindowClosedBeforeTheManagerPlacedItLeavesTheRememberedFrame) {
  Settings::Look().WinWidth = 0;  // nothing remembered: the manager chooses the place
  Settings::Save();
  for (bool is_private : {false, true}) {
    SCOPED_TRACE(is_private ? "private" : "normal");
    MainWindow* window = MainWindow::Open(testsupport::TestProfile(), {.is_private = is_private});
    window->RequestClose();
    window->RequestClose();
    ASSERT_TRUE(WaitUntil([&] { return window->IsClosed(); }));
    EXPECT_EQ(Settings::Look().WinWidth, 0);
    EXPECT_EQ(Settings::Look().WinLeft, 40);
  }
}

}  // namespace

namespace {

// The certificate error page of an expired and of a self-signed certificate,
// and the site card opened by a real click on the padlock, in both looks:
// pictures left in the build folder for a person to look at.
TEST_F(MainWindowCardsWmTest, TheCertificatePageAndItsCardOfAnExpiredAndASelfSignedCertificateInBothLooks) {
  testsupport::LoopbackServer https{true};  // its own, self-signed certificate: not trusted here
  https.Route("/a", testsupport::ColouredPage("A", "#fff"));
  const std::string self_signed = "https://localhost:" + std::to_string(https.Port()) + "/a";
  const std::string expired = "https://expired.example/a";
  clock_.SetWall(static_cast<double>(std::time(nullptr)));  // the card judges dates by today
  MainWindow* window = Open();
  window->NavigateTo(server_.URL("/a"));
  clock_.Advance(10);
  WaitLoaded(window, server_.URL("/a"));
  BrowserTab* tab = window->CurrentTab();
  testsupport::TestCA ca;
  const std::int64_t now = static_cast<std::int64_t>(std::time(nullptr)), day = 86400;

  struct Case {
    const char* name;
    const std::string& url;
    const char* reason;
  };
  for (const Case& c : {Case{"selfsigned", self_signed, "Non valide (émetteur non reconnu)"},
                        Case{"expired", expired, "Non valide (date dépassée ou pas encore active)"}}) {
    SCOPED_TRACE(c.name);
    if (&c.url == &self_signed) {
      // The TLS layer refuses it for real. On a loaded machine the engine now and then ends a
      // loopback handshake as a plain failure, without naming the certificate: this test wants
      // the pictures, so it asks again (the rule itself is held by the navigation tests).
      bool refused = false;
      for (int attempt = 0; attempt < 3 && !refused; ++attempt) {
        if (attempt > 0) {  // off the error page first, so that the wait below sees the new load's end
          window->NavigateTo(server_.URL("/a"));
          clock_.Advance(10);
          WaitLoaded(window, server_.URL("/a"));
        }
        window->NavigateTo(c.url);
        clock_.Advance(10);
        // At real time: the load's watchdog must not judge a handshake a loaded machine still makes.
        WaitUntil([&] {
          clock_.CatchUp();
          refused = tab->FailedCertificate() && tab->FailedCertificateURL() == c.url;
          return refused || (tab->State().PageURL().find("rezuvid_erreur.html") != std::string::npos && !tab->State().IsLoading());
        }, 20000);
      }
      ASSERT_TRUE(refused) << tab->FailedCertificateURL() << " " << tab->State().PageURL();
    } else {
      // No server here presents an expired certificate: it stands in for what the TLS layer refused.
      std::optional<platform::CertificateInfo> cert = platform::CertificateFromDer(ca.Issue(
          {.common_name = "expired.example", .not_before = now - 90 * day, .not_after = now - day}));
      ASSERT_TRUE(cert);
      cert->faults = platform::kExpired;
      tab->Event_TlsFailure(c.url, *cert);
    }
    tab->Navigation().Failed(c.url);
    ASSERT_TRUE(WaitUntil([&] {
      return tab->State().PageURL().find("rezuvid_erreur.html") != std::string::npos && !tab->State().IsLoading();
    }));
    for (const char* look : {"light", "dark"}) {
      Settings::Look().ThemeMode = look;
      Theme::Refresh();
      ASSERT_TRUE(WaitUntil([&] {
        clock_.Advance(16);
        return Theme::FadeMix() == (std::string(look) == "dark" ? 1 : 0);
      }));
      const bool dark = std::string(look) == "dark";
      ASSERT_TRUE(WaitUntil([&] {
        return RunScriptText(tab->Web(), "String(matchMedia('(prefers-color-scheme: dark)').matches)") ==
               (dark ? "true" : "false");
      }));
      // The page alone first: the card's window, once over it, hides what lies below.
      // The screen may not yet hold the engine's last frame: the page is its own picture of it.
      platform::Picture page = Painted([&] { return platform::SnapshotContent(*window); });
      std::optional<platform::Picture> shown;
      bool taken = false;
      tab->Web().Snapshot(0, [&](std::optional<platform::Picture> p) {
        shown = std::move(p);
        taken = true;
      });
      ASSERT_TRUE(WaitUntil([&] { return taken; }));
      ASSERT_TRUE(shown);
      const platform::Rect view = tab->Web().Frame();
      page.Paint([&](platform::Graphics& g) { g.DrawPicture(*shown, view.x, view.y); });
      ASSERT_TRUE(testinput::ClickAt(MainWindowProbe::Controls(*window).SecurityIcon,
                                     MainWindowProbe::Controls(*window).SecurityIcon.Frame().width / 2,
                                     MainWindowProbe::Controls(*window).SecurityIcon.Frame().height / 2));
      SiteInfoWindow* card = nullptr;
      ASSERT_TRUE(WaitUntil([&] {
        clock_.Advance(16);
        card = OpenCard();
        return card && card->TopSettled && !card->Info().Loading && !card->Info().Rows.empty();
      }));
      EXPECT_EQ(card->Info().PageURL, c.url);
      EXPECT_EQ(card->Info().Title(), "Certificat non valide");
      ASSERT_GE(card->Info().Rows.size(), 2u);
      EXPECT_EQ(card->Info().Rows[1].value, c.reason);
      platform::Picture face = Painted([&] {
        clock_.Advance(16);  // the opening plays on
        return platform::SnapshotContent(*card);
      });
      const std::string stem = std::string(DORV_BINARY_DIR) + "/certificate_" + c.name + "_" + look;
      platform::files::WriteFileAtomic(stem + "_page.png", page.EncodePNG());
      platform::files::WriteFileAtomic(stem + "_card.png", face.EncodePNG());
      card->Close();
      ASSERT_TRUE(WaitUntil([&] {
        clock_.Advance(1);
        return OpenCard() == nullptr;
      }));
    }
  }
  Settings::Look().ThemeMode = "light";
  Theme::Refresh();
}

}  // namespace
