#pragma once
// A web server of the test's own on 127.0.0.1, answering on the GLib main loop
// (turn it with platform::RunLoopUntil while waiting for a reply).

#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace platform {
class HttpServer;
}

namespace testsupport {

struct Request {
  std::string method, path, query;
  std::map<std::string, std::string> headers;  // names lower-cased
  std::string body;
};

// A body of that many letters with no short repeat, so that a part out of
// place or missing shows in a comparison.
inline std::string PatternBody(std::size_t size) {
  std::string body(size, '\0');
  for (std::size_t i = 0; i < size; ++i) body[i] = static_cast<char>('a' + (i * 7 + i / 251) % 26);
  return body;
}

struct Response {
  int status = 200;
  std::string content_type = "text/html; charset=utf-8";
  std::string body;
  std::vector<std::pair<std::string, std::string>> headers;
  int delay_ms = 0;           // on the platform timers, so a virtual clock holds it back too
  bool never_answer = false;  // for time-outs
  long cut_after = -1;        // a connection cut after this many body bytes (the length sent is the whole)
  std::size_t trickle_bytes = 0;  // above 0: the body goes out this many bytes at a time,
  int trickle_ms = 0;             // one piece every trickle_ms (platform timers)
};

class LoopbackServer {
 public:
  LoopbackServer();  // listens on 127.0.0.1, ephemeral port
  // With https: TLS with a self-signed certificate for "localhost" (see
  // CertificatePEM), reached as https://localhost:PORT.
  explicit LoopbackServer(bool https);
  // The same with its certificate made out for host (self-signed still).
  LoopbackServer(bool https, const std::string& host);
  ~LoopbackServer();
  LoopbackServer(const LoopbackServer&) = delete;
  LoopbackServer& operator=(const LoopbackServer&) = delete;

  void Route(const std::string& path, std::function<Response(const Request&)> handler);
  void Route(const std::string& path, Response fixed);
  // As the proxy of made-up hosts: an https attempt on host (a CONNECT) is
  // passed on to the server of that port, whose TLS the client then meets.
  void Tunnel(const std::string& host, int port);
  std::string URL(const std::string& path = "/") const;  // "http://127.0.0.1:PORT" + path
  int Port() const;
  std::string CertificatePEM() const;  // empty for a plain server
  std::vector<Request> Requests() const;  // every request seen, in order
  std::size_t RequestCount(const std::string& path) const;

 private:
  std::unique_ptr<platform::HttpServer> server_;
};

}  // namespace testsupport
