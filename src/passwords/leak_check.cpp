#include "passwords/leak_check.h"

#include <algorithm>
#include <memory>
#include <unordered_map>
#include <vector>

#include "core/numbers.h"
#include "core/text.h"
#include "passwords/password_page.h"
#include "passwords/password_window.h"
#include "platform/crypto.h"
#include "platform/http.h"
#include "translations/table_data.h"
#include "vault/vault.h"

namespace LeakCheck {
namespace {

std::string DefaultService() { return "https://" + std::string(translations::kBreachDomain); }

constexpr std::size_t kPrefixDigits = 5;

// One range request; its outcome feeds the run back unless a newer request
// has replaced it meanwhile.
class LeakFetch {
 public:
  void Send(const std::string& url, int serial);
  void Cancel();

 private:
  static void Event_ContentReceived(int serial, int status, const std::string& body);
  static void Event_Error(int serial);

  std::shared_ptr<platform::HttpConnection> connection_;
};

struct State {
  bool running = false;
  PasswordWindow* owner = nullptr;
  std::vector<std::string> ids;  // entries of the run, in vault order
  std::vector<std::string> sha;  // their passwords' digests
  std::size_t pos = 0;           // the entry under way; entries handled so far
  int found = 0;
  int failed = 0;
  std::unordered_map<std::string, std::string> cache;  // prefix to reply body, this run only
  LeakFetch conn;
  int serial = 0;  // of the latest request
  bool plain_allowed = false;
};

State& S() {
  static State state;
  return state;
}

int Total() { return static_cast<int>(S().ids.size()); }

// The owner while it is still the open manager window.
PasswordWindow* Owner() {
  PasswordWindow* owner = S().owner;
  return owner && PasswordPage::Current == owner ? owner : nullptr;
}

std::string Prefix() { return S().sha[S().pos].substr(0, kPrefixDigits); }

// "" for a service that is not https: the request then fails without leaving.
std::string RangeURL(const std::string& prefix) {
  if (!S().plain_allowed && !Text::StartsWithNoCase(ServiceURL, "https://")) return "";
  return ServiceURL + "/range/" + prefix;
}

void NextStep();

// The vault locked during the run: its counts are gone with its entries, and
// every entry is reported as failed.
void Stop() {
  State& s = S();
  s.running = false;
  s.sha.clear();
  s.cache.clear();
  if (PasswordWindow* owner = Owner()) owner->LeakDone(s.found, Total(), Total());
}

void Finish() {
  State& s = S();
  if (!Vault::IsActive()) {
    Stop();
    return;
  }
  s.running = false;
  s.sha.clear();
  s.cache.clear();
  Vault::SaveLeaks();
  if (PasswordWindow* owner = Owner()) owner->LeakDone(s.found, s.failed, Total());
}

void Apply(const std::string& body) {
  State& s = S();
  const long long count = CountIn(body, std::string_view(s.sha[s.pos]).substr(kPrefixDigits)).value_or(0);
  const int index = Vault::IndexOfID(s.ids[s.pos]);
  if (index >= 0) Vault::SetLeak(index, count);
  if (count > 0) ++s.found;
  ++s.pos;
  if (PasswordWindow* owner = Owner()) owner->LeakProgress(static_cast<int>(s.pos), Total());
}

void Skip() {
  ++S().failed;
  ++S().pos;
  NextStep();
}

void GotContent(int status, const std::string& body) {
  State& s = S();
  if (!s.running || s.pos >= s.ids.size()) return;
  if (status != 200 || body.size() > kMaxReplyBytes) {
    Skip();
    return;
  }
  s.cache[Prefix()] = body;
  Apply(body);
  NextStep();
}

void GotError() {
  if (!S().running || S().pos >= S().ids.size()) return;
  Skip();  // a failed prefix is not cached: the next entry with it asks again
}

void NextStep() {
  State& s = S();
  while (s.running && s.pos < s.ids.size()) {
    // IsActive also locks a vault whose auto-lock time has passed.
    if (!Vault::IsActive()) {
      Stop();
      return;
    }
    const std::string prefix = Prefix();
    if (auto cached = s.cache.find(prefix); cached != s.cache.end()) {
      Apply(cached->second);
      continue;
    }
    s.conn.Send(RangeURL(prefix), ++s.serial);
    return;
  }
  if (s.running) Finish();
}

void LeakFetch::Send(const std::string& url, int serial) {
  platform::HttpRequest request;
  request.url = url;
  request.headers = {{"Add-Padding", "true"}};
  request.timeout_seconds = kTimeoutSeconds;
  request.max_memory_bytes = kMaxReplyBytes;
  request.use_cookies = false;
  request.follow_redirects = false;  // the prefix goes to the service's own https address only
  platform::HttpHandlers handlers;
  handlers.on_complete = [serial](const platform::HttpResult& r) {
    Event_ContentReceived(serial, r.status, r.body);
  };
  handlers.on_error = [serial](const platform::HttpError&) { Event_Error(serial); };
  connection_ = platform::HttpConnection::Start(std::move(request), std::move(handlers));
}

void LeakFetch::Cancel() {
  if (connection_) connection_->Cancel();
  connection_.reset();
}

void LeakFetch::Event_ContentReceived(int serial, int status, const std::string& body) {
  if (serial == S().serial) GotContent(status, body);
}

void LeakFetch::Event_Error(int serial) {
  if (serial == S().serial) GotError();
}

}  // namespace

std::string ServiceURL = DefaultService();

bool Running() { return S().running; }

void Start(PasswordWindow* owner) {
  State& s = S();
  if (s.running) return;
  s.owner = owner;
  s.ids.clear();
  s.sha.clear();
  s.cache.clear();
  for (int i = 0; i < Vault::Count(); ++i) {
    if (Vault::DeletedAt(i) != 0) continue;
    const Vault::Secret pass = Vault::PassAt(i);
    if (!pass.empty()) {
      s.ids.push_back(Vault::IDAt(i));
      s.sha.push_back(Sha1Hex(pass.view()));
    }
  }
  s.pos = 0;
  s.found = s.failed = 0;
  s.running = true;
  if (s.ids.empty())
    Finish();
  else
    NextStep();
}

void Forget(PasswordWindow* owner) {
  if (S().owner == owner) S().owner = nullptr;
}

std::string Sha1Hex(std::string_view text) {
  std::string hex = platform::crypto::HashHex(platform::crypto::Digest::Sha1, text);
  for (char& c : hex)
    if (c >= 'a' && c <= 'f') c = static_cast<char>(c - 'a' + 'A');
  return hex;
}

std::optional<long long> CountIn(std::string_view body, std::string_view suffix) {
  if (body.size() > kMaxReplyBytes) return std::nullopt;
  std::size_t start = 0;
  while (start <= body.size()) {
    std::size_t end = body.find('\n', start);
    if (end == std::string_view::npos) end = body.size();
    const std::string line = Text::Trim(body.substr(start, end - start));
    start = end + 1;
    const std::size_t colon = line.find(':');
    if (colon == std::string::npos || line.find(':', colon + 1) != std::string::npos) continue;
    if (!Text::EqualsNoCase(std::string_view(line).substr(0, colon), suffix)) continue;
    // Counts are never negative; a padding line gives 0.
    const double count = Numbers::Val(std::string_view(line).substr(colon + 1));
    return std::max<long long>(0, Numbers::WholePart64(count));
  }
  return 0;
}

namespace testing {

void UseService(const std::string& base) {
  ServiceURL = base;
  S().plain_allowed = true;
}

void Reset() {
  State& s = S();
  s.conn.Cancel();
  const int serial = s.serial;
  s = State();
  s.serial = serial + 1;  // an answer still under way belongs to no run
  ServiceURL = DefaultService();
}

}  // namespace testing

}  // namespace LeakCheck
