#pragma once
// One download of this run: an HTTP request whose body goes into a partial
// file next to its final place, renamed at completion. A stopped or failed
// download resumes with a range request whose bytes go onto the end of the
// partial file as they arrive.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

namespace platform {
class HttpConnection;
class HttpHeaders;
class WebDownload;
}  // namespace platform

class DownloadItem : public std::enable_shared_from_this<DownloadItem> {
 public:
  DownloadItem() = default;
  ~DownloadItem();
  DownloadItem(const DownloadItem&) = delete;
  DownloadItem& operator=(const DownloadItem&) = delete;

  std::string FileName;      // shown; the final file's name once completed
  std::string FinalName;     // the name the partial file takes at completion
  std::string CookieHeader;  // emptied once an answer comes from another address
  double LastProgressMicro = 0;  // the last progress passed to the launcher
  bool ProgressShown = false;     // the desktop shows the download (launcher, file icon)
  bool MetaSaved = false;  // the partial file's attributes were written (or tried)
  bool Finished = false;   // completed, failed or stopped
  bool NameChosenByUser = false;
  bool NameGiven = false;  // named by the caller (a link's download attribute), not by an address
  std::int64_t Received = 0;
  std::int64_t ResumeOffset = 0;  // the partial file's length when the request resumed it
  std::string ServerExtension;
  std::string ServerName;
  std::string SourceURL;
  bool Stopped = false;
  double StartMicro = 0;
  std::string Status;              // translated
  std::filesystem::path Target;    // the partial file, then the final file
  std::int64_t Total = 0;          // 0 or less while unknown
  std::string Validator;           // the answer's ETag, else its Last-Modified: sent as If-Range
  bool Replayable = true;          // the first request was a GET, which a resume may send again
  bool Private = false;  // started in a private window: listed in private windows only, its file unmarked

  // The first request is the page's own, already answered: its body goes into Target.
  void StartFrom(std::shared_ptr<platform::WebDownload> transfer);

  // Sends the first request.
  void Start();
  void StopDownload();
  void Abort() { StopDownload(); }
  // Finished without having completed, with an address and a partial file.
  bool CanResume() const;
  // Continues from the partial file's length, or from the first byte when it is gone.
  void ResumeDownload();

  void Event_HeadersReceived(const std::string& final_url, int status, const platform::HttpHeaders& headers);
  void Event_ReceivingProgressed(std::int64_t received, std::int64_t total);
  void Event_FileReceived(int status);
  void Event_Error(const std::string& message);

 private:
  void Send(const std::filesystem::path& into, bool ranged);
  // The answer to a range request starts where the partial file ends; else
  // the download starts over from the first byte.
  bool RangeFits(const platform::HttpHeaders& headers) const;
  void StartOver();
  void SaveMetaOnce();
  void SettlePartial();
  void ApplyServerName();
  void FinishPartial();

  std::shared_ptr<platform::HttpConnection> connection_;
  std::shared_ptr<platform::WebDownload> transfer_;  // the page's own request, while it runs
  int answer_status_ = 0;  // of the answer now arriving
};
