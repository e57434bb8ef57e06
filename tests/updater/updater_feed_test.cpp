// The updater against an https feed of the test's own, with a test key and a
// throw-away install root: from the check to the relaunch, and every refusal
// leaving the install as it was.
#include <gtest/gtest.h>

#include "core/settings_language.h"
#include "core/settings_updates.h"
#include "platform/crypto.h"
#include "platform/dialogs.h"
#include "platform/http.h"
#include "platform/loop.h"
#include "support/french_test.h"
#include "support/loopback_server.h"
#include "support/temp_home.h"
#include "support/update_feed.h"
#include "support/waits.h"
#include "updater/install_kind.h"
#include "updater/updater.h"

namespace {

namespace fs = std::filesystem;
using testsupport::PackageEntry;

// The program this build made, beside the test programs.
fs::path BuiltProgram() { return fs::canonical("/proc/self/exe").parent_path().parent_path() / "dorv-web"; }

class UpdaterFeed : public testsupport::FrenchTest {
 protected:
  void SetUp() override {
    FrenchTest::SetUp();
    root_ = home_.Root() / "install";
    testsupport::MakeUserInstall(root_, "1.0.6");
    Updater::testing::SetInstall({Updater::InstallKind::UserLocal, root_});
    ASSERT_TRUE(platform::http_session::TrustCertificate(server_.CertificatePEM()));
    Updater::testing::Configure(Base() + "/rezuvid/update.json", key_.PublicHex());
    Updater::testing::SetRelaunchHook([this](const fs::path& program) {
      relaunched_ = program;
      return start_error_;
    });
    Updater::SetWindowOpener([this] { ++opened_; });
    platform::dialogs::testing::SetAlertHook([this](const std::string& message) { alerts_.push_back(message); });
    Package(testsupport::GoodPackage("1.0.7"));
  }
  void TearDown() override {
    Updater::testing::Reset();
    Updater::SetWindowOpener(nullptr);
    platform::http_session::TrustCertificate("");
    FrenchTest::TearDown();
  }

  std::string Base() const { return "https://localhost:" + std::to_string(server_.Port()); }

  // The package at /pkg.zip, served whole or from a Range when its ETag still holds.
  void Package(const std::string& bytes, long cut_first_after = -1) {
    package_ = bytes;
    auto cut = std::make_shared<long>(cut_first_after);
    server_.Route("/pkg.zip", [this, cut](const testsupport::Request& request) {
      testsupport::Response response;
      response.content_type = "application/zip";
      response.headers = {{"ETag", "\"v7\""}};
      auto range = request.headers.find("range");
      auto if_range = request.headers.find("if-range");
      if (range != request.headers.end() && if_range != request.headers.end() && if_range->second == "\"v7\"") {
        const std::size_t from = std::stoul(range->second.substr(6));
        response.status = 206;
        response.headers.push_back({"Content-Range", "bytes " + std::to_string(from) + "-" +
                                                         std::to_string(package_.size() - 1) + "/" +
                                                         std::to_string(package_.size())});
        response.body = package_.substr(from);
        return response;
      }
      response.body = package_;
      response.cut_after = *cut;
      *cut = -1;
      return response;
    });
  }

  // A manifest for the package as served, signed unless told otherwise.
  std::string Manifest(const std::string& version = "1.0.7", const std::string& digest = "") const {
    return R"({"version":")" + version + R"(","url":")" + Base() + R"(/pkg.zip","sha256":")" +
           (digest.empty() ? platform::crypto::HashHex(platform::crypto::Digest::Sha256, package_) : digest) +
           R"(","size":)" + std::to_string(package_.size()) +
           R"(,"date":"2026-12-01","notes":["Plus rapide","Plus sûr"]})";
  }
  void Serve(const std::string& manifest, const std::string& signature = "") {
    testsupport::Response m;
    m.content_type = "application/json";
    m.body = manifest;
    server_.Route("/rezuvid/update.json", m);
    testsupport::Response s;
    s.content_type = "text/plain";
    s.body = signature.empty() ? key_.SignBase64(manifest) : signature;
    server_.Route("/rezuvid/update.json.sig", s);
  }

  bool WaitStage(int stage) {
    return platform::RunLoopUntil([stage] { return Updater::CurrentStage() == stage && !Updater::Busy(); }, testsupport::kWaitMs);
  }
  bool WaitEnd() {
    return platform::RunLoopUntil([] { return !Updater::Busy(); }, testsupport::kWaitMs);
  }
  void ExpectInstallUntouched() {
    EXPECT_EQ(fs::read_symlink(root_ / "current"), "versions/1.0.6");
    EXPECT_FALSE(fs::exists(root_ / "versions/1.0.7"));
    EXPECT_TRUE(relaunched_.empty());
  }

  testsupport::LoopbackServer server_{true};
  testsupport::TestSigningKey key_;
  fs::path root_;
  std::string package_;
  fs::path relaunched_;
  std::string start_error_;  // what starting the new program answers
  int opened_ = 0;
  std::vector<std::string> alerts_;
};

