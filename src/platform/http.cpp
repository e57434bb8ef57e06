/*
 * Runs HTTP requests asynchronously over one process-wide libsoup session, which holds the cookie
 * jar, the proxy and one extra trusted certificate. Start sends the message; the answer's head
 * goes to on_headers, then the body is read chunk by chunk into memory or, for a 2xx answer with a
 * file path, into that file, each chunk being written before the next is read. The outcome is
 * reported at most once, through on_complete or on_error, and not at all after Cancel. Each GIO
 * callback first claims its reference and clears busy, then checks whether the connection is still
 * active.
 */
#include "platform/http.h"

#include <fcntl.h>
#include <gio/gunixoutputstream.h>
#include <libsoup/soup.h>
#include <strings.h>

#include <cerrno>
#include <cstring>

#include "platform/guard.h"
#include "platform/loop.h"

namespace platform {
namespace {

// A read returns what has arrived, up to this much: on a fast link a large
// chunk keeps the read and file write round trips few (64 KB gave 40 % of curl's
// throughput on a loopback download), and only one chunk is held at a time.
constexpr gsize kChunk = 1024 * 1024;

struct SessionState {
  SoupSession* session = nullptr;
  SoupCookieJar* jar = nullptr;
  GTlsCertificate* trusted = nullptr;  // one more certificate accepted besides the system's
};

// Built on first use and kept for the rest of the process. The jar lives in memory only, so its
// cookies end with the program.
SessionState& Session() {
  static SessionState state = [] {
    SessionState s;
    s.session = soup_session_new();
    s.jar = soup_cookie_jar_new();
    soup_session_add_feature(s.session, SOUP_SESSION_FEATURE(s.jar));
    return s;
  }();
  return state;
}

// Asked when the system's own check has rejected a certificate. Only an exact match with the extra
// certificate is accepted; with none set the rejection stands.
gboolean OnAcceptCertificate(SoupMessage*, GTlsCertificate* presented, GTlsCertificateFlags, gpointer) {
  GTlsCertificate* trusted = Session().trusted;
  return trusted && presented && g_tls_certificate_is_same(trusted, presented);
}

// Compares header names without regard to case. The sizes are compared first because a string_view
// need not end in NUL, and strncasecmp must not read past either one.
bool SameName(std::string_view a, std::string_view b) {
  return a.size() == b.size() && strncasecmp(a.data(), b.data(), a.size()) == 0;
}

std::string ErrorText(const GError* error) {
  return error && error->message ? error->message : "unknown error";
}

}  // namespace

namespace {

// Up to 18 decimal digits (no sign), or -1.
std::int64_t Digits(std::string_view text) {
  // Eighteen digits stay below the 64-bit limit of about 9.2e18, so the multiplication below
  // cannot overflow. A longer number counts as malformed.
  if (text.empty() || text.size() > 18) return -1;
  std::int64_t n = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return -1;
    n = n * 10 + (c - '0');
  }
  return n;
}

std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

}  // namespace

ContentRange ParseContentRange(std::string_view value) {
  std::string_view text = Trimmed(value);
  if (text.size() < 6 || !SameName(text.substr(0, 6), "bytes ")) return {};
  text = Trimmed(text.substr(6));
  const std::size_t dash = text.find('-'), slash = text.find('/');
  if (dash == std::string_view::npos || slash == std::string_view::npos || dash > slash) return {};
  ContentRange range;
  range.first = Digits(text.substr(0, dash));
  range.last = Digits(text.substr(dash + 1, slash - dash - 1));
  const std::string_view length = text.substr(slash + 1);
  range.length = length == "*" ? -1 : Digits(length);
  // Length is -1 both for "*" and for bad digits, so the text is looked at again to tell them
  // apart. last is inclusive and must lie below a known length: "0-199/200" fits, "0-200/200" does
  // not.
  const bool fits = range.first >= 0 && range.last >= range.first &&
                    (length == "*" || (range.length >= 0 && range.last < range.length));
  return fits ? range : ContentRange{};
}

// ---- headers ----

void HttpHeaders::Add(std::string name, std::string value) {
  // Repeated names stay separate entries in the order added; Get returns the first of them and
  // GetAll returns them all.
  all_.emplace_back(std::move(name), std::move(value));
}

std::optional<std::string> HttpHeaders::Get(std::string_view name) const {
  for (const auto& [n, v] : all_)
    if (SameName(n, name)) return v;
  return std::nullopt;
}

