/*
 * Runs an HTTP or HTTPS server on a port of this machine through libsoup, answering from handlers
 * registered by path and able to answer late, never, in slow pieces or with a body cut short.
 * OnRequest is the way in: it records the request, tries it as a CONNECT tunnel, looks up the
 * route, then passes the response to Hold, AnswerTrickle or Answer. They share one
 * HttpServer::State, without a lock, through a raw pointer given to signals and timers. The
 * destructor therefore has to detach those before the State is freed.
 */
#include "platform/http_server.h"

#include <arpa/inet.h>
#include <libsoup/soup.h>
#include <netinet/in.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <sys/socket.h>

#include <algorithm>
#include <set>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <system_error>

#include "platform/guard.h"
#include "platform/loop.h"

namespace platform {

// A message held back (paused) until its answer is due, or for good.
struct HeldMessage {
  HttpServer::State* state = nullptr;
  // The timer captures this key and not the pointer, so an entry released meanwhile is simply not
  // found.
  std::uint64_t key = 0;
  SoupServerMessage* msg = nullptr;  // owned reference
  // The signal carries a raw pointer to this struct, so it must be disconnected before the struct
  // is freed.
  gulong disconnected_handler = 0;
  TimerId timer = 0;
  bool gone = false;  // the client went away meanwhile
  ServerResponse response;
};

// A slow answer: the body handed to the connection piece by piece.
struct Trickle {
  SoupServerMessage* msg = nullptr;  // owned reference
  std::string body;
  // Bytes of body already appended to the response; what lies beyond this offset is still to go.
  std::size_t sent = 0;
  std::size_t piece = 1;
  int every_ms = 0;
  bool gone = false;
  TimerId timer = 0;
};

// The set does not own its entries: a tunnel is freed by the callback that ends its splice, which
// takes it out of the set first.
struct TunnelEnds;
using OpenTunnels = std::set<TunnelEnds*>;

// Both ends of a tunnel, until the bytes stop.
struct TunnelEnds {
  // Null until the 200 answer has been written and the connection is taken from libsoup. Tunnels
  // enter the open set only after that, so entries there have both ends.
  GIOStream* client = nullptr;
  GSocketConnection* server = nullptr;
  // Host and port are kept so that Tunnel can tell which open tunnels still lead to a former
  // server.
  std::string host;
  int port = 0;
  std::shared_ptr<OpenTunnels> open;  // shared with the server, which may be gone first
};

// Held by unique_ptr in HttpServer, so its address stays the same for the callbacks that keep it
// as a raw pointer.
struct HttpServer::State {
  SoupServer* server = nullptr;
  int port = 0;
  std::map<std::string, Handler> routes;
  std::vector<ServerRequest> requests;
  std::size_t aborted = 0;
  // Incremented before use, so the first key is 1, and not reused, so a key cannot come to mean
  // another message.
  std::uint64_t next_key = 0;
  std::map<std::uint64_t, std::unique_ptr<HeldMessage>> held;
  // Entries stay, finished or not, until the destructor disconnects their signal and drops their
  // message reference.
  std::vector<std::shared_ptr<Trickle>> trickles;
  // Empty for a plain HTTP server.
  std::string certificate_pem;
  std::map<std::string, int> tunnels;  // CONNECT host, lower case, to a port of this machine
  std::shared_ptr<OpenTunnels> open_tunnels = std::make_shared<OpenTunnels>();
};

namespace {

// The lambda takes unsigned char because tolower is undefined for the negative values a plain char
// may hold.
std::string Lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
  return s;
}

// Copies everything out of the message, so the result can be kept in State::requests after libsoup
// is done with it.
ServerRequest ReadRequest(SoupServerMessage* msg) {
  ServerRequest r;
  r.method = soup_server_message_get_method(msg);
  GUri* uri = soup_server_message_get_uri(msg);
  r.path = g_uri_get_path(uri);
  if (const char* q = g_uri_get_query(uri)) r.query = q;
  soup_message_headers_foreach(
      soup_server_message_get_request_headers(msg),
      [](const char* name, const char* value, gpointer data) {
        auto& headers = *static_cast<std::map<std::string, std::string>*>(data);
        // Header names are stored in lower case. A repeated header is joined into one value: "a"
        // and then "b" become "a, b".
        std::string& slot = headers[Lower(name)];
        slot = slot.empty() ? std::string(value) : slot + ", " + value;
      },
      &r.headers);
  SoupMessageBody* body = soup_server_message_get_request_body(msg);
  // Flattening returns a new reference, dropped below once the bytes are copied. The data pointer
  // may be null for an empty body.
  if (GBytes* bytes = soup_message_body_flatten(body)) {
    gsize size = 0;
    const char* data = static_cast<const char*>(g_bytes_get_data(bytes, &size));
    if (data) r.body.assign(data, size);
    g_bytes_unref(bytes);
  }
  return r;
}

// Once the bytes before the cut are out, the connection is taken from the
// server and closed, as a peer that goes away mid-body does.
void AnswerCut(SoupServerMessage* msg, const ServerResponse& response) {
  SoupMessageHeaders* headers = soup_server_message_get_response_headers(msg);
  if (!response.content_type.empty())
    soup_message_headers_replace(headers, "Content-Type", response.content_type.c_str());
  // The full length is announced although fewer bytes follow, which is how the client can tell the
  // body was cut. With a 10-byte body and cut_after 4, Content-Length says 10 and 4 bytes are
  // sent.
  soup_message_headers_set_content_length(headers, static_cast<goffset>(response.body.size()));
  // A cut_after beyond the body is limited to its size. The caller has checked that it is not
  // negative, which the cast relies on.
  const std::size_t sent = std::min(response.body.size(), static_cast<std::size_t>(response.cut_after));
  SoupMessageBody* body = soup_server_message_get_response_body(msg);
  soup_message_body_append(body, SOUP_MEMORY_COPY, response.body.data(), sent);
  auto cut = +[](SoupServerMessage* m, gpointer) {
    // The address of AnswerCut serves only as a tag by which the handler finds and removes itself,
    // so the cut is scheduled once even if the signal would fire again.
    g_signal_handlers_disconnect_matched(m, G_SIGNAL_MATCH_DATA, 0, 0, nullptr, nullptr,
                                         reinterpret_cast<gpointer>(&AnswerCut));
    // The signal fires while libsoup is still in its writing code, so the connection is taken on a
    // later turn of the loop. The idle source holds its own reference to the message and drops it
    // when it is removed.
    g_idle_add_full(
        G_PRIORITY_DEFAULT,
        [](gpointer data) -> gboolean {
          auto* held = static_cast<SoupServerMessage*>(data);
          if (GIOStream* stream = soup_server_message_steal_connection(held)) {
            g_io_stream_close(stream, nullptr, nullptr);
            g_object_unref(stream);
          }
          return G_SOURCE_REMOVE;
        },
        g_object_ref(m), g_object_unref);
  };
  // With nothing to send there is no body data to wait for, so the end of the headers triggers the
  // cut instead.
  if (sent == 0)
    g_signal_connect(msg, "wrote-headers", G_CALLBACK(cut), reinterpret_cast<gpointer>(&AnswerCut));
  else
    g_signal_connect(msg, "wrote-body-data", G_CALLBACK(cut), reinterpret_cast<gpointer>(&AnswerCut));
}

// Sends one piece and sets the timer for the next. A 10-byte body in pieces of 4 goes out as 4, 4
// and 2 bytes, and the third call sets no timer. The timer's lambda holds the shared_ptr, which
// keeps the Trickle alive between steps.
void TrickleNext(std::shared_ptr<Trickle> t) {
  // This timer has fired, so its id is cleared and the destructor will not cancel a stale one.
  t->timer = 0;
  if (t->gone || t->sent >= t->body.size()) return;
  const std::size_t n = std::min(t->piece, t->body.size() - t->sent);
  soup_message_body_append(soup_server_message_get_response_body(t->msg), SOUP_MEMORY_COPY,
                           t->body.data() + t->sent, n);
  t->sent += n;
  // The body is marked complete before the message is unpaused, so libsoup finds the end right
  // after the last piece.
  if (t->sent >= t->body.size()) soup_message_body_complete(soup_server_message_get_response_body(t->msg));
  soup_server_message_unpause(t->msg);
  if (t->sent < t->body.size()) t->timer = CallLater(t->every_ms, [t] { TrickleNext(t); });
}

void AnswerTrickle(HttpServer::State* state, SoupServerMessage* msg, const ServerResponse& response) {
  SoupMessageHeaders* headers = soup_server_message_get_response_headers(msg);
  if (!response.content_type.empty())
    soup_message_headers_replace(headers, "Content-Type", response.content_type.c_str());
  // The whole length is known and announced at once, so the client can show progress against a
  // total while the pieces arrive.
  soup_message_headers_set_content_length(headers, static_cast<goffset>(response.body.size()));
  auto t = std::make_shared<Trickle>();
  t->msg = SOUP_SERVER_MESSAGE(g_object_ref(msg));
  t->body = response.body;
  // OnRequest comes here only when trickle_bytes is above 0; a piece of 0 would never advance
  // sent.
  t->piece = response.trickle_bytes;
  t->every_ms = std::max(1, response.trickle_ms);
  // The signal gets a raw pointer, valid because state->trickles keeps the Trickle until the
  // destructor has disconnected it.
  g_signal_connect_data(
      msg, "disconnected",
      G_CALLBACK(+[](SoupServerMessage*, gpointer data) { static_cast<Trickle*>(data)->gone = true; }),
      t.get(), nullptr, GConnectFlags(0));
  state->trickles.push_back(t);
  // Paused so that libsoup sends nothing until TrickleNext has appended the first piece.
  soup_server_message_pause(msg);
  t->timer = CallLater(0, [t] { TrickleNext(t); });
}

// Fills in the message but does not unpause it; for a held message Hold's timer does that
// afterwards.
void Answer(SoupServerMessage* msg, const ServerResponse& response) {
  soup_server_message_set_status(msg, static_cast<guint>(response.status), nullptr);
  SoupMessageHeaders* headers = soup_server_message_get_response_headers(msg);
  // Zero is a real cut, right after the headers; a negative value means no cut.
  if (response.cut_after >= 0) {
    for (const auto& [name, value] : response.headers)
      soup_message_headers_append(headers, name.c_str(), value.c_str());
    AnswerCut(msg, response);
    return;
  }
  for (const auto& [name, value] : response.headers)
    soup_message_headers_append(headers, name.c_str(), value.c_str());
  // libsoup wants a type whenever there is a body.
  std::string type = response.content_type;
  if (type.empty() && !response.body.empty()) type = "application/octet-stream";
  // With neither type nor body, the answer is the status and headers alone.
  if (!type.empty())
    soup_server_message_set_response(msg, type.c_str(), SOUP_MEMORY_COPY, response.body.data(),
                                     response.body.size());
}

// Undoes Hold, from its timer or from the destructor. An unknown key does nothing.
void Release(HttpServer::State* state, std::uint64_t key) {
  auto it = state->held.find(key);
  if (it == state->held.end()) return;
  // Moved out of the map first, so the entry is already unlisted but lives until the end of this
  // function, past the disconnect that still needs it.
  std::unique_ptr<HeldMessage> held = std::move(it->second);
  state->held.erase(it);
  CancelTimer(held->timer);
  g_signal_handler_disconnect(held->msg, held->disconnected_handler);
  g_object_unref(held->msg);
}

void Hold(HttpServer::State* state, SoupServerMessage* msg, ServerResponse response) {
  // Without the pause libsoup would send the unfinished answer as soon as OnRequest returns.
  soup_server_message_pause(msg);
  auto held = std::make_unique<HeldMessage>();
  HeldMessage* h = held.get();
  h->state = state;
  h->key = ++state->next_key;
  h->msg = SOUP_SERVER_MESSAGE(g_object_ref(msg));
  h->response = std::move(response);
  h->disconnected_handler = g_signal_connect(
      msg, "disconnected",
      G_CALLBACK(+[](SoupServerMessage*, gpointer data) { static_cast<HeldMessage*>(data)->gone = true; }),
      h);
  // With never_answer no timer is set, and the message stays in held until the server is
  // destroyed.
  if (!h->response.never_answer) {
    std::uint64_t key = h->key;
    // Capturing the raw state is sound because the destructor releases each held entry, cancelling
    // its timer, before the State goes.
    h->timer = CallLater(h->response.delay_ms, [state, key] {
      auto it = state->held.find(key);
      if (it == state->held.end()) return;
      HeldMessage* m = it->second.get();
      // Cleared so that Release does not cancel the timer that is running now.
      m->timer = 0;
      if (!m->gone) {
        Answer(m->msg, m->response);
        soup_server_message_unpause(m->msg);
      }
      // Frees m, so nothing may use it after this line.
      Release(state, key);
    });
  }
  state->held[h->key] = std::move(held);
}

// Answers a CONNECT for a host the test tunnels: false for any other request.
bool AnswerTunnel(HttpServer::State* state, SoupServerMessage* msg, const ServerRequest& request) {
  // False sends the request on to the ordinary route lookup, where an unknown path gets a 404.
  if (request.method != "CONNECT") return false;
  GUri* uri = soup_server_message_get_uri(msg);
  const char* host = uri ? g_uri_get_host(uri) : nullptr;
  // Tunnel stores its names in lower case, so the host asked for is lowered to match.
  auto tunnel = state->tunnels.find(Lower(host ? host : ""));
  if (tunnel == state->tunnels.end()) return false;
  GSocketClient* client = g_socket_client_new();
  auto* ends = new TunnelEnds;
  ends->host = tunnel->first;
  ends->port = tunnel->second;
  // Sharing the set lets a splice that ends after the server is destroyed still erase its entry.
  ends->open = state->open_tunnels;
  // A server of this machine listening already: the connection is made at once.
  ends->server = g_socket_client_connect_to_host(client, "127.0.0.1", static_cast<guint16>(tunnel->second),
                                                 nullptr, nullptr);
  g_object_unref(client);
  // Nothing took the connection on that port. The CONNECT is answered with 502, and true tells
  // OnRequest that it is dealt with.
  if (!ends->server) {
    delete ends;
    soup_server_message_set_status(msg, 502, nullptr);
    return true;
  }
  soup_server_message_set_status(msg, 200, nullptr);
  // The client must have the whole 200 answer before its connection turns into a raw byte pipe.
  // Ownership of ends passes to this handler, and from it to the splice callback.
  g_signal_connect(msg, "wrote-body", G_CALLBACK(+[](SoupServerMessage* m, gpointer data) {
                     auto* ends = static_cast<TunnelEnds*>(data);
                     ends->client = soup_server_message_steal_connection(m);
                     if (!ends->client) {
                       g_object_unref(ends->server);
                       delete ends;
                       return;
                     }
                     ends->open->insert(ends);
                     // Copies bytes both ways until the tunnel ends, then closes both streams, as
                     // the flags ask.
                     g_io_stream_splice_async(
                         ends->client, G_IO_STREAM(ends->server),
                         static_cast<GIOStreamSpliceFlags>(G_IO_STREAM_SPLICE_CLOSE_STREAM1 |
                                                           G_IO_STREAM_SPLICE_CLOSE_STREAM2),
                         G_PRIORITY_DEFAULT, nullptr,
                         +[](GObject*, GAsyncResult* result, gpointer data) {
                           // Takes ownership back, so ends is deleted when the callback returns,
                           // after it has left the set and both streams are released.
                           std::unique_ptr<TunnelEnds> ends(static_cast<TunnelEnds*>(data));
                           ends->open->erase(ends.get());
                           g_io_stream_splice_finish(result, nullptr);
                           g_object_unref(ends->client);
                           g_object_unref(ends->server);
                         },
                         ends);
                   }),
                   ends);
  return true;
}

void OnRequest(SoupServer*, SoupServerMessage* msg, const char*, GHashTable*, gpointer data) {
  auto* state = static_cast<HttpServer::State*>(data);
  // Guard reports a throw by returning false, so exceptions do not unwind through libsoup's C
  // frames.
  Guard("http server request", [&] {
    ServerRequest request = ReadRequest(msg);
    // Recorded before anything is decided, so Requests() also shows CONNECTs, unknown paths and
    // the Range header that is removed below.
    state->requests.push_back(request);
    if (AnswerTunnel(state, msg, request)) return;
    // Routes answer ranges themselves: libsoup would otherwise cut a whole answer to the range asked.
    soup_message_headers_remove(soup_server_message_get_request_headers(msg), "Range");
    ServerResponse response;
    // Matches the exact path; the query plays no part.
    auto route = state->routes.find(request.path);
    if (route == state->routes.end()) {
      response.status = 404;
      response.content_type = "text/plain; charset=utf-8";
      response.body = "not found";
    } else {
      // Copy the handler: it may replace its own route.
      HttpServer::Handler handler = route->second;
      if (!Guard("http server route", [&] { response = handler(request); })) {
        response = ServerResponse{};
        response.status = 500;
        response.content_type = "text/plain; charset=utf-8";
        response.body = "handler failed";
      }
    }
    // The order decides when a response asks for several things. A delay wins over trickling: a
    // held response later goes through Answer, which honours cut_after but ignores trickle_bytes.
    // Trickling in turn ignores cut_after.
    if (response.never_answer || response.delay_ms > 0) {
      Hold(state, msg, std::move(response));
    } else if (response.trickle_bytes > 0) {
      // Trickled answers do not pass through Answer, so their status and headers are set here.
      soup_server_message_set_status(msg, static_cast<guint>(response.status), nullptr);
      SoupMessageHeaders* headers = soup_server_message_get_response_headers(msg);
      for (const auto& [name, value] : response.headers)
        soup_message_headers_append(headers, name.c_str(), value.c_str());
      AnswerTrickle(state, msg, response);
    } else {
      Answer(msg, response);
    }
  });
}

// A key and a certificate of a year for host, signed by that key (both PEM).
std::pair<std::string, std::string> SelfSigned(const std::string& host) {
  EVP_PKEY* key = EVP_RSA_gen(2048);
  X509* cert = X509_new();
  if (!key || !cert) throw std::runtime_error("test server could not make a key");
  // Versions count from zero, so 2 means X.509 v3, which is needed for the extension added below.
  X509_set_version(cert, 2);
  ASN1_INTEGER_set(X509_get_serialNumber(cert), 1);
  // Starts an hour in the past, so a slightly different clock does not find the certificate not
  // yet valid.
  X509_gmtime_adj(X509_getm_notBefore(cert), -3600);
  X509_gmtime_adj(X509_getm_notAfter(cert), 365L * 24 * 3600);
  X509_set_pubkey(cert, key);
  X509_NAME* name = X509_get_subject_name(cert);
  X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>(host.c_str()),
                             -1, -1, 0);
  // Issuer and subject are the same name, as a self-signed certificate requires.
  X509_set_issuer_name(cert, name);
  X509V3_CTX ctx;
  X509V3_set_ctx_nodb(&ctx);
  X509V3_set_ctx(&ctx, cert, cert, nullptr, nullptr, 0);
  // TLS clients check the host against this subject alternative name, for example "DNS:localhost".
  const std::string alt = "DNS:" + host;
  if (X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, NID_subject_alt_name, alt.c_str())) {
    X509_add_ext(cert, ext, -1);
    X509_EXTENSION_free(ext);
  }
  // The signature covers all the fields set above, so signing has to come last.
  X509_sign(cert, key, EVP_sha256());
  // Runs a PEM writer on a memory BIO and copies the text out before the BIO, which owns the
  // buffer, is freed.
  auto pem_of = [](auto write) {
    BIO* bio = BIO_new(BIO_s_mem());
    write(bio);
    char* data = nullptr;
    const long size = BIO_get_mem_data(bio, &data);
    std::string out(data, static_cast<std::size_t>(size));
    BIO_free(bio);
    return out;
  };
  std::string cert_pem = pem_of([&](BIO* bio) { PEM_write_bio_X509(bio, cert); });
  std::string key_pem =
      pem_of([&](BIO* bio) { PEM_write_bio_PrivateKey(bio, key, nullptr, nullptr, 0, nullptr, nullptr); });
  X509_free(cert);
  EVP_PKEY_free(key);
  return {cert_pem, key_pem};
}

