// Whether the sibling PDF application is installed, asked again after 20 seconds.
#include "pageservices/zelto_link.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "core/loc.h"
#include "core/settings_downloads.h"
#include "platform/bell.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "platform/graphics.h"
#include "platform/loop.h"
#include "platform/open_file.h"
#include "platform/picture.h"
#include "support/loopback_server.h"
#include "support/temp_home.h"
#include "support/virtual_clock.h"
#include "support/waits.h"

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

namespace {

class ZeltoHandOffTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::testing::SetOpenFileHook([this](const std::string& app, const std::string& path) {
      opened_.push_back(app + " " + path);
      return true;
    });
  }
  void TearDown() override {
    platform::testing::SetOpenFileHook(nullptr);
    platform::testing::SetBeepHook(nullptr);
  }

  static std::string Error() { return Loc::T("Impossible de récupérer ce PDF pour l'ouvrir dans Dorv Zelto."); }

  testsupport::TempHome home_;
  testsupport::LoopbackServer server_;
  std::vector<std::string> opened_;
};

TEST_F(ZeltoHandOffTest, LocalFilesGoAtOnceAndOtherAddressesFail) {
  const auto file = home_.Root() / "a b.pdf";
  testsupport::WriteText(file, "%PDF-1.4");
  EXPECT_EQ(ZeltoLink::OpenPDF("FILE://" + file.parent_path().string() + "/a%20b.pdf", "", ZeltoLink::kPreview,
                               false),
            "");
  EXPECT_EQ(ZeltoLink::OpenPDF("file://" + file.string(), "k=v", ZeltoLink::kZelto, true), "");
  EXPECT_EQ(opened_, (std::vector<std::string>{"default:application/pdf " + file.string(),
                                               "dorv-zelto " + file.string()}));
  for (const std::string& bad : std::vector<std::string>{"", "ftp://x.org/a.pdf", "data:application/pdf,x", "blob:https://x.org/1",
                                "file://" + (home_.Root() / "gone.pdf").string(), "file://" + home_.Root().string()})
    EXPECT_EQ(ZeltoLink::OpenPDF(bad, "", ZeltoLink::kPreview, false), Error()) << bad;
  EXPECT_EQ(opened_.size(), 2u);
}

TEST_F(ZeltoHandOffTest, TheCookiesGoOnlyWithASecondTryAndOnlyAPdfIsOpened) {
  server_.Route("/docs/rapport.pdf", [](const testsupport::Request& r) {
    testsupport::Response answer{.body = "<html>connectez-vous</html>"};
    if (r.headers.count("cookie") && r.headers.at("cookie") == "s=\"1\"")
      answer = {.content_type = "application/pdf", .body = "%PDF-1.4 rapport"};
    return answer;
  });
  server_.Route("/page.pdf", testsupport::Response{.body = "<html>pas un PDF</html>"});
  const auto temp = platform::files::TempFolder() / "RezuVid-PDF";

  EXPECT_EQ(ZeltoLink::OpenPDF(server_.URL("/docs/rapport.pdf?v=2"), "s=\"1\"", ZeltoLink::kPreview, false), "");
  ASSERT_TRUE(platform::RunLoopUntil([&] { return !opened_.empty(); }, testsupport::kWaitMs));
  EXPECT_EQ(opened_[0], "default:application/pdf " + (temp / "rapport.pdf").string());
  EXPECT_EQ(platform::files::ReadFile(temp / "rapport.pdf").data, "%PDF-1.4 rapport");
  const auto requests = server_.Requests();
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[0].headers.count("cookie"), 0u);

  // Not a PDF, and no cookies for a second try: nothing opens and the file goes.
  EXPECT_EQ(ZeltoLink::OpenPDF(server_.URL("/page.pdf"), "", ZeltoLink::kPreview, false), "");
  ASSERT_TRUE(platform::RunLoopUntil([&] { return server_.RequestCount("/page.pdf") == 1; }, testsupport::kWaitMs));
  platform::RunLoopUntil([&] { return !platform::files::Exists(temp / "page.pdf"); }, testsupport::kWaitMs);
  EXPECT_FALSE(platform::files::Exists(temp / "page.pdf"));
  EXPECT_EQ(opened_.size(), 1u);
}