std::vector<std::string> HttpHeaders::GetAll(std::string_view name) const {
  std::vector<std::string> out;
  for (const auto& [n, v] : all_)
    if (SameName(n, name)) out.push_back(v);
  return out;
}

// ---- one connection ----
//
// Every GIO operation in flight holds a strong reference to its connection
// (a heap-held shared_ptr as user data), so the connection lives until the
// last callback has come back, whatever the owner does with its handle. At
// most one operation is in flight at a time (busy).

using Ref = std::shared_ptr<HttpConnection>;

struct HttpConnection::Io {
  // A plain pointer, since the connection owns this Io; a shared_ptr here would be a cycle that
  // keeps both alive for good.
  HttpConnection* owner = nullptr;
  HttpRequest request;
  HttpHandlers handlers;
  // True until the request completes, fails or is cancelled. It goes false before the final
  // handler runs, so a late callback or a second failure reports nothing more.
  bool active = true;
  // While true, a GIO callback is still due and the streams must stay open for it.
  bool busy = false;
  SoupMessage* msg = nullptr;
  GCancellable* cancellable = g_cancellable_new();
  GInputStream* in = nullptr;
  GOutputStream* out = nullptr;
  GBytes* writing = nullptr;  // the chunk being written to the file
  OneShotTimer timeout;
  HttpResponseHead head;
  // The total handed to on_progress; -1 when it is not known.
  std::int64_t progress_total = -1;
  // Counts the bytes of this response only, not what an appended file held before.
  std::int64_t received = 0;
  std::string body;

  // No operation can be in flight here, because each one holds a reference to the connection.
  // Cancelling first lets the input stream close without reading the rest of the body.
  ~Io() {
    active = false;
    g_cancellable_cancel(cancellable);
    ReleaseStreams();
    if (writing) g_bytes_unref(writing);
    if (msg) g_object_unref(msg);
    g_object_unref(cancellable);
  }

  // Puts a new strong reference on the heap as user data for one async call. Its callback must
  // pass it to Take exactly once: without that the connection would leak, and a second Take would
  // free it twice.
  gpointer Hold() { return new Ref(owner->shared_from_this()); }
  static Ref Take(gpointer data) {
    // The unique_ptr deletes the heap copy while the returned Ref keeps the connection alive to
    // the end of the callback, even if a handler drops the owner's last handle.
    std::unique_ptr<Ref> ref(static_cast<Ref*>(data));
    return *ref;
  }

  // Closes what is open. The cancellable is cancelled by then, so closing a
  // half-read body never waits for the rest: libsoup drops the connection.
  void ReleaseStreams() {
    if (in) {
      g_input_stream_close(in, cancellable, nullptr);
      g_object_unref(in);
      in = nullptr;
    }
    if (out) {
      // Closed without the cancellable, which may already be cancelled.
      g_output_stream_close(out, nullptr, nullptr);
      g_object_unref(out);
      out = nullptr;
    }
  }

  void Stop() {
    active = false;
    timeout.Cancel();
    g_cancellable_cancel(cancellable);
    // GIO refuses to close a stream with an operation pending. When busy, the cancelled
    // operation's callback finds active false and releases the streams itself.
    if (!busy) ReleaseStreams();
  }

  void Fail(std::string message, bool timed_out = false, bool cancelled = false, bool too_large = false,
            bool certificate = false) {
    if (!active) return;
    Stop();
    // The handler is moved out and the others are dropped before the call. What they captured is
    // released, and the running handler stays valid even if it calls Cancel.
    auto handler = std::move(handlers.on_error);
    handlers = {};
    if (handler)
      Guard("http error handler",
            [&] { handler(HttpError{std::move(message), timed_out, cancelled, too_large, certificate}); });
  }

  void FailWith(const GError* error) {
    // Cancellation and a rejected certificate get flags of their own, so the owner can tell them
    // from other failures without reading the message.
    bool cancelled = g_error_matches(error, G_IO_ERROR, G_IO_ERROR_CANCELLED);
    bool certificate = g_error_matches(error, G_TLS_ERROR, G_TLS_ERROR_BAD_CERTIFICATE);
    Fail(cancelled ? "the request was cancelled" : ErrorText(error), false, cancelled, false, certificate);
  }

