// Downloads from the test's own server: completion, failures, cuts and resumes.
#include "downloads/download_item.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "core/loc.h"
#include "core/settings_downloads.h"
#include "downloads/download_manager.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "platform/http.h"
#include "platform/loop.h"
#include "support/loopback_server.h"
#include "support/temp_home.h"
#include "support/waits.h"

namespace {

namespace fs = std::filesystem;
namespace files = platform::files;
using testsupport::Request;
using testsupport::Response;

class DownloadItemTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Settings::Downloads().AskWhereToSave = false;
    Settings::Downloads().ShowDownloadsOnStart = false;
    Settings::Downloads().DownloadFolderPath.clear();
    DownloadManager::Items().clear();
  }
  void TearDown() override {
    DownloadManager::Items().clear();
    platform::dialogs::testing::SetAskHook(nullptr);
    platform::dialogs::testing::SetAlertHook(nullptr);
    platform::http_session::UseProxy("");
  }

  fs::path Folder() { return home_.Home() / "Downloads"; }
  std::shared_ptr<DownloadItem> Last() { return DownloadManager::Items().back(); }
  bool WaitFinished(const std::shared_ptr<DownloadItem>& item) {
    return platform::RunLoopUntil([&] { return item->Finished; }, testsupport::kWaitMs);
  }
  static std::string Read(const fs::path& file) { return files::ReadFile(file).data; }
  // What an earlier run left of "/doc.iso" (whole, as the server sends it, a range too):
  // its first 2,000 bytes in the partial file, with its address and size.
  fs::path EarlierRunsPartial(const std::string& whole) {
    server_.Route("/doc.iso", [whole](const Request& r) {
      auto range = r.headers.find("range");
      if (range == r.headers.end()) return Response{.content_type = "application/octet-stream", .body = whole};
      std::size_t from = std::stoul(range->second.substr(6));
      return Response{.status = 206,
                      .content_type = "application/octet-stream",
                      .body = whole.substr(from),
                      .headers = {{"Content-Range", "bytes " + std::to_string(from) + "-" +
                                                        std::to_string(whole.size() - 1) + "/" +
                                                        std::to_string(whole.size())}}};
    });
    const fs::path partial = Folder() / "doc.iso.rezuvid";
    testsupport::WriteText(partial, whole.substr(0, 2000));
    EXPECT_TRUE(files::SetXattr(partial, "zer.arrvweb.url", server_.URL("/doc.iso")));
    EXPECT_TRUE(files::SetXattr(partial, "zer.arrvweb.total", std::to_string(whole.size())));
    return partial;
  }

  testsupport::TempHome home_;
  testsupport::LoopbackServer server_;
};

TEST_F(DownloadItemTest, TheServersOwnNameTakenAlreadyGivesTheFirstFreeNumber) {
  server_.Route("/files/report.pdf",
                Response{.content_type = "application/pdf",
                         .body = "%PDF-new",
                         .headers = {{"Content-Disposition", "attachment; filename=\"report.pdf\""}}});
  testsupport::WriteText(Folder() / "report.pdf", "old");
  DownloadManager::Start(server_.URL("/files/report.pdf"), "", "");
  auto item = Last();
  ASSERT_TRUE(WaitFinished(item));
  EXPECT_EQ(item->Target, Folder() / "report (1).pdf");
  EXPECT_EQ(item->FileName, "report (1).pdf");
  EXPECT_EQ(Read(item->Target), "%PDF-new");
  EXPECT_FALSE(files::Exists(Folder() / "report (2).pdf"));
}

TEST_F(DownloadItemTest, ADownloadWhoseFileCannotBeMadeShowsAsAFailedRow) {
  server_.Route("/files/data.bin", Response{.content_type = "application/octet-stream", .body = "data"});
  Settings::Downloads().AskWhereToSave = true;
  const fs::path missing = home_.Root() / "gone";
  platform::dialogs::testing::SetChooseSaveHook(
      [&](const std::string& name) { return std::optional<std::string>((missing / name).string()); });
  DownloadManager::Start(server_.URL("/files/data.bin"), "", "");
  platform::dialogs::testing::SetChooseSaveHook(nullptr);
  ASSERT_EQ(DownloadManager::Items().size(), 1u);
  auto item = Last();
  EXPECT_TRUE(item->Finished);
  EXPECT_EQ(item->FileName, "data.bin");
  EXPECT_EQ(item->Status, Loc::T("Échec : ") + Loc::F("impossible de créer le fichier dans {1}", missing.string()));
  EXPECT_FALSE(item->CanResume());
  EXPECT_EQ(DownloadManager::ActiveCount(), 0);
  EXPECT_EQ(server_.RequestCount("/files/data.bin"), 0u);
}