// Shuts every connection this process accepted on the port, leaving the
// listening socket alone. libsoup's disconnect closes each TLS connection
// synchronously, and that close waits for a handshake still under way; when the
// client is of this same process (the browser's own HTTP session) its side of
// the handshake needs the main loop that the close blocks, and neither ever
// ends. A shut socket ends the handshake at once.
void ShutAcceptedSockets(int port) {
  std::error_code error;
  // With the error_code form, a directory that cannot be opened gives an empty loop rather than an
  // exception.
  for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd", error)) {
    const int fd = std::atoi(entry.path().filename().c_str());
    sockaddr_in local{};
    socklen_t size = sizeof local;
    // Descriptors that are not IPv4 sockets drop out here. An accepted socket has the server's
    // port as its local port, while a client's end in this same process has it as the remote one
    // and is left alone.
    if (getsockname(fd, reinterpret_cast<sockaddr*>(&local), &size) != 0 || local.sin_family != AF_INET ||
        ntohs(local.sin_port) != port)
      continue;
    int listening = 0;
    socklen_t flag_size = sizeof listening;
    // Only shut, not closed: the descriptor still belongs to the object that opened it, which will
    // close it itself.
    if (getsockopt(fd, SOL_SOCKET, SO_ACCEPTCONN, &listening, &flag_size) == 0 && !listening)
      shutdown(fd, SHUT_RDWR);
  }
}

}  // namespace

