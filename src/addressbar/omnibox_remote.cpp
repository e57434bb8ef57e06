// Remote search suggestions: the typed text goes to the chosen engine's
// suggestion service after a pause, and an answer that is still current is
// merged into the rows. Never from private windows, never for text that looks
// like an address, and only while the suggestion setting is on.
#include <nlohmann/json.hpp>

#include "addressbar/omnibox.h"
#include "addressbar/search_services.h"
#include "core/loc.h"
#include "core/settings_browsing.h"
#include "core/text.h"
#include "platform/crypto.h"
#include "platform/guard.h"
#include "platform/http.h"
#include "platform/loop.h"
#include "tab/favicons.h"

namespace {
// Suggestion replies are a few hundred bytes; anything far larger is not one.
constexpr std::size_t kMaxReplyBytes = 256 * 1024;
}  // namespace

// ---- the request ----

SuggestFetch::~SuggestFetch() { Disconnect(); }

void SuggestFetch::Send(const std::string& url, int timeout_seconds) {
  platform::HttpRequest request;
  request.url = url;
  request.timeout_seconds = timeout_seconds;
  request.max_memory_bytes = kMaxReplyBytes;
  // What is typed must not be tied to the cookies of the user's browsing, nor
  // leave a cookie that would tie one query to the next.
  request.use_cookies = false;
  std::weak_ptr<SuggestFetch> weak = weak_from_this();
  platform::HttpHandlers handlers;
  handlers.on_complete = [weak, url](const platform::HttpResult& r) {
    if (auto self = weak.lock()) self->Event_ContentReceived(url, r.status, r.body);
  };
  handlers.on_error = [weak](const platform::HttpError& e) {
    if (auto self = weak.lock()) self->Event_Error(e.message);
  };
  connection_ = platform::HttpConnection::Start(std::move(request), std::move(handlers));
}

void SuggestFetch::Disconnect() {
  if (connection_) connection_->Cancel();
  connection_.reset();
}

void SuggestFetch::Event_ContentReceived(const std::string&, int status, const std::string& content) {
  if (!Asker) return;
  if (status == 200)
    Asker->GotRemote(Token, content);
  else
    Asker->RemoteFailed(Token);
}

void SuggestFetch::Event_Error(const std::string&) {
  if (Asker) Asker->RemoteFailed(Token);
}

namespace Omnibox {

std::function<std::shared_ptr<SuggestFetch>()> MakeFetch = [] { return std::make_shared<SuggestFetch>(); };

namespace {

constexpr int kPauseMs = 180;
constexpr int kTimeoutSeconds = 60;
constexpr std::size_t kMaxRemote = 8;

// One line in the log for the run, whichever window's service answered garbage.
bool mBadReplyLogged = false;

}  // namespace

// ---- the model's side ----

// Whether the text may leave the machine now, for the window served now.
bool Model::RemoteAllowed(const std::string& text) const {
  if (!Settings::Browsing().SuggestEnabled || OwnerPrivate()) return false;
  if (text.find("://") != std::string::npos) return false;
  const bool host_like = text.find(' ') == std::string::npos && text.find('.') != std::string::npos;
  return !host_like;
}

void Model::ScheduleRemote(const std::string& text) {
  Wanted = text;
  if (!RemoteAllowed(text) || Scheduled) return;
  Scheduled = true;
  timer_.Start(kPauseMs, [this] { FireRemote(); });
}

void Model::FireRemote() {
  Scheduled = false;
  timer_.Cancel();
  if (!Owner) return;
  const std::string w = Wanted;
  if (w.empty() || Text::EqualsNoCase(w, RemoteFor)) return;
  // The text and the window may have changed since the timer was armed.
  if (!RemoteAllowed(w)) return;
  RemoteFor = w;
  ++Token;
  if (Fetch) Fetch->Disconnect();
  Fetch = MakeFetch();
  Fetch->Token = Token;
  Fetch->Asker = this;
  Fetch->Send(SuggestURL(w), kTimeoutSeconds);
}

void Model::DropFetch() {
  if (!Fetch) return;
  Fetch->Disconnect();
  Fetch->Asker = nullptr;
  Fetch.reset();
}

std::string SuggestURL(const std::string& text) {
  const std::string q = platform::crypto::UrlEncode(text);
  const std::string& engine = Settings::Browsing().EngineName;
  if (Text::EqualsNoCase(engine, "Google"))
    return SearchServices::GoogleSuggest +
           "/complete/search?client=firefox&hl=" + platform::crypto::UrlEncode(Loc::Lang()) + "&q=" + q;
  if (Text::EqualsNoCase(engine, "DuckDuckGo"))
    return SearchServices::DuckDuckGoSuggest + "/ac/?type=list&q=" + q;
  if (Text::EqualsNoCase(engine, "Ecosia"))
    return SearchServices::EcosiaSuggest + "/autocomplete?type=list&q=" + q;
  return SearchServices::BingSuggest + "/osjson.aspx?query=" + q;
}

void Model::GotRemote(int token, const std::string& body) {
  if (token != Token || !Owner) return;
  const std::string text = Text::Trim(Text::ValidUTF8(body));
  if (!text.starts_with('[') || !text.ends_with(']')) return;
  nlohmann::json reply;
  try {
    reply = nlohmann::json::parse(text);
  } catch (const nlohmann::json::exception& e) {
    // A service answering garbage would otherwise fill the log at every keystroke.
    if (!mBadReplyLogged) {
      mBadReplyLogged = true;
      platform::ReportError(
          {"SuggestReply", std::string("suggestion reply is not JSON: ") + e.what(), "Omnibox"});
    }
    return;
  }
  if (!reply.is_array() || reply.size() < 2 || !reply[1].is_array()) return;
  Remote.clear();
  for (const auto& item : reply[1]) {
    if (Remote.size() >= kMaxRemote) break;
    if (item.is_string()) Remote.push_back(item.get<std::string>());
  }
  // A selection made with the arrow keys stays on the same row when it still exists.
  std::string kept;
  if (UserMoved && Sel >= 0 && Sel < RowCount()) kept = Rows[static_cast<std::size_t>(Sel)].fill;
  BuildRows(Typed);
  Sel = -1;
  if (!kept.empty()) {
    for (int i = 0; i < RowCount(); ++i) {
      const Row& row = Rows[static_cast<std::size_t>(i)];
      if (row.kind != kHeader && Text::EqualsNoCase(row.fill, kept)) {
        Sel = i;
        break;
      }
    }
  }
  if (Sel < 0 && !UserMoved) DefaultSelection();
  if (Owner) Owner->SuggestChanged();
}

void Model::RemoteFailed(int token) {
  ++RemoteFailures;
  if (token != Token) return;
  // The text may be asked again: nothing is on its way for it.
  RemoteFor.clear();
  Fetch.reset();
}

namespace testing {
void Reset() {
  mBadReplyLogged = false;
  RequestIcon = Favicons::RequestForURL;
  MakeFetch = [] { return std::make_shared<SuggestFetch>(); };
}
}  // namespace testing

}  // namespace Omnibox