TEST_F(DownloadItemTest, ADownloadCompletesUnderAFreeNameWithItsOrigin) {
  server_.Route("/files/report.pdf", Response{.content_type = "application/pdf", .body = "%PDF-new"});
  server_.Route("/get", Response{.content_type = "application/pdf",
                                 .body = "%PDF-named",
                                 .headers = {{"Content-Disposition", "attachment; filename=\"summary\""}}});
  testsupport::WriteText(Folder() / "report.pdf", "old");

  DownloadManager::Start(server_.URL("/files/report.pdf"), "", "");
  auto item = Last();
  EXPECT_EQ(DownloadManager::ActiveCount(), 1);
  ASSERT_TRUE(WaitFinished(item));
  EXPECT_EQ(item->Status, Loc::T("Terminé"));
  EXPECT_EQ(item->Target, Folder() / "report (1).pdf");
  EXPECT_EQ(Read(item->Target), "%PDF-new");
  EXPECT_EQ(Read(Folder() / "report.pdf"), "old");
  EXPECT_EQ(files::GetXattr(item->Target, "xdg.origin.url"), server_.URL("/files/report.pdf"));
  EXPECT_FALSE(files::GetXattr(item->Target, "zer.arrvweb.url"));
  EXPECT_FALSE(files::Exists(Folder() / "report.pdf.rezuvid"));
  EXPECT_EQ(DownloadManager::ActiveCount(), 0);

  // The server's name, without a dot, takes the extension of its type.
  DownloadManager::Start(server_.URL("/get"), "", "");
  item = Last();
  ASSERT_TRUE(WaitFinished(item));
  EXPECT_EQ(item->Target, Folder() / "summary.pdf");
  EXPECT_EQ(item->FileName, "summary.pdf");
  EXPECT_EQ(Read(item->Target), "%PDF-named");
}

// A failure shows the answer's status, however large its error page.
TEST_F(DownloadItemTest, AServerErrorFailsWithItsStatusAndLeavesTheBodyOut) {
  const struct {
    const char* name;
    int status;
    std::size_t page_size;
  } cases[] = {{"gone.bin", 404, 17}, {"busy.bin", 503, 3 << 20}};
  for (const auto& c : cases) {
    const std::string path = std::string("/") + c.name;
    server_.Route(path, Response{.status = c.status, .body = std::string(c.page_size, 'x')});
    DownloadManager::Start(server_.URL(path), "", "");
    auto item = Last();
    ASSERT_TRUE(WaitFinished(item));
    EXPECT_EQ(item->Status, Loc::T("Échec (HTTP ") + std::to_string(c.status) + ")");
    EXPECT_EQ(item->Target, Folder() / (std::string(c.name) + ".rezuvid"));
    EXPECT_FALSE(files::Exists(item->Target));
    EXPECT_TRUE(item->CanResume());
    EXPECT_FALSE(files::Exists(Folder() / c.name));
  }
}

// A download that ends before its first byte leaves nothing in the folder;
// resuming it makes its partial file anew.
TEST_F(DownloadItemTest, ADownloadThatEndsBeforeItsFirstByteLeavesNoFile) {
  server_.Route("/missing.bin", Response{.status = 404, .body = "not here"});
  server_.Route("/cut.bin", Response{.content_type = "application/octet-stream", .body = "data", .cut_after = 0});
  server_.Route("/silent.bin", Response{.never_answer = true});
  for (const char* path : {"/missing.bin", "/cut.bin", "/silent.bin"}) {
    SCOPED_TRACE(path);
    DownloadManager::Start(server_.URL(path), "", "");
    auto item = Last();
    if (std::string(path) == "/silent.bin") {
      ASSERT_TRUE(platform::RunLoopUntil([&] { return server_.RequestCount(path) > 0; }, testsupport::kWaitMs));
      item->StopDownload();
    }
    ASSERT_TRUE(WaitFinished(item));
    EXPECT_NE(item->Status, Loc::T("Terminé"));
    EXPECT_TRUE(files::List(Folder()).empty()) << files::List(Folder()).front().name;
    EXPECT_TRUE(item->CanResume());
  }
  server_.Route("/silent.bin", Response{.content_type = "application/octet-stream", .body = "late"});
  auto item = Last();
  item->ResumeDownload();
  ASSERT_TRUE(WaitFinished(item));
  EXPECT_EQ(item->Status, Loc::T("Terminé"));
  EXPECT_EQ(Read(Folder() / "silent.bin"), "late");
}

