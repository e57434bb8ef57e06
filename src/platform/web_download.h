#pragma once
// A transfer WebKit makes for a page: the page's own request (method, body,
// cookies, credentials, referrer) as the page sent it, so nothing is asked of
// the server twice. WebKit holds the answer until SetDestination says where
// it goes; dropping the last handle, or Cancel, stops it.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/http.h"

namespace platform {

class WebDownload {
 public:
  ~WebDownload();
  WebDownload(const WebDownload&) = delete;
  WebDownload& operator=(const WebDownload&) = delete;

  std::string RequestURL() const;     // the address the page asked for
  std::string RequestMethod() const;  // "GET", "POST", ...
  std::string URL() const;            // the address that answered (after redirects)
  int Status() const;                 // of the answer; 0 when none
  HttpHeaders Headers() const;        // of the answer
  std::string MimeType() const;
  // WebKit's name: the link's download name, else the answer's, else the address's.
  std::string SuggestedName() const { return suggested_name_; }
  // The name the answer's Content-Disposition gives; "" for none.
  std::string AnswerName() const;

  // The file the answer is written into, created or replaced; the transfer
  // starts then. What has arrived stays in it when the transfer fails or is
  // cancelled, so that it can be resumed.
  void SetDestination(const std::string& path);
  // Stops the transfer; no handler runs afterwards.
  void Cancel();
  bool Ended() const;
  // Removes the files WebKit keeps beside path while it transfers into it (its
  // own file, empty until the end, and the one it fills, a second name of
  // path's bytes), as a run that ended during the transfer leaves them.
  static void RemoveLeftovers(const std::string& path);

  // Bytes written so far, and the length the answer announced or -1.
  std::function<void(std::int64_t received, std::int64_t total)> OnProgress;
  std::function<void()> OnFinished;
  std::function<void(const std::string& message)> OnFailed;

  struct Impl;

 private:
  WebDownload();
  std::unique_ptr<Impl> impl_;
  std::string suggested_name_;
  friend struct WebDownloadAccess;
  friend struct WebDownloadEvents;
};

}  // namespace platform
