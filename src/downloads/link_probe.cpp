#include "downloads/link_probe.h"

#include "core/text.h"
#include "downloads/download_manager.h"
#include "platform/http.h"

namespace {

constexpr int kTimeoutSeconds = 60;

// Types a tab shows itself; any other type in a 2xx answer is a file.
const char* const kShownTypes[] = {"text/",           "image/",          "application/pdf",
                                   "application/xhtml", "application/json", "application/xml",
                                   "application/javascript"};

}  // namespace

LinkProbe::~LinkProbe() {
  if (connection_) connection_->Cancel();
}

LinkProbe::Verdict LinkProbe::Judge(int status, const platform::HttpHeaders& headers) {
  Verdict v;
  std::string disposition = headers.Get("Content-Disposition").value_or("");
  std::string type = Text::Trim(headers.Get("Content-Type").value_or(""));
  if (Text::ContainsNoCase(disposition, "attachment")) {
    v.download = true;
  } else if (status >= 200 && status <= 299 && !type.empty()) {
    v.download = true;
    for (const char* shown : kShownTypes)
      if (Text::StartsWithNoCase(type, shown)) v.download = false;
  }
  v.file_name = DownloadManager::FileNameFromDisposition(disposition);
  return v;
}

void LinkProbe::Start() {
  platform::HttpRequest request;
  request.url = TargetURL;
  request.timeout_seconds = kTimeoutSeconds;
  // Only the page's cookies, handed in, go out; an answer's cookies are not kept.
  request.use_cookies = false;
  // The platform's client drops a hand-set Cookie header on a redirect to another host.
  if (!CookieHeader.empty() && !Preflight) request.headers.emplace_back("Cookie", CookieHeader);
  platform::HttpHandlers handlers;
  // The connection is cancelled with this probe, so no handler outlives it.
  handlers.on_headers = [this](const platform::HttpResponseHead& head) {
    connection_->Cancel();  // the body is never read
    FinalURL = head.final_url;
    Report(true, Judge(head.status, head.headers));
  };
  handlers.on_error = [this](const platform::HttpError&) { Report(false, {}); };
  connection_ = platform::HttpConnection::Start(std::move(request), std::move(handlers));
}

// The owner may destroy the probe while it hears the report: nothing after it.
void LinkProbe::Report(bool answered, const Verdict& verdict) {
  if (done_ || !Owner) return;
  done_ = true;
  if (Preflight)
    Owner->PreflightFinished(this, answered ? FinalURL : std::string(), answered);
  else
    Owner->ProbeFinished(this, answered && verdict.download, answered ? verdict.file_name : "", answered);
}