TEST_F(UpdaterFeed, AGoodUpdateGoesFromTheCheckToTheRelaunch) {
  Serve(Manifest());
  Updater::Check(true);
  EXPECT_EQ(Updater::CurrentStage(), Updater::kChecking);
  ASSERT_TRUE(WaitStage(Updater::kOffer)) << Updater::ErrText;
  EXPECT_EQ(Updater::NewVersion, "1.0.7");
  EXPECT_EQ(Updater::NewNotes.size(), 2u);
  EXPECT_GT(Settings::Updates().LastUpdateCheck, 0);

  Updater::StartDownload();
  EXPECT_EQ(Updater::CurrentStage(), Updater::kDownloading);
  ASSERT_TRUE(WaitStage(Updater::kReady)) << Updater::ErrText;
  EXPECT_EQ(Updater::StepState(0), 2);
  EXPECT_EQ(Updater::StepState(2), 2);
  EXPECT_EQ(Updater::InstallMode(), 0);
  EXPECT_DOUBLE_EQ(Updater::Percent(), 1.0);
  EXPECT_TRUE(fs::is_directory(root_ / ".update"));

  // Unpacked, the archive is gone; the new version waits in the work folder.
  EXPECT_FALSE(fs::exists(root_ / ".update/mise-a-jour.zip"));

  Updater::InstallNow();
  EXPECT_EQ(relaunched_, root_ / "current/dorv-web");
  EXPECT_EQ(fs::read_symlink(root_ / "current"), "versions/1.0.7");
  EXPECT_EQ(testsupport::ReadText(root_ / "current/dorv-web"),
            testsupport::VersionScript("rir.ivevodu.vov", "1.0.7"));
  // The way back stays, named, and nothing is left in the work folder.
  EXPECT_TRUE(fs::is_regular_file(root_ / "versions/1.0.6/dorv-web"));
  EXPECT_EQ(fs::read_symlink(root_ / "previous"), "versions/1.0.6");
  EXPECT_FALSE(fs::exists(root_ / ".update"));
}

TEST_F(UpdaterFeed, ANewProgramThatCannotStartLeavesTheRunningVersionInUseAndSaysSo) {
  start_error_ = "permission refusée";
  Serve(Manifest());
  Updater::Check(true);
  ASSERT_TRUE(WaitStage(Updater::kOffer)) << Updater::ErrText;
  Updater::StartDownload();
  ASSERT_TRUE(WaitStage(Updater::kReady)) << Updater::ErrText;
  const int opened = opened_;
  Updater::InstallNow();
  EXPECT_EQ(relaunched_, root_ / "current/dorv-web");
  EXPECT_EQ(fs::read_symlink(root_ / "current"), "versions/1.0.6");
  EXPECT_FALSE(fs::exists(root_ / "versions/1.0.7"));
  EXPECT_FALSE(fs::exists(root_ / "previous"));
  EXPECT_EQ(Updater::CurrentStage(), Updater::kFailed);
  EXPECT_EQ(Updater::ErrText,
            "La nouvelle version n'a pas pu être démarrée (permission refusée) : la version 1.0.6 reste en place.");
  EXPECT_GT(opened_, opened);
}

