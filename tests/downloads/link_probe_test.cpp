// The link probe: its verdict on response headers, and its requests.
#include "downloads/link_probe.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "downloads/download_manager.h"
#include "platform/http.h"
#include "platform/loop.h"
#include "support/loopback_server.h"
#include "support/temp_home.h"
#include "support/waits.h"

namespace {

using testsupport::LoopbackServer;
using testsupport::Request;
using testsupport::Response;

using testsupport::kWaitMs;

// An attachment is a download whatever its status or type, even a 404 page. Without one, the
// status must be a success and the type something a tab does not show: video/mp4 with 204 counts,
// application/zip with 302 does not. A missing type is taken as a page. The name is read
// independently of the verdict, so the inline row has a name but is no download.
TEST(LinkProbeVerdictTest, DownloadsAreAttachmentsAndFilesATabDoesNotShow) {
  struct Case {
    int status;
    const char* type;
    const char* disposition;  // nullptr: no header
    bool download;
    const char* name;
  } cases[] = {
      {200, "application/zip", nullptr, true, ""},
      {200, "application/octet-stream", "attachment; filename=\"r\u00e9sum\u00e9.pdf\"", true, "r\u00e9sum\u00e9.pdf"},
      {200, "text/html", "ATTACHMENT; filename=page.html", true, "page.html"},
      {404, "text/html", "attachment", true, ""},
      {200, "text/html; charset=utf-8", nullptr, false, ""},
      {200, "Text/Plain", nullptr, false, ""},
      {200, "image/png", nullptr, false, ""},
      {200, "application/pdf", nullptr, false, ""},
      {200, "application/xhtml+xml", nullptr, false, ""},
      {200, "application/json", nullptr, false, ""},
      {200, "application/xml", nullptr, false, ""},
      {200, "application/javascript", nullptr, false, ""},
      {200, "", nullptr, false, ""},
      {204, "video/mp4", nullptr, true, ""},
      {404, "application/octet-stream", nullptr, false, ""},
      {302, "application/zip", nullptr, false, ""},
      {200, "text/html", "inline; filename=a.html", false, "a.html"},
  };
  for (const auto& c : cases) {
    platform::HttpHeaders headers;
    // The type is added even when it is "", so that row tests an empty header and not an absent
    // one.
    headers.Add("Content-Type", c.type);
    if (c.disposition) headers.Add("Content-Disposition", c.disposition);
    LinkProbe::Verdict v = LinkProbe::Judge(c.status, headers);
    EXPECT_EQ(v.download, c.download) << c.status << " " << c.type;
    EXPECT_EQ(v.file_name, c.name) << c.status << " " << c.type;
  }
}

// The probe names a file as the download itself will: one reading of
// Content-Disposition, which never yields a folder.
TEST(LinkProbeVerdictTest, FileNamesAreReadAsTheDownloadReadsThemAndNeverNameAFolder) {
  // The names are compared after decoding and replacing: "%2F" becomes a slash and then a dash,
  // and in "C:\temp\x.exe" the colon and the backslash after it give two dashes in a row. A
  // filename* value without its charset part is still decoded.
  struct Case {
    const char* disposition;
    const char* name;
  } cases[] = {
      {"attachment; filename=report.csv", "report.csv"},
      {"attachment; filename*=UTF-8''na%C3%AFve%20file.txt; filename=\"naive.txt\"", "na\u00efve file.txt"},
      {"attachment; filename*=na%C3%AFve.txt", "na\u00efve.txt"},
      {"attachment; filename*=UTF-8''a%2Fb.txt", "a-b.txt"},
      {"attachment; filename=\"../../.bashrc\"", "..-..-.bashrc"},
      {"attachment; filename=\"C:\\temp\\x.exe\"", "C--temp-x.exe"},
      {"attachment; filename=\"\"", ""},
      {"attachment", ""},
  };
  for (const auto& c : cases) {
    platform::HttpHeaders headers;
    headers.Add("Content-Type", "application/octet-stream");
    headers.Add("Content-Disposition", c.disposition);
    const std::string name = LinkProbe::Judge(200, headers).file_name;
    EXPECT_EQ(name, c.name) << c.disposition;
    // Compares with the download's own reader as well as with the table, so the two readings
    // cannot drift apart unnoticed.
    EXPECT_EQ(name, DownloadManager::FileNameFromDisposition(c.disposition)) << c.disposition;
    // Neither kind of slash may remain, since either could turn the name into a path.
    EXPECT_EQ(name.find_first_of("/\\"), std::string::npos) << c.disposition;
  }
}

// A tab as the probe sees it: records each report.
class LinkProbeTest : public ::testing::Test, public LinkProbeOwner {
 protected:
  // One record serves both callbacks, told apart by the preflight flag. For a preflight the
  // download field is set to false and means nothing.
  struct Report {
    bool preflight;
    bool download;
    std::string text;  // the final address or the file name
    bool answered;
  };
  void PreflightFinished(LinkProbe*, const std::string& final_url, bool answered) override {
    reports.push_back({true, false, final_url, answered});
  }
  void ProbeFinished(LinkProbe*, bool is_download, const std::string& name, bool answered) override {
    reports.push_back({false, is_download, name, answered});
  }