HttpServer::HttpServer() : HttpServer(false) {}

HttpServer::HttpServer(bool https) : HttpServer(https, "localhost") {}

// On failure this throws, and as the destructor does not run for an object that was never
// completed, what was made so far has to be released by hand.
HttpServer::HttpServer(bool https, const std::string& host) : state_(std::make_unique<State>()) {
  GError* error = nullptr;
  GTlsCertificate* certificate = nullptr;
  if (https) {
    const auto [cert_pem, key_pem] = SelfSigned(host);
    state_->certificate_pem = cert_pem;
    // The certificate and its private key go in as one PEM text, since the server needs both to
    // answer a handshake.
    const std::string both = cert_pem + key_pem;
    certificate = g_tls_certificate_new_from_pem(both.c_str(), static_cast<gssize>(both.size()), &error);
    if (!certificate) {
      std::string why = error ? error->message : "unknown error";
      g_clear_error(&error);
      throw std::runtime_error("test server has no certificate: " + why);
    }
  }
  state_->server =
      SOUP_SERVER(certificate ? g_object_new(SOUP_TYPE_SERVER, "tls-certificate", certificate, nullptr)
                              : g_object_new(SOUP_TYPE_SERVER, nullptr));
  // The server object holds its own reference to the certificate by now.
  if (certificate) g_object_unref(certificate);
  const auto options =
      static_cast<SoupServerListenOptions>(SOUP_SERVER_LISTEN_IPV4_ONLY |
                                           (https ? SOUP_SERVER_LISTEN_HTTPS : 0));
  // Port 0 lets the system choose a free port, which is read back from the server's URI below.
  if (!soup_server_listen_local(state_->server, 0, options, &error)) {
    std::string why = error ? error->message : "unknown error";
    g_clear_error(&error);
    g_object_unref(state_->server);
    throw std::runtime_error("test server could not listen: " + why);
  }
  GSList* uris = soup_server_get_uris(state_->server);
  if (uris) state_->port = g_uri_get_port(static_cast<GUri*>(uris->data));
  g_slist_free_full(uris, reinterpret_cast<GDestroyNotify>(g_uri_unref));
  // A null path makes OnRequest the handler for all paths; the routes are looked up there.
  soup_server_add_handler(state_->server, nullptr, OnRequest, state_.get(), nullptr);
  g_signal_connect(state_->server, "request-aborted",
                   G_CALLBACK(+[](SoupServer*, SoupServerMessage*, gpointer data) {
                     static_cast<State*>(data)->aborted++;
                   }),
                   state_.get());
}