  void Complete() {
    if (!active) return;
    active = false;
    timeout.Cancel();
    HttpResult result;
    result.status = head.status;
    result.head = head;
    // A file path is reported only when the body went to the file, which takes a 2xx status. The
    // text of a 404, say, arrives in body even if a file was asked for.
    if (request.file_path.empty() || head.status < 200 || head.status > 299)
      result.body = std::move(body);
    else
      result.file_path = request.file_path;
    auto handler = std::move(handlers.on_complete);
    handlers = {};
    if (handler) Guard("http complete handler", [&] { handler(result); });
  }

  void Begin() {
    msg = soup_message_new(request.method.c_str(), request.url.c_str());
    if (!msg) {
      // Start has not returned yet, so the owner has no handle; reporting now would call on_error
      // too early.
      FailLater("malformed URL");
      return;
    }
    if (!request.follow_redirects) soup_message_add_flags(msg, SOUP_MESSAGE_NO_REDIRECT);
    // Connected only if an extra certificate is set by now. Setting the first one later does not
    // affect requests already begun.
    if (Session().trusted) g_signal_connect(msg, "accept-certificate", G_CALLBACK(OnAcceptCertificate), nullptr);
    if (!request.decode_content) soup_message_disable_feature(msg, SOUP_TYPE_CONTENT_DECODER);
    if (!request.use_cookies) soup_message_disable_feature(msg, SOUP_TYPE_COOKIE_JAR);
    SoupMessageHeaders* headers = soup_message_get_request_headers(msg);
    for (const auto& [name, value] : request.headers)
      soup_message_headers_append(headers, name.c_str(), value.c_str());
    if (soup_message_headers_get_one(headers, "Cookie")) {
      // A Cookie header set by hand is the one sent: the session's jar stays out.
      soup_message_disable_feature(msg, SOUP_TYPE_COOKIE_JAR);
      GUri* uri = soup_message_get_uri(msg);
      // The redirect handler receives only the message, so the first host and scheme are stored on
      // it. The host is copied because a redirect replaces the message's URI.
      g_object_set_data_full(G_OBJECT(msg), "dorv-first-host", g_strdup(g_uri_get_host(uri)), g_free);
      if (g_ascii_strcasecmp(g_uri_get_scheme(uri), "https") == 0)
        g_object_set_data(G_OBJECT(msg), "dorv-first-https", GINT_TO_POINTER(1));
      g_signal_connect(msg, "restarted", G_CALLBACK(OnRestarted), nullptr);
    }
    if (request.body) {
      // g_bytes_new copies the body and the message takes its own reference, so ours can be
      // released at once.
      GBytes* bytes = g_bytes_new(request.body->data(), request.body->size());
      soup_message_set_request_body_from_bytes(msg, request.body_content_type.c_str(), bytes);
      g_bytes_unref(bytes);
    }
    StartTimeout();
    busy = true;
    soup_session_send_async(Session().session, msg, G_PRIORITY_DEFAULT, cancellable, OnSent, Hold());
  }

  void StartTimeout() {
    // Zero or a negative value means no time limit. Otherwise the limit covers the whole request,
    // unless timeout_is_idle starts it afresh with each chunk that arrives.
    if (request.timeout_seconds <= 0) return;
    // A weak reference, so that a waiting timer does not keep an abandoned connection alive.
    // Locking it holds the connection while Fail runs.
    std::weak_ptr<HttpConnection> weak = owner->weak_from_this();
    timeout.Start(request.timeout_seconds * 1000, [weak] {
      if (auto self = weak.lock()) self->io_->Fail("the server did not answer in time", true);
    });
  }

  // A redirect: cookies and credentials set by hand were meant for the first
  // host only, never for another host nor for plain http.
  static void OnRestarted(SoupMessage* msg, gpointer) {
    Guard("http redirect", [&] { DropHandSetCredentials(msg); });
  }

  static void DropHandSetCredentials(SoupMessage* msg) {
    GUri* now = soup_message_get_uri(msg);
    const char* first_host = static_cast<const char*>(g_object_get_data(G_OBJECT(msg), "dorv-first-host"));
    bool first_https = g_object_get_data(G_OBJECT(msg), "dorv-first-https") != nullptr;
    const char* host = now ? g_uri_get_host(now) : nullptr;
    const char* scheme = now ? g_uri_get_scheme(now) : nullptr;
    bool https = scheme && g_ascii_strcasecmp(scheme, "https") == 0;
    // Headers stay for the same host unless https has become http. From https on a.example,
    // another https page there keeps them, while http on a.example or any page on b.example drops
    // them. A URI without a host drops them too.
    if (first_host && host && g_ascii_strcasecmp(first_host, host) == 0 && (https || !first_https)) return;
    SoupMessageHeaders* headers = soup_message_get_request_headers(msg);
    soup_message_headers_remove(headers, "Cookie");
    soup_message_headers_remove(headers, "Authorization");
  }

