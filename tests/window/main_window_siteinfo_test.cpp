// The site card and the permission card opened from a main window's commands.
#include <gtest/gtest.h>

#include <ctime>
#include <iostream>

#include "core/host_key.h"
#include "platform/webview.h"
#include "platform/window.h"
#include "privacy/privacy_log.h"
#include "siteperms_ui/site_info_window.h"
#include "siteperms_ui/site_perm_window.h"
#include "support/main_window_probe.h"
#include "support/temp_home.h"
#include "window/main_window_fixture.h"

namespace {

class MainWindowSiteInfoTest : public testsupport::MainWindowFixture {
 protected:
  void SetUp() override {
    MainWindowFixture::SetUp();
    if (HasFatalFailure()) return;
    server_.Route("/a", testsupport::ColouredPage("A", "#fff"));
    // The test servers' certificates are made today: the card judges their dates by today.
    clock_.SetWall(static_cast<double>(std::time(nullptr)));
  }

  template <typename Card>
  static Card* OpenCard() {
    for (platform::Window* window : platform::OpenWindows())
      if (auto* card = dynamic_cast<Card*>(window)) return card;
    return nullptr;
  }

  std::string Page(MainWindow* window, const std::string& script, const std::string& want) {
    std::string value;
    WaitUntil([&] { return (value = RunScriptText(window->CurrentTab()->Web(), script)) == want; });
    return value;
  }

  // The site card opened from the menu, once its rows are in; null when none came.
  SiteInfoWindow* CardWithRows(MainWindow* window) {
    window->HandleMenu("siteinfo");
    SiteInfoWindow* card = nullptr;
    WaitUntil([&] {
      clock_.Advance(10);
      card = OpenCard<SiteInfoWindow>();
      return card && !card->Info().Loading && !card->Info().Rows.empty();
    });
    return card && !card->Info().Rows.empty() ? card : nullptr;
  }

