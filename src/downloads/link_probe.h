#pragma once
// A request that reads only the response headers of an address for a tab:
// is it a download, a page, or no answer at all? The connection is dropped
// as soon as the headers are in.

#include <memory>
#include <string>

namespace platform {
class HttpConnection;
class HttpHeaders;
}  // namespace platform

class LinkProbe;

// The tab that started a probe hears its outcome here, once.
class LinkProbeOwner {
 public:
  virtual ~LinkProbeOwner() = default;
  // A preflight: final_url is the address that answered after any redirects;
  // empty and answered false when there was no answer.
  virtual void PreflightFinished(LinkProbe* probe, const std::string& final_url, bool answered) = 0;
  // A link probe: whether the response is a download, and the file name it gave.
  virtual void ProbeFinished(LinkProbe* probe, bool is_download, const std::string& suggested_name,
                             bool answered) = 0;
};

class LinkProbe {
 public:
  LinkProbe() = default;
  // Drops the request: an owner that lets go of a probe hears nothing more from it.
  ~LinkProbe();
  LinkProbe(const LinkProbe&) = delete;
  LinkProbe& operator=(const LinkProbe&) = delete;

  LinkProbeOwner* Owner = nullptr;
  std::string TargetURL;
  bool Preflight = false;     // sends no cookies; tells whether the address redirects
  bool ForDownload = false;   // preflight: the address is downloaded whatever it is
  std::string SuggestedName;  // preflight: the file name to pass on
  bool FromWatchdog = false;
  std::string CookieHeader;   // link probe: the Cookie header to send, or empty
  std::string FinalURL;       // the address that answered

  // A GET with a time-out of 60 s. The Cookie header goes only to the host
  // it was made for: a redirect to another host, or to plain http, drops it.
  void Start();

  struct Verdict {
    bool download = false;
    std::string file_name;  // from Content-Disposition, read as a download reads it
  };
  // A download: a Content-Disposition that holds "attachment", or a 2xx
  // answer whose Content-Type is set and is none of the types a tab shows.
  static Verdict Judge(int status, const platform::HttpHeaders& headers);

 private:
  void Report(bool answered, const Verdict& verdict);
  bool done_ = false;
  std::shared_ptr<platform::HttpConnection> connection_;
};
