#include "passwords/password_page.h"

#include <cstdint>
#include <unordered_map>
#include <unordered_set>

#include "core/host_key.h"
#include "core/in_parallel.h"
#include "core/numbers.h"
#include "core/page_file.h"
#include "core/pw_tools.h"
#include "core/script_literal.h"
#include "core/settings.h"
#include "platform/crypto.h"
#include "platform/resources.h"
#include "tab/favicons.h"
#include "theme/theme_style.h"
#include "vault/vault.h"

namespace PasswordPage {
namespace {

std::int64_t Millis(double seconds) { return static_cast<std::int64_t>(seconds * 1000); }

// A digest of each entry's password under a key of this run, "" for an empty
// one: equal passwords give equal digests, and a digest kept in memory says
// nothing about its password outside this run.
std::vector<std::string> PasswordDigests() {
  static const platform::crypto::Secret run_key = platform::crypto::RandomSecret(32);
  const int count = Vault::Count();
  std::vector<std::string_view> passes(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) passes[std::size_t(i)] = Vault::EntryAt(i).pass.view();
  std::vector<std::string> digests(passes.size());
  // A large vault's digests are shared among a few threads, each setting the
  // key up once for its part, not for each of its passwords.
  InParallel::ForRanges(passes.size(), 2000, [&](std::size_t from, std::size_t to) {
    const platform::crypto::HmacStream keyed(platform::crypto::Digest::Sha256, run_key.view());
    for (std::size_t i = from; i < to; ++i)
      if (!passes[i].empty()) digests[i] = keyed.Of(passes[i]);
  });
  return digests;
}

std::vector<int> ReuseFromDigests(const std::vector<std::string>& digests) {
  const int count = static_cast<int>(digests.size());
  std::unordered_map<std::string, int> live;  // digest to live entries holding it
  for (int i = 0; i < count; ++i)
    if (!digests[std::size_t(i)].empty() && Vault::DeletedAt(i) == 0) ++live[digests[std::size_t(i)]];
  std::vector<int> out(static_cast<std::size_t>(count), 0);
  for (int i = 0; i < count; ++i) {
    const std::string& digest = digests[std::size_t(i)];
    if (digest.empty()) continue;
    const auto found = live.find(digest);
    const int holders = found == live.end() ? 0 : found->second;
    out[std::size_t(i)] = holders - (Vault::DeletedAt(i) == 0 ? 1 : 0);
  }
  return out;
}

// Strength scores already worked out, by entry id, each with the digest of
// the password it was worked out for: a refresh scores only the entries whose
// password changed. Entries gone from the vault leave at the next refresh.
struct KnownScore {
  std::string digest;
  int score = 0;
};
std::unordered_map<std::string, KnownScore> known_scores;
int scores_worked_out = 0;

// The host of each address met, kept for the lists to come: every list and
// its icons name the host of each entry, and working it out is most of their
// cost in a large vault. Let go of when it far outgrows the vault.
std::unordered_map<std::string, std::string> known_hosts;
int hosts_worked_out = 0;

// The icons last handed out: the same again for the same addresses while no
// icon has changed since.
struct LastIcons {
  std::vector<std::string> urls;
  std::uint64_t generation = 0;
  std::string text;
  bool made = false;
};
LastIcons last_icons;
int icon_lists_made = 0;

const std::string& HostOf(const std::string& url) {
  if (const auto found = known_hosts.find(url); found != known_hosts.end()) return found->second;
  if (known_hosts.size() > 2 * std::size_t(Vault::Count()) + 1000) known_hosts.clear();
  ++hosts_worked_out;
  return known_hosts.emplace(url, Vault::HostOfURL(url)).first->second;
}

}  // namespace

PasswordWindow* Current = nullptr;

std::vector<int> ReuseCounts() { return ReuseFromDigests(PasswordDigests()); }

namespace {

// A JSON string for the text, with each CR dropped as in the script form;
// the runs between the characters to escape go in whole.
void AppendJSON(std::string& out, std::string_view text) {
  static const char kHex[] = "0123456789abcdef";
  out += '"';
  std::size_t run = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    const auto u = static_cast<unsigned char>(c);
    if (u >= 0x20 && c != '"' && c != '\\') continue;
    out.append(text.data() + run, i - run);
    run = i + 1;
    if (c == '\r') continue;
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else {
      out += "\\u00";
      out += kHex[u >> 4];
      out += kHex[u & 15];
    }
  }
  out.append(text.data() + run, text.size() - run);
  out += '"';
}

std::string Records(bool json) {
  const std::vector<std::string> digests = PasswordDigests();
  const std::vector<int> reused = ReuseFromDigests(digests);
  std::unordered_map<std::string, KnownScore> kept;
  kept.reserve(digests.size());
  std::string out = "[";
  out.reserve(digests.size() * 200);
  // name is the key after the "{" or "," that comes before it.
  const auto key = [&](const char* name) {
    out += name[0];
    if (json) out += '"';
    out += name + 1;
    out += json ? "\":" : ":";
  };
  const auto text = [&](const char* name, std::string_view value) {
    key(name);
    if (json)
      AppendJSON(out, value);
    else
      out += Js::BreaksEscapedInPage(value);
  };
  const auto number = [&](const char* name, std::int64_t value) {
    key(name);
    out += Numbers::Str(value);
  };
  for (int i = 0; i < Vault::Count() && i < int(reused.size()); ++i) {
    if (i > 0) out += ',';
    const Vault::Entry& e = Vault::EntryAt(i);
    const std::string& digest = digests[std::size_t(i)];
    KnownScore known;
    if (const auto found = known_scores.find(e.id); found != known_scores.end() && found->second.digest == digest) {
      known = std::move(found->second);
    } else {
      known = {digest, PwTools::Strength(e.pass.view())};
      ++scores_worked_out;
    }
    const int strength = known.score;
    kept.emplace(e.id, std::move(known));
    text("{id", e.id);
    text(",t", e.title);
    text(",u", e.url);
    text(",h", HostOf(e.url));
    text(",n", e.user);
    number(",o", e.otp.empty() ? 0 : 1);
    number(",w", strength);
    number(",r", reused[std::size_t(i)]);
    number(",k", static_cast<std::int64_t>(e.leak));
    number(",y", Millis(e.modified));
    number(",d", e.deleted > 0 ? Millis(e.deleted) : 0);
    out += '}';
  }
  known_scores = std::move(kept);
  return out + "]";
}

}  // namespace

