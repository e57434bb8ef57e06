/*
 * Sends one request and turns its first outcome, headers or error, into a single report to the
 * owner. Done guards that report, and destroying the probe cancels the connection.
 */
#include "tab/www_probe.h"

#include "core/user_agents.h"
#include "platform/http.h"

namespace {
constexpr int kTimeoutSeconds = 6;
}

WwwProbe::~WwwProbe() {
  if (connection_) connection_->Cancel();
}

void WwwProbe::Start() {
  platform::HttpRequest request;
  request.url = TargetURL;
  request.headers = {{"User-Agent", Settings::CurrentUserAgent()}};
  request.timeout_seconds = kTimeoutSeconds;
  platform::HttpHandlers handlers;
  // The connection is cancelled with this probe, so no handler outlives it.
  handlers.on_headers = [this](const platform::HttpResponseHead& head) {
    if (Done) return;
    connection_->Cancel();  // the body is never read
    Finish(Reachable(head.status));
  };
  handlers.on_error = [this](const platform::HttpError& error) {
    // Stored before Finish, because the owner reads it while handling the report.
    RefusedCertificate = error.certificate;
    Finish(false);
  };
  connection_ = platform::HttpConnection::Start(std::move(request), std::move(handlers));
}

void WwwProbe::Finish(bool reachable) {
  if (Done) return;
  // Set before the owner is called, so a nested Finish reports nothing; no member is touched after
  // the call.
  Done = true;
  if (Owner) Owner->WwwProbeResult(this, reachable);
}
