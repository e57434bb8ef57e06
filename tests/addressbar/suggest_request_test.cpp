// Suggestion requests over real HTTP, against a server of the test's own that
// stands in for each engine's suggestion service.
#include <gtest/gtest.h>

#include "addressbar/omnibox.h"
#include "addressbar/omnibox_fixture.h"
#include "core/settings_browsing.h"
#include "core/settings_language.h"
#include "platform/http.h"
#include "platform/loop.h"
#include "support/loopback_server.h"
#include "support/waits.h"

namespace {

using List = std::vector<std::string>;
using testsupport::kWaitMs;
using testsupport::LoopbackServer;
using testsupport::Response;

// The real connection, telling the test how it ended.
class WatchedFetch : public SuggestFetch {
 public:
  // The list is held by reference, so it must outlive every fetch built with it; the fixture
  // passes its own errors_.
  explicit WatchedFetch(std::vector<std::string>& errors) : errors_(errors) {}
  // Records the error first, then hands it to the base class, so the model still goes through its
  // ordinary failure handling.
  void Event_Error(const std::string& error) override {
    errors_.push_back(error);
    SuggestFetch::Event_Error(error);
  }

 private:
  std::vector<std::string>& errors_;
};

// Fixture that mixes two kinds of time: typing delays and timeouts run on clock_, which the tests
// advance by hand, while the HTTP exchange is real and is waited for by running the loop. A test
// therefore advances the clock to release a request, then runs the loop until its effect shows.
class SuggestRequestTest : public testsupport::OmniboxTest {
 protected:
  void SetUp() override {
    OmniboxTest::SetUp();
    Settings::Browsing().SuggestEnabled = true;
    // Every fetch the model makes through this factory reports to the same errors_.
    Omnibox::MakeFetch = [this] { return std::make_shared<WatchedFetch>(errors_); };
    AddFavorite("Café au lait", "https://cafe.test/");
    // The interface language, which the Google request carries.
    Loc::testing::Reset();
    Settings::Language().AppLanguage = "en";
    const std::string base = server_.URL("");
    // All the engines share one server, so only the path of a request tells them apart. The base
    // has no path: the code under test must add its own, such as /ac/.
    SearchServices::GoogleSuggest = SearchServices::BingSuggest = base;
    SearchServices::DuckDuckGoSuggest = SearchServices::EcosiaSuggest = base;
  }

