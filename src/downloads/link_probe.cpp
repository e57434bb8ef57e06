#include "downloads/link_probe.h"

#include "core/text.h"
#include "platform/crypto.h"
#include "platform/http.h"

namespace {

constexpr int kTimeoutSeconds = 60;
constexpr std::size_t kMaxName = 255;

// Types a tab shows itself; any other type in a 2xx answer is a file.
const char* const kShownTypes[] = {"text/",           "image/",          "application/pdf",
                                   "application/xhtml", "application/json", "application/xml",
                                   "application/javascript"};

// The value of one parameter of a header value ("name=value" or "name=\"value\""), or nothing.
bool Param(const std::string& header, const std::string& name, std::string& value) {
  std::string lower = Text::Lower(header);
  for (std::size_t at = lower.find(name); at != std::string::npos; at = lower.find(name, at + 1)) {
    bool starts = at == 0 || lower[at - 1] == ';' || lower[at - 1] == ' ' || lower[at - 1] == '\t';
    std::size_t eq = lower.find_first_not_of(" \t", at + name.size());
    if (!starts || eq == std::string::npos || lower[eq] != '=') continue;
    std::size_t v = header.find_first_not_of(" \t", eq + 1);
    if (v == std::string::npos) return false;
    if (header[v] == '"') {
      value.clear();
      for (std::size_t i = v + 1; i < header.size() && header[i] != '"'; ++i) {
        if (header[i] == '\\' && i + 1 < header.size()) ++i;
        value += header[i];
      }
    } else {
      value = Text::Trim(header.substr(v, header.find(';', v) - v));
    }
    return true;
  }
  return false;
}

}  // namespace

LinkProbe::~LinkProbe() {
  if (connection_) connection_->Cancel();
}

std::string LinkProbe::FileNameOf(const std::string& disposition) {
  std::string name;
  std::string extended;
  // RFC 5987: charset, "'", language, "'", then the percent-encoded name.
  if (Param(disposition, "filename*", extended)) {
    std::size_t quote = extended.find('\'');
    std::size_t second = quote == std::string::npos ? std::string::npos : extended.find('\'', quote + 1);
    if (second != std::string::npos) name = platform::crypto::UrlDecode(extended.substr(second + 1));
  }
  if (name.empty()) Param(disposition, "filename", name);
  // Never a folder: only what follows the last separator.
  if (auto slash = name.find_last_of("/\\"); slash != std::string::npos) name = name.substr(slash + 1);
  if (name.find('\0') != std::string::npos || name == "." || name == "..") return "";
  return Text::LeftChars(name, kMaxName);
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
  v.file_name = FileNameOf(disposition);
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
