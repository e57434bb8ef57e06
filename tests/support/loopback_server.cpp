#include "support/loopback_server.h"

#include <algorithm>

#include "platform/http_server.h"

namespace testsupport {
namespace {

Request FromServer(const platform::ServerRequest& r) {
  return {r.method, r.path, r.query, r.headers, r.body};
}

platform::ServerResponse ToServer(const Response& r) {
  platform::ServerResponse out;
  out.status = r.status;
  out.content_type = r.content_type;
  out.body = r.body;
  out.headers = r.headers;
  out.delay_ms = r.delay_ms;
  out.never_answer = r.never_answer;
  out.cut_after = r.cut_after;
  out.trickle_bytes = r.trickle_bytes;
  out.trickle_ms = r.trickle_ms;
  return out;
}

}  // namespace

LoopbackServer::LoopbackServer() : server_(std::make_unique<platform::HttpServer>()) {}

LoopbackServer::LoopbackServer(bool https) : server_(std::make_unique<platform::HttpServer>(https)) {}

LoopbackServer::LoopbackServer(bool https, const std::string& host)
    : server_(std::make_unique<platform::HttpServer>(https, host)) {}

void LoopbackServer::Tunnel(const std::string& host, int port) { server_->Tunnel(host, port); }

std::string LoopbackServer::CertificatePEM() const { return server_->CertificatePEM(); }

LoopbackServer::~LoopbackServer() = default;

void LoopbackServer::Route(const std::string& path, std::function<Response(const Request&)> handler) {
  server_->Route(path, [handler = std::move(handler)](const platform::ServerRequest& r) {
    return ToServer(handler(FromServer(r)));
  });
}

void LoopbackServer::Route(const std::string& path, Response fixed) {
  platform::ServerResponse response = ToServer(fixed);
  server_->Route(path, [response](const platform::ServerRequest&) { return response; });
}

std::string LoopbackServer::URL(const std::string& path) const {
  return "http://127.0.0.1:" + std::to_string(Port()) + path;
}

int LoopbackServer::Port() const { return server_->Port(); }

std::vector<Request> LoopbackServer::Requests() const {
  std::vector<Request> out;
  for (const auto& r : server_->Requests()) out.push_back(FromServer(r));
  return out;
}

std::size_t LoopbackServer::RequestCount(const std::string& path) const {
  auto all = server_->Requests();
  return static_cast<std::size_t>(std::count_if(
      all.begin(), all.end(), [&](const platform::ServerRequest& r) { return r.path == path; }));
}

}  // namespace testsupport
