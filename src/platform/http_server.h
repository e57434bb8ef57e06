#pragma once
// A small HTTP server on 127.0.0.1 for tests: exact-path routes, a 404 for
// everything else, answers that can wait or never come, and a log of every
// request it saw. It runs on the GLib main loop of the thread that made it.

#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace platform {

struct ServerRequest {
  std::string method;
  std::string path;                            // as sent, without the query
  std::string query;                           // raw, without "?"; empty when none
  std::map<std::string, std::string> headers;  // names lower-cased; repeats joined with ", "
  std::string body;
};

struct ServerResponse {
  int status = 200;
  std::string content_type = "text/html; charset=utf-8";
  std::string body;
  std::vector<std::pair<std::string, std::string>> headers;  // added as given
  int delay_ms = 0;                                          // answer after this long (a platform timer)
  bool never_answer = false;                                 // hold the request until the server goes away
  // At or above 0: the whole body's length is announced, this many bytes of it
  // are sent, and then the connection is dropped.
  long cut_after = -1;
  // Above 0: the whole body's length is announced and the body goes out this
  // many bytes at a time, one piece every trickle_ms (a platform timer), as
  // from a slow server.
  std::size_t trickle_bytes = 0;
  int trickle_ms = 0;
};

class HttpServer {
 public:
  using Handler = std::function<ServerResponse(const ServerRequest&)>;

  // Listens on 127.0.0.1 on a port the system picks; throws std::runtime_error when it cannot.
  HttpServer();
  // With https: the server speaks TLS with a self-signed certificate for the
  // host name "localhost", made now; a client must be told to trust it.
  explicit HttpServer(bool https);
  // The same with the certificate made out for host.
  HttpServer(bool https, const std::string& host);
  ~HttpServer();
  HttpServer(const HttpServer&) = delete;
  HttpServer& operator=(const HttpServer&) = delete;

  // Routes one exact path (a later route for the same path replaces it). A
  // handler that throws gives a 500.
  void Route(const std::string& path, Handler handler);
  // As a proxy: a CONNECT for host (any port) is answered 200 and its bytes
  // are passed both ways to 127.0.0.1:port, another server of the test.
  void Tunnel(const std::string& host, int port);
  int Port() const;
  // The certificate of an https server (PEM), empty for a plain one.
  std::string CertificatePEM() const;
  // Every request seen, in the order their bodies finished arriving.
  std::vector<ServerRequest> Requests() const;
  // Responses the client broke off before they were fully written.
  std::size_t AbortedCount() const;

  struct State;  // in http_server.cpp

 private:
  std::unique_ptr<State> state_;
};

}  // namespace platform