// A fetched PDF that no application opens is told; the fetch names itself as the tab does.
TEST_F(ZeltoHandOffTest, AFetchedPdfThatNothingOpensIsToldAndTheFetchCarriesTheTabsAgent) {
  std::vector<std::string> alerts;
  platform::dialogs::testing::SetAlertHook([&](const std::string& text) { alerts.push_back(text); });
  platform::testing::SetOpenFileHook([](const std::string&, const std::string&) { return false; });
  server_.Route("/doc.pdf", testsupport::Response{.content_type = "application/pdf", .body = "%PDF-1.4 doc"});
  EXPECT_EQ(ZeltoLink::OpenPDF(server_.URL("/doc.pdf"), "", ZeltoLink::kPreview, false, "Onglet/1.0 (essai)"), "");
  ASSERT_TRUE(platform::RunLoopUntil([&] { return !alerts.empty(); }, testsupport::kWaitMs));
  EXPECT_EQ(alerts, (std::vector<std::string>{Loc::T("Aucune application n'a pu ouvrir ce PDF.")}));
  const auto requests = server_.Requests();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].headers.at("user-agent"), "Onglet/1.0 (essai)");
  platform::dialogs::testing::SetAlertHook(nullptr);
}

// With no window to speak through, a fetch that brought no PDF rings the bell
// once and leaves no file behind, with or without a second try.
TEST_F(ZeltoHandOffTest, AFetchWithoutAPdfLosesItsFileAndRingsTheBellOnce) {
  int rings = 0;
  platform::testing::SetBeepHook([&] { ++rings; });
  server_.Route("/login.pdf", testsupport::Response{.body = "<html>%PDF ailleurs</html>"});
  server_.Route("/gone.pdf", testsupport::Response{.status = 404, .body = "%PDF-1.4 but an error"});
  server_.Route("/short.pdf", testsupport::Response{.content_type = "application/pdf", .body = "%PD"});
  const auto temp = platform::files::TempFolder() / "RezuVid-PDF";
  const struct {
    const char* path;
    const char* cookies;
    std::size_t requests;
  } cases[] = {
      {"/login.pdf", "", 1}, {"/login.pdf", "s=1", 2}, {"/gone.pdf", "", 1}, {"/short.pdf", "", 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.path) + " " + c.cookies);
    rings = 0;
    const std::size_t before = server_.RequestCount(c.path);
    const std::string name = std::filesystem::path(c.path).filename().string();
    EXPECT_EQ(ZeltoLink::OpenPDF(server_.URL(c.path), c.cookies, ZeltoLink::kPreview, false), "");
    ASSERT_TRUE(platform::RunLoopUntil([&] { return rings > 0; }, testsupport::kWaitMs));
    EXPECT_EQ(server_.RequestCount(c.path) - before, c.requests);
    EXPECT_FALSE(platform::files::Exists(temp / name));
    platform::DrainPendingEvents();
    EXPECT_EQ(rings, 1);
  }
  EXPECT_TRUE(opened_.empty());
}

TEST_F(ZeltoHandOffTest, AKeptPdfGoesToTheDownloadFolderUnderAFreeName) {
  server_.Route("/f/", testsupport::Response{.content_type = "application/pdf", .body = "%PDF-1.7"});
  Settings::Downloads().DownloadFolderPath = (home_.Root() / "dl").string();
  std::filesystem::create_directories(home_.Root() / "dl");
  testsupport::WriteText(home_.Root() / "dl" / "telechargement.pdf", "old");

  EXPECT_EQ(ZeltoLink::OpenPDF(server_.URL("/f/"), "", ZeltoLink::kZelto, true), "");
  ASSERT_TRUE(platform::RunLoopUntil([&] { return !opened_.empty(); }, testsupport::kWaitMs));
  EXPECT_EQ(opened_[0], "dorv-zelto " + (home_.Root() / "dl" / "telechargement (1).pdf").string());
  EXPECT_EQ(platform::files::ReadFile(home_.Root() / "dl" / "telechargement.pdf").data, "old");
  Settings::Downloads().DownloadFolderPath.clear();
}