std::string DataJS() { return Records(false); }

std::string DataJSON() { return Records(true); }

std::string DataScript() { return "JSON.parse(" + Js::BreaksEscapedInPage(DataJSON()) + ")"; }

namespace testing {
int ScoresWorkedOut() { return scores_worked_out; }
int HostsWorkedOut() { return hosts_worked_out; }
int IconListsMade() { return icon_lists_made; }
void Reset() {
  last_icons = {};
  icon_lists_made = 0;
  known_scores.clear();
  scores_worked_out = 0;
  known_hosts.clear();
  hosts_worked_out = 0;
}
}  // namespace testing

std::string IconsJS() {
  std::unordered_set<std::string> seen;
  std::vector<std::string> hosts, urls;
  for (int i = 0; i < Vault::Count(); ++i) {
    const std::string& url = Vault::EntryAt(i).url;
    if (url.empty()) continue;
    const std::string& host = HostOf(url);
    if (host.empty() || !seen.insert(host).second) continue;
    hosts.push_back(host);
    urls.push_back(url);
  }
  // The same first addresses while no icon changed: the same icons.
  const std::uint64_t generation = Favicons::Generation();
  if (last_icons.made && last_icons.generation == generation && last_icons.urls == urls) return last_icons.text;
  ++icon_lists_made;
  const std::vector<std::string> icons = Favicons::DataURIsFor(urls);
  std::string out = "{";
  for (std::size_t i = 0; i < hosts.size(); ++i) {
    if (icons[i].empty()) continue;
    if (out.size() > 1) out += ',';
    out += Js::BreaksEscapedInPage(hosts[i]) + ":" + Js::BreaksEscapedInPage(icons[i]);
  }
  out += "}";
  last_icons = {std::move(urls), generation, out, true};
  return out;
}

std::string Template() { return Theme::Style(platform::Resource("pages/passwords.html"), "password"); }

std::string WriteWindowPage(bool* list_left_out) {
  const bool open = Vault::IsActive();
  std::string data = "[]", icons = "{}";
  if (list_left_out) *list_left_out = false;
  if (open && list_left_out && Vault::Count() > kListInFileEntries) {
    data = "null";
    *list_left_out = true;
  } else if (open) {
    // Read by JSON.parse: with many logins a script literal of the same records takes the page ten times longer.
    data = DataScript();
    icons = IconsJS();
  }
  const int minutes = Settings::Current().VaultLockMinutes < 1 ? 5 : Settings::Current().VaultLockMinutes;
  std::string page = Template();
  // The entries go in last, so a title holding a placeholder's text stays as it is.
  PageFile::FillAll(page, "/*LOCKED*/", open ? "false" : "true");
  PageFile::FillAll(page, "/*MIN*/", Numbers::Str(minutes));
  PageFile::FillAll(page, "/*ICONS*/", icons);
  PageFile::FillAll(page, "/*DATA*/", data);
  return PageFile::Write(kFileName, page);
}

void DeleteTempPage() { PageFile::Delete(kFileName); }

}  // namespace PasswordPage
