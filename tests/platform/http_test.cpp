/*
 * Drives the HTTP client against servers running in this same process and checks what its handlers
 * report. Record fills an Outcome from the handlers and Fetch turns the main loop until that
 * Outcome has a result or an error, so a test reads the whole story of a request afterwards.
 * Client and server share the main loop, which is why waiting means running it rather than
 * sleeping. Tests that cancel, time out or drop a request start the connection themselves, since
 * they act before it ends.
 */
#include "platform/http.h"

#include <gio/gio.h>
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/http_server.h"
#include "platform/loop.h"
#include "support/loopback_server.h"
#include "support/temp_home.h"
#include "support/virtual_clock.h"
#include "support/waits.h"

namespace {

using platform::HttpConnection;
using platform::HttpRequest;
using testsupport::LoopbackServer;
using testsupport::Response;

using testsupport::kWaitMs;

// Everything one request reported, in order.
struct Outcome {
  // One name per handler call, so a handler called twice shows up as two entries.
  std::vector<std::string> events;
  std::optional<platform::HttpResponseHead> head;
  std::vector<std::pair<std::int64_t, std::int64_t>> progress;
  std::optional<platform::HttpResult> result;
  std::optional<platform::HttpError> error;

  // An HTTP error status such as 404 ends in result; error is for requests that broke off.
  bool Ended() const { return result || error; }
  // Events with runs of progress folded into one.
  std::vector<std::string> Shape() const {
    // Only repeats of "progress" are dropped: headers, progress, progress, complete becomes
    // headers, progress, complete. Two errors in a row would both stay, so a doubled ending still
    // fails a comparison.
    std::vector<std::string> out;
    for (const auto& e : events)
      if (out.empty() || out.back() != e || e != "progress") out.push_back(e);
    return out;
  }
};

// The handlers write through a reference, so the Outcome must outlive every call they may still
// get.
platform::HttpHandlers Record(Outcome& o) {
  platform::HttpHandlers h;
  h.on_headers = [&o](const platform::HttpResponseHead& head) {
    o.events.push_back("headers");
    o.head = head;
  };
  h.on_progress = [&o](std::int64_t received, std::int64_t total) {
    o.events.push_back("progress");
    o.progress.emplace_back(received, total);
  };
  h.on_complete = [&o](const platform::HttpResult& r) {
    o.events.push_back("complete");
    o.result = r;
  };
  h.on_error = [&o](const platform::HttpError& e) {
    o.events.push_back("error");
    o.error = e;
  };
  return h;
}

HttpRequest Get(const std::string& url) {
  HttpRequest r;
  r.url = url;
  return r;
}

// Runs one request to its end.
Outcome Fetch(HttpRequest request) {
  Outcome o;
  // The handle is kept past the end so that Active can be asked once the last handler has run.
  auto connection = HttpConnection::Start(std::move(request), Record(o));
  // EXPECT and not ASSERT, because gtest's ASSERT macros can only be used in functions returning
  // void.
  EXPECT_TRUE(platform::RunLoopUntil([&] { return o.Ended(); }, kWaitMs));
  EXPECT_FALSE(connection->Active());
  return o;
}

TEST(HttpTest, HeadersRedirectsAndStatusesArriveThenTheBody) {
  LoopbackServer server;
  // Location is a bare path, so the client has to resolve it against the server's address;
  // final_url is compared with the full address below.
  server.Route("/old", Response{302, "", "", {{"Location", "/new"}}});
  server.Route("/new", Response{200, "text/plain", "fresh", {{"X-Kind", "new"}}});
  struct Case {
    std::string path;
    bool follow;
    int status;
    std::string final_path;
    std::string body;
  };
  // A redirect that is not followed and a 404 are both completed requests with their own status,
  // not errors. Following /old reports the status and address of /new, and the 302 itself stays
  // out of sight.
  const std::vector<Case> cases = {
      {"/old", true, 200, "/new", "fresh"},
      {"/old", false, 302, "/old", ""},
      {"/missing", true, 404, "/missing", "not found"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path + (c.follow ? " following" : " not following"));
    HttpRequest request = Get(server.URL(c.path));
    request.follow_redirects = c.follow;
    Outcome o = Fetch(request);
    // Stops here when the request failed, as the lines below read head and result without asking
    // whether they are set.
    ASSERT_TRUE(o.result) << (o.error ? o.error->message : "");
    EXPECT_EQ(o.Shape().front(), "headers");
    EXPECT_EQ(o.Shape().back(), "complete");
    EXPECT_EQ(o.head->status, c.status);
    EXPECT_EQ(o.result->status, c.status);
    EXPECT_EQ(o.head->final_url, server.URL(c.final_path));
    EXPECT_EQ(o.result->body, c.body);
    // The length belongs to the final answer: 5 for "fresh", 0 for the bare 302 and 9 for "not
    // found".
    EXPECT_EQ(o.head->content_length, static_cast<std::int64_t>(c.body.size()));
    EXPECT_TRUE(o.result->file_path.empty());
  }
  // Header names match whatever their case.
  Outcome o = Fetch(Get(server.URL("/new")));
  EXPECT_EQ(o.head->headers.Get("x-KIND"), "new");
  EXPECT_EQ(o.head->headers.Get("content-type"), "text/plain");
  EXPECT_FALSE(o.head->headers.Has("X-Missing"));
  // The two /old cases make one request each; the header check above went straight to /new.
  EXPECT_EQ(server.RequestCount("/old"), 2u);
}

TEST(HttpTest, ASuccessfulBodyGoesIntoTheFileAnErrorBodyLeavesItAlone) {
  testsupport::TempHome home;
  LoopbackServer server;
  server.Route("/part", Response{200, "application/octet-stream", "DEF"});
  server.Route("/tail", Response{206, "application/octet-stream", "DEF"});
  server.Route("/gone", Response{410, "text/plain", "gone"});
  struct Case {
    std::string path;
    bool append;
    std::string file_after;
    std::string body_in_memory;
  };
  // Status and append decide together. The file holds ABC beforehand: a 206 with append gives
  // ABCDEF, while a 200, or a 206 without append, leaves DEF alone. A 410 must not touch a partly
  // downloaded file, so its text is delivered in memory.
  const std::vector<Case> cases = {
      {"/part", false, "DEF", ""},
      {"/part", true, "DEF", ""},  // the whole body again, not the range asked for
      {"/tail", true, "ABCDEF", ""},
      {"/tail", false, "DEF", ""},
      {"/gone", true, "ABC", "gone"},
      {"/gone", false, "ABC", "gone"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path + (c.append ? " appending" : " replacing"));
    auto file = home.Root() / "download.bin";
    // Written anew for each case, since the case before may have replaced or extended it.
    testsupport::WriteText(file, "ABC");
    HttpRequest request = Get(server.URL(c.path));
    request.file_path = file.string();
    request.append = c.append;
    Outcome o = Fetch(request);
    ASSERT_TRUE(o.result) << (o.error ? o.error->message : "");
    EXPECT_EQ(testsupport::ReadText(file), c.file_after);
    EXPECT_EQ(o.result->body, c.body_in_memory);
    // file_path tells the caller where the body went, so it stays empty when the body was kept in
    // memory.
    EXPECT_EQ(o.result->file_path, c.body_in_memory.empty() ? file.string() : "");
  }

  // A file that cannot be opened fails the request.
  HttpRequest request = Get(server.URL("/part"));
  // The folder is missing, so the file cannot be created. The headers have been reported by then,
  // and the failure follows them as an error in place of a completion.
  request.file_path = (home.Root() / "no-such-folder" / "x.bin").string();
  Outcome o = Fetch(request);
  ASSERT_TRUE(o.error);
  EXPECT_EQ(o.Shape(), (std::vector<std::string>{"headers", "error"}));
}

TEST(HttpTest, ProgressCountsUpToTheWholeBody) {
  LoopbackServer server;
  // One mebibyte, large enough to arrive in several pieces. The repeating alphabet makes a lost or
  // misplaced piece show when the bodies are compared.
  std::string big(1 << 20, '\0');
  for (std::size_t i = 0; i < big.size(); ++i) big[i] = static_cast<char>('a' + i % 26);
  server.Route("/big", Response{200, "application/octet-stream", big});

  Outcome o = Fetch(Get(server.URL("/big")));
  ASSERT_TRUE(o.result);
  EXPECT_EQ(o.result->body, big);
  EXPECT_EQ(o.Shape(), (std::vector<std::string>{"headers", "progress", "complete"}));
  ASSERT_GT(o.progress.size(), 1u);
  // Each report carries the running count and the same total. The count must grow strictly, so a
  // report without new bytes would fail here, and the last one has to equal the total.
  for (std::size_t i = 0; i < o.progress.size(); ++i) {
    EXPECT_EQ(o.progress[i].second, static_cast<std::int64_t>(big.size()));
    if (i > 0) {
      EXPECT_GT(o.progress[i].first, o.progress[i - 1].first);
    }
  }
  EXPECT_EQ(o.progress.back().first, static_cast<std::int64_t>(big.size()));

  // A body held in memory is bounded when asked.
  HttpRequest bounded = Get(server.URL("/big"));
  // 100,000 bytes is far below the 1,048,576 of the body. The request then ends in an error rather
  // than handing over a shortened body as if it were whole.
  bounded.max_memory_bytes = 100 * 1000;
  Outcome cut = Fetch(bounded);
  ASSERT_TRUE(cut.error);
  EXPECT_FALSE(cut.error->timed_out);
  EXPECT_FALSE(cut.result);
}

TEST(HttpTest, RequestHeadersUserAgentAndPostBodyReachTheServer) {
  LoopbackServer server;
  // Echoing the body shows that it arrived, and 201 shows that the client passes on the server's
  // own success code.
  server.Route("/submit", [](const testsupport::Request& r) {
    return Response{201, "text/plain", "got " + r.body};
  });
  // The user agent belongs to the session and not to one request, so it is set before the request
  // starts.
  platform::http_session::SetUserAgent("DorvTest/1.0");
  EXPECT_EQ(platform::http_session::UserAgent(), "DorvTest/1.0");

  // The query is compared undecoded below: %20 has to reach the server just as it was written.
  HttpRequest request = Get(server.URL("/submit?x=1&y=%20"));
  request.method = "POST";
  request.headers = {{"X-Probe", "yes"}, {"Accept-Language", "fr"}};
  request.body = "a=1&b=2";
  request.body_content_type = "application/x-www-form-urlencoded";
  Outcome o = Fetch(request);
  ASSERT_TRUE(o.result);
  EXPECT_EQ(o.result->status, 201);
  EXPECT_EQ(o.result->body, "got a=1&b=2");

  ASSERT_EQ(server.Requests().size(), 1u);
  testsupport::Request seen = server.Requests()[0];
  EXPECT_EQ(seen.method, "POST");
  EXPECT_EQ(seen.path, "/submit");
  EXPECT_EQ(seen.query, "x=1&y=%20");
  EXPECT_EQ(seen.body, "a=1&b=2");
  // Looked up in lower case although the request spelled it X-Probe.
  EXPECT_EQ(seen.headers["x-probe"], "yes");
  EXPECT_EQ(seen.headers["accept-language"], "fr");
  EXPECT_EQ(seen.headers["content-type"], "application/x-www-form-urlencoded");
  EXPECT_EQ(seen.headers["user-agent"], "DorvTest/1.0");
}

TEST(HttpTest, CookiesAreKeptSentAndCleared) {
  LoopbackServer server;
  // Two headers of the same name must remain two entries, because cookies cannot be joined into
  // one line and split again reliably.
  server.Route("/set",
               Response{200, "text/plain", "ok", {{"Set-Cookie", "probe=1; Path=/"}, {"Set-Cookie", "b=2"}}});
  server.Route("/echo", Response{200, "text/plain", "ok"});
  namespace session = platform::http_session;

  Outcome set = Fetch(Get(server.URL("/set")));
  EXPECT_EQ(set.head->headers.GetAll("set-cookie").size(), 2u);
  // The count covers the whole session, so this relies on no cookies being held when the test
  // begins.
  EXPECT_EQ(session::CookieCount(), 2u);
  // Searched for rather than compared whole, so the order of the two cookies does not matter.
  EXPECT_NE(session::CookieHeaderFor(server.URL("/")).find("probe=1"), std::string::npos);
  Fetch(Get(server.URL("/echo")));
  EXPECT_NE(server.Requests().back().headers["cookie"].find("probe=1"), std::string::npos);

  // Another host's name must leave both cookies in place; only the host that set them empties the
  // list.
  session::ClearCookiesForHost("other.test");
  EXPECT_EQ(session::CookieCount(), 2u);
  session::ClearCookiesForHost("127.0.0.1");
  EXPECT_EQ(session::CookieCount(), 0u);
  EXPECT_EQ(session::CookieHeaderFor(server.URL("/")), "");

  // Fills the list again so that clearing everything has something to remove.
  Fetch(Get(server.URL("/set")));
  session::ClearAllCookies();
  EXPECT_EQ(session::CookieCount(), 0u);
  Fetch(Get(server.URL("/echo")));
  // With no cookies the header is left out altogether, not sent empty.
  EXPECT_EQ(server.Requests().back().headers.count("cookie"), 0u);
}

TEST(HttpTest, CancelInTheHeadersHandlerEndsEverythingAndDropsTheConnection) {
  // Bigger than the socket buffers, so the server is still writing when the client goes.
  platform::HttpServer server;
  platform::ServerResponse big;
  big.content_type = "application/octet-stream";
  big.body.assign(32 << 20, 'x');
  server.Route("/big", [&](const platform::ServerRequest&) { return big; });

  Outcome o;
  platform::HttpHandlers handlers = Record(o);
  // Declared ahead of the handler that uses it and filled when Start returns. That works because
  // no handler runs inside Start; otherwise the pointer would still be null at Cancel.
  std::shared_ptr<HttpConnection> connection;
  handlers.on_headers = [&](const platform::HttpResponseHead& head) {
    o.events.push_back("headers");
    o.head = head;
    connection->Cancel();
    connection->Cancel();  // twice is harmless
  };
  connection =
      HttpConnection::Start(Get("http://127.0.0.1:" + std::to_string(server.Port()) + "/big"), handlers);
  // The server counts an answer it could not finish, which proves that the client closed the
  // socket and did not merely fall silent.
  EXPECT_TRUE(platform::RunLoopUntil([&] { return server.AbortedCount() == 1; }, kWaitMs));
  // Gives a late progress, completion or error its chance to appear before the events are
  // compared.
  platform::DrainPendingEvents();
  EXPECT_EQ(o.events, std::vector<std::string>{"headers"});
  // The length comes from the headers alone, so it is known although the body never arrived in
  // full.
  EXPECT_EQ(o.head->content_length, static_cast<std::int64_t>(big.body.size()));
  EXPECT_FALSE(connection->Active());
}

TEST(HttpTest, TimeOutStopsARequestTheServerNeverAnswers) {
  // Created before the request so that the time-out is armed on virtual time and five seconds cost
  // no real waiting.
  testsupport::VirtualClock clock;
  LoopbackServer server;
  server.Route("/stuck", Response{.never_answer = true});
  HttpRequest request = Get(server.URL("/stuck"));
  request.timeout_seconds = 5;
  Outcome o;
  auto connection = HttpConnection::Start(request, Record(o));
  // The clock moves only once the server has the request, so the time-out strikes while an answer
  // is being awaited and not during connecting.
  ASSERT_TRUE(platform::RunLoopUntil([&] { return server.RequestCount("/stuck") == 1; }, kWaitMs));
  // Five seconds are 5000 ms: after 4999 the request must still be running, and the one
  // millisecond further on ends it.
  clock.Advance(4999);
  platform::DrainPendingEvents();
  EXPECT_TRUE(o.events.empty());
  EXPECT_TRUE(connection->Active());
  clock.Advance(1);
  // No loop turn lies between: the error is reported from within Advance itself.
  EXPECT_EQ(o.events, std::vector<std::string>{"error"});
  EXPECT_TRUE(o.error->timed_out);
  EXPECT_FALSE(o.error->cancelled);
  EXPECT_FALSE(connection->Active());
  // Closing down the stopped request must not produce a second ending.
  platform::DrainPendingEvents();
  EXPECT_EQ(o.events.size(), 1u);

  // A delayed answer waits for the clock as well, and arrives within the time-out.
  server.Route("/slow", Response{.body = "late", .delay_ms = 3000});
  // The request keeps its five-second limit, and the 3000 ms delay stays below it.
  request.url = server.URL("/slow");
  Outcome slow;
  connection = HttpConnection::Start(request, Record(slow));
  ASSERT_TRUE(platform::RunLoopUntil([&] { return server.RequestCount("/slow") == 1; }, kWaitMs));
  clock.Advance(3000);
  // The clock only releases the answer; its bytes still travel through a real socket, so the loop
  // has to turn.
  ASSERT_TRUE(platform::RunLoopUntil([&] { return slow.Ended(); }, kWaitMs));
  ASSERT_TRUE(slow.result);
  EXPECT_EQ(slow.result->body, "late");
}

TEST(HttpTest, FailuresComeLaterAndADroppedHandleStillFinishes) {
  LoopbackServer server;
  server.Route("/page", Response{200, "text/plain", "page"});

  // Nothing is reported inside Start, even for a URL that cannot be parsed.
  for (std::string url : {std::string("not a url"), std::string("http://127.0.0.1:1/")}) {
    SCOPED_TRACE(url);
    Outcome o;
    auto connection = HttpConnection::Start(Get(url), Record(o));
    EXPECT_TRUE(o.events.empty());
    ASSERT_TRUE(platform::RunLoopUntil([&] { return o.Ended(); }, kWaitMs));
    EXPECT_EQ(o.events, std::vector<std::string>{"error"});
    // An unreadable address and a failed connection take the same way out: one error with a
    // message, not marked as a time-out.
    EXPECT_FALSE(o.error->message.empty());
    EXPECT_FALSE(o.error->timed_out);
  }

  // Cancelled before anything arrived: no handler, ever.
  Outcome cancelled;
  HttpConnection::Start(Get(server.URL("/page")), Record(cancelled))->Cancel();
  // Dropped at once: runs to the end all the same.
  Outcome dropped;
  HttpConnection::Start(Get(server.URL("/page")), Record(dropped));
  ASSERT_TRUE(platform::RunLoopUntil([&] { return dropped.Ended(); }, kWaitMs));
  ASSERT_TRUE(dropped.result);
  EXPECT_EQ(dropped.result->body, "page");
  // A complete further request gives the cancelled one ample loop turns in which to report, so the
  // empty list below means something.
  Fetch(Get(server.URL("/page")));
  EXPECT_TRUE(cancelled.events.empty());
}

TEST(HttpTest, AnHttpsServerGoesAwayWhileAClientOfItsOwnProcessIsInTheHandshake) {
  auto server = std::make_unique<platform::HttpServer>(true);
  // A TLS client of this process whose handshake needs a loop of its own to
  // judge the certificate; that loop stays still, as this main loop does while
  // the server goes away. The server's handshake then waits on the client.
  GMainContext* client_loop = g_main_context_new();
  // The connection is made synchronously while the main loop stands still; the system completes it
  // for a listening socket before the server accepts it.
  GSocketClient* client = g_socket_client_new();
  GSocketConnection* socket =
      g_socket_client_connect_to_host(client, "127.0.0.1", static_cast<guint16>(server->Port()), nullptr, nullptr);
  ASSERT_NE(socket, nullptr);
  GIOStream* tls = g_tls_client_connection_new(G_IO_STREAM(socket), nullptr, nullptr);
  ASSERT_NE(tls, nullptr);
  // Returning FALSE refuses the certificate, so this handshake ends in failure. That is enough,
  // since only its ending matters. The plus sign turns the lambda into the plain function pointer
  // G_CALLBACK needs.
  g_signal_connect(tls, "accept-certificate", G_CALLBACK(+[](GTlsConnection*, GTlsCertificate*,
                                                               GTlsCertificateFlags, gpointer) { return FALSE; }),
                   nullptr);
  bool ended = false;
  // GIO delivers an asynchronous result to the context that is the thread's default when the call
  // starts. Pushing client_loop ties the handshake to it, and popping it right after leaves
  // everything else on the main loop.
  g_main_context_push_thread_default(client_loop);
  g_tls_connection_handshake_async(
      G_TLS_CONNECTION(tls), G_PRIORITY_DEFAULT, nullptr,
      [](GObject* source, GAsyncResult* result, gpointer data) {
        g_tls_connection_handshake_finish(G_TLS_CONNECTION(source), result, nullptr);
        *static_cast<bool*>(data) = true;
      },
      &ended);
  g_main_context_pop_thread_default(client_loop);
  // The server has answered: the client asks its loop about the certificate.
  ASSERT_TRUE(platform::RunLoopUntil([&] { return g_main_context_pending(client_loop); }, kWaitMs));

  server.reset();  // returns, without waiting for the handshake

  while (!ended) g_main_context_iteration(client_loop, TRUE);
  // Released only after the callback has run, since it uses the connection and writes to a local
  // of this test.
  g_object_unref(tls);
  g_object_unref(socket);
  g_object_unref(client);
  g_main_context_unref(client_loop);
}

}  // namespace
