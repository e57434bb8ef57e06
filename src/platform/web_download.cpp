/*
 * Follows a WebKit download from its start to its end and gives the caller one shared handle for
 * it. Watch connects the signals and parks the handle in Waiting(); the answer's arrival moves it
 * to hand_over, whose receiver then calls SetDestination or lets it go. WebKit fills a hidden file
 * while a timer looks for it to give it the caller's name as well, and the finish removes the
 * hidden name. Finish, failure and cancel all go through Impl::End, so whichever comes first
 * silences the others.
 */
#include "platform/web_download.h"

#include <filesystem>
#include <map>

#include "platform/files.h"
#include "platform/gobject_ref.h"
#include "platform/guard.h"
#include "platform/loop.h"
#include "platform/web_download_native.h"

namespace platform {

struct WebDownload::Impl {
  // Weak, since a strong pointer here would keep the handle alive through its own Impl, and the
  // destructor's Cancel would never run.
  std::weak_ptr<WebDownload> self;
  GRef<WebKitDownload> download;
  SignalSet signals;
  bool ended = false;
  std::function<void(std::shared_ptr<WebDownload>)> hand_over;
  // WebKit writes into a file of its own, which it deletes on a failure or a
  // cancel; the caller's file is a second name of it from the moment it
  // appears (looked for often: WebKit tells of bytes only later, and the
  // desktop's folder watch holds news of a new file back for a while).
  std::string path;
  std::string webkit_path;
  bool linked = false;
  TimerId look = 0;
  void StopWatch() {
    CancelTimer(look);
    look = 0;
  }
  // No handler runs after the end, whichever way it came.
  void End() {
    ended = true;
    signals.DisconnectAll();
    StopWatch();
  }
};

namespace {

std::string Text(const char* s) { return s ? s : ""; }

constexpr int kLookForWebKitFileMs = 10;

// WebKit's file beside the caller's, hidden; WebKit fills "<it>.wkdownload"
// and moves that onto it at the end.
std::string WebKitPathFor(const std::string& path) {
  const std::filesystem::path p(path);
  // In the same folder, so that both names lie side by side: /tmp/dl/a.zip gives
  // /tmp/dl/.a.zip.wk, and WebKit fills /tmp/dl/.a.zip.wk.wkdownload.
  return (p.parent_path() / ("." + p.filename().string() + ".wk")).string();
}

void LinkWhatArrived(WebDownload::Impl& impl) {
  if (impl.linked || impl.path.empty() || impl.ended) return;
  impl.linked = files::LinkInPlaceOf(impl.webkit_path + ".wkdownload", impl.path);
  if (impl.linked) impl.StopWatch();
}

void WatchFolder(WebDownload::Impl& impl) {
  // The timer borrows impl. That holds because End stops it, and the destructor's Cancel ends a
  // transfer still running.
  impl.look = CallEvery(kLookForWebKitFileMs, [&impl] { LinkWhatArrived(impl); });
}

// Downloads whose answer has not come yet: WebKit holds no handle of ours.
std::map<WebKitDownload*, std::shared_ptr<WebDownload>>& Waiting() {
  static std::map<WebKitDownload*, std::shared_ptr<WebDownload>> waiting;
  return waiting;
}

// Takes the handle out of the map, so only the first call for a download gets it; later ones get
// null.
std::shared_ptr<WebDownload> Release(WebKitDownload* download) {
  auto& waiting = Waiting();
  auto it = waiting.find(download);
  if (it == waiting.end()) return nullptr;
  std::shared_ptr<WebDownload> handle = std::move(it->second);
  waiting.erase(it);
  return handle;
}

}  // namespace

struct WebDownloadEvents {
  // The strong pointer keeps the object alive for the whole signal handler, even if the caller's
  // function drops its last handle. It is null once destruction has begun.
  static std::shared_ptr<WebDownload> Self(gpointer data) {
    return static_cast<WebDownload::Impl*>(data)->self.lock();
  }