// A cut leaves the partial file with its attributes; the resume asks for the
// rest with a range and the file's validator, and the tail is checked first.
TEST_F(DownloadItemTest, ACutDownloadResumesWithARangeAndARestartWhenTheFileChanged) {
  const std::string whole = testsupport::PatternBody(300000);
  std::string etag = "\"v1\"";
  std::string served = whole;
  bool cut = true;
  long wrong_start = -1;
  server_.Route("/big.bin", [&](const Request& r) {
    Response answer{.content_type = "application/octet-stream", .body = served, .headers = {{"ETag", etag}}};
    auto range = r.headers.find("range");
    auto if_range = r.headers.find("if-range");
    if (range != r.headers.end() && (if_range == r.headers.end() || if_range->second == etag)) {
      std::size_t from = std::stoul(range->second.substr(6));
      std::size_t start = wrong_start >= 0 ? static_cast<std::size_t>(wrong_start) : from;
      answer.status = 206;
      answer.body = served.substr(start);
      answer.headers.emplace_back("Content-Range", "bytes " + std::to_string(start) + "-" +
                                                       std::to_string(served.size() - 1) + "/" +
                                                       std::to_string(served.size()));
    } else if (cut) {
      answer.cut_after = 100000;
    }
    return answer;
  });

  DownloadManager::Start(server_.URL("/big.bin"), "", "");
  auto item = Last();
  ASSERT_TRUE(WaitFinished(item));
  ASSERT_NE(item->Status, Loc::T("Terminé"));
  const fs::path partial = Folder() / "big.bin.rezuvid";
  auto kept = files::FileSize(partial);
  ASSERT_TRUE(kept && *kept > 0 && *kept <= 100000u) << item->Status;
  std::string address;
  std::int64_t total = 0;
  ASSERT_TRUE(DownloadManager::ReadMeta(partial, address, total));
  EXPECT_EQ(address, server_.URL("/big.bin"));
  EXPECT_EQ(total, 300000);

  cut = false;
  item->ResumeDownload();
  ASSERT_TRUE(WaitFinished(item));
  EXPECT_EQ(item->Status, Loc::T("Terminé"));
  EXPECT_EQ(item->Target, Folder() / "big.bin");
  EXPECT_TRUE(Read(item->Target) == whole);
  const Request resumed = server_.Requests().back();
  EXPECT_EQ(resumed.headers.at("range"), "bytes=" + std::to_string(*kept) + "-");
  EXPECT_EQ(resumed.headers.at("if-range"), etag);
  EXPECT_FALSE(files::Exists(Folder() / "big.bin.rezuvid.part"));

  // The file changed on the server: the whole new file replaces the old part.
  cut = true;
  DownloadManager::Start(server_.URL("/big.bin"), "", "");
  item = Last();
  ASSERT_TRUE(WaitFinished(item));
  cut = false;
  served = testsupport::PatternBody(200000).replace(0, 5, "fresh");
  etag = "\"v2\"";
  item->ResumeDownload();
  ASSERT_TRUE(WaitFinished(item));
  EXPECT_EQ(item->Status, Loc::T("Terminé"));
  EXPECT_TRUE(Read(item->Target) == served) << Read(item->Target).size() << " " << item->Target;
  EXPECT_EQ(item->Total, 200000);
  EXPECT_EQ(item->Received, 200000);
  EXPECT_EQ(DownloadManager::DetailText(*item), DownloadManager::SizeText(200000));

  // A tail that starts elsewhere than the file's end is never glued on.
  cut = true;
  DownloadManager::Start(server_.URL("/big.bin"), "", "");
  item = Last();
  ASSERT_TRUE(WaitFinished(item));
  cut = false;
  wrong_start = 10;
  item->ResumeDownload();
  ASSERT_TRUE(WaitFinished(item));
  EXPECT_EQ(item->Status, Loc::T("Terminé"));
  EXPECT_TRUE(Read(item->Target) == served) << Read(item->Target).size();
  EXPECT_FALSE(server_.Requests().back().headers.count("range"));
}