  LoopbackServer server_;
  std::vector<std::string> errors_;
};

TEST_F(SuggestRequestTest, EachEngineIsAskedAtItsPathWithItsQueryKey) {
  const struct {
    const char* engine;
    const char* path;
    const char* query;
  } cases[] = {
      {"Google", "/complete/search", "client=firefox&hl=en&q=caf%C3%A9%20au"},
      {"DuckDuckGo", "/ac/", "type=list&q=caf%C3%A9%20au"},
      {"Ecosia", "/autocomplete", "type=list&q=caf%C3%A9%20au"},
      {"Bing", "/osjson.aspx", "query=caf%C3%A9%20au"},
      {"Qwant", "/osjson.aspx", "query=caf%C3%A9%20au"},  // any other name asks Bing
  };
  for (const auto& c : cases) {
    server_.Route(c.path, Response{.content_type = "application/x-suggestions+json",
                                   .body = R"(["café au",["café au lait","Café au lait glacé"]])"});
    // The wait below ends as soon as Remote is non-empty, so suggestions left from the previous
    // engine would end it before this one had answered.
    model_.Close();
    Settings::Browsing().EngineName = c.engine;
    // The server's record grows across the cases; comparing with the count taken here shows that
    // one typed text costs exactly one request.
    const std::size_t before = server_.Requests().size();
    model_.Update(&owner_, "café au", false);
    clock_.Advance(180);
    ASSERT_TRUE(platform::RunLoopUntil([this] { return !model_.Remote.empty(); }, kWaitMs)) << c.engine;
    const auto requests = server_.Requests();
    ASSERT_EQ(requests.size(), before + 1) << c.engine;
    EXPECT_EQ(requests.back().method, "GET");
    EXPECT_EQ(requests.back().path, c.path) << c.engine;
    // The text travels as percent-encoded UTF-8: é is the two bytes C3 A9, and the space becomes
    // %20, not a plus sign.
    EXPECT_EQ(requests.back().query, c.query) << c.engine;
    EXPECT_EQ(model_.Remote, (List{"café au lait", "Café au lait glacé"}));
    // A heading and two suggestions make three rows; stopping here on fewer keeps the indexing
    // below in range.
    ASSERT_GE(model_.RowCount(), 3);
    // The heading uses the setting's name as it stands: Qwant is asked at Bing's path yet still
    // reads "Qwant suggestions".
    EXPECT_EQ(model_.Rows[0].title, std::string(c.engine) + " suggestions");
    EXPECT_EQ(model_.Rows[1].kind, Omnibox::kRemote);
  }
}

TEST_F(SuggestRequestTest, AServiceThatNeverAnswersIsGivenUpAfterSixtySeconds) {
  server_.Route("/osjson.aspx", Response{.never_answer = true});
  model_.Update(&owner_, "café", false);
  clock_.Advance(180);
  // The request must have reached the server before the clock moves on, so that what expires is a
  // request truly in flight.
  ASSERT_TRUE(platform::RunLoopUntil([&] { return server_.RequestCount("/osjson.aspx") == 1; }, kWaitMs));
  const auto rows = model_.Rows.size();
  clock_.Advance(59999);
  // Lets an error raised too early be delivered, otherwise the empty list would prove nothing.
  platform::DrainPendingEvents();
  EXPECT_TRUE(errors_.empty());
  clock_.Advance(1);
  ASSERT_TRUE(platform::RunLoopUntil([&] { return !errors_.empty(); }, kWaitMs));
  // Giving up leaves the list as it was and still open for its owner.
  EXPECT_EQ(model_.Rows.size(), rows);
  EXPECT_TRUE(model_.Remote.empty());
  EXPECT_EQ(model_.Owner, &owner_);
}

TEST_F(SuggestRequestTest, TheServiceNeverSeesACookieAndLeavesNoneBehind) {
  // The user's browsing left a cookie for the service's host in the shared jar.
  platform::http_session::ClearAllCookies();
  server_.Route("/login", Response{.headers = {{"Set-Cookie", "who=alice; Path=/"}}});
  bool logged_in = false;
  auto login = platform::HttpConnection::Start(
      {.url = server_.URL("/login")}, {.on_complete = [&](const platform::HttpResult&) { logged_in = true; }});
  ASSERT_TRUE(platform::RunLoopUntil([&] { return logged_in; }, kWaitMs));
  // Without a cookie in the jar, its absence from the requests would prove nothing.
  ASSERT_EQ(platform::http_session::CookieCount(), 1u);
  // Each answer tries to mark the one who asked.
  server_.Route("/osjson.aspx", Response{.content_type = "application/x-suggestions+json",
                                         .body = R"(["caf",["café"]])",
                                         .headers = {{"Set-Cookie", "track=1; Path=/"}}});
  std::size_t asked = 0;
  for (const char* typed : {"café", "café a", "café au"}) {
    // Emptied by hand so that the wait below can only be met by this text's answer.
    model_.Remote.clear();
    model_.Update(&owner_, typed, false);
    clock_.Advance(180);
    ++asked;
    // The count alone is reached before the answer is read, and it is the answer that carries the
    // Set-Cookie to be ignored.
    ASSERT_TRUE(platform::RunLoopUntil(
        [&] { return server_.RequestCount("/osjson.aspx") == asked && !model_.Remote.empty(); }, kWaitMs))
        << typed;
  }
  for (const auto& request : server_.Requests()) {
    if (request.path != "/osjson.aspx") continue;
    EXPECT_FALSE(request.headers.contains("cookie")) << request.query;
    EXPECT_FALSE(request.headers.contains("referer")) << request.query;
  }
  EXPECT_EQ(platform::http_session::CookieCount(), 1u);
  EXPECT_EQ(platform::http_session::CookieHeaderFor(server_.URL("/")), "who=alice");
  // The jar is shared by the process, so it is emptied for the tests that follow.
  platform::http_session::ClearAllCookies();
}

TEST_F(SuggestRequestTest, AFailedOrRefusedRequestIsCountedAndTheTextMayBeAskedAgain) {
  const struct {
    const char* name;
    Response response;
  } cases[] = {
      {"refused", Response{.status = 503, .body = "busy"}},
      {"cut", Response{.body = R"(["caf",["café"]])", .cut_after = 3}},
  };
  for (const auto& c : cases) {
    model_.Close();
    server_.Route("/osjson.aspx", c.response);
    // Failures add up over the cases, so each one is measured from its own starting count.
    const int failures = model_.RemoteFailures;
    model_.Update(&owner_, "café", false);
    clock_.Advance(180);
    ASSERT_TRUE(platform::RunLoopUntil([&] { return model_.RemoteFailures == failures + 1; }, kWaitMs))
        << c.name;
    EXPECT_EQ(model_.Fetch, nullptr) << c.name;  // nothing in flight is waited for
    // The same text, typed again once the service is back, is asked anew.
    server_.Route("/osjson.aspx", Response{.content_type = "application/x-suggestions+json",
                                           .body = R"(["café",["café crème"]])"});
    model_.Update(&owner_, "café", false);
    clock_.Advance(180);
    // Only the second route offers "café crème", so this match shows that a new request was made
    // and answered.
    ASSERT_TRUE(platform::RunLoopUntil([this] { return model_.Remote == List{"café crème"}; }, kWaitMs))
        << c.name;
  }
}

}  // namespace
