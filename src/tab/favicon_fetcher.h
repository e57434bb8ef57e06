#pragma once
// One HTTP request for one candidate of a site icon chain. The fetchers of a
// chain share one candidate list, so icon links read from a page are seen by
// the fetchers after it; each hands over to the next when its answer is no icon.

#include <memory>
#include <string>
#include <vector>

#include "platform/http.h"

class FaviconFetcher : public std::enable_shared_from_this<FaviconFetcher> {
 public:
  std::shared_ptr<std::vector<std::string>> Candidates = std::make_shared<std::vector<std::string>>();
  std::size_t Index = 0;
  std::string Host;
  bool Done = false;

  // Sends the request for Candidates[Index].
  void Begin();
  // Hands over to a fetcher for the next candidate, or marks the host failed after the last.
  void TryNext();
  void Event_ContentReceived(const std::string& url, int status, const std::string& content);
  void Event_Error(const std::string& error);

 private:
  std::shared_ptr<platform::HttpConnection> connection_;
};