// The partial file keeps the validator of the bytes it holds: after a restart
// a file changed on the server comes whole, whether the server honours
// If-Range or sends the range regardless.
TEST_F(DownloadItemTest, APartialFileFromAnEarlierRunStartsOverWhenTheServerFileChanged) {
  platform::dialogs::testing::SetAskHook([](const platform::dialogs::Question&) { return 0; });
  for (bool honours_if_range : {true, false}) {
    SCOPED_TRACE(honours_if_range ? "If-Range honoured" : "If-Range ignored");
    std::string served = testsupport::PatternBody(5000);
    std::string etag = "\"v1\"";
    std::vector<std::string> if_ranges;
    server_.Route("/doc.iso", [&](const Request& r) {
      Response answer{.content_type = "application/octet-stream", .body = served, .headers = {{"ETag", etag}}};
      auto range = r.headers.find("range");
      auto if_range = r.headers.find("if-range");
      const bool stale = if_range != r.headers.end() && if_range->second != etag;
      if (range == r.headers.end()) {
        if (etag == "\"v1\"") answer.cut_after = 2000;
      } else {
        if_ranges.push_back(if_range == r.headers.end() ? "-" : if_range->second);
        if (!stale || !honours_if_range) {
          std::size_t from = std::stoul(range->second.substr(6));
          answer.status = 206;
          answer.body = served.substr(from);
          answer.headers.emplace_back("Content-Range", "bytes " + std::to_string(from) + "-4999/5000");
        }
      }
      return answer;
    });
    DownloadManager::Start(server_.URL("/doc.iso"), "", "");
    ASSERT_TRUE(WaitFinished(Last()));
    const fs::path partial = Last()->Target;
    auto kept = files::FileSize(partial);
    ASSERT_TRUE(kept && *kept > 0);

    // The next run: the list is empty and the file on the server changed.
    DownloadManager::Items().clear();
    std::reverse(served.begin(), served.end());
    etag = "\"v2\"";
    DownloadManager::ResumeFile(partial.string());
    ASSERT_EQ(DownloadManager::Items().size(), 1u);
    auto item = Last();
    ASSERT_TRUE(WaitFinished(item));
    EXPECT_EQ(item->Status, Loc::T("Terminé"));
    EXPECT_TRUE(Read(item->Target) == served) << Read(item->Target).size();
    EXPECT_EQ(if_ranges, (std::vector<std::string>{"\"v1\""}));
  }
}

// A resume adds its bytes to the end of the partial file as they arrive:
// there is no second file to join afterwards.
TEST_F(DownloadItemTest, AResumedDownloadWritesIntoThePartialFileAsTheBytesArrive) {
  const std::string whole = testsupport::PatternBody(300000);
  bool slow = true;
  server_.Route("/big.bin", [&](const Request& r) {
    auto range = r.headers.find("range");
    if (range == r.headers.end())
      return Response{.content_type = "application/octet-stream", .body = whole, .cut_after = 100000};
    std::size_t from = std::stoul(range->second.substr(6));
    Response tail{.status = 206,
                  .content_type = "application/octet-stream",
                  .body = whole.substr(from),
                  .headers = {{"Content-Range", "bytes " + std::to_string(from) + "-299999/300000"}}};
    if (slow) {
      tail.trickle_bytes = 50000;  // one piece at once; the next one would come long after the test
      tail.trickle_ms = 3600 * 1000;
    }
    return tail;
  });
  DownloadManager::Start(server_.URL("/big.bin"), "", "");
  auto item = Last();
  ASSERT_TRUE(WaitFinished(item));
  const fs::path partial = item->Target;
  auto kept = files::FileSize(partial);
  ASSERT_TRUE(kept && *kept > 0 && *kept < 300000u);

  item->ResumeDownload();
  ASSERT_TRUE(platform::RunLoopUntil([&] { return item->Received == item->ResumeOffset + 50000; },
                                     testsupport::kWaitMs));
  EXPECT_EQ(files::FileSize(partial), static_cast<std::uintmax_t>(item->Received));
  EXPECT_EQ(files::List(Folder()).size(), 1u);
  item->StopDownload();

  slow = false;
  item->ResumeDownload();
  ASSERT_TRUE(WaitFinished(item));
  EXPECT_EQ(item->Status, Loc::T("Terminé"));
  EXPECT_TRUE(Read(item->Target) == whole);
  EXPECT_EQ(files::List(Folder()).size(), 1u);
}