  // Reports a failure on a later turn of the loop, never inside Start.
  void FailLater(std::string message) {
    struct Later {
      Ref ref;
      std::string message;
    };
    g_idle_add_full(
        G_PRIORITY_DEFAULT,
        [](gpointer data) -> gboolean {
          auto* later = static_cast<Later*>(data);
          Guard("http request", [&] { later->ref->io_->Fail(later->message); });
          return G_SOURCE_REMOVE;
        },
        new Later{owner->shared_from_this(), std::move(message)},
        [](gpointer data) { delete static_cast<Later*>(data); });
  }

  static void OnSent(GObject*, GAsyncResult* result, gpointer data) {
    Ref ref = Take(data);
    Io& io = *ref->io_;
    io.busy = false;
    GError* error = nullptr;
    GInputStream* stream = soup_session_send_finish(Session().session, result, &error);
    // Exceptions must not pass through GLib's C frames. Guard stops them, so the error below is
    // freed in every case.
    Guard("http response", [&] { io.Sent(stream, error); });
    g_clear_error(&error);
  }

  void Sent(GInputStream* stream, GError* error) {
    in = stream;  // owned from here on
    // Cancelled or timed out while the send was pending. A stream may have arrived all the same
    // and has to be closed here.
    if (!active) {
      ReleaseStreams();
      return;
    }
    if (!stream) {
      FailWith(error);
      return;
    }
    ReadHead();
    auto on_headers = handlers.on_headers;  // a copy: the handler may cancel, which drops handlers
    if (on_headers) Guard("http headers handler", [&] { on_headers(head); });
    // The handler may have cancelled. Leaving before OpenFile keeps an existing file untouched in
    // that case.
    if (!active) return;
    // An error answer, such as a 416 to a resumed download, goes to memory and leaves the partial
    // file as it is.
    if (!request.file_path.empty() && head.status >= 200 && head.status <= 299 && !OpenFile()) return;
    ReadNext();
  }

  void ReadHead() {
    head.status = static_cast<int>(soup_message_get_status(msg));
    if (const char* reason = soup_message_get_reason_phrase(msg)) head.reason = reason;
    SoupMessageHeaders* headers = soup_message_get_response_headers(msg);
    soup_message_headers_foreach(
        headers,
        [](const char* name, const char* value, gpointer data) {
          static_cast<HttpHeaders*>(data)->Add(name, value);
        },
        &head.headers);
    // After redirects the message holds the last URI, so this is the address that really answered.
    char* url = g_uri_to_string(soup_message_get_uri(msg));
    head.final_url = url ? url : "";
    g_free(url);
    if (soup_message_headers_get_encoding(headers) == SOUP_ENCODING_CONTENT_LENGTH)
      head.content_length = soup_message_headers_get_content_length(headers);
    // A coded body is decoded on the way in, so its length says nothing about
    // the bytes we count.
    auto coding = head.headers.Get("Content-Encoding");
    bool decoded = request.decode_content && coding && !SameName(*coding, "identity");
    // With a gzip body of 1000 bytes that unpacks to 5000, received would run past a total of
    // 1000, so the total is given as unknown.
    progress_total = decoded ? -1 : head.content_length;
  }

  bool OpenFile() {
    // Only a 206 is the range asked for; any other 2xx is the whole body again.
    const bool tail = request.append && head.status == 206;
    int flags = O_WRONLY | O_CREAT | O_CLOEXEC | (tail ? O_APPEND : O_TRUNC);
    int fd = open(request.file_path.c_str(), flags, 0666);
    if (fd < 0) {
      Fail(std::string("could not open the file: ") + std::strerror(errno));
      return false;
    }
    // TRUE hands the descriptor to the stream, which closes it.
    out = g_unix_output_stream_new(fd, TRUE);
    return true;
  }