// The icon is ours, 64 by 64; greyed, each pixel keeps the mean of its
// colours and 0.4 of its opacity.
TEST(ZeltoLinkTest, TheIconAndItsGreyedCopy) {
  const platform::Picture* icon = ZeltoLink::Icon();
  ASSERT_NE(icon, nullptr);
  EXPECT_EQ(icon->Width(), 64);
  EXPECT_EQ(icon->Height(), 64);
  EXPECT_EQ(ZeltoLink::Icon(), icon);  // decoded once

  const struct {
    platform::Color in, out;
  } cases[] = {
      {platform::Color::RGB(255, 0, 0), platform::Color::Hex(0x555555, 102)},
      {platform::Color::RGB(0, 0, 0, 255), platform::Color::RGB(0, 0, 0, 255)},  // transparent stays so
      {platform::Color::Hex(0x0A0B0D, 200), platform::Color::Hex(0x0B0B0B, 80)},  // 11.33 and 80 rounded
      {platform::Color::Hex(0xFFFFFF), platform::Color::Hex(0xFFFFFF, 102)},
  };
  for (const auto& c : cases) EXPECT_EQ(ZeltoLink::Greyed(c.in), c.out) << std::hex << c.in.value;

  const platform::Picture* grey = ZeltoLink::DisabledIcon();
  ASSERT_NE(grey, nullptr);
  ASSERT_EQ(grey->Width(), 64);
  int opaque = 0;
  for (int y = 0; y < 64; y += 3)
    for (int x = 0; x < 64; x += 3) {
      const platform::Color colour = icon->PixelAt(x, y), greyed = grey->PixelAt(x, y);
      EXPECT_EQ(greyed.Opacity(), ZeltoLink::Greyed(colour).Opacity()) << x << "," << y;
      if (colour.Opacity() == 255) {  // a picture keeps a faint pixel's colour to about one step
        ++opaque;
        EXPECT_NEAR(greyed.Red(), ZeltoLink::Greyed(colour).Red(), 1) << x << "," << y;
        EXPECT_EQ(greyed.Red(), greyed.Blue());
      }
    }
  EXPECT_GT(opaque, 100);
  // A pure red pixel painted into a picture greys exactly.
  platform::Picture red(2, 2);
  red.Paint([](platform::Graphics& g) {
    g.SetColor(platform::Color::RGB(255, 0, 0));
    g.FillRect(0, 0, 1, 1);
  });
  const platform::Picture greyed_red = red.Mapped(ZeltoLink::Greyed);
  EXPECT_EQ(greyed_red.PixelAt(0, 0), platform::Color::Hex(0x555555, 102));
  EXPECT_EQ(greyed_red.PixelAt(1, 1).Opacity(), 0);
}

TEST(ZeltoLinkTest, PdfNamesComeFromTheAddressAlone) {
  const struct {
    const char* url;
    const char* name;
  } cases[] = {
      {"https://x.org/a/Rapport%20final.PDF?x=1#p2", "Rapport final.PDF"},
      {"https://x.org/view", "view.pdf"},
      {"https://x.org/", "telechargement.pdf"},  // the download manager's name for no name
      {"https://x.org/a/..%2F..%2Fetc%2Fpasswd", "-..-etc-passwd.pdf"},
      {"https://x.org/%2E%2E", "document.pdf"},
      {"https://x.org/a%0Ab%3Ac.pdf", "ab-c.pdf"},
  };
  for (const auto& c : cases) EXPECT_EQ(ZeltoLink::PdfNameFor(c.url), c.name) << c.url;
  EXPECT_TRUE(ZeltoLink::IsPDFFile("/a/B.PDF"));
  EXPECT_FALSE(ZeltoLink::IsPDFFile("/a/b.pdfx"));
  EXPECT_FALSE(ZeltoLink::IsPDFFile(""));
}

}  // namespace