// A name handed in with the download (a link's download attribute) is kept
// when the answer comes from an address of another name.
TEST_F(DownloadItemTest, ANameHandedInSurvivesARedirectToAnotherName) {
  server_.Route("/get/42", Response{.status = 302, .headers = {{"Location", "/cdn/blob-7f3a.bin"}}});
  server_.Route("/cdn/blob-7f3a.bin", Response{.content_type = "application/pdf", .body = "%PDF"});
  const struct {
    const char* given;
    const char* name;
  } cases[] = {{"Rapport annuel.pdf", "Rapport annuel.pdf"}, {"Rapport", "Rapport.pdf"}, {"", "blob-7f3a.bin"}};
  for (const auto& c : cases) {
    DownloadManager::Start(server_.URL("/get/42"), c.given, "");
    auto item = Last();
    ASSERT_TRUE(WaitFinished(item));
    EXPECT_EQ(item->Status, Loc::T("Terminé"));
    EXPECT_EQ(item->FileName, c.name) << c.given;
    EXPECT_EQ(Read(Folder() / c.name), "%PDF") << c.given;
  }
}

TEST_F(DownloadItemTest, ARedirectToAnotherHostCarriesNoCookie) {
  platform::http_session::UseProxy(server_.URL(""));  // made-up hosts reach the test's server
  std::vector<std::string> cookies;
  server_.Route("/start", [&](const Request& r) {
    cookies.push_back(r.headers.count("cookie") ? r.headers.at("cookie") : "-");
    return Response{.status = 302, .headers = {{"Location", "http://cdn.other.test/file.zip"}}};
  });
  server_.Route("/file.zip", [&](const Request& r) {
    cookies.push_back(r.headers.count("cookie") ? r.headers.at("cookie") : "-");
    return Response{.content_type = "application/zip", .body = "PK"};
  });
  DownloadManager::Start("http://shop.test/start", "", "session=42");
  auto item = Last();
  ASSERT_TRUE(WaitFinished(item));
  EXPECT_EQ(item->Status, Loc::T("Terminé"));
  EXPECT_EQ(cookies, (std::vector<std::string>{"session=42", "-"}));
  EXPECT_EQ(item->CookieHeader, "");
  EXPECT_EQ(item->FileName, "file.zip");  // the final address's name replaces "start"
}

// Downloads keep no cookies of their own: a cookie one download's answer sets
// goes out with no later download, to another host or to its own.
TEST_F(DownloadItemTest, ACookieADownloadsAnswerSetsGoesOutWithNoLaterDownload) {
  platform::http_session::UseProxy(server_.URL(""));  // made-up hosts reach the test's server
  std::vector<std::string> cookies;
  server_.Route("/first.zip", [&](const Request& r) {
    cookies.push_back(r.headers.count("cookie") ? r.headers.at("cookie") : "-");
    return Response{.content_type = "application/zip",
                    .body = "PK",
                    .headers = {{"Set-Cookie", "track=1; Domain=dl.test; Path=/"}}};
  });
  server_.Route("/next.zip", [&](const Request& r) {
    cookies.push_back(r.headers.count("cookie") ? r.headers.at("cookie") : "-");
    return Response{.content_type = "application/zip", .body = "PK"};
  });
  for (const char* url : {"http://a.dl.test/first.zip", "http://b.dl.test/next.zip", "http://a.dl.test/next.zip"}) {
    DownloadManager::Start(url, "", "");
    ASSERT_TRUE(WaitFinished(Last())) << url;
    EXPECT_EQ(Last()->Status, Loc::T("Terminé")) << url;
  }
  EXPECT_EQ(cookies, (std::vector<std::string>{"-", "-", "-"}));
}

