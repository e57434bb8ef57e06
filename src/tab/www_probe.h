#pragma once
// One probe of the bare-domain race: asks a server for an address and reports
// only whether it answered, as soon as the response headers arrive.

#include <memory>
#include <string>

namespace platform {
class HttpConnection;
}

class WwwProbe;

// Whoever started a probe hears its outcome here, once.
class WwwProbeOwner {
 public:
  virtual ~WwwProbeOwner() = default;
  virtual void WwwProbeResult(WwwProbe* probe, bool reachable) = 0;
};

class WwwProbe {
 public:
  WwwProbe() = default;
  // Drops the request: an owner that lets go of a probe hears nothing more from it.
  ~WwwProbe();
  WwwProbe(const WwwProbe&) = delete;
  WwwProbe& operator=(const WwwProbe&) = delete;

  bool Done = false;  // it has reported
  bool IsWww = false;
  WwwProbeOwner* Owner = nullptr;
  const void* Tab = nullptr;  // the tab whose load is raced; never dereferenced here
  std::string TargetURL;
  bool RefusedCertificate = false;  // it failed because the TLS layer refused the server's certificate

  // Sends a GET with the program's user agent and a time-out of 6 s.
  void Start();
  // Marks the probe done and reports, unless it reported already. The owner
  // may destroy the probe while it hears the report.
  void Finish(bool reachable);

  // A status from 1 to 499 is an answer: a missing page is still a site
  // there; a server error is not.
  static bool Reachable(int status) { return status >= 1 && status <= 499; }

 private:
  std::shared_ptr<platform::HttpConnection> connection_;
};