  static gboolean OnDecideDestination(WebKitDownload* download, gchar* suggested, gpointer data) {
    auto self = Self(data);
    if (!self) return FALSE;
    self->suggested_name_ = Text(suggested);
    // From here the map no longer holds the handle. If hand_over keeps no copy, the last one goes
    // when this function returns, and the destructor cancels the transfer.
    std::shared_ptr<WebDownload> handle = Release(download);
    auto hand_over = std::move(self->impl_->hand_over);
    if (handle && hand_over) Guard("WebDownload::HandOver", [&] { hand_over(handle); });
    // TRUE: the destination comes later, from SetDestination, or never (a cancel).
    return TRUE;
  }

  static void OnReceivedData(WebKitDownload* download, guint64, gpointer data) {
    auto self = Self(data);
    if (!self || self->impl_->ended) return;
    auto handler = self->OnProgress;
    if (!handler) return;
    // A length of 0 counts as not announced: the handler then sees -1, while 5000 is passed on as
    // 5000.
    std::int64_t total = -1;
    if (WebKitURIResponse* response = webkit_download_get_response(download)) {
      guint64 length = webkit_uri_response_get_content_length(response);
      if (length > 0) total = static_cast<std::int64_t>(length);
    }
    auto received = static_cast<std::int64_t>(webkit_download_get_received_data_length(download));
    Guard("WebDownload::OnProgress", [&] { handler(received, total); });
  }

  static void OnFinished(WebKitDownload* download, gpointer data) {
    // Taken before Release, whose result is thrown away here: without self, that could destroy the
    // object in the middle of the handler.
    auto self = Self(data);
    Release(download);
    if (!self || self->impl_->ended) return;
    self->impl_->End();
    // WebKit's file now holds the whole answer: the caller's name takes it.
    WebDownload::Impl& impl = *self->impl_;
    // A short transfer can end before the first look at 10 ms, so the link is tried once more, now
    // on the final name without .wkdownload. LinkWhatArrived would refuse, as ended is already
    // set.
    if (!impl.linked && !impl.path.empty()) impl.linked = files::LinkInPlaceOf(impl.webkit_path, impl.path);
    // With two names on the same bytes, deleting the hidden one leaves the caller's file whole.
    // Without a link, the hidden file itself is moved there.
    if (impl.linked)
      files::Delete(impl.webkit_path);
    else
      files::Move(impl.webkit_path, impl.path);
    auto handler = self->OnFinished;
    if (handler) Guard("WebDownload::OnFinished", handler);
  }