  void ReadNext() {
    busy = true;
    // busy is set before this call so that a Cancel in the meantime leaves the stream to OnRead.
    // Each read is started from the end of the previous step, which keeps chunks in order.
    g_input_stream_read_bytes_async(in, kChunk, G_PRIORITY_DEFAULT, cancellable, OnRead, Hold());
  }

  static void OnRead(GObject*, GAsyncResult* result, gpointer data) {
    Ref ref = Take(data);
    Io& io = *ref->io_;
    io.busy = false;
    GError* error = nullptr;
    GBytes* bytes = g_input_stream_read_bytes_finish(io.in, result, &error);
    Guard("http body", [&] { io.Read(bytes, error); });
    if (bytes) g_bytes_unref(bytes);
    g_clear_error(&error);
  }

  void Read(GBytes* bytes, GError* error) {
    if (!active) {
      ReleaseStreams();
      return;
    }
    if (!bytes) {
      FailWith(error);
      return;
    }
    gsize size = 0;
    const char* data = static_cast<const char*>(g_bytes_get_data(bytes, &size));
    // An empty chunk is the end of the body. The input is closed first, then the file if there is
    // one, and only then is the request complete.
    if (size == 0) {
      busy = true;
      g_input_stream_close_async(in, G_PRIORITY_DEFAULT, cancellable, OnInputClosed, Hold());
      return;
    }
    received += static_cast<std::int64_t>(size);
    if (request.timeout_is_idle) StartTimeout();
    if (out) {
      // The async write uses the chunk's memory without copying it, and OnRead drops its own
      // reference on return. This one keeps the data valid until OnWritten.
      writing = g_bytes_ref(bytes);
      busy = true;
      g_output_stream_write_all_async(out, data, size, G_PRIORITY_DEFAULT, cancellable, OnWritten, Hold());
      return;
    }
    body.append(data, size);
    // Checked after appending, so body can pass the limit by up to one chunk before the request
    // fails. Zero means no limit, and bodies written to a file are not checked.
    if (request.max_memory_bytes > 0 && body.size() > request.max_memory_bytes) {
      Fail("the response is too large", false, false, true);
      return;
    }
    Progress();
  }

  static void OnWritten(GObject*, GAsyncResult* result, gpointer data) {
    Ref ref = Take(data);
    Io& io = *ref->io_;
    // Cleared before Fail can run, so that Stop closes the streams now; no further callback would
    // do it.
    io.busy = false;
    g_bytes_unref(io.writing);
    io.writing = nullptr;
    GError* error = nullptr;
    gboolean ok = g_output_stream_write_all_finish(io.out, result, nullptr, &error);
    Guard("http body", [&] {
      if (!io.active)
        io.ReleaseStreams();
      else if (!ok)
        io.Fail("could not write the file: " + ErrorText(error));
      else
        io.Progress();
    });
    g_clear_error(&error);
  }

  // Reports progress, then reads on unless the handler cancelled.
  void Progress() {
    // A copy, because Cancel inside the handler clears handlers and would destroy the function
    // while it runs.
    auto on_progress = handlers.on_progress;
    if (on_progress) Guard("http progress handler", [&] { on_progress(received, progress_total); });
    if (active) ReadNext();
  }

  static void OnInputClosed(GObject*, GAsyncResult* result, gpointer data) {
    Ref ref = Take(data);
    Io& io = *ref->io_;
    io.busy = false;
    // The result is ignored: the whole body has been read by now.
    g_input_stream_close_finish(io.in, result, nullptr);
    g_object_unref(io.in);
    io.in = nullptr;
    Guard("http body", [&] {
      if (!io.active) {
        io.ReleaseStreams();
      } else if (io.out) {
        io.busy = true;
        // Some write errors appear only when a file is closed, so success is not reported until
        // this close has finished.
        g_output_stream_close_async(io.out, G_PRIORITY_DEFAULT, io.cancellable, OnOutputClosed, io.Hold());
      } else {
        io.Complete();
      }
    });
  }

  static void OnOutputClosed(GObject*, GAsyncResult* result, gpointer data) {
    Ref ref = Take(data);
    Io& io = *ref->io_;
    io.busy = false;
    GError* error = nullptr;
    gboolean ok = g_output_stream_close_finish(io.out, result, &error);
    g_object_unref(io.out);
    io.out = nullptr;
    // Needs no check of active: both streams are released by now, and Fail and Complete do nothing
    // on an inactive connection.
    Guard("http body", [&] {
      if (!ok)
        io.Fail("could not write the file: " + ErrorText(error));
      else
        io.Complete();
    });
    g_clear_error(&error);
  }
};

