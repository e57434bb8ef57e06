#pragma once
// Asynchronous HTTP on the GLib main loop, over one libsoup session shared by
// the whole process (one user agent, one cookie jar). Nothing here blocks:
// every outcome arrives in a handler, each run through platform::Guard.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform {

// Response headers in arrival order; names compare ignoring case.
class HttpHeaders {
 public:
  void Add(std::string name, std::string value);
  // The first value of a header, or nullopt.
  std::optional<std::string> Get(std::string_view name) const;
  // Every value of a header (Set-Cookie comes several times).
  std::vector<std::string> GetAll(std::string_view name) const;
  bool Has(std::string_view name) const { return Get(name).has_value(); }
  const std::vector<std::pair<std::string, std::string>>& All() const { return all_; }

 private:
  std::vector<std::pair<std::string, std::string>> all_;
};

// A Content-Range answer's "bytes first-last/length" ("*" for an unknown
// length): -1 in all three when it is malformed, names an empty or reversed
// range, or ends at or past the length it gives. Whitespace is allowed
// around the value and after "bytes".
struct ContentRange {
  std::int64_t first = -1, last = -1, length = -1;
  bool ok() const { return first >= 0; }
};
ContentRange ParseContentRange(std::string_view value);

struct HttpRequest {
  std::string method = "GET";
  std::string url;
  std::vector<std::pair<std::string, std::string>> headers;  // sent in this order
  std::optional<std::string> body;                           // sent with body_content_type
  std::string body_content_type = "application/octet-stream";
  int timeout_seconds = 0;  // the whole exchange, on the platform timers; 0 = none
  bool timeout_is_idle = false;  // the time-out counts from the last data instead
  // Bodies sent with a Content-Encoding are decoded on the way in; off, the
  // server is asked for none and bytes and lengths are those sent.
  bool decode_content = true;
  bool follow_redirects = true;
  // Off: the session's cookie jar neither sends cookies with the request nor
  // keeps those of its answer.
  bool use_cookies = true;
  // Where a successful (2xx) body goes: empty keeps it in memory; else it is
  // streamed into this file, created or truncated. With append set (for a
  // resumed download whose Range header the caller sets), a 206 answer goes
  // onto the end of the file instead, while any other 2xx answer, the whole
  // body again, replaces it. Other statuses keep their body in memory and
  // leave the file alone.
  std::string file_path;
  bool append = false;
  // A body kept in memory that grows past this fails the request; 0 = no limit.
  std::size_t max_memory_bytes = 0;
};

struct HttpResponseHead {
  int status = 0;
  std::string reason;
  HttpHeaders headers;
  std::string final_url;             // after any redirects
  std::int64_t content_length = -1;  // as sent (before content decoding); -1 when not sent
};

struct HttpResult {
  int status = 0;
  HttpResponseHead head;
  std::string body;       // the body, when it was kept in memory
  std::string file_path;  // the file written, when the body went to a file; else empty
};

struct HttpError {
  std::string message;  // never holds the URL, headers or body
  bool timed_out = false;
  bool cancelled = false;  // stopped from outside (the session was shut down), never by Cancel()
  bool too_large = false;  // the body outgrew max_memory_bytes
  bool certificate = false;  // the TLS layer refused the server's certificate
};

struct HttpHandlers {
  std::function<void(const HttpResponseHead&)> on_headers;
  // Body bytes of this response received so far, and the content length or -1.
  std::function<void(std::int64_t received, std::int64_t total)> on_progress;
  std::function<void(const HttpResult&)> on_complete;
  std::function<void(const HttpError&)> on_error;
};

// One request in flight. Exactly one of on_complete and on_error ends it,
// unless Cancel() is called first: after Cancel() no handler runs at all.
//
// The connection keeps itself alive while in flight: dropping the handle
// returned by Start does not stop it, and its handlers still run, so a
// handler that touches its owner must check that the owner still exists (or
// the owner cancels in its destructor). Handlers are released once the
// request has ended, so a handler may hold the handle without a cycle.
class HttpConnection : public std::enable_shared_from_this<HttpConnection> {
 public:
  // Starts the request; nothing is reported before Start returns (even a
  // malformed URL fails on a later turn of the loop).
  static std::shared_ptr<HttpConnection> Start(HttpRequest request, HttpHandlers handlers);

  ~HttpConnection();
  HttpConnection(const HttpConnection&) = delete;
  HttpConnection& operator=(const HttpConnection&) = delete;

  // Stops the request and drops its network connection. Safe at any time,
  // from any handler (the headers handler included) and more than once.
  void Cancel();
  // True until the request completes, fails or is cancelled.
  bool Active() const;

  struct Io;  // libsoup and GIO state, in http.cpp

 private:
  HttpConnection(HttpRequest request, HttpHandlers handlers);
  std::unique_ptr<Io> io_;
};

// The process-wide session.
namespace http_session {

void SetUserAgent(const std::string& user_agent);
std::string UserAgent();

// The cookie jar. ClearCookiesForHost removes the cookies that would be sent
// to host (its own and those of its parent domains).
void ClearAllCookies();
void ClearCookiesForHost(const std::string& host);
std::size_t CookieCount();
// The Cookie header the jar would send to url ("" when none).
std::string CookieHeaderFor(const std::string& url);

// Sends every request through one proxy ("http://127.0.0.1:PORT"), or
// directly again for "". Tests point made-up hosts at their server so.
void UseProxy(const std::string& proxy_url);

// Accepts this one certificate (PEM) besides the system's, as a test's own
// https server needs; "" trusts the system's alone again.
bool TrustCertificate(const std::string& pem);

}  // namespace http_session

}  // namespace platform