  std::filesystem::path RulesFile() const { return Settings::DataFolder() / "permissions-sites.txt"; }
};

TEST_F(MainWindowSiteInfoTest, PermissionCardShowsStoresAndAppliesTheSitesRules) {
  const std::string url = server_.URL("/a"), host = Vault::HostOfURL(url);
  testsupport::WriteText(RulesFile(), host + "\tnddg\n");
  MainWindow* window = Open(url);
  WaitLoaded(window, url);
  const std::string perms = "JSON.stringify(window.__dorvPerms)";
  const std::string before = R"({"c":"n","m":"a","l":"a"})";
  EXPECT_EQ(Page(window, perms, before), before);

  window->HandleMenu("siteperms");
  SitePermWindow* card = OpenCard<SitePermWindow>();
  ASSERT_NE(card, nullptr);
  EXPECT_EQ(card->Title(), "Réglages du site");
  EXPECT_EQ(card->ContentSize().width, SitePermWindow::kWidth);
  EXPECT_EQ(SitePermWindow::kHeight, 272) << "three kinds: notifications are decided where pages ask";
  EXPECT_EQ(card->PopupFor("c").Selected(), 1);
  EXPECT_EQ(card->PopupFor("m").Selected(), 0);
  EXPECT_EQ(card->PopupFor("m").Count(), 2);
  EXPECT_EQ(testsupport::ReadText(RulesFile()), host + "\tnddg\n") << "opening the card stores nothing";

  card->PopupFor("m").Select(1);
  card->PopupFor("c").Select(0);
  EXPECT_EQ(testsupport::ReadText(RulesFile()), host + "\tandg\n") << "the notifications rule is left alone";
  const std::string after = R"({"c":"a","m":"n","l":"a"})";
  EXPECT_EQ(Page(window, perms, after), after);

  // A card whose tab has closed still stores its choices.
  window->CloseTabAt(window->Tabs().CurrentIndex());
  card->PopupFor("l").Select(1);
  EXPECT_EQ(testsupport::ReadText(RulesFile()), host + "\tanng\n");
  card->Close();
}

TEST_F(MainWindowSiteInfoTest, SiteCardOpensUnderTheAddressForWebPagesOnly) {
  const std::string url = server_.URL("/a");
  MainWindow* window = Open(url);
  WaitLoaded(window, url);
  window->NewTab("");
  window->HandleMenu("siteinfo");
  EXPECT_EQ(OpenCard<SiteInfoWindow>(), nullptr) << "the new-tab page has no card";

  window->SelectTab(0);
  window->HandleMenu("siteinfo");
  SiteInfoWindow* card = OpenCard<SiteInfoWindow>();
  ASSERT_NE(card, nullptr);
  const platform::Rect frame = window->Frame(), address = MainWindowProbe::Controls(*window).AddressDisplay.Frame();
  // It slides into place over its opening and takes the height of its rows.
  EXPECT_TRUE(WaitUntil([&] {
    clock_.Advance(16);
    const platform::Rect at = card->Frame();
    return at.x == frame.x + address.x - 6 && at.y == frame.y + address.y + address.height + 6 &&
           at.height == card->CardHeight();
  })) << card->Frame().x << "," << card->Frame().y;
  card->Close();
}

TEST_F(MainWindowSiteInfoTest, TheSiteCardReadsTheCertificateThePageCameWith) {
  testsupport::LoopbackServer https{true};
  https.Route("/a", testsupport::ColouredPage("A", "#fff"));
  ASSERT_TRUE(platform::WebContext::Shared().TrustCertificate(https.CertificatePEM(), "localhost"));
  const std::string url = "https://localhost:" + std::to_string(https.Port()) + "/a";
  MainWindow* window = Open(url);
  WaitLoaded(window, url);
  window->HandleMenu("siteinfo");
  SiteInfoWindow* card = OpenCard<SiteInfoWindow>();
  ASSERT_NE(card, nullptr);
  // The rows come 50 ms after the card opens.
  ASSERT_TRUE(WaitUntil([&] {
    clock_.Advance(10);
    return !card->Info().Loading && !card->Info().Rows.empty();
  }));
  auto value = [&](const std::string& label) {
    for (const SiteInfo::Row& row : card->Info().Rows)
      if (row.label == label) return row.value;
    return std::string("(absent)");
  };
  EXPECT_EQ(card->Info().Host, "localhost");
  EXPECT_EQ(card->Info().Port, https.Port());
  EXPECT_EQ(value("Connexion"), "Chiffrée (https://)");
  EXPECT_EQ(value("Délivré à"), "localhost");
  EXPECT_EQ(value("Délivré par"), "localhost");  // signed by itself
  EXPECT_EQ(value("Noms couverts"), "localhost");
  EXPECT_EQ(value("Clé publique"), "rsaEncryption 2048 bits");
  EXPECT_EQ(value("Empreinte SHA-256").size(), 95u);
  // Let through for the test, but no authority vouches for it: the TLS layer
  // faults it for that, its dates being good.
  EXPECT_EQ(value("Certificat"), "Non valide (émetteur non reconnu)");
  EXPECT_FALSE(card->Info().CertValid);
  EXPECT_EQ(card->Info().Rows.back().label, "Éléments bloqués");
  card->Close();
  ASSERT_TRUE(WaitUntil([&] {
    clock_.Advance(1);
    return OpenCard<SiteInfoWindow>() == nullptr;
  }));

  // A plain page: its three rows and the tracker rows.
  PrivacyLog::testing::Reset();
  PrivacyLog::Record(server_.URL("/tracker.js"));
  const std::string plain = server_.URL("/a");
  window->CurrentTab()->LoadURL(plain);
  WaitLoaded(window, plain);
  window->HandleMenu("siteinfo");
  ASSERT_TRUE(WaitUntil([&] {
    clock_.Advance(10);
    card = OpenCard<SiteInfoWindow>();
    return card && !card->Info().Rows.empty();
  }));
  std::vector<std::string> labels;
  for (const SiteInfo::Row& row : card->Info().Rows) labels.push_back(row.label);
  EXPECT_EQ(labels,
            (std::vector<std::string>{"Connexion", "Risque", "Conseil", "Éléments bloqués", "Sites concernés"}));
  card->Close();
  PrivacyLog::testing::Reset();
}

TEST_F(MainWindowSiteInfoTest, TheErrorPageOfARefusedCertificateDescribesThatCertificate) {
  testsupport::LoopbackServer https{true};  // its certificate is not trusted here
  https.Route("/a", testsupport::ColouredPage("A", "#fff"));
  const std::string url = "https://localhost:" + std::to_string(https.Port()) + "/a";
  MainWindow* window = Open(url);
  BrowserTab* tab = window->CurrentTab();
  // A connection the machine lost before any certificate came (seen once on a loaded CI
  // machine) ends on the plain error page: said, and asked once more.
  auto refused_or_failed = [&] { return tab->FailedCertificate().has_value() || !tab->Navigation().ErrorFor().empty(); };
  ASSERT_TRUE(WaitUntil(refused_or_failed)) << "no certificate and no failure for " << url;
  if (!tab->FailedCertificate()) {
    std::cerr << "the first load failed before its certificate: " << tab->State().PageTitle() << "\n";
    tab->Navigation().TakeFailed();
    tab->LoadURL(url);
    ASSERT_TRUE(WaitUntil(refused_or_failed)) << "no certificate and no failure for " << url;
  }
  ASSERT_TRUE(tab->FailedCertificate().has_value()) << tab->State().PageTitle();
  EXPECT_EQ(tab->FailedCertificateURL(), url);
  tab->Navigation().Failed(url);  // as the window's watch does for a load that brought nothing
  ASSERT_TRUE(WaitUntil([&] { return tab->State().PageURL().find("rezuvid_erreur.html") != std::string::npos; }));
  EXPECT_EQ(tab->Navigation().ErrorFor(), url);
  SiteInfoWindow* card = CardWithRows(window);
  ASSERT_NE(card, nullptr);
  EXPECT_EQ(card->Info().PageURL, url);
  std::vector<std::string> labels;
  for (const SiteInfo::Row& row : card->Info().Rows) labels.push_back(row.label);
  ASSERT_GE(labels.size(), 3u);
  EXPECT_EQ(labels[2], "Délivré à") << "the refused certificate's rows";
  EXPECT_EQ(card->Info().Rows[0].value, "Échec : certificat refusé");
  EXPECT_EQ(card->Info().Rows[1].value, "Non valide (émetteur non reconnu)");
  EXPECT_FALSE(card->Info().CertValid);
  EXPECT_EQ(card->Info().Title(), "Certificat non valide");
  // The page itself names the address asked and what is wrong.
  EXPECT_EQ(tab->State().PageTitle(), "Certificat non valide");
  EXPECT_EQ(RunScriptText(tab->Web(), "document.querySelector('b').textContent"),
            "localhost:" + std::to_string(https.Port()));
  EXPECT_EQ(RunScriptText(tab->Web(), "document.querySelector('.reason').textContent"),
            "Non valide (émetteur non reconnu)");
  card->Close();
}

TEST_F(MainWindowSiteInfoTest, TheCardOfAFailedSecureLoadNeverSaysSecure) {
  const std::string url = "https://localhost:1/a";  // nothing listens there: no certificate at all
  MainWindow* window = Open(server_.URL("/a"));
  WaitLoaded(window, server_.URL("/a"));
  BrowserTab* tab = window->CurrentTab();
  tab->LoadURL(url);
  tab->Navigation().Failed(url);  // as the window's watch does for a load that brought nothing
  ASSERT_TRUE(WaitUntil([&] { return tab->State().PageURL().find("rezuvid_erreur.html") != std::string::npos; }));
  EXPECT_EQ(MainWindowProbe::Address(*window).SecurityState(), 2) << "the padlock of the error page is open";
  SiteInfoWindow* card = CardWithRows(window);
  ASSERT_NE(card, nullptr);
  EXPECT_EQ(card->Info().PageURL, url);
  EXPECT_FALSE(card->Info().CertValid);
  EXPECT_EQ(card->Info().Title(), "Connexion impossible");
  EXPECT_EQ(card->Info().Sentence(), "La connexion à ce site a échoué.");
  EXPECT_EQ(card->Info().Rows[0].value, "Échec : le site n'a pas répondu");
  EXPECT_EQ(card->Info().Rows[1].value, "Aucun certificat reçu.");
  card->Close();
}

}  // namespace