HttpConnection::HttpConnection(HttpRequest request, HttpHandlers handlers) : io_(std::make_unique<Io>()) {
  io_->owner = this;
  io_->request = std::move(request);
  io_->handlers = std::move(handlers);
}

// Defined here, where Io is a complete type, as the unique_ptr needs for deleting it.
HttpConnection::~HttpConnection() = default;

std::shared_ptr<HttpConnection> HttpConnection::Start(HttpRequest request, HttpHandlers handlers) {
  std::shared_ptr<HttpConnection> connection(new HttpConnection(std::move(request), std::move(handlers)));
  // Begin cannot run in the constructor: shared_from_this works only once a shared_ptr owns the
  // connection.
  connection->io_->Begin();
  return connection;
}

// Ends the request without calling any handler and releases what the handlers captured. It does
// nothing once the request has ended, and may be called from inside a handler.
void HttpConnection::Cancel() {
  if (!io_->active) return;
  io_->Stop();
  io_->handlers = {};
}

bool HttpConnection::Active() const { return io_->active; }

// ---- the session ----

namespace http_session {

void SetUserAgent(const std::string& user_agent) {
  soup_session_set_user_agent(Session().session, user_agent.c_str());
}

std::string UserAgent() {
  const char* ua = soup_session_get_user_agent(Session().session);
  return ua ? ua : "";
}

namespace {

// Deletes the cookies that keep(cookie) says to drop.
template <class Pred>
void DeleteCookies(Pred drop) {
  SoupCookieJar* jar = Session().jar;
  // The jar returns a list of copies, so deleting from the jar does not disturb the loop. List and
  // copies are freed afterwards.
  GSList* all = soup_cookie_jar_all_cookies(jar);
  for (GSList* it = all; it; it = it->next) {
    auto* cookie = static_cast<SoupCookie*>(it->data);
    if (drop(cookie)) soup_cookie_jar_delete_cookie(jar, cookie);
  }
  g_slist_free_full(all, reinterpret_cast<GDestroyNotify>(soup_cookie_free));
}

}  // namespace

void ClearAllCookies() {
  DeleteCookies([](SoupCookie*) { return true; });
}

void ClearCookiesForHost(const std::string& host) {
  DeleteCookies([&](SoupCookie* cookie) { return soup_cookie_domain_matches(cookie, host.c_str()); });
}

std::size_t CookieCount() {
  GSList* all = soup_cookie_jar_all_cookies(Session().jar);
  std::size_t n = g_slist_length(all);
  g_slist_free_full(all, reinterpret_cast<GDestroyNotify>(soup_cookie_free));
  return n;
}

void UseProxy(const std::string& proxy_url) {
  // An empty URL sets no resolver at all, so connections go direct, without the system's proxy
  // settings. The session keeps its own reference to a new resolver.
  GProxyResolver* resolver = proxy_url.empty() ? nullptr : g_simple_proxy_resolver_new(proxy_url.c_str(), nullptr);
  soup_session_set_proxy_resolver(Session().session, resolver);
  if (resolver) g_object_unref(resolver);
}

bool TrustCertificate(const std::string& pem) {
  SessionState& s = Session();
  if (s.trusted) g_object_unref(s.trusted);
  // The previous certificate is dropped before the new one is parsed, so a PEM that cannot be read
  // returns false and leaves no extra certificate. An empty PEM just removes it.
  s.trusted = nullptr;
  if (pem.empty()) return true;
  GError* error = nullptr;
  s.trusted = g_tls_certificate_new_from_pem(pem.c_str(), static_cast<gssize>(pem.size()), &error);
  g_clear_error(&error);
  return s.trusted != nullptr;
}

std::string CookieHeaderFor(const std::string& url) {
  GUri* uri = g_uri_parse(url.c_str(), static_cast<GUriFlags>(SOUP_HTTP_URI_FLAGS), nullptr);
  if (!uri) return "";
  // TRUE asks for the cookies as an HTTP request would carry them, HttpOnly ones included. Null,
  // when none apply, becomes an empty string, as does a URL that cannot be parsed.
  char* header = soup_cookie_jar_get_cookies(Session().jar, uri, TRUE);
  g_uri_unref(uri);
  std::string out = header ? header : "";
  g_free(header);
  return out;
}

}  // namespace http_session
}  // namespace platform