// What the watch of a new version's start leaves for the version it brought back.
TEST_F(UpdaterFeed, AVersionBroughtBackAfterAFailedStartSaysSoOnce) {
  const struct {
    const char* language;
    const char* text;
  } languages[] = {
      {"fr", "La version 1.0.7 n'a pas pu démarrer : la version 1.0.6 a été remise en place, avec vos onglets."},
      {"en", "Version 1.0.7 could not start: version 1.0.6 was put back in place, with your tabs."},
  };
  for (const auto& language : languages) {
    SCOPED_TRACE(language.language);
    Settings::Language().AppLanguage = language.language;
    Loc::testing::Reset();
    testsupport::WriteText(root_ / ".update/echec-demarrage.txt", "1.0.7");
    const int opened = opened_;
    Updater::ReportFailedStart();
    EXPECT_EQ(Updater::CurrentStage(), Updater::kFailed);
    EXPECT_EQ(Updater::ErrText, language.text);
    EXPECT_EQ(opened_, opened + 1);
    EXPECT_FALSE(fs::exists(root_ / ".update"));
    Updater::ReportFailedStart();
    EXPECT_EQ(opened_, opened + 1);
  }
  // A note that names no version is dropped unread.
  Updater::testing::Reset();
  Updater::SetWindowOpener([this] { ++opened_; });
  testsupport::WriteText(root_ / ".update/echec-demarrage.txt", "../../1.0.7");
  const int opened = opened_;
  Updater::ReportFailedStart();
  EXPECT_EQ(opened_, opened);
  EXPECT_FALSE(fs::exists(root_ / ".update/echec-demarrage.txt"));
}