  static void OnFailed(WebKitDownload* download, GError* error, gpointer data) {
    auto self = Self(data);
    Release(download);
    if (!self || self->impl_->ended) return;
    // WebKit sends "finished" after "failed": the end is the failure.
    self->impl_->End();
    std::string message = error && error->message ? error->message : "download failed";
    auto handler = self->OnFailed;
    if (handler) Guard("WebDownload::OnFailed", [&] { handler(message); });
  }
};

WebDownload::WebDownload() : impl_(std::make_unique<Impl>()) {}

WebDownload::~WebDownload() { Cancel(); }

void WebDownloadAccess::Watch(WebKitDownload* download,
                              std::function<void(std::shared_ptr<WebDownload>)> hand_over) {
  std::shared_ptr<WebDownload> handle(new WebDownload());
  WebDownload::Impl& impl = *handle->impl_;
  impl.self = handle;
  impl.download = GRef<WebKitDownload>::Retain(download);
  impl.hand_over = std::move(hand_over);
  // The address of impl stays valid when the handle moves, as Impl lives on the heap. End
  // disconnects these handlers before it is freed.
  impl.signals.Connect(download, "decide-destination", G_CALLBACK(WebDownloadEvents::OnDecideDestination),
                       &impl);
  impl.signals.Connect(download, "received-data", G_CALLBACK(WebDownloadEvents::OnReceivedData), &impl);
  impl.signals.Connect(download, "finished", G_CALLBACK(WebDownloadEvents::OnFinished), &impl);
  impl.signals.Connect(download, "failed", G_CALLBACK(WebDownloadEvents::OnFailed), &impl);
  Waiting()[download] = std::move(handle);
}

std::string WebDownload::RequestURL() const {
  WebKitURIRequest* request = webkit_download_get_request(impl_->download.get());
  return request ? Text(webkit_uri_request_get_uri(request)) : "";
}

std::string WebDownload::RequestMethod() const {
  WebKitURIRequest* request = webkit_download_get_request(impl_->download.get());
  std::string method = request ? Text(webkit_uri_request_get_http_method(request)) : "";
  return method.empty() ? "GET" : method;
}

std::string WebDownload::URL() const {
  WebKitURIResponse* response = webkit_download_get_response(impl_->download.get());
  std::string url = response ? Text(webkit_uri_response_get_uri(response)) : "";
  return url.empty() ? RequestURL() : url;
}

int WebDownload::Status() const {
  WebKitURIResponse* response = webkit_download_get_response(impl_->download.get());
  return response ? static_cast<int>(webkit_uri_response_get_status_code(response)) : 0;
}

HttpHeaders WebDownload::Headers() const {
  HttpHeaders out;
  WebKitURIResponse* response = webkit_download_get_response(impl_->download.get());
  SoupMessageHeaders* headers = response ? webkit_uri_response_get_http_headers(response) : nullptr;
  if (!headers) return out;
  // A header sent twice is visited twice, once for each value.
  SoupMessageHeadersIter it;
  soup_message_headers_iter_init(&it, headers);
  const char* name = nullptr;
  const char* value = nullptr;
  while (soup_message_headers_iter_next(&it, &name, &value)) out.Add(Text(name), Text(value));
  return out;
}

std::string WebDownload::MimeType() const {
  WebKitURIResponse* response = webkit_download_get_response(impl_->download.get());
  return response ? Text(webkit_uri_response_get_mime_type(response)) : "";
}

std::string WebDownload::AnswerName() const {
  WebKitURIResponse* response = webkit_download_get_response(impl_->download.get());
  return response ? Text(webkit_uri_response_get_suggested_filename(response)) : "";
}

void WebDownload::SetDestination(const std::string& path) {
  if (impl_->ended) return;
  GError* error = nullptr;
  impl_->path = path;
  impl_->webkit_path = WebKitPathFor(path);
  // Fails for a path that is not absolute: a.zip gives .a.zip.wk, which has no file URI.
  char* uri = g_filename_to_uri(impl_->webkit_path.c_str(), nullptr, &error);
  if (!uri) {
    std::string message = error ? error->message : "bad destination";
    if (error) g_error_free(error);
    // Cancel silences WebKit's signals, so the failure is told by calling OnFailed directly.
    Cancel();
    auto handler = OnFailed;
    if (handler) Guard("WebDownload::OnFailed", [&] { handler(message); });
    return;
  }
  // The name was chosen free by the caller; a file that appeared meanwhile is replaced.
  webkit_download_set_allow_overwrite(impl_->download.get(), TRUE);
  // The looking starts before WebKit learns the destination; both paths are set by now, as
  // LinkWhatArrived needs them.
  WatchFolder(*impl_);
  webkit_download_set_destination(impl_->download.get(), uri);
  g_free(uri);
}

void WebDownload::Cancel() {
  if (impl_->ended) return;
  // End comes first: WebKit answers a cancel with signals of its own, which then find no handler
  // connected.
  impl_->End();
  Release(impl_->download.get());
  if (impl_->download) webkit_download_cancel(impl_->download.get());
}

bool WebDownload::Ended() const { return impl_->ended; }

// Works from the path alone, without a download object. A missing file is passed over, and so is a
// symbolic link, since symlink_status does not follow it. The file at path itself is not touched.
void WebDownload::RemoveLeftovers(const std::string& path) {
  if (path.empty()) return;
  const std::string own = WebKitPathFor(path);
  for (const std::string& file : {own + ".wkdownload", own}) {
    std::error_code error;
    // Files only: a folder of that name is none of WebKit's.
    if (std::filesystem::is_regular_file(std::filesystem::symlink_status(file, error)))
      std::filesystem::remove(file, error);
  }
}

}  // namespace platform