  // Runs one probe to its report. The probe lives on the stack and this fixture is its owner, so
  // the loop must run here until the report arrives; the probe is destroyed on return.
  Report Run(const std::string& url, bool preflight, const std::string& cookies = "") {
    LinkProbe probe;
    probe.Owner = this;
    probe.TargetURL = url;
    probe.Preflight = preflight;
    probe.CookieHeader = cookies;
    // Counted before Start, so a report made during Start itself would be noticed too.
    std::size_t before = reports.size();
    probe.Start();
    EXPECT_TRUE(platform::RunLoopUntil([&] { return reports.size() > before; }, kWaitMs)) << url;
    // After a timeout an empty Report is returned, because back() on an empty vector is undefined.
    // The failure above has been recorded by then, and the calling test goes on.
    return reports.size() > before ? reports.back() : Report{};
  }

  testsupport::TempHome home_;
  LoopbackServer server_;
  std::vector<Report> reports;
};

TEST_F(LinkProbeTest, AFileIsRecognisedFromItsHeadersAlone) {
  // The body is 4 << 20 = 4194304 bytes long, far more than the headers that settle the verdict.
  // The checks below cover the verdict and the name, not how much of the body was read.
  server_.Route("/get", Response{.content_type = "application/octet-stream",
                                 .body = std::string(4 << 20, 'z'),
                                 .headers = {{"Content-Disposition", "attachment; filename=\"data.bin\""}}});
  server_.Route("/page", Response{.body = "<p>hello</p>"});
  Report file = Run(server_.URL("/get"), false);
  EXPECT_TRUE(file.answered);
  EXPECT_TRUE(file.download);
  EXPECT_EQ(file.text, "data.bin");
  Report page = Run(server_.URL("/page"), false);
  EXPECT_TRUE(page.answered);
  EXPECT_FALSE(page.download);
  // Relies on nothing listening on port 1 of the local machine. A refused connection still
  // produces a report, with answered false, which is how an owner tells it from a page that is
  // simply no download.
  Report none = Run("http://127.0.0.1:1/x", false);
  EXPECT_FALSE(none.answered);
  EXPECT_FALSE(none.download);
  EXPECT_EQ(none.text, "");
}

TEST_F(LinkProbeTest, APreflightTellsWhereTheAddressLeadsAndSendsNoCookie) {
  server_.Route("/file", Response{.content_type = "application/zip", .body = "z"});
  server_.Route("/moved", Response{.status = 302, .headers = {{"Location", "/file"}}});
  // A cookie is handed over on purpose: with none set, the check on the requests below would pass
  // without proving anything.
  EXPECT_EQ(Run(server_.URL("/file"), true, "sid=1").text, server_.URL("/file"));
  Report moved = Run(server_.URL("/moved"), true, "sid=1");
  EXPECT_TRUE(moved.answered);
  // The Location header is relative, so the probe has to report it resolved against the server's
  // address.
  EXPECT_EQ(moved.text, server_.URL("/file"));
  // Looks at the requests of both runs, including the one that follows the redirect.
  for (const Request& r : server_.Requests()) EXPECT_EQ(r.headers.count("cookie"), 0u) << r.path;
  Report none = Run("http://127.0.0.1:1/x", true);
  EXPECT_FALSE(none.answered);
  // An unanswered preflight reports no address at all, not the one it was given.
  EXPECT_EQ(none.text, "");
}

TEST_F(LinkProbeTest, TheCookieHeaderGoesToItsOwnHostOnlyAcrossRedirects) {
  platform::http_session::UseProxy(server_.URL(""));  // made-up hosts reach the test's server
  std::vector<std::string> seen;  // host, path and the cookie sent
  auto record = [&](const Request& r) {
    // A request without a cookie is noted as "-", so the list shows that the request was made and
    // that it carried none.
    seen.push_back(r.headers.at("host") + r.path + " " + (r.headers.count("cookie") ? r.headers.at("cookie") : "-"));
  };
  server_.Route("/same", [&](const Request& r) {
    record(r);
    return Response{.status = 302, .headers = {{"Location", "/next"}}};
  });
  // Redirects to another host, where the cookie must be left behind; "/same" stays on shop.test
  // and keeps it.
  server_.Route("/away", [&](const Request& r) {
    record(r);
    return Response{.status = 302, .headers = {{"Location", "http://cdn.other.test/next"}}};
  });
  server_.Route("/next", [&](const Request& r) {
    record(r);
    return Response{.content_type = "application/zip", .body = "z"};
  });
  EXPECT_TRUE(Run("http://shop.test/same", false, "sid=1").download);
  EXPECT_TRUE(Run("http://shop.test/away", false, "sid=1").download);
  // The order matters as much as the content: each run gives the first request and then its
  // redirect. Three requests to shop.test carry the cookie and the one to cdn.other.test does not.
  EXPECT_EQ(seen, (std::vector<std::string>{"shop.test/same sid=1", "shop.test/next sid=1", "shop.test/away sid=1",
                                            "cdn.other.test/next -"}));
}

// Probes and preflights keep no cookies: one that an answer sets goes out
// with no later probe, to another host or to its own.
TEST_F(LinkProbeTest, ACookieAProbesAnswerSetsGoesOutWithNoLaterProbe) {
  platform::http_session::UseProxy(server_.URL(""));  // made-up hosts reach the test's server
  std::vector<std::string> seen;
  auto answer = [&](const Request& r, bool set) {
    seen.push_back(r.headers.count("cookie") ? r.headers.at("cookie") : "-");
    Response a{.content_type = "application/zip", .body = "z"};
    // The cookie is set for the parent domain dl.test, which covers both a.dl.test and b.dl.test.
    // A client that stored it would therefore send it to either host, so both later requests put
    // the rule to the test.
    if (set) a.headers = {{"Set-Cookie", "track=1; Domain=dl.test; Path=/"}};
    return a;
  };
  server_.Route("/set", [&](const Request& r) { return answer(r, true); });
  server_.Route("/look", [&](const Request& r) { return answer(r, false); });
  EXPECT_TRUE(Run("http://a.dl.test/set", false).answered);
  EXPECT_TRUE(Run("http://b.dl.test/look", false).answered);
  // The third request goes back to the host that set the cookie, and as a preflight, so both kinds
  // of probe are covered.
  EXPECT_TRUE(Run("http://a.dl.test/look", true).answered);
  EXPECT_EQ(seen, (std::vector<std::string>{"-", "-", "-"}));
  platform::http_session::UseProxy("");
}

}  // namespace