TEST_F(UpdaterFeed, RefusalsSayWhyAndChangeNothing) {
  const std::string top = "dorv-web-1.0.7/";
  const PackageEntry folder{PackageEntry::Folder, top, "", "", 0755};
  const PackageEntry program{PackageEntry::File, top + "dorv-web",
                             testsupport::VersionScript("rir.ivevodu.vov", "1.0.7"), "", 0755};
  struct Case {
    const char* what;
    std::string package;        // empty: the good one
    std::string version = "1.0.7";
    std::string digest;         // empty: the right one
    bool bad_signature = false;
    int manifest_status = 200;
    long announced_size = -1;   // -1: the real size
    std::string error;          // a part of the text shown; empty: up to date
    std::int64_t bound = 0;     // the most taken without an announced size; 0: the usual
  } cases[] = {
      {"bad signature", "", "1.0.7", "", true, 200, -1, "signature de l'annonce"},
      {"wrong digest", "", "1.0.7", std::string(64, 'a'), false, 200, -1, "empreinte SHA-256 différente"},
      {"same version", "", "1.0.6", "", false, 200, -1, ""},
      {"older version", "", "1.0.5", "", false, 200, -1, ""},
      {"manifest missing", "", "1.0.7", "", false, 404, -1, "répondu avec l'erreur 404."},
      {"oversize", "", "1.0.7", "", false, 200, 100, "dépasse la taille annoncée"},
      {"oversize, no size announced", "", "1.0.7", "", false, 200, 0,
       "Le fichier de mise à jour dépasse la taille permise : il est refusé.", 100},
      {"oversize manifest", "", "1.0.7" + std::string(300 * 1024, ' '), "", false, 200, -1,
       "L'annonce de mise à jour est trop volumineuse : elle est refusée."},
      {"parent step", testsupport::MakePackage({folder, program, {PackageEntry::File, "../x", "x"}}), "1.0.7", "",
       false, 200, -1, "refusé par sécurité (../x)"},
      {"absolute path", testsupport::MakePackage({folder, program, {PackageEntry::File, "/tmp/x", "x"}}), "1.0.7",
       "", false, 200, -1, "refusé par sécurité (/tmp/x)"},
      {"link out", testsupport::MakePackage({folder, program, {PackageEntry::Symlink, top + "l", "", "../../.."}}),
       "1.0.7", "", false, 200, -1, "refusé par sécurité"},
      {"another version", testsupport::GoodPackage("1.0.7", "1.0.8"), "1.0.7", "", false, 200, -1,
       "ne correspond pas à l'annonce (1.0.7)"},
      {"another program", testsupport::MakePackage({folder, {PackageEntry::File, top + "dorv-web",
                                                             testsupport::VersionScript("org.other", "1.0.7"), "", 0755}}),
       "1.0.7", "", false, 200, -1, "n'est pas Dorv Web"},
      {"no program", testsupport::MakePackage({folder, {PackageEntry::File, top + "README", "x"}}), "1.0.7", "", false,
       200, -1, "ne contient pas d'application"},
      // The build's own program answers for itself, with its own version.
      {"this build's program", testsupport::MakePackage({folder, {PackageEntry::File, top + "dorv-web",
                                                                  "#!/bin/sh\nexec '" + BuiltProgram().string() +
                                                                      "' \"$@\"\n", "", 0755}}),
       "1.0.7", "", false, 200, -1, "La version de l'application reçue (1.0.6) ne correspond pas à l'annonce (1.0.7)."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Updater::testing::Reset();
    Updater::testing::Configure(Base() + "/rezuvid/update.json", key_.PublicHex());
    Updater::testing::SetRelaunchHook([this](const fs::path& p) {
      relaunched_ = p;
      return std::string();
    });
    Updater::testing::SetPackageBound(c.bound);
    Package(c.package.empty() ? testsupport::GoodPackage("1.0.7") : c.package);
    std::string manifest = Manifest(c.version, c.digest);
    if (c.announced_size >= 0) {
      const std::string real = "\"size\":" + std::to_string(package_.size());
      manifest.replace(manifest.find(real), real.size(), "\"size\":" + std::to_string(c.announced_size));
    }
    Serve(manifest, c.bad_signature ? key_.SignBase64(manifest + " ") : "");
    if (c.manifest_status != 200) {
      testsupport::Response missing;
      missing.status = c.manifest_status;
      server_.Route("/rezuvid/update.json", missing);
    }
    Updater::Check(true);
    ASSERT_TRUE(WaitEnd());
    if (Updater::CurrentStage() == Updater::kOffer) {
      Updater::StartDownload();
      ASSERT_TRUE(platform::RunLoopUntil([] {
        const int s = Updater::CurrentStage();
        return !Updater::Busy() && s != Updater::kDownloading && s != Updater::kPreparing;
      }, testsupport::kWaitMs));
    }
    if (c.error.empty()) {
      EXPECT_EQ(Updater::CurrentStage(), Updater::kUpToDate);
    } else {
      EXPECT_EQ(Updater::CurrentStage(), Updater::kFailed);
      EXPECT_NE(Updater::ErrText.find(c.error), std::string::npos) << Updater::ErrText;
    }
    ExpectInstallUntouched();
    // Nothing refused stays behind to take room.
    EXPECT_FALSE(fs::exists(root_ / ".update")) << (fs::exists(root_ / ".update/mise-a-jour.zip") ? "archive" : "");
  }
}

TEST_F(UpdaterFeed, ACutDownloadIsResumedByRetry) {
  const std::string package = testsupport::GoodPackage("1.0.7");
  Package(package, static_cast<long>(package.size() / 2));
  Serve(Manifest());
  Updater::Check(true);
  ASSERT_TRUE(WaitStage(Updater::kOffer));
  Updater::StartDownload();
  ASSERT_TRUE(WaitStage(Updater::kFailed));
  EXPECT_NE(Updater::ErrText.find("Le téléchargement a échoué"), std::string::npos);
  Updater::Retry();
  ASSERT_TRUE(WaitStage(Updater::kReady)) << Updater::ErrText;
  const auto requests = server_.Requests();
  ASSERT_FALSE(requests.empty());
  const testsupport::Request& last = requests.back();
  EXPECT_EQ(last.path, "/pkg.zip");
  ASSERT_TRUE(last.headers.count("range"));
  EXPECT_EQ(last.headers.at("if-range"), "\"v7\"");
  EXPECT_NE(last.headers.at("range"), "bytes=0-");
}

TEST_F(UpdaterFeed, ASkippedVersionIsOfferedOnlyWhenAskedFor) {
  Serve(Manifest());
  Settings::Updates().SkippedVersion = "1.0.7";
  Updater::Check(false);
  ASSERT_TRUE(WaitEnd());
  EXPECT_EQ(opened_, 0);
  EXPECT_GT(Settings::Updates().LastUpdateCheck, 0);
  Updater::Check(true);
  ASSERT_TRUE(WaitStage(Updater::kOffer));
  EXPECT_EQ(opened_, 2);  // the checking page, then the offer
  Updater::SkipThisVersion();
  EXPECT_EQ(Settings::Updates().SkippedVersion, "1.0.7");
}

TEST_F(UpdaterFeed, APackagedCopyNeverChecksNorDownloads) {
  Serve(Manifest());
  for (auto kind : {Updater::InstallKind::Packaged, Updater::InstallKind::Flatpak, Updater::InstallKind::BuildTree}) {
    Updater::testing::SetInstall({kind, {}});
    alerts_.clear();
    Updater::Check(false);
    EXPECT_TRUE(alerts_.empty());
    Updater::Check(true);
    ASSERT_EQ(alerts_.size(), 1u);
    EXPECT_NE(alerts_[0].find(kind == Updater::InstallKind::BuildTree ? "compilation" : "gestionnaire de paquets"),
              std::string::npos);
    Updater::StartDownload();
    EXPECT_FALSE(Updater::Busy());
  }
  EXPECT_EQ(server_.Requests().size(), 0u);
}

TEST_F(UpdaterFeed, NothingConfiguredMeansNoCheck) {
  Updater::testing::Configure("", key_.PublicHex());
  Updater::Check(true);
  Updater::testing::Configure("http://localhost/rezuvid/update.json", key_.PublicHex());
  Updater::Check(true);
  Updater::testing::Configure(Base() + "/rezuvid/update.json", key_.PublicHex().substr(1));
  Updater::Check(true);
  Updater::Check(false);
  ASSERT_EQ(alerts_.size(), 3u);
  EXPECT_NE(alerts_[0].find("kUpdateURL"), std::string::npos);
  EXPECT_NE(alerts_[2].find("kUpdateKey"), std::string::npos);
  EXPECT_EQ(Settings::Updates().LastUpdateCheck, 0);
  EXPECT_FALSE(Updater::Busy());
}

class UpdaterClock : public UpdaterFeed {
 protected:
  void SetUp() override {
    platform::virtual_clock::Enable();
    UpdaterFeed::SetUp();
  }
  void TearDown() override {
    UpdaterFeed::TearDown();
    platform::virtual_clock::Disable();
  }
};

TEST_F(UpdaterClock, TheWatchdogEndsACheckThatGetsNoAnswerAndItsLateReplyChangesNothing) {
  testsupport::Response late;
  late.content_type = "application/json";
  late.body = Manifest();
  late.delay_ms = 30000;
  Serve(late.body);
  server_.Route("/rezuvid/update.json", late);
  Updater::Check(true);
  platform::RunLoopUntil([this] { return server_.RequestCount("/rezuvid/update.json") == 1; }, testsupport::kWaitMs);
  platform::virtual_clock::Advance(24999);
  EXPECT_TRUE(Updater::Busy());
  platform::virtual_clock::Advance(1);
  EXPECT_FALSE(Updater::Busy());
  EXPECT_EQ(Updater::CurrentStage(), Updater::kFailed);
  EXPECT_EQ(Updater::ErrText, "Le serveur de mises à jour ne répond pas. Réessayez plus tard.");
  platform::virtual_clock::Advance(10000);
  platform::RunLoopUntil([] { return false; }, 300);
  EXPECT_EQ(Updater::CurrentStage(), Updater::kFailed);
  EXPECT_EQ(Updater::NewVersion, "");
  EXPECT_EQ(server_.RequestCount("/rezuvid/update.json.sig"), 0u);
}

TEST_F(UpdaterClock, TheSpeedAfterAResumeCountsOnlyWhatTheResumedTransferBrings) {
  // A package that does not shrink when packed, cut at its half the first time.
  std::string pad(256 * 1024, '\0');
  std::uint32_t seed = 7;
  for (char& c : pad) c = static_cast<char>((seed = seed * 1103515245u + 12345u) >> 24);
  const std::string top = "dorv-web-1.0.7/";
  const std::string package = testsupport::MakePackage(
      {{PackageEntry::Folder, top, "", "", 0755},
       {PackageEntry::File, top + "dorv-web", testsupport::VersionScript("rir.ivevodu.vov", "1.0.7"), "", 0755},
       {PackageEntry::File, top + "pad", pad}});
  const long offset = static_cast<long>(package.size() / 2);
  Package(package, offset);
  Serve(Manifest());
  Updater::Check(true);
  ASSERT_TRUE(WaitStage(Updater::kOffer));
  Updater::StartDownload();
  ASSERT_TRUE(WaitStage(Updater::kFailed));
  // The rest comes 4 KiB every quarter of a second.
  server_.Route("/pkg.zip", [&](const testsupport::Request&) {
    testsupport::Response part;
    part.status = 206;
    part.content_type = "application/zip";
    part.headers = {{"ETag", "\"v7\""},
                    {"Content-Range", "bytes " + std::to_string(offset) + "-" + std::to_string(package.size() - 1) +
                                          "/" + std::to_string(package.size())}};
    part.body = package.substr(static_cast<std::size_t>(offset));
    part.trickle_bytes = 4096;
    part.trickle_ms = 250;
    return part;
  });
  Updater::Retry();
  ASSERT_TRUE(platform::RunLoopUntil([this] { return server_.RequestCount("/pkg.zip") == 2; }, testsupport::kWaitMs));
  const fs::path archive = root_ / ".update/mise-a-jour.zip";
  for (int quarter = 1; quarter <= 8; ++quarter) {
    platform::virtual_clock::Advance(250);
    ASSERT_TRUE(platform::RunLoopUntil([&] {
      std::error_code ec;
      return static_cast<long>(fs::file_size(archive, ec)) >= offset + 4096 * quarter;
    }, testsupport::kWaitMs)) << quarter;
  }
  Updater::PollDownload();
  EXPECT_GE(Updater::ReceivedBytes(), offset + 4096 * 8);
  // About 16 KiB a second: what came before the resume is not counted as speed.
  EXPECT_GT(Updater::SpeedBps, 8 * 1024);
  EXPECT_LT(Updater::SpeedBps, 32 * 1024);
}

TEST_F(UpdaterClock, AManualCheckDuringASilentOneTakesItOver) {
  Settings::Updates().LastUpdateCheck = platform::WallSeconds() - 10799;
  Updater::AutoCheckIfDue();
  EXPECT_FALSE(Updater::Busy());
  platform::virtual_clock::Advance(1000);
  testsupport::Response slow;
  slow.content_type = "application/json";
  slow.body = Manifest();
  slow.delay_ms = 2000;
  Serve(slow.body);
  server_.Route("/rezuvid/update.json", slow);
  Updater::AutoCheckIfDue();
  ASSERT_TRUE(Updater::Busy());
  EXPECT_EQ(opened_, 0);
  EXPECT_EQ(Updater::CurrentStage(), Updater::kOffer);  // the stage at start, left alone
  Updater::Check(true);
  EXPECT_TRUE(Updater::testing::ManualCheck());
  EXPECT_EQ(Updater::CurrentStage(), Updater::kChecking);
  EXPECT_EQ(opened_, 1);
  platform::RunLoopUntil([this] { return server_.RequestCount("/rezuvid/update.json") == 1; }, testsupport::kWaitMs);
  platform::virtual_clock::Advance(2000);
  ASSERT_TRUE(WaitStage(Updater::kOffer));
  EXPECT_EQ(Updater::NewVersion, "1.0.7");
}

}  // namespace

namespace {

TEST(UpdaterState, ProgressRowsAndPageAddress) {
  struct Case {
    std::int64_t received, total;
    double percent;
  } cases[] = {{0, 0, 0}, {500, 0, 0}, {250, 1000, 0.25}, {1500, 1000, 1}};
  for (const Case& c : cases) {
    Updater::testing::SetProgress(c.received, c.total, {2, 1, 0});
    EXPECT_DOUBLE_EQ(Updater::Percent(), c.percent) << c.received << "/" << c.total;
  }
  EXPECT_EQ(Updater::StepState(0), 2);
  EXPECT_EQ(Updater::StepState(2), 0);
  EXPECT_EQ(Updater::StepState(-1), 0);
  EXPECT_EQ(Updater::StepState(3), 0);
  Updater::testing::SetPage("http://dorv.test/");
  EXPECT_FALSE(Updater::HasPage());
  Updater::OpenDownloadPage();  // an http page is never opened
  Updater::testing::SetPage("HTTPS://dorv.test/");
  EXPECT_TRUE(Updater::HasPage());
  Updater::testing::Reset();
}

}  // namespace