TEST_F(DownloadItemTest, APartialFileFromAnEarlierRunResumesOnlyAfterTheUserAgrees) {
  const std::string whole = testsupport::PatternBody(5000);
  const fs::path partial = EarlierRunsPartial(whole);

  std::vector<platform::dialogs::Question> asked;
  int answer = 1;
  platform::dialogs::testing::SetAskHook([&](const platform::dialogs::Question& q) {
    asked.push_back(q);
    return answer;
  });
  DownloadManager::ResumeFile(partial.string());  // declined
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_NE(asked[0].explanation.find("doc.iso.rezuvid"), std::string::npos);
  EXPECT_NE(asked[0].explanation.find(server_.URL("/doc.iso")), std::string::npos);
  EXPECT_TRUE(DownloadManager::Items().empty());
  EXPECT_EQ(server_.Requests().size(), 0u);

  answer = 0;
  DownloadManager::ResumeFile(partial.string());
  ASSERT_EQ(DownloadManager::Items().size(), 1u);
  auto item = Last();
  ASSERT_TRUE(WaitFinished(item));
  EXPECT_EQ(item->Status, Loc::T("Terminé"));
  EXPECT_EQ(item->Target, Folder() / "doc.iso");
  EXPECT_EQ(Read(item->Target), whole);
  EXPECT_EQ(server_.Requests().back().headers.at("range"), "bytes=2000-");

  // A file without its address cannot resume; the user is told so.
  std::vector<std::string> alerts;
  platform::dialogs::testing::SetAlertHook([&](const std::string& m) { alerts.push_back(m); });
  testsupport::WriteText(Folder() / "lost.bin.rezuvid", "x");
  DownloadManager::ResumeFile((Folder() / "lost.bin.rezuvid").string());
  EXPECT_EQ(alerts.size(), 1u);
  EXPECT_EQ(asked.size(), 2u);
}

// A run that ended during a transfer leaves WebKit's files beside the partial
// one: its own empty file and the file it filled, a second name of the partial
// file's bytes. Once resumed, the finished file is the folder's only name for them.
TEST_F(DownloadItemTest, AResumedDownloadLeavesNoneOfTheEnginesFilesOfAnEndedRun) {
  const std::string whole = testsupport::PatternBody(5000);
  const fs::path partial = EarlierRunsPartial(whole);
  fs::create_hard_link(partial, Folder() / ".doc.iso.rezuvid.wk.wkdownload");
  testsupport::WriteText(Folder() / ".doc.iso.rezuvid.wk", "");
  platform::dialogs::testing::SetAskHook([](const platform::dialogs::Question&) { return 0; });

  DownloadManager::ResumeFile(partial.string());
  ASSERT_EQ(DownloadManager::Items().size(), 1u);
  auto item = Last();
  ASSERT_TRUE(WaitFinished(item));
  EXPECT_EQ(item->Status, Loc::T("Terminé"));
  EXPECT_EQ(Read(Folder() / "doc.iso"), whole);
  std::vector<std::string> names;
  for (const files::Entry& entry : files::List(Folder())) names.push_back(entry.name);
  EXPECT_EQ(names, std::vector<std::string>{"doc.iso"});
  EXPECT_EQ(fs::hard_link_count(Folder() / "doc.iso"), 1u);
}

TEST_F(DownloadItemTest, OpeningAPartialFileOfThisRunResumesItWithoutAskingWhenNamedExactly) {
  server_.Route("/a.bin", Response{.content_type = "application/octet-stream",
                                   .body = testsupport::PatternBody(100000),
                                   .cut_after = 50000});
  DownloadManager::Start(server_.URL("/a.bin"), "", "");
  auto item = Last();
  ASSERT_TRUE(WaitFinished(item));
  ASSERT_GT(files::FileSize(item->Target).value_or(0), 0u);
  int asked = 0;
  platform::dialogs::testing::SetAskHook([&](const platform::dialogs::Question&) { return ++asked, 1; });
  platform::dialogs::testing::SetAlertHook([&](const std::string&) { ++asked; });
  server_.Route("/a.bin", Response{.content_type = "application/octet-stream", .body = "data"});

  // File names here tell letter case apart: another case is another file.
  testsupport::WriteText(Folder() / "A.BIN.REZUVID", "");
  DownloadManager::ResumeFile((Folder() / "A.BIN.REZUVID").string());
  EXPECT_TRUE(item->Finished);

  DownloadManager::ResumeFile(item->Target.string());
  EXPECT_FALSE(item->Finished);
  ASSERT_TRUE(WaitFinished(item));
  EXPECT_EQ(item->Status, Loc::T("Terminé"));
  EXPECT_EQ(Read(Folder() / "a.bin"), "data");
  EXPECT_EQ(DownloadManager::Items().size(), 1u);
  EXPECT_EQ(asked, 1);  // only about the other file, which has no address
}