// The order matters. Signals and the handler go first, so that closing connections neither counts
// as aborted requests nor starts new ones. The sockets are shut before libsoup's disconnect, which
// could otherwise block. Held and trickled messages are then released while the State their
// callbacks use still exists.
HttpServer::~HttpServer() {
  g_signal_handlers_disconnect_by_data(state_->server, state_.get());
  soup_server_remove_handler(state_->server, nullptr);
  // This also reaches connections that tunnels have taken from libsoup. Their splice callbacks may
  // run after the State is gone, and use only the shared set.
  ShutAcceptedSockets(state_->port);
  soup_server_disconnect(state_->server);
  while (!state_->held.empty()) Release(state_.get(), state_->held.begin()->first);
  for (const auto& t : state_->trickles) {
    // The pending timer's lambda holds a reference to the Trickle and would go on writing to the
    // message.
    CancelTimer(t->timer);
    g_signal_handlers_disconnect_by_data(t->msg, t.get());
    g_object_unref(t->msg);
  }
  g_object_unref(state_->server);
}

// A second call for the same path replaces the handler.
void HttpServer::Route(const std::string& path, Handler handler) {
  state_->routes[path] = std::move(handler);
}

void HttpServer::Tunnel(const std::string& host, int port) {
  const std::string name = Lower(host);
  state_->tunnels[name] = port;
  // A host moved to another server keeps none of the connections it had: a
  // client's pooled one would otherwise still meet the old server.
  for (TunnelEnds* ends : OpenTunnels(*state_->open_tunnels))
    if (ends->host == name && ends->port != port) {
      // Reached only when the port differs: moving a host from port 8001 to 8002 closes its
      // tunnels to 8001, while naming 8001 again closes none. The loop walks a copy of the set, so
      // an entry erased meanwhile cannot upset it.
      g_io_stream_close(ends->client, nullptr, nullptr);
      g_io_stream_close(G_IO_STREAM(ends->server), nullptr, nullptr);
    }
}

// A client has to be told to accept this certificate, as http_session::TrustCertificate does with
// such PEM text.
std::string HttpServer::CertificatePEM() const { return state_->certificate_pem; }

int HttpServer::Port() const { return state_->port; }

// Returns a copy, so requests that arrive later do not change what the caller holds.
std::vector<ServerRequest> HttpServer::Requests() const { return state_->requests; }

std::size_t HttpServer::AbortedCount() const { return state_->aborted; }

}  // namespace platform
