// One probe of the bare-domain race against a server of the test's own.
#include "tab/www_probe.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "core/user_agents.h"
#include "platform/http.h"
#include "platform/loop.h"
#include "support/loopback_server.h"
#include "support/temp_home.h"
#include "support/virtual_clock.h"
#include "support/waits.h"

namespace {

using testsupport::LoopbackServer;
using testsupport::Response;

using testsupport::kWaitMs;

// Runs real probes against a loopback server and checks which outcomes count as reachable, how
// long a silent server is waited for, and that a destroyed probe stays quiet. The fixture owns the
// reports: each one lands in results under its probe's target address, so the size of the map
// tells how many addresses are decided. Reports arrive while the event loop or the virtual clock
// runs, so a test holds its probe until then.
class WwwProbeTest : public ::testing::Test, public WwwProbeOwner {
 protected:
  void WwwProbeResult(WwwProbe* probe, bool reachable) override { results[probe->TargetURL] = reachable; }

  std::unique_ptr<WwwProbe> Probe(const std::string& url) {
    auto probe = std::make_unique<WwwProbe>();
    probe->Owner = this;
    probe->TargetURL = url;
    probe->Start();
    return probe;
  }

  testsupport::TempHome home_;
  LoopbackServer server_;
  std::map<std::string, bool> results;
};

TEST_F(WwwProbeTest, AnyAnswerBelow500CountsAndTheBodyIsNeverWaitedFor) {
  platform::http_session::UseProxy(server_.URL(""));  // made-up hosts reach the test's server
  std::map<std::string, std::string> agents;
  server_.Route("/", [&](const testsupport::Request& r) {
    std::string host = r.headers.at("host");
    agents[host] = r.headers.count("user-agent") ? r.headers.at("user-agent") : "";
    if (host == "missing.test") return Response{.status = 404, .body = "gone"};
    if (host == "broken.test") return Response{.status = 503};
    // Reachable either way: 302 is itself below 500, and the page it points to is expected to be
    // reachable too.
    if (host == "moved.test") return Response{.status = 302, .headers = {{"Location", "http://www.shop.test/"}}};
    return Response{.body = std::string(1 << 20, 'x')};
  });
  auto a = Probe("http://www.shop.test/");
  auto b = Probe("http://missing.test/");
  auto c = Probe("http://broken.test/");
  auto d = Probe("http://moved.test/");
  ASSERT_TRUE(platform::RunLoopUntil([&] { return results.size() == 4; }, kWaitMs));
  // The proxy setting changes only after the first four results are in, so it cannot affect those
  // probes.
  platform::http_session::UseProxy("");
  auto e = Probe("http://127.0.0.1:1/");  // nothing listens there
  ASSERT_TRUE(platform::RunLoopUntil([&] { return results.size() == 5; }, kWaitMs));
  EXPECT_EQ(results, (std::map<std::string, bool>{{"http://www.shop.test/", true},
                                                  {"http://missing.test/", true},
                                                  {"http://broken.test/", false},
                                                  {"http://moved.test/", true},
                                                  {"http://127.0.0.1:1/", false}}));
  EXPECT_EQ(agents["www.shop.test"], Settings::CurrentUserAgent());
  EXPECT_FALSE(agents["www.shop.test"].empty());
}

TEST_F(WwwProbeTest, AServerThatNeverAnswersFailsAfter6Seconds) {
  testsupport::VirtualClock clock;
  server_.Route("/", Response{.never_answer = true});
  auto probe = Probe(server_.URL("/"));
  // The request must reach the server before the clock moves, so that what is timed is the
  // server's silence.
  ASSERT_TRUE(platform::RunLoopUntil([&] { return server_.RequestCount("/") == 1; }, kWaitMs));
  clock.Advance(5999);
  // Delivers what is already queued, so a report made too early would show in the next check.
  platform::DrainPendingEvents();
  EXPECT_TRUE(results.empty());
  // 5999 + 1 = 6000 ms: the report must come during this call, as the loop is not run again before
  // the check.
  clock.Advance(1);
  ASSERT_EQ(results.size(), 1u);
  EXPECT_FALSE(results.begin()->second);
  EXPECT_TRUE(probe->Done);
}

TEST_F(WwwProbeTest, ADroppedProbeReportsNothing) {
  server_.Route("/", Response{.delay_ms = 50});
  auto probe = Probe(server_.URL("/"));
  // Dropping the probe only once its request has arrived leaves an answer under way that could
  // still be reported.
  ASSERT_TRUE(platform::RunLoopUntil([&] { return server_.RequestCount("/") == 1; }, kWaitMs));
  probe.reset();
  platform::RunLoopUntil([] { return false; }, 300);  // a look for a report that must not come
  EXPECT_TRUE(results.empty());
}

}  // namespace