// The longest clean name still leaves room for the partial file's name, its
// number and its hidden companions: a second download of it takes "(1)".
TEST_F(DownloadItemTest, ALongNameDownloadsAgainUnderTheNextFreeNumber) {
  server_.Route("/f", Response{.content_type = "application/octet-stream", .body = "data"});
  std::string letters;
  for (int i = 0; i < 200; ++i) letters += "\u00e9";
  const std::string name = DownloadManager::CleanFileName(letters + ".bin");
  for (int round = 0; round < 2; ++round) {
    DownloadManager::Start(server_.URL("/f"), letters + ".bin", "");
    ASSERT_EQ(DownloadManager::Items().size(), static_cast<std::size_t>(round + 1)) << "nothing started";
    ASSERT_TRUE(WaitFinished(Last()));
    EXPECT_EQ(Last()->Status, Loc::T("Terminé"));
  }
  const std::string base = name.substr(0, name.size() - 4);
  EXPECT_EQ(Read(Folder() / name), "data");
  EXPECT_EQ(Read(Folder() / (base + " (1).bin")), "data");
}

// "Save page as" asks where whatever the setting says; a save dialog is titled and opens in the
// download folder, then where the run last saved.
TEST_F(DownloadItemTest, ASaveThatAsksIsTitledAndOpensInTheDownloadOrLastFolder) {
  platform::dialogs::testing::ForgetSaveFolder();
  server_.Route("/page", Response{.content_type = "text/html", .body = "<p>page</p>"});
  const fs::path elsewhere = home_.Home() / "Documents";
  fs::create_directories(elsewhere);
  std::vector<std::string> asked;
  platform::dialogs::testing::SetChooseSaveHook([&](const std::string& suggested) {
    asked.push_back(suggested);
    return std::make_optional((elsewhere / suggested).string());
  });
  for (int round = 1; round <= 2; ++round) {
    DownloadManager::Start(server_.URL("/page"), "page.html", "", nullptr, false, "Enregistrer la page");
    ASSERT_EQ(asked.size(), static_cast<std::size_t>(round));
    const platform::dialogs::Chooser shown = platform::dialogs::testing::LastChooser();
    EXPECT_EQ(shown.title, "Enregistrer la page");
    EXPECT_EQ(shown.folder, (round == 1 ? Folder() : elsewhere).string()) << round;
    ASSERT_TRUE(WaitFinished(Last()));
  }
  EXPECT_EQ(Read(elsewhere / "page.html"), "<p>page</p>");
  platform::dialogs::testing::SetChooseSaveHook(nullptr);
  platform::dialogs::testing::ForgetSaveFolder();
}

TEST_F(DownloadItemTest, BytesFromAPageAreSavedAtOnce) {
  const fs::path folder = Folder();
  DownloadManager::SaveBytes("notes.txt", "text/plain", "", "https://x.org/");
  EXPECT_FALSE(files::Exists(folder / "notes.txt"));

  testsupport::WriteText(folder / "notes.txt", "old");
  DownloadManager::SaveBytes("notes.txt", "text/plain", "new", "https://x.org/page");
  EXPECT_EQ(Read(folder / "notes.txt"), "old");
  EXPECT_EQ(Read(folder / "notes (1).txt"), "new");
  EXPECT_EQ(files::GetXattr(folder / "notes (1).txt", "xdg.origin.url"), "https://x.org/page");

  const struct {
    const char* mime;
    const char* extension;
  } cases[] = {{"Application/PDF", "pdf"}, {"image/gif", "bin"}, {"application/pdf; x=1", "bin"}};
  for (const auto& c : cases) {
    DownloadManager::SaveBytes("...", c.mime, "x");
    EXPECT_TRUE(files::Exists(folder / (Loc::T("Téléchargement.") + c.extension))) << c.mime;
  }
  EXPECT_TRUE(DownloadManager::Items().empty());
}

}  // namespace
